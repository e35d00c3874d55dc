#include "tool/csv.h"

namespace belvane::csv {

ParseResult parse(std::string_view text) {
    ParseResult result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Row row;
    std::string value;
    bool row_started = false;
    std::size_t i = 0;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        result.error_row = static_cast<int>(result.rows.size()) + 1;
        return result;
    };
    auto end_row = [&] {
        row.push_back(std::move(value));
        value.clear();
        result.rows.push_back(std::move(row));
        row.clear();
        row_started = false;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '"' && value.empty()) {
            // A quoted value: up to the quote that is not doubled.
            row_started = true;
            ++i;
            for (;;) {
                if (i >= text.size()) return fail("a quoted value is not closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                return fail("a closing quote is followed by more text before the next comma");
            continue;
        }
        if (c == ',') {
            row_started = true;
            row.push_back(std::move(value));
            value.clear();
            ++i;
        } else if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            if (row_started || !value.empty() || !row.empty()) end_row();  // blank lines hold no row
        } else if (c == '"') {
            return fail("a quote stands inside a value that does not begin with one");
        } else {
            row_started = true;
            value += c;
            ++i;
        }
    }
    if (row_started || !value.empty() || !row.empty()) end_row();
    return result;
}

std::string format_row(const Row& row) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& v = row[i];
        // A leading byte order mark is quoted too, or a reader would drop it.
        if (v.find_first_of(",\"\r\n") == std::string::npos && !v.starts_with("\xEF\xBB\xBF")) {
            out += v;
            continue;
        }
        out += '"';
        for (char c : v) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + "\r\n";
}

}  // namespace belvane::csv
