// Column widths and titles of the record list, shared by the list view and
// the printed list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace belvane {

// One width per field number, in average character widths of the font in use.
inline constexpr int COLUMN_WIDTH_COUNT = 40;
// Each width takes two digits and a blank in its source text.
inline constexpr int COLUMN_WIDTH_STRIDE = 3;
// The source text is kept in a buffer of this size, its NUL included.
inline constexpr std::size_t COLUMN_WIDTH_TEXT_BUFFER = 120;

struct ColumnWidths {
    std::array<int16_t, COLUMN_WIDTH_COUNT> width{};

    // 0 for any number outside the table, so a stray field number gets an
    // empty column instead of a read past the end.
    int of(int field) const {
        return field >= 0 && field < COLUMN_WIDTH_COUNT ? width[static_cast<std::size_t>(field)] : 0;
    }
};

// Width i is the decimal number that starts at character 3 * i of the text
// (string 5 of the string table); a place past the end of the text reads 0.
ColumnWidths read_column_widths(std::string_view text);

// A field label as a column heading: cut at its last blank when at least two
// characters follow that blank ("Purchase Price" heads its column with
// "Purchase"; "Model #" stays whole). `rest` is what the cut left over,
// beginning with the blank, for the printed list's second title line.
struct ColumnTitle {
    std::string first;
    std::string rest;
};

ColumnTitle split_column_title(std::string_view label);

inline std::string column_title(std::string_view label) { return split_column_title(label).first; }

}  // namespace belvane
