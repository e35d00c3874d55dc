// Any bytes as the records of an inventory: every field selected by key, by
// range and by check mark over the whole file, and the selection sorted by
// every field both ways. Nothing may read out of bounds or crash, and the
// index must stay a reordering of the records.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "fuzz_scratch.h"
#include "select/selection.h"
#include "select/sorting.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace {

using namespace belvane;

class Silent final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

const std::string& scratch() { return fuzz_scratch_directory("fuzz-select"); }

// The first bytes pick the field kinds and the operands; the rest is the file,
// whose records start after each "~".
struct Input {
    std::string letters;
    std::string key, lower, upper;
    std::string bytes;
};

Input split(const std::uint8_t* data, std::size_t size) {
    Input in;
    std::string all(reinterpret_cast<const char*>(data), size);
    const auto take = [&all](std::size_t n) {
        std::string piece = all.substr(0, std::min(n, all.size()));
        all.erase(0, piece.size());
        return piece;
    };
    in.letters = take(17);
    in.key = take(4);
    in.lower = take(8);
    in.upper = take(8);
    in.bytes = all;
    return in;
}

void check_permutation(const InventoryFile& file, const RecordIndex& before) {
    std::vector<std::int32_t> a(before.entry.begin(), before.entry.begin() + file.total_count);
    std::vector<std::int32_t> b(file.index.entry.begin(), file.index.entry.begin() + file.total_count);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || file.selected_count < 1 || file.selected_count > file.total_count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input in = split(data, size);
    const std::string path = scratch() + "/S.BVN";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, in.bytes.data(), in.bytes.size()) != static_cast<ssize_t>(in.bytes.size())) std::abort();
    ::close(fd);

    PosixFileSystem files;
    Silent messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    InventoryFile file;
    file.path = path;
    FormDefinition definition;
    definition.field_count = resources::FIELD_COUNT;
    for (int i = 0; i < definition.field_count; ++i)
        definition.field(i).letter =
            i < static_cast<int>(in.letters.size()) ? in.letters[static_cast<std::size_t>(i)] : 'E';
    file.total_count = 1;
    for (std::size_t i = 0; i + 1 < in.bytes.size() && file.total_count < INDEX_SIZE; ++i)
        if (in.bytes[i] == RECORD_END) file.index[file.total_count++] = static_cast<std::int32_t>(i + 1);

    SortCounter counter;
    for (int field = DESCRIPTION_FIELD; field < definition.field_count; ++field) {
        const RecordTest tests[] = {KeyValueTest{in.key, field % 2 == 0}, RangeTest{in.lower, in.upper},
                                    CheckMarkTest{field % 2 == 0}};
        for (const RecordTest& test : tests) {
            file.selected_count = file.total_count;
            const RecordIndex before = file.index;
            run_selection(services, file, definition, {SelectionSource::whole_file, ResultMode::replace, field, test},
                          {});
            check_permutation(file, before);
        }
        if (field == DESCRIPTION_FIELD) continue;
        for (bool descending : {false, true}) {
            const RecordIndex before = file.index;
            sort_selection(services, file, definition, field, {descending, !descending}, counter, nullptr);
            check_permutation(file, before);
        }
    }
    return 0;
}
