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
    values.clear();
    if (!open()) return false;
    char bytes[RECORD_READ_MAX];
    std::size_t got = 0;
    const int fields = std::clamp(definition.field_count, 0, resources::MAX_FIELDS);
    if (!data_.seek_to(offset) || !data_.read_fully(bytes, record_read_size(fields), got)) {
        show_message_with(services_.messages, MSG_READ_RECORD, BoxStyle::error, file_.path);
        return false;
    }
    parse_record(bytes, got, fields, values);
    return true;
}

}  // namespace belvane
