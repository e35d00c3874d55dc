// belvane's built-in resources: the RECORD form definition text, the string
// table (read by number) and the table of the record form's fields, which
// stands in for the form's dialog template where no window is built.
//
// The data live in record.txt, strings.txt and fields.txt beside this header;
// the build embeds them and the parsers below read them at compile time, so a
// table that drifts from the sizes the program relies on fails to compile.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "resources/embedded_data.h"

namespace belvane::resources {

// ---- The string table ------------------------------------------------------

inline constexpr int STRING_NUMBER_END = 66;  // entries 1..5 and 13..65
inline constexpr int STRING_COUNT = 5 + 53;
inline constexpr std::size_t STRING_MAX_LENGTH = 255;

// String numbers the code names. Messages are shown by number; these are the
// entries that are not messages.
inline constexpr int STR_PROGRAM_NAME = 1;
inline constexpr int STR_FILE_FILTER = 2;
inline constexpr int STR_DEFAULT_EXTENSION = 3;
inline constexpr int STR_UNTITLED_NAME = 4;
inline constexpr int STR_COLUMN_WIDTHS = 5;
inline constexpr int STR_STARTUP_FIRST = 16;  // start-up text, 16..31
inline constexpr int STR_STARTUP_LAST = 31;

// The text of entry `number`, or an empty view when the table has none.
std::string_view string_text(int number);

// ---- The form definition text ---------------------------------------------

inline constexpr int RECORD_LINE_COUNT = 25;  // 8 header lines + 17 fields

// The whole RECORD resource as built in, CR LF line ends, "^" line included.
std::string_view record_text();

// ---- The fields of the record form ----------------------------------------

inline constexpr int FIELD_COUNT = 17;
inline constexpr int MAX_FIELDS = 41;
inline constexpr int FIELD_CONTROL_BASE = 10000;  // control of field i: 10000 + i
inline constexpr int FIELD_LABEL_BASE = 11000;    // its label: 11000 + i

enum class ControlType { combo, edit, amount, date };

struct DialogRect {
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
};

struct FieldResource {
    int field = 0;
    int control_id = 0;
    int label_id = 0;
    std::string_view label;
    ControlType control = ControlType::edit;
    DialogRect label_rect;
    DialogRect control_rect;  // combo heights include the list
};

// The form's template: a bordered child dialog without caption.
inline constexpr DialogRect FORM_RECT{0, 0, 258, 263};
inline constexpr std::string_view FORM_FONT_FACE = "MS Sans Serif";
inline constexpr int FORM_FONT_POINTS = 8;

namespace detail {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr int parse_int(std::string_view s) {
    int value = 0;
    for (char c : s) {
        if (!is_digit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return s.empty() ? -1 : value;
}

// Splits `line` at `sep` into exactly N pieces; false when the count differs.
template <std::size_t N>
constexpr bool split(std::string_view line, char sep, std::array<std::string_view, N>& out) {
    std::size_t piece = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == sep) {
            if (piece == N) return false;
            out[piece++] = line.substr(start, i - start);
            start = i + 1;
        }
    }
    return piece == N;
}

// Calls f(line) for every line of a data file that is neither empty nor a
// "#" comment; stops and returns false as soon as f does.
template <typename F>
constexpr bool for_each_data_line(std::string_view text, F f) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        if (!f(line)) return false;
    }
    return true;
}

struct StringTable {
    std::array<std::string_view, STRING_NUMBER_END> text{};
    std::array<bool, STRING_NUMBER_END> present{};
    int count = 0;
    bool valid = true;

    static constexpr bool in_range(int number) { return number > 0 && number < STRING_NUMBER_END; }
    constexpr bool has(int number) const { return in_range(number) && present[static_cast<std::size_t>(number)]; }
    // The text of entry `number`, empty when the table has none.
    constexpr std::string_view entry(int number) const {
        return has(number) ? text[static_cast<std::size_t>(number)] : std::string_view{};
    }
    constexpr void add(int number, std::string_view entry_text) {
        text[static_cast<std::size_t>(number)] = entry_text;
        present[static_cast<std::size_t>(number)] = true;
        ++count;
    }
};

