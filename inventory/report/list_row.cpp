/*
 * Turns a column layout into device positions, and one record's values or the column titles into
 * placed texts. The geometry is computed first, and both layout functions walk its columns, so
 * titles and values share the same column edges. Row values are cut to their column's room by a
 * measured search. Nothing is kept between calls.
 */
#include "report/list_row.h"

namespace belvane {

RowGeometry row_geometry(std::span<const int16_t> layout, std::span<const ListField> fields, const ColumnWidths& widths,
                         int char_width) {
    RowGeometry geometry;
    geometry.char_width = char_width;
    int start = 0;
    for (int16_t entry : layout) {
        // This test comes before the field test because a stop entry can also lie past the end of
        // `fields`; it would then be skipped and the entries after it read as columns.
        if (entry >= COLUMN_WIDTH_COUNT) break;
        if (entry < 0 || static_cast<std::size_t>(entry) >= fields.size()) continue;
        int w = widths.of(entry);
        ListColumn column;
        column.field = entry;
        column.left = start;
        column.width = w * char_width;
        // With w = 10 and 8-unit characters the column is 80 wide and the value gets 64. A w of 2
        // or less leaves no room, and `fitting_length` then returns 0.
        column.room = (w - 2) * char_width;
        column.amount = fields[static_cast<std::size_t>(entry)].amount;
        geometry.columns.push_back(column);
        start += column.width;
    }
    geometry.row_width = start;
    return geometry;
}

std::size_t fitting_length(std::string_view text, int room, const TextMeasure& measure) {
    if (room <= 0 || text.empty()) return 0;
    if (measure.text_width(text) <= room) return text.size();
    // Widths grow with the length of a beginning, so the longest one that
    // fits is found by halving.
    std::size_t fits = 0;
    // The full length was just measured as too wide, so the answer stays at or above `fits` and
    // below `too_long`. Ten characters of 8 units in a room of 35 try 5, 2, 3, 4 and end at 4.
    std::size_t too_long = text.size();
    while (too_long - fits > 1) {
        std::size_t middle = fits + (too_long - fits) / 2;
        if (measure.text_width(text.substr(0, middle)) <= room)
            fits = middle;
        else
            too_long = middle;
    }
    return fits;
}

std::vector<PlacedText> lay_out_list_row(const RowGeometry& geometry, std::span<const std::string> values,
                                         const TextMeasure& measure, int x0, int offset) {
    std::vector<PlacedText> placed;
    int c = geometry.char_width;
    for (const ListColumn& column : geometry.columns) {
        if (static_cast<std::size_t>(column.field) >= values.size()) continue;
        std::string_view value = values[static_cast<std::size_t>(column.field)];
        std::size_t length = fitting_length(value, column.room, measure);
        if (length == 0) continue;
        std::string text(value.substr(0, length));
        int x = 0;
        // Amounts end at the column's room, not its width, which keeps the gap before the next
        // column.
        if (column.amount)
            x = x0 + column.left + column.room - offset * c - measure.text_width(text);
        else
            x = x0 + column.left - offset * c;
        placed.push_back({x, std::move(text)});
    }
    return placed;
}

std::vector<PlacedText> lay_out_titles(const RowGeometry& geometry, std::span<const ListField> fields,
                                       const TextMeasure& measure, int left, TitleLine line) {
    std::vector<PlacedText> placed;
    for (const ListColumn& column : geometry.columns) {
        // The index is unchecked here, so `geometry` must have been built from these same
        // `fields`.
        ColumnTitle title = split_column_title(fields[static_cast<std::size_t>(column.field)].label);
        std::string text = line == TitleLine::First ? std::move(title.first) : std::move(title.rest);
        if (text.empty()) continue;
        int x = left + column.left + column.width / 2 - measure.text_width(text) / 2;
        placed.push_back({x, std::move(text)});
    }
    return placed;
}

}  // namespace belvane
