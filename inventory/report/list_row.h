// The arithmetic of one list row and of the column titles above it: where
// each column lies, how much of a value fits, where its text goes. It works
// on any device that can measure text, so the list view and the printed list
// draw through the same rules and tests need no window system.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/column_widths.h"

namespace belvane {

// Width of a text in device units with the font the row is drawn in.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int text_width(std::string_view text) const = 0;
};

// What the list needs to know of one field of the form.
struct ListField {
    std::string label;    // the label of the field in the record form
    bool amount = false;  // kind A: right-aligned in its column
};

struct ListColumn {
    int field = 0;  // field number
    int left = 0;   // start of the column from the row's left edge
    int width = 0;  // w * c
    int room = 0;   // (w - 2) * c: what the value may use; the rest is the gap
    bool amount = false;
};

struct RowGeometry {
    std::vector<ListColumn> columns;  // in layout order
    int char_width = 0;               // c, the average character width
    int row_width = 0;                // sum of the column widths

    // The horizontal scroll range of the list view, in whole characters.
    int scroll_range() const { return char_width > 0 ? row_width / char_width : 0; }
};

// Columns for the layout's entries up to the first one of 40 or more.
// Entries that name no field of the form are left out: they have no value
// to show and no label to head a column.
RowGeometry row_geometry(std::span<const int16_t> layout, std::span<const ListField> fields, const ColumnWidths& widths,
                         int char_width);

// Length of the longest beginning of `text` whose width is at most `room`.
std::size_t fitting_length(std::string_view text, int room, const TextMeasure& measure);

struct PlacedText {
    int x = 0;
    std::string text;
};

// The texts of one row as `draw_list_row` draws them, all at the row's top.
// `values` is indexed by field number; a missing or empty value draws nothing.
// `offset` is the horizontal scroll position in characters.
std::vector<PlacedText> lay_out_list_row(const RowGeometry& geometry, std::span<const std::string> values,
                                         const TextMeasure& measure, int x0, int offset);

// The column titles, each centred over its column, the columns starting at
// `left`. The first line holds the cut titles; the second the rest of every
// label that was cut, beginning with its blank.
enum class TitleLine { First, Rest };

std::vector<PlacedText> lay_out_titles(const RowGeometry& geometry, std::span<const ListField> fields,
                                       const TextMeasure& measure, int left, TitleLine line);

// Left edge of the columns in the list view's title band: five pixels in,
// shifted left by the scroll position.
inline int title_band_left(int char_width, int offset) { return 5 - char_width * offset; }

}  // namespace belvane
