/*
 * Changes which front part of the index counts as selected by testing one field of the records
 * examined. run_selection turns a request into a stretch of entries and a prepared test, and
 * selection_pass calls back with entry after entry, whose value is read from the data file and
 * judged. finish_selection then installs the count the pass ended with, or refuses an empty
 * result. Records are only read; what changes is the order of entries, selected_count and current.
 */
#include "select/selection.h"

#include <array>
#include <span>

#include "store/field_values.h"
#include "store/read_cache.h"

namespace belvane {

PreparedTest::PreparedTest(const RecordTest& test, FieldKind kind) {
    if (const auto* key = std::get_if<KeyValueTest>(&test)) {
        kind_ = Kind::key_value;
        key_ = key->key;
        case_sensitive_ = key->case_sensitive;
    } else if (const auto* range = std::get_if<RangeTest>(&test)) {
        // Whether a bound is given goes by what was typed, before normalizing.
        has_lower_ = !range->lower.empty();
        has_upper_ = !range->upper.empty();
        // Typed dates are normalized before they become keys, while passes turns stored values
        // into keys directly. An empty bound gets a key too, but passes ignores it because its
        // flag is false.
        const auto bound_key = [kind](const std::string& typed) {
            if (kind == FieldKind::amount) return std::string(amount_key(typed, ' ').view());
            return std::string(date_key(normalize_date(typed).text.view()).view());
        };
        kind_ = kind == FieldKind::amount ? Kind::amount_range : Kind::date_range;
        lower_ = bound_key(range->lower);
        upper_ = bound_key(range->upper);
    } else {
        kind_ = Kind::check_mark;
        checked_ = std::get<CheckMarkTest>(test).checked;
    }
}

bool PreparedTest::passes(std::string_view value) const {
    switch (kind_) {
    case Kind::key_value: return key_occurs_in(value, key_, case_sensitive_);
    case Kind::check_mark: return value_is_checked(value) == checked_;
    case Kind::date_range:
    case Kind::amount_range: {
        // A range without bounds passes no record, so an inverted test keeps them all.
        if (!has_lower_ && !has_upper_) return false;
        const ValueText amount = kind_ == Kind::amount_range ? amount_key(value, ' ') : ValueText{};
        const DateKey date = kind_ == Kind::date_range ? date_key(value) : DateKey{};
        const std::string_view v = kind_ == Kind::amount_range ? amount.view() : date.view();
        // Both ends are inclusive: a value whose key equals a bound's key compares as 0 and
        // passes.
        if (has_lower_ && compare_text(v, lower_) < 0) return false;
        if (has_upper_ && compare_text(v, upper_) > 0) return false;
        return true;
    }
    }
    return false;
}

// Adding examines only the entries behind the selection, so those that pass close up directly
// after it. With 4 of 10 records selected, the stretch is 4 to 10, and 2 passing records give a
// kept_end of 6. Removing examines the selection itself with the test inverted, so matching
// records drop out.
Stretch stretch_of(const SelectionRequest& request, const InventoryFile& file) {
    const bool second_button = request.result_mode != ResultMode::replace;
    if (request.source == SelectionSource::current_selection) return {0, file.selected_count, second_button};
    if (second_button) return {file.selected_count, file.total_count, false};
    return {0, file.total_count, false};
}

ValueRead read_value(File& data, std::int32_t offset, int field, int field_count, std::string& value) {
    // The field lines come in one read: each line and its end take at most
    // VALUE_LINE_MAX + 1 bytes, so the chunk gives every line the bytes a
    // read_line of its own would have seen.
    constexpr std::size_t WINDOW = VALUE_LINE_MAX + 1;
    const int lines = field == DESCRIPTION_FIELD ? field_count : field + 1;
    std::array<char, WINDOW * resources::MAX_FIELDS> chunk;
    std::size_t got = 0;
    if (lines < 1 || lines > resources::MAX_FIELDS || !data.seek_to(offset) ||
        !data.read_fully(chunk.data(), WINDOW * static_cast<std::size_t>(lines), got))
        return ValueRead::field_failed;
    std::array<char, VALUE_LINE_MAX> line{};
    std::size_t at = 0;
    // Each turn overwrites the line, so the last one leaves the wanted field: field 2 takes three
    // turns. The bytes consumed add up in `at`, which for a description ends at the start of its
    // line.
    for (int j = 0; j < lines; ++j) at += scan_line(chunk.data() + at, got - at, line.data(), VALUE_LINE_MAX);
    if (field != DESCRIPTION_FIELD) {
        value.assign(line.data());
        return ValueRead::ok;
    }
    std::array<char, DESCRIPTION_LINE_MAX> text{};
    // The chunk read may have gone past the description's start, so the file is positioned again.
    if (!data.seek_to(offset + static_cast<std::int64_t>(at)) || !read_line(data, text.data(), DESCRIPTION_LINE_MAX))
        return ValueRead::description_failed;
    value.assign(text.data());
    // A description that ends on its own line stops at the record's "~".
    if (const auto tilde = value.find(RECORD_END); tilde != std::string::npos) value.resize(tilde);
    return ValueRead::ok;
}

bool finish_selection(Services& services, InventoryFile& file, const PassResult& pass, int examined_end) {
    restore_dropped(std::span<std::int32_t>(file.index.entry), pass, examined_end);
    if (pass.kept_end == 0) {
        show_message(services.messages, MSG_EMPTY_SELECTION, BoxStyle::information);
        file.current = 0;
        return false;
    }
    // The count runs from the start of the index, so an addition includes the records selected
    // before. After an early stop, entries not yet judged lie behind kept_end and are left out of
    // the selection.
    file.selected_count = static_cast<std::int16_t>(pass.kept_end);
    file.current = static_cast<std::int16_t>(pass.kept_end - 1);
    return true;
}

SelectionOutcome run_selection(Services& services, InventoryFile& file, const FormDefinition& definition,
                               const SelectionRequest& request, const PassProgress& progress) {
    // This also protects the lookup of the field's kind below, which needs a valid number.
    if (request.field != DESCRIPTION_FIELD && (request.field < 0 || request.field >= definition.field_count))
        return SelectionOutcome::not_opened;  // no such field: nothing to read
    // One open for the whole pass; the cache turns the per-record positioning
    // and line reads into memory reads after the first touch of each block.
    ReadCache cache(services.files);
    // Declared before the file that reads through it, so it is destroyed after it.
    File data(cache);
    if (!data.open(file.path, OpenMode::read)) {
        show_message_with(services.messages, MSG_LOAD_FILE, BoxStyle::error, file.path);
        return SelectionOutcome::not_opened;
    }
    const Stretch stretch = stretch_of(request, file);
    const FieldKind kind =
        request.field == DESCRIPTION_FIELD ? FieldKind::edit : definition.field(request.field).kind();
    const PreparedTest test(request.test, kind);
    std::string value;
    const auto judge = [&](std::int32_t offset) {
        switch (read_value(data, offset, request.field, definition.field_count, value)) {
        case ValueRead::field_failed:
            show_message_with(services.messages, MSG_READ_RECORD, BoxStyle::error, file.path);
            return Verdict::stop;
        case ValueRead::description_failed: return Verdict::stop;
        case ValueRead::ok: break;
        }
        // The inequality inverts the test when keep_failing is set: a passing value is then
        // dropped and a failing one kept. Without it, passing values are kept.
        return test.passes(value) != stretch.keep_failing ? Verdict::keep : Verdict::drop;
    };
    const PassResult pass =
        selection_pass(std::span<std::int32_t>(file.index.entry), stretch.start, stretch.end, judge, progress);
    data.close();
    return finish_selection(services, file, pass, stretch.end) ? SelectionOutcome::selected : SelectionOutcome::refused;
}

bool select_all(Services& services, InventoryFile& file) {
    if (show_message(services.messages, MSG_SELECT_ALL, BoxStyle::question) != Button::yes) return false;
    // No entry moves, so the order left by earlier selections or sorts remains.
    file.selected_count = file.total_count;
    file.current = 0;
    return true;
}

}  // namespace belvane
