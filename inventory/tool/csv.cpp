/*
 * Turns bytes into rows and rows back into text. RowReader::next walks a buffer that slides over
 * the source: peek looks at the next byte and has fill fetch more when none is left, take consumes
 * it, and runs of plain bytes are copied in bulk. The first problem is latched by fail, so a
 * reader that has failed keeps answering with an error. parse drives the same reader over memory,
 * format_row does the quoting for output, and the cell functions at the end work on single values,
 * independent of that quoting.
 */
#include "tool/csv.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace belvane::csv {

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

RowReader::RowReader(Source source, std::size_t row_limit)
    : source_(std::move(source)), row_limit_(row_limit), buffer_(BUFFER_SIZE) {}

// Moves the unread bytes to the front so that the free space lies behind them. It is called only
// with fewer than three bytes unread, so there is room to read into; a request for zero bytes
// would come back with got 0 and pass for the end of the input.
bool RowReader::fill() {
    if (ended_) return false;
    if (at_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + at_, filled_ - at_);
        filled_ -= at_;
        at_ = 0;
    }
    std::size_t got = 0;
    if (!source_(buffer_.data() + filled_, buffer_.size() - filled_, got)) {
        read_failed_ = ended_ = true;
        return false;
    }
    if (got == 0) {
        ended_ = true;
        return false;
    }
    // A source that reports more than it was offered is cut to the room there was, which keeps
    // filled_ inside the buffer.
    filled_ += std::min(got, buffer_.size() - filled_);
    return true;
}

int RowReader::peek() {
    while (at_ >= filled_)
        if (!fill()) return -1;
    // Without the cast, a byte of 0xFF would equal the -1 that marks the end wherever char is
    // signed.
    return static_cast<unsigned char>(buffer_[at_]);
}

// Counts the row in error itself, since end_row is not reached: a fault after two good rows gives
// row number 3. A failed read looks like an early end to the parser, for instance inside a quoted
// value, so read_failed_ overrides the message passed in.
RowReader::Result RowReader::fail(std::string message) {
    if (error_.empty()) {
        ++row_number_;
        error_ = read_failed_ ? "the file could not be read" : std::move(message);
    }
    return Result::error;
}

RowReader::Result RowReader::next(Row& row) {
    row.clear();
    if (!error_.empty()) return Result::error;
    if (at_start_) {
        at_start_ = false;
        // A source may deliver a single byte per call, so the mark is compared only once three
        // bytes are there or the input has ended.
        while (filled_ - at_ < BYTE_ORDER_MARK.size() && fill()) {
        }
        if (std::string_view(buffer_.data() + at_, filled_ - at_).starts_with(BYTE_ORDER_MARK))
            at_ += BYTE_ORDER_MARK.size();
    }
    auto too_long = [this] {
        return "the row is longer than " + std::to_string(row_limit_) + " bytes, more than any record holds";
    };
    // Plain bytes from the buffer in one piece, at most up to the byte at
    // which the row passes its limit, so the limit is seen where it is.
    auto take_run = [this](std::string& into, auto plain) {
        // With a limit of 10 and 4 bytes used, room is 7: the run may reach byte 11, and the check
        // at the top of the loop then refuses the row. Without the + 1, a row exactly at its limit
        // would take empty runs for ever.
        const std::size_t room = row_limit_ - std::min(row_bytes_, row_limit_) + 1;
        const std::size_t stop = at_ + std::min(filled_ - at_, room);
        std::size_t end = at_;
        while (end < stop && plain(buffer_[end])) ++end;
        into.append(buffer_.data() + at_, end - at_);
        row_bytes_ += end - at_;
        at_ = end;
    };
    std::string value;
    bool row_started = false;
    row_bytes_ = 0;
    auto end_row = [&] {
        row.push_back(std::move(value));
        ++row_number_;
        return Result::row;
    };
    for (;;) {
        if (row_bytes_ > row_limit_) return fail(too_long());
        const int c = peek();
        if (c < 0) {
            if (read_failed_) return fail({});
            // The input may end without a line end: "a," still gives two values, the second one
            // empty.
            if (row_started || !value.empty() || !row.empty()) return end_row();
            return Result::end;
        }
        if (c == '"' && value.empty()) {
            // A quoted value: up to the quote that is not doubled.
            row_started = true;
            take();
            for (;;) {
                if (row_bytes_ > row_limit_) return fail(too_long());
                const int d = peek();
                if (d < 0) return fail("a quoted value is not closed");
                if (d != '"') {
                    take_run(value, [](char b) { return b != '"'; });
                    continue;
                }
                take();
                if (d == '"') {
                    // This peek may refill the buffer, so a doubled quote split between two reads
                    // is still seen as one.
                    if (peek() == '"') {
                        value += '"';
                        take();
                        continue;
                    }
                    break;
                }
                value += static_cast<char>(d);
            }
            // Only a separator, a line end or the end of input may follow. A failed read also
            // gives -1 here and is reported by the next pass of the outer loop.
            const int after = peek();
            if (after >= 0 && after != ',' && after != '\r' && after != '\n')
                return fail("a closing quote is followed by more text before the next comma");
            continue;
        }
        if (c == ',') {
            row_started = true;
            row.push_back(std::move(value));
            // A moved-from string has no promised content, and the test for an opening quote
            // relies on value being empty.
            value.clear();
            take();
        } else if (c == '\r' || c == '\n') {
            take();
            if (c == '\r' && peek() == '\n') take();
            // A line of just "" has set row_started and yields one empty value, while a bare line
            // end yields nothing and leaves the row number alone.
            if (row_started || !value.empty() || !row.empty()) return end_row();
            row_bytes_ = 0;  // a blank line holds no row
        } else if (c == '"') {
            return fail("a quote stands inside a value that does not begin with one");
        } else {
            row_started = true;
            take_run(value, [](char b) { return b != ',' && b != '\r' && b != '\n' && b != '"'; });
        }
    }
}