constexpr StringTable parse_strings(std::string_view data) {
    StringTable table;
    table.valid = for_each_data_line(data, [&](std::string_view line) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return false;
        int number = parse_int(line.substr(0, tab));
        if (!StringTable::in_range(number) || table.has(number)) return false;
        std::string_view text = line.substr(tab + 1);
        if (text.size() > STRING_MAX_LENGTH) return false;
        table.add(number, text);
        return true;
    });
    return table;
}

constexpr bool parse_rect(std::string_view s, DialogRect& r) {
    std::array<std::string_view, 4> p{};
    if (!split(s, ',', p)) return false;
    r = {parse_int(p[0]), parse_int(p[1]), parse_int(p[2]), parse_int(p[3])};
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0;
}

constexpr bool parse_control(std::string_view s, ControlType& type) {
    if (s == "combo")
        type = ControlType::combo;
    else if (s == "edit")
        type = ControlType::edit;
    else if (s == "amount")
        type = ControlType::amount;
    else if (s == "date")
        type = ControlType::date;
    else
        return false;
    return true;
}

struct FieldTable {
    std::array<FieldResource, FIELD_COUNT> fields{};
    int count = 0;
    bool valid = true;

    constexpr void add(const FieldResource& field) { fields[static_cast<std::size_t>(count++)] = field; }
};

// Fields must stand in field order with the control and label ids that the
// field number gives, since code finds a field's control by id.
constexpr FieldTable parse_fields(std::string_view data) {
    FieldTable table;
    table.valid = for_each_data_line(data, [&](std::string_view line) {
        std::array<std::string_view, 7> p{};
        if (!split(line, '\t', p) || table.count >= FIELD_COUNT) return false;
        FieldResource f;
        f.field = parse_int(p[0]);
        f.control_id = parse_int(p[1]);
        f.label_id = parse_int(p[2]);
        f.label = p[3];
        if (f.field != table.count || f.control_id != FIELD_CONTROL_BASE + f.field ||
            f.label_id != FIELD_LABEL_BASE + f.field || f.label.empty() || !parse_control(p[4], f.control) ||
            !parse_rect(p[5], f.label_rect) || !parse_rect(p[6], f.control_rect))
            return false;
        table.add(f);
        return true;
    });
    return table;
}

// The definition ends at its first "^" searched from the second character.
constexpr std::size_t record_length(std::string_view text) {
    std::size_t caret = text.size() > 1 ? text.find('^', 1) : std::string_view::npos;
    return caret == std::string_view::npos ? text.size() : caret;
}

constexpr int count_crlf_lines(std::string_view text) {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') return -1;
            ++lines;
        }
    }
    return lines;
}

}  // namespace detail

inline constexpr detail::StringTable STRING_TABLE = detail::parse_strings(embedded::strings);
inline constexpr detail::FieldTable FIELD_TABLE = detail::parse_fields(embedded::fields);
inline constexpr const std::array<FieldResource, FIELD_COUNT>& FIELDS = FIELD_TABLE.fields;

// The resource of field number `field` (0 to FIELD_COUNT - 1).
constexpr const FieldResource& field_resource(int field) { return FIELDS[static_cast<std::size_t>(field)]; }

static_assert(STRING_TABLE.valid, "strings.txt: a line is malformed, repeated or too long");
static_assert(STRING_TABLE.count == STRING_COUNT, "strings.txt must hold entries 1-5 and 13-65");
static_assert(
    [] {
        for (int n = 1; n < STRING_NUMBER_END; ++n)
            if (STRING_TABLE.has(n) != (n <= 5 || n >= 13)) return false;
        return true;
    }(),
    "strings.txt must hold exactly entries 1-5 and 13-65");
static_assert(STRING_TABLE.text[STR_COLUMN_WIDTHS].size() == 119, "40 column widths");
static_assert(FIELD_TABLE.valid, "fields.txt: a line is malformed or out of field order");
static_assert(FIELD_TABLE.count == FIELD_COUNT, "fields.txt must describe the 17 fields");
static_assert(FIELD_COUNT <= MAX_FIELDS);
static_assert(detail::count_crlf_lines(embedded::record_text.substr(0, detail::record_length(embedded::record_text))) ==
                  RECORD_LINE_COUNT,
              "record.txt: 25 lines ended by CR LF before its \"^\" line");
static_assert(detail::record_length(embedded::record_text) < embedded::record_text.size(),
              "record.txt must be ended by \"^\"");

}  // namespace belvane::resources
