// Field values: the fixed forms of dates ("MM/DD/YY") and amounts ("1,234.50"),
// the validity rule of dates, and the keys through which values are matched and
// ordered by selection and sorting.
//
// Every function here is a pure function of single-byte text. A text ends at its
// first zero byte (or at the end of the view, whichever comes first), so a 60-byte
// slot can be passed as it is. Bytes 0x80..0xFF are ordinary characters, and
// "compare" always means byte by byte as unsigned bytes, a prefix first.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace belvane {

// The normalizers read at most this much of a text (an edit box of 100 bytes);
// the rest of a longer text is ignored.
inline constexpr std::size_t VALUE_INPUT_MAX = 99;
inline constexpr std::size_t DATE_TEXT_LENGTH = 8;
// Longest result of normalize_amount: 99 digits, ".00" and two commas.
inline constexpr std::size_t AMOUNT_TEXT_MAX = VALUE_INPUT_MAX + 3 + 2;
// Amount keys are padded on the left to this width; longer amounts are not padded.
inline constexpr std::size_t AMOUNT_KEY_WIDTH = 20;

// The values of a date and an amount nobody has entered yet.
inline constexpr std::string_view EMPTY_DATE = "00/00/00";
inline constexpr std::string_view ZERO_AMOUNT = "0.00";

// A short text in a fixed buffer, always ended by a zero byte. It never grows past
// CAPACITY: whatever would not fit is dropped.
class ValueText {
public:
    static constexpr std::size_t CAPACITY = 127;
    static_assert(CAPACITY >= AMOUNT_TEXT_MAX, "every normalized amount must fit");

    ValueText() = default;
    // Takes the text up to its first zero byte, cut to CAPACITY bytes.
    explicit ValueText(std::string_view text);

    std::string_view view() const { return {bytes_.data(), size_}; }
    const char* c_str() const { return bytes_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](std::size_t i) const { return bytes_[i]; }

    // Both return false, changing nothing, when the text is full.
    bool push_back(char c);
    bool insert(std::size_t pos, char c);

    friend bool operator==(const ValueText& a, const ValueText& b) { return a.view() == b.view(); }
    friend bool operator==(const ValueText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, CAPACITY + 1> bytes_{};
    std::size_t size_ = 0;
};

// Skips blanks and tabs, takes one optional sign, then reads decimal digits up to
// the first other byte. No digits reads as 0. A number beyond the 32-bit range
// reads as the nearest end of the range.
std::int32_t read_number(std::string_view text);

struct NormalizedDate {
    ValueText text;        // always DATE_TEXT_LENGTH characters
    bool changed = false;  // the result differs from the text given
    // The year was typed with four digits whose last two stand for another
    // year (12/25/1915: "15" reads as 2015). The text then holds those two
    // digits, as a key may, but no field may keep it: the date is refused.
    bool year_refused = false;
};

// Rewrites a typed date into "MM/DD/YY": any non-digit separates the parts, a
// single digit gets a leading "0", digits after the first two of a run are
// dropped, and missing parts stay "00". A year of exactly four digits gives
// its last two (12/25/1995 gives 12/25/95), and sets year_refused when those
// read back as another year.
NormalizedDate normalize_date(std::string_view text);

// The two digits that stand for a full year, when validate_date reads them
// back as that same year (1920..2019); nothing for any other year.
std::optional<std::array<char, 2>> two_digit_year(std::int32_t year);

// 28 to 31; a month outside 1..12 has 30 days.
int days_in_month(std::int16_t month, std::int16_t year);

// Reads the text at the fixed places of "MM/DD/YY", normalized or not. Parts of
// "00" (or unreadable, as "??") pass; years 00..19 are 2000..2019, the rest 19xx.
bool validate_date(std::string_view text);

// Rewrites a typed amount into digits with group commas and two decimals:
// "1234.5" -> "1,234.50". Amounts have no sign. Applying it twice changes nothing.
ValueText normalize_amount(std::string_view text);

// The normalized amount padded on the left with pad to AMOUNT_KEY_WIDTH, so that
// keys of equal pad compare in numeric order.
ValueText amount_key(std::string_view amount, char pad);

// "MM/DD/YY" rearranged as "YY/MM/DD"; bytes past the end of the text are zeros,
// so an empty date orders before every date.
struct DateKey {
    std::array<char, DATE_TEXT_LENGTH> bytes{};

    std::string_view view() const { return {bytes.data(), bytes.size()}; }
    friend bool operator==(const DateKey& a, const DateKey& b) = default;
    friend std::strong_ordering operator<=>(const DateKey& a, const DateKey& b);
};

DateKey date_key(std::string_view date);

// Changes "A".."Z" to "a".."z" in place, up to the first zero byte; every other
// byte, 0x80..0xFF included, stays as it is.
void fold_case(std::span<char> text);

// Byte order of two texts: negative, zero or positive as a is before, equal to or
// after b.
int compare_text(std::string_view a, std::string_view b);

// Selection by key value: the key occurs anywhere in the value, both folded unless
// case sensitive. An empty key occurs in every value.
bool key_occurs_in(std::string_view value, std::string_view key, bool case_sensitive);

// A check-box value counts as checked when it begins with "y" or "Y".
bool value_is_checked(std::string_view value);

}  // namespace belvane
