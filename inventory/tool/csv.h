// CSV as RFC 4180 has it: values separated by commas, rows by CR LF (a lone
// LF is taken too), a value with a comma, quote or line break in double
// quotes with its quotes doubled.
//
// Rows are read one at a time from a source of bytes, so a reader holds one
// row and one buffer whatever the size of the input.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace belvane::csv {

using Row = std::vector<std::string>;

// Reads rows from `source`, which fills a buffer with the next bytes (got 0
// at the end) and returns false when it cannot read. A leading UTF-8 byte
// order mark is skipped; blank lines hold no row; a last line end is
// optional. A row longer than `row_limit` bytes is an error, found as soon as
// the limit is passed, so a file that is one endless row costs no memory.
class RowReader {
public:
    using Source = std::function<bool(char* buffer, std::size_t size, std::size_t& got)>;
    static constexpr std::size_t DEFAULT_ROW_LIMIT = 64 * 1024;

    explicit RowReader(Source source, std::size_t row_limit = DEFAULT_ROW_LIMIT);

    enum class Result { row, end, error };
    // The next row into `row`.
    Result next(Row& row);

    // After an error: what is wrong, and whether it was the source that failed.
    const std::string& error() const { return error_; }
    bool read_failed() const { return read_failed_; }
    // 1-based number of the row last returned, or of the row the error is in.
    int row_number() const { return row_number_; }

private:
    // -1 at the end (or after a failed read).
    int peek();
    void take() {
        ++at_;
        ++row_bytes_;
    }
    bool fill();
    Result fail(std::string message);

    Source source_;
    std::size_t row_limit_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, filled_ = 0, row_bytes_ = 0;
    bool at_start_ = true, ended_ = false, read_failed_ = false;
    int row_number_ = 0;
    std::string error_;
};

// A RowReader source over text held in memory.
RowReader::Source text_source(std::string_view text);

struct ParseResult {
    std::vector<Row> rows;
    std::string error;  // empty when the text parsed
    int error_row = 0;  // 1-based row of the error
};

// Every row of a text held in memory, as RowReader reads them.
ParseResult parse(std::string_view text);

// One row, its values quoted where they must be, ended by CR LF.
std::string format_row(const Row& row);

// A cell that a spreadsheet would run as a formula: it begins with "=", "+",
// "-", "@", a tab or a CR. protect_cell puts an apostrophe in front of such a
// cell, and of a cell that is apostrophes followed by such a beginning;
// unprotect_cell takes exactly that one apostrophe off again, so that
// unprotect_cell(protect_cell(v)) == v for every v, and a cell such as
// "'tis" that no protection made stays as it is.
bool starts_formula(std::string_view cell);
std::string protect_cell(std::string cell);
std::string unprotect_cell(std::string cell);

}  // namespace belvane::csv
