// Page arithmetic of the printed reports: the record page and the paged
// list. Device units throughout; nothing here needs a printer.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/list_row.h"

namespace belvane {

// The document name, which is also every page's heading, is the main
// window's title cut to these lengths and without its unsaved-changes "*".
inline constexpr std::size_t RECORD_DOCUMENT_NAME_MAX = 255;
inline constexpr std::size_t LIST_DOCUMENT_NAME_MAX = 79;

std::string document_name(std::string_view window_title, std::size_t max_length);

// The heading of page `page` (0-based) of `pages`; the count is added only
// when there is more than one page.
std::string page_heading(std::string_view name, int page, int pages);

// Character cell height of the printer font in device units: the form font's
// height read as points. A height of -13 gives a 13-point cell.
int printer_font_height(int dpi_y, int form_font_height);

// The paged list. Lines 0 to 4 of every page hold the heading, a blank line,
// two title lines and a blank line; rows start on the sixth line and two
// lines stay free at the foot.
inline constexpr int LIST_LINES_ABOVE_ROWS = 5;
inline constexpr int LIST_LINES_NOT_ROWS = 7;

struct ListPages {
    int margin = 0;         // a quarter inch
    int line_height = 0;    // h: character height plus external leading
    int row_width = 0;      // margin plus the columns
    bool too_wide = false;  // the row does not fit across the page
    int rows_per_page = 0;  // R, at least 1
    int page_count = 0;     // P, at least 1 so even an empty list prints its titles
};

ListPages list_pages(int dpi_x, int page_width, int page_height, int line_height, int columns_width,
                     int selected_count);

inline int list_title_top(TitleLine line, int line_height) { return (line == TitleLine::First ? 2 : 3) * line_height; }

inline int list_row_top(int row_on_page, int line_height) {
    return (row_on_page + LIST_LINES_ABOVE_ROWS) * line_height;
}

// The pages in printing order for `copies` copies, all in one job: with
// collation the whole set once per copy (0 1 0 1 0 1), without it each page
// as many times as there are copies (0 0 0 1 1 1).
std::vector<int> page_order(int pages, int copies, bool collate);

// The record page: labels ending at L, values from L on, then the
// description's lines from the row of "Description:".
inline constexpr std::string_view LABEL_SUFFIX = ":   ";
inline constexpr std::string_view DESCRIPTION_LABEL = "Description:";

struct PlacedLine {
    int x = 0;
    int y = 0;
    std::string text;
};

struct RecordPage {
    int label_end = 0;              // L: the widest label with its ":   "
    int widest_value = 0;           // V
    bool too_wide = false;          // L + V does not fit across the page
    std::vector<PlacedLine> lines;  // only those that fit on the page
};

RecordPage lay_out_record_page(std::span<const std::string> labels, std::span<const std::string> values,
                               std::span<const std::string> description_lines, const TextMeasure& measure,
                               int line_height, int page_width, int page_height);

// The lines of a text as a box of `width` wraps them: a line break (CR LF,
// LF or a lone CR) always ends a line; a line too wide breaks after its last
// blank that fits, or inside a word longer than the box.
std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure, int width);

}  // namespace belvane
