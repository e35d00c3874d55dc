/*
 * Computes where text goes on the printed record page and how the printed list is divided into
 * pages. The list side derives rows per page and page count from the device sizes, and the page
 * order from the number of copies. The record side measures the labels first, because the widest
 * one fixes the edge where every value starts. Text is wrapped separately, and the record layout
 * takes description lines already split.
 */
#include "report/page_layout.h"

#include <algorithm>

namespace belvane {

std::string document_name(std::string_view window_title, std::size_t max_length) {
    std::string name(window_title.substr(0, std::min(max_length, window_title.size())));
    // The cut comes first, so a marker beyond `max_length` is already gone and only one that
    // survived as the last character is removed here.
    if (!name.empty() && name.back() == '*') name.pop_back();
    return name;
}

std::string page_heading(std::string_view name, int page, int pages) {
    std::string heading(name);
    if (pages > 1) heading += "    (" + std::to_string(page + 1) + " of " + std::to_string(pages) + ")";
    return heading;
}

// At 600 dpi a form height of -13 gives 600 * -13 / -72 = 108 units, the fraction dropped. A
// result of zero is raised to 1.
int printer_font_height(int dpi_y, int form_font_height) {
    // A positive form height (a cell height) would come out negative here;
    // either way the printed cell gets the size in points.
    int height = dpi_y * form_font_height / -72;
    if (height < 0) height = -height;
    return std::max(height, 1);
}

ListPages list_pages(int dpi_x, int page_width, int page_height, int line_height, int columns_width,
                     int selected_count) {
    ListPages pages;
    pages.margin = dpi_x / 4;
    pages.line_height = std::max(line_height, 1);
    pages.row_width = pages.margin + columns_width;
    // A row exactly as wide as the page still fits.
    pages.too_wide = pages.row_width > page_width;
    // A page too short for the heading and titles still takes one row, so
    // every record is printed and the page count stays finite.
    pages.rows_per_page = std::max(page_height / pages.line_height - LIST_LINES_NOT_ROWS, 1);
    int count = std::max(selected_count, 0);
    // Rounds up: 6600 units of height with 100-unit lines give 66 - 7 = 59 rows, so 60 records
    // need (60 + 58) / 59 = 2 pages.
    pages.page_count = std::max((count + pages.rows_per_page - 1) / pages.rows_per_page, 1);
    return pages;
}

std::vector<int> page_order(int pages, int copies, bool collate) {
    std::vector<int> order;
    if (pages <= 0 || copies <= 0) return order;
    // Each factor is widened before multiplying, so the product is not computed in int.
    order.reserve(static_cast<std::size_t>(pages) * static_cast<std::size_t>(copies));
    // The page number is the inner counter when collating and the outer one otherwise, which is
    // why the push below picks `b` or `a`.
    int outer = collate ? copies : pages;
    int inner = collate ? pages : copies;
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b) order.push_back(collate ? b : a);
    return order;
}

RecordPage lay_out_record_page(std::span<const std::string> labels, std::span<const std::string> values,
                               std::span<const std::string> description_lines, const TextMeasure& measure,
                               int line_height, int page_width, int page_height) {
    RecordPage page;
    std::vector<int> label_widths;
    label_widths.reserve(labels.size());
    for (const std::string& label : labels) {
        // The widths are kept because the lines can be placed only once the widest label is known;
        // each label then starts at L minus its own width.
        label_widths.push_back(measure.text_width(label + std::string(LABEL_SUFFIX)));
        page.label_end = std::max(page.label_end, label_widths.back());
    }
    for (const std::string& value : values) page.widest_value = std::max(page.widest_value, measure.text_width(value));
    // Unlike in `list_pages`, a sum equal to the page width already counts as too wide.
    page.too_wide = page.label_end + page.widest_value >= page_width;

    int h = std::max(line_height, 1);
    // A line must fit with its whole height: with h = 20 and a page height of 100, row 4 is placed
    // and row 5 is dropped.
    auto place = [&](int x, int row, std::string text) {
        // What does not fit on the one page is lost.
        if ((row + 1) * h <= page_height) page.lines.push_back({x, row * h, std::move(text)});
    };
    int L = page.label_end;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Rows 0 to 2 stay free above the first label.
        int row = static_cast<int>(i) + 3;
        place(L - label_widths[i], row, labels[i] + std::string(LABEL_SUFFIX));
        if (i < values.size() && !values[i].empty()) place(L, row, values[i]);
    }
    int description_row = static_cast<int>(labels.size()) + 3;
    // The blanks are measured but not drawn, so this colon lines up with those of the other
    // labels, whose suffix also ends in three blanks.
    std::string padded = std::string(DESCRIPTION_LABEL) + "   ";
    place(L - measure.text_width(padded), description_row, std::string(DESCRIPTION_LABEL));
    // An empty line places nothing but still uses up its row, which keeps the blank lines of the
    // description.
    for (std::size_t k = 0; k < description_lines.size(); ++k)
        if (!description_lines[k].empty()) place(L, description_row + static_cast<int>(k), description_lines[k]);
    return page;
}

std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure, int width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    // The bound includes `text.size()`, so a text ending in a line break yields a last empty line:
    // "a\n" gives "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view hard = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (hard.empty()) lines.emplace_back();
        while (!hard.empty()) {
            std::size_t fits = fitting_length(hard, width, measure);
            if (fits >= hard.size()) {
                lines.emplace_back(hard);
                break;
            }
            // Break after the last blank that fits; the blank itself may sit
            // just past what fits, as trailing blanks take no room.
            std::size_t blank = hard.substr(0, fits + 1).rfind(' ');
            // With room for 7 characters, "one two three" finds the blank at index 7 and gives
            // "one two", then "three". A blank at index 0 is not used, since breaking there would
            // give an empty line.
            if (blank != std::string_view::npos && blank > 0) {
                lines.emplace_back(hard.substr(0, blank));
                hard.remove_prefix(blank + 1);
            } else {
                // At least one character is taken even when none fits; otherwise `hard` would
                // never shrink and the loop would not end.
                std::size_t cut = std::max<std::size_t>(fits, 1);
                lines.emplace_back(hard.substr(0, cut));
                hard.remove_prefix(cut);
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        // CR LF counts as one break; without this step the LF would add an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace belvane
