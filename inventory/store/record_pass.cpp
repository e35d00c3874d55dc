/*
 * Reads records by file offset through a read cache, opening the data file when a read first needs
 * it and leaving it open for the following ones. One path hands the bytes to the full record
 * parser, the other scans only the leading field lines. When opening or reading fails, the user
 * sees a message and the values come back cleared.
 */
#include "store/record_pass.h"

#include <algorithm>

#include "store/form_definition.h"

namespace belvane {

RecordPass::RecordPass(Services services, const InventoryFile& file)
    : services_(services), file_(file), cache_(services.files), data_(cache_) {}

bool RecordPass::open() {
    if (data_.is_open()) return true;
    if (data_.open(file_.path, OpenMode::read)) return true;
    show_message_with(services_.messages, MSG_READ_RECORD, BoxStyle::error, file_.path);
    return false;
}

bool RecordPass::read(std::int32_t offset, const FormDefinition& definition, RecordValues& values) {
    // The failed open has already shown its message, so none is added here; the next call tries to
    // open again.
    if (!open()) {
        values.clear();
        return false;
    }
    char bytes[RECORD_READ_MAX];
    std::size_t got = 0;
    const int fields = std::clamp(definition.field_count, 0, resources::MAX_FIELDS);
    if (!data_.seek_to(offset) || !data_.read_fully(bytes, record_read_size(fields), got)) {
        values.clear();
        show_message_with(services_.messages, MSG_READ_RECORD, BoxStyle::error, file_.path);
        return false;
    }
    // parse_record clears what it fills.
    parse_record(bytes, got, fields, values);
    return true;
}

bool RecordPass::read_fields(std::int32_t offset, int count, RecordValues& values) {
    count = std::clamp(count, 0, resources::MAX_FIELDS);
    if (!open()) {
        values.clear();
        return false;
    }
    char bytes[RECORD_READ_MAX];
    std::size_t got = 0;
    if (!data_.seek_to(offset) ||
        !data_.read_fully(bytes, static_cast<std::size_t>(count) * (FIELD_LINE_MAX + 1), got)) {
        values.clear();
        show_message_with(services_.messages, MSG_READ_RECORD, BoxStyle::error, file_.path);
        return false;
    }
    std::size_t at = 0;
    // Lines vary in length, so each scan starts where the previous one stopped. The bound is got,
    // not the size asked for, as a record near the file's end can give fewer bytes.
    for (int i = 0; i < count; ++i)
        at += scan_line(bytes + at, got - at, values.slot[static_cast<std::size_t>(i)].data(), FIELD_LINE_MAX);
    // A value ends at its first "\0": the rest read as empty without
    // clearing them whole.
    for (int i = count; i < resources::MAX_FIELDS; ++i) values.slot[static_cast<std::size_t>(i)][0] = '\0';
    values.description[0] = '\0';
    return true;
}

}  // namespace belvane
