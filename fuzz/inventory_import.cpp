// Any bytes as the CSV of `belvane-tool import` into a data file of two
// records: either the import is refused and the data file is byte for byte
// as it was, or it is done and the file opens with every row added.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "store/data_file.h"
#include "store/form_definition.h"
#include "tool/commands.h"
#include "tool/csv.h"

namespace {

using namespace belvane;

class Silent final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::ok; }
};

void require(bool ok) {
    if (!ok) std::abort();
}

const std::string& scratch() { return fuzz_scratch_directory("fuzz-import"); }

void put(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    require(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::string bytes_of(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY);
    require(fd >= 0);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

struct Store {
    PosixFileSystem files;
    Silent messages;
    HeapMemory memory;
    Services services{files, messages, memory};
};

// The records of the data file as Open sees them; -1 when it does not open.
int records_in(const std::string& path) {
    Store store;
    InventoryFile file;
    file.path = path;
    FormDefinition definition;
    if (!check_file(store.services, path) || !load_form_definition(store.services, file, definition) ||
        !build_index(store.services, file))
        return -1;
    RecordValues values;
    for (int k = 0; k < file.total_count; ++k)
        require(read_record(store.services, file, file.index[k], definition, values));
    return file.total_count;
}

// A data file of two records, written once by the primitives.
const std::string& two_records(const std::string& path) {
    static const std::string bytes = [&path] {
        Store store;
        InventoryFile file;
        file.path = path;
        FormDefinition definition;
        require(create_file_at(store.services, path) && load_form_definition(store.services, file, definition) &&
                build_index(store.services, file));
        RecordValues values;
        for (int k = 0; k < 2; ++k) {
            values.set_field(2, k ? "Brass lamp" : "Atlas");
            file.record_changed = true;
            require(append_record(store.services, file, k, definition, values));
        }
        return bytes_of(path);
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tool's report lines are of no interest here.
    static const bool quiet = [] {
        std::cout.rdbuf(nullptr);
        std::cerr.rdbuf(nullptr);
        return true;
    }();
    (void)quiet;
    const std::string home = scratch() + "/HOME.BVN", rows = scratch() + "/ROWS.CSV";
    const std::string before = two_records(home);
    put(home, before);
    const std::string text(reinterpret_cast<const char*>(data), size);
    put(rows, text);

    Store store;
    std::vector<std::string> words = {"belvane-tool", "import", home, rows};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    const int status = run_tool(static_cast<int>(argv.size()), argv.data(), store.services);
    if (status != 0) {
        require(bytes_of(home) == before);
        return 0;
    }
    const csv::ParseResult parsed = csv::parse(text);
    require(parsed.error.empty() && !parsed.rows.empty());
    require(records_in(home) == 2 + static_cast<int>(parsed.rows.size()) - 1);
    return 0;
}
