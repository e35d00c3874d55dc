/*
 * Sorts by way of a table of byte strings that memcmp can order directly. sort_selection obtains
 * its memory first, read_keys then fills one entry per selected record with the help of
 * make_sort_key, and std::sort orders the table through compare_entries. The positions stored in
 * the sorted entries finally tell which old index value goes where.
 */
#include "select/sorting.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "select/selection.h"
#include "store/field_values.h"
#include "store/read_cache.h"

namespace belvane {

// The length is capped because the position digits follow the key area directly and are no zero
// bytes.
std::string_view SortEntry::key() const {
    const char* text = reinterpret_cast<const char*>(bytes.data());
    return {text, strnlen(text, SORT_KEY_SIZE)};
}

int SortEntry::position() const {
    int p = 0;
    for (std::size_t i = 0; i < SORT_POSITION_DIGITS; ++i) p = p * 10 + (bytes[SORT_KEY_SIZE + i] - '0');
    return p;
}

void make_sort_key(std::array<unsigned char, SORT_KEY_SIZE>& area, FieldKind kind, bool case_sensitive) {
    char* text = reinterpret_cast<char*>(area.data());
    const std::string_view value(text, strnlen(text, SORT_KEY_SIZE));
    switch (kind) {
    case FieldKind::amount: {
        const ValueText key = amount_key(value, '0');
        // The value is a view of this same area, so the key has to be made before the bytes are
        // cleared.
        area.fill(0);
        std::memcpy(text, key.c_str(), std::min<std::size_t>(key.size(), SORT_KEY_SIZE));
        break;
    }
    case FieldKind::date: {
        const DateKey key = date_key(value);
        std::memcpy(text, key.bytes.data(), key.bytes.size());
        break;
    }
    case FieldKind::edit:
    case FieldKind::pick_list:
        // Left as read, the bytes compare by their codes, so "Zinc" comes before "apple". A check
        // box is folded whatever the option says.
        if (case_sensitive) break;
        [[fallthrough]];
    case FieldKind::check_box: fold_case(std::span<char>(text, SORT_KEY_SIZE)); break;
    }
}

// The string itself holds the direction: a leading blank means shrinking. From empty, 40 calls
// fill the row, one sets the blank and 40 more empty it, 81 for the full cycle.
void advance_progress_dots(std::string& dots) {
    if (!dots.empty() && dots[0] == ' ')
        dots.pop_back();
    else if (dots.size() < PROGRESS_DOTS_MAX)
        dots.push_back('.');
    else
        dots[0] = ' ';
}

int compare_entries(const SortEntry& a, const SortEntry& b, bool descending, SortCounter& counter,
                    SortDisplay* display) {
    const std::int16_t taken = counter.comparisons;
    counter.comparisons = static_cast<std::int16_t>(taken + 1);  // wraps like the 16-bit count
    // Testing the count from before the increment steps the dots on the very first comparison.
    // After the wrap the remainder is still 0 at multiples such as -32000, so the step after the
    // one at 32000 comes 1536 comparisons later, not 2000.
    if (taken % DOTS_EVERY_COMPARISONS == 0 && display) display->advance();
    const int order = std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size());
    return descending ? -order : order;
}

namespace {

// Reads the key of every selected record into `table`; false after message
// 49 or 55.
bool read_keys(Services& services, const InventoryFile& file, const FormDefinition& definition, int field,
               const SortOptions& options, std::span<SortEntry> table, SortDisplay* display) {
    ReadCache cache(services.files);
    File data(cache);
    if (!data.open(file.path, OpenMode::read)) {
        show_message_with(services.messages, MSG_LOAD_FILE, BoxStyle::error, file.path);
        return false;
    }
    const FieldKind kind = definition.field(field).kind();
    std::array<unsigned char, SORT_KEY_SIZE> area{};
    std::string value;
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (read_value(data, file.index[static_cast<int>(k)], field, definition.field_count, value) != ValueRead::ok) {
            show_message_with(services.messages, MSG_READ_RECORD, BoxStyle::error, file.path);
            return false;
        }
        // The key area holds the value and zero bytes after it.
        area.fill(0);
        // One byte is kept back so that a zero byte always ends the value. Texts that agree in
        // their first 59 bytes therefore get equal keys, and their positions decide.
        std::copy_n(value.begin(), std::min<std::size_t>(value.size(), SORT_KEY_SIZE - 1), area.begin());
        make_sort_key(area, kind, options.case_sensitive);
        SortEntry& entry = table[k];
        std::copy(area.begin(), area.end(), entry.bytes.begin());
        int position = static_cast<int>(k);
        // Filled from the last digit back, with leading zeros so that byte order is also number
        // order: position 37 becomes "0037".
        for (int d = SORT_POSITION_DIGITS - 1; d >= 0; --d, position /= 10)
            entry.bytes[static_cast<std::size_t>(SORT_KEY_SIZE + d)] = static_cast<unsigned char>('0' + position % 10);
        if (k % DOTS_EVERY_RECORDS == 0 && display) display->advance();
    }
    data.close();
    return true;
}

}  // namespace

bool sort_selection(Services& services, InventoryFile& file, const FormDefinition& definition, int field,
                    const SortOptions& options, SortCounter& counter, SortDisplay* display) {
    if (field < 0 || field >= definition.field_count) return false;  // never a sort field
    const std::size_t count = static_cast<std::size_t>(std::max<int>(file.selected_count, 0));
    auto table_block = services.memory.obtain(std::max<std::size_t>(count, 1) * sizeof(SortEntry));
    if (!table_block) {
        show_message(services.messages, MSG_SORT_FAILED, BoxStyle::exclamation);
        return false;
    }
    auto copy_block = services.memory.obtain(sizeof(RecordIndex));
    if (!copy_block) {
        show_message(services.messages, MSG_SORT_FAILED, BoxStyle::exclamation);
        return false;
    }
    // SortEntry is an array of bytes, so a zero-filled block is a table of them.
    const std::span<SortEntry> table(reinterpret_cast<SortEntry*>(table_block.get()), count);
    RecordIndex& copy = *reinterpret_cast<RecordIndex*>(copy_block.get());

    if (display) display->initializing();
    // The rewrite below looks each value up by its old position, which an earlier step may already
    // have overwritten in the index itself, so it reads from this copy.
    copy = file.index;
    const bool read = read_keys(services, file, definition, field, options, table, display);
    if (read) {
        if (display) display->sorting();
        std::sort(table.begin(), table.end(), [&](const SortEntry& a, const SortEntry& b) {
            return compare_entries(a, b, options.descending, counter, display) < 0;
        });
        for (std::size_t k = 0; k < count; ++k) file.index[static_cast<int>(k)] = copy[table[k].position()];
    }
    // Reached after a failed read too, so the display is put back whichever way the sort ends.
    if (display) display->finished();
    return read;
}

}  // namespace belvane
