// CSV as RFC 4180 has it: values separated by commas, rows by CR LF (a lone
// LF is taken too), a value with a comma, quote or line break in double
// quotes with its quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace belvane::csv {

using Row = std::vector<std::string>;

struct ParseResult {
    std::vector<Row> rows;
    std::string error;      // empty when the text parsed
    int error_row = 0;      // 1-based row of the error
};

// A leading UTF-8 byte order mark is skipped; a last line end is optional.
ParseResult parse(std::string_view text);

// One row, its values quoted where they must be, ended by CR LF.
std::string format_row(const Row& row);

}  // namespace belvane::csv
