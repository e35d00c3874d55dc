// Any bytes as an inventory data file: checking, loading the form
// definition, indexing, reading every record, then an append, a save and a
// reload. Nothing may read out of bounds or crash.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "fuzz_scratch.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace {

using namespace belvane;

class Silent final : public MessageSink {
public:
    // Answers every box with cancel at once, so a run never waits for a person.
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::cancel; }
};

const std::string& scratch() { return fuzz_scratch_directory("fuzz-inventory"); }

// The index is built only once the form definition has loaded. The entry point uses this both for
// the first opening and for the reload after a save.
bool open_inventory(Services& services, InventoryFile& file, FormDefinition& definition) {
    return load_form_definition(services, file, definition) && build_index(services, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch() + "/F.BVN";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);

    PosixFileSystem files;
    Silent messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    // The result is not looked at, so loading is tried even on bytes that the check turns down.
    check_file(services, path);
    InventoryFile file;
    file.path = path;
    FormDefinition definition;
    if (!open_inventory(services, file, definition)) return 0;

    RecordValues values;
    for (int k = 0; k < file.total_count; ++k) read_record(services, file, file.index[k], definition, values);
    // Here values still holds the last record read, or its initial state when the file has none,
    // and goes to the save as the changed record at position 0.
    file.current = 0;
    file.record_changed = true;
    // With no records, position 0 has no entry to save over, so it is marked as a new record
    // first.
    if (file.total_count == 0) file.index[0] = NEW_RECORD;
    if (save_compact(services, file, definition, values, path) && open_inventory(services, file, definition) &&
        file.total_count > 0)
        read_record(services, file, file.index[0], definition, values);
    restore_file(services, file);
    return 0;
}
