#include "report/column_widths.h"

namespace belvane {

ColumnWidths read_column_widths(std::string_view text) {
    // Only what fits the buffer the text is loaded into counts.
    if (text.size() > COLUMN_WIDTH_TEXT_BUFFER - 1) text = text.substr(0, COLUMN_WIDTH_TEXT_BUFFER - 1);
    ColumnWidths widths;
    for (int i = 0; i < COLUMN_WIDTH_COUNT; ++i) {
        std::size_t at = static_cast<std::size_t>(i * COLUMN_WIDTH_STRIDE);
        int value = 0;
        // A column is at most a few hundred characters wide; stopping at four
        // digits keeps a damaged text from overflowing the 16-bit entry.
        for (int digits = 0; at < text.size() && digits < 4; ++at, ++digits) {
            char ch = text[at];
            if (ch < '0' || ch > '9') break;
            value = value * 10 + (ch - '0');
        }
        widths.width[static_cast<std::size_t>(i)] = static_cast<int16_t>(value);
    }
    return widths;
}

ColumnTitle split_column_title(std::string_view label) {
    std::size_t blank = label.rfind(' ');
    if (blank == std::string_view::npos || label.size() - blank - 1 < 2) return {std::string(label), {}};
    return {std::string(label.substr(0, blank)), std::string(label.substr(blank))};
}

}  // namespace belvane