RowReader::Source text_source(std::string_view text) {
    // Copies of the returned function share this position, because std::function may copy its
    // target. Only a view is kept, so the text must outlive the reader.
    auto rest = std::make_shared<std::string_view>(text);
    return [rest](char* buffer, std::size_t size, std::size_t& got) {
        got = std::min(size, rest->size());
        std::memcpy(buffer, rest->data(), got);
        rest->remove_prefix(got);
        return true;
    };
}

ParseResult parse(std::string_view text) {
    ParseResult result;
    // Text in memory is parsed whole, however long its rows.
    RowReader reader(text_source(text), text.size() + 1);
    Row row;
    for (;;) {
        RowReader::Result r = reader.next(row);
        if (r == RowReader::Result::end) break;
        if (r == RowReader::Result::error) {
            // Rows parsed before the error stay in the result.
            result.error = reader.error();
            result.error_row = reader.row_number();
            break;
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

std::string format_row(const Row& row) {
    std::string out;
    std::size_t size = 2;
    // Two quotes and a comma per value; doubled quotes may still make the string grow.
    for (const std::string& v : row) size += v.size() + 3;
    out.reserve(size);
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += ',';
        const std::string_view v = row[i];
        // A leading byte order mark is quoted too, or a reader would drop it.
        if (v.find_first_of(",\"\r\n") == std::string::npos && !v.starts_with(BYTE_ORDER_MARK)) {
            out += v;
            continue;
        }
        out += '"';
        // Each quote doubled; the text between quotes goes in one piece.
        std::size_t at = 0;
        // For a"b the loop appends a" and one more quote, then the rest b follows, giving "a""b"
        // with the outer quotes.
        for (std::size_t quote; (quote = v.find('"', at)) != std::string_view::npos; at = quote + 1) {
            out.append(v.substr(at, quote + 1 - at));
            out += '"';
        }
        out.append(v.substr(at));
        out += '"';
    }
    out += "\r\n";
    return out;
}

bool starts_formula(std::string_view cell) {
    return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

namespace {

// Apostrophes followed by the beginning of a formula.
bool protected_formula(std::string_view cell) {
    // '=1 has its first other character at 1 and counts as protected; =1 gives 0 and a cell of
    // apostrophes alone gives npos, so neither does.
    std::size_t quotes = cell.find_first_not_of('\'');
    return quotes != 0 && quotes != std::string_view::npos && starts_formula(cell.substr(quotes));
}

}  // namespace

std::string protect_cell(std::string cell) {
    // =1 becomes '=1, and a cell that was '=1 from the start becomes ''=1, so taking one
    // apostrophe off restores either.
    if (starts_formula(cell) || protected_formula(cell)) cell.insert(cell.begin(), '\'');
    return cell;
}

std::string unprotect_cell(std::string cell) {
    if (protected_formula(cell)) cell.erase(cell.begin());
    return cell;
}

}  // namespace belvane::csv
