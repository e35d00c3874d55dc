#include "store/field_values.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace belvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A text ends at its first zero byte.
std::string_view up_to_zero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

// What the normalizers look at: at most VALUE_INPUT_MAX bytes of the text.
std::string_view input_of(std::string_view text) { return up_to_zero(text).substr(0, VALUE_INPUT_MAX); }

// Characters [pos, pos + count) of the text, empty where the text is shorter.
std::string_view part_of(std::string_view text, std::size_t pos, std::size_t count) {
    return pos < text.size() ? text.substr(pos, count) : std::string_view{};
}

bool is_leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month length for any month and year a text can spell; validate_date may read
// a year far outside 16 bits from an unnormalized text.
int month_length(std::int64_t month, std::int64_t year) {
    if (month < 1 || month > 12) return 30;
    if (month == 2) return is_leap_year(year) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

}  // namespace

ValueText::ValueText(std::string_view text) {
    const std::string_view kept = up_to_zero(text).substr(0, CAPACITY);
    std::copy(kept.begin(), kept.end(), bytes_.begin());
    size_ = kept.size();
    bytes_[size_] = '\0';
}

bool ValueText::push_back(char c) { return insert(size_, c); }

bool ValueText::insert(std::size_t pos, char c) {
    if (size_ == CAPACITY || pos > size_) return false;
    std::copy_backward(bytes_.begin() + pos, bytes_.begin() + size_ + 1, bytes_.begin() + size_ + 2);
    bytes_[pos] = c;
    ++size_;
    return true;
}

std::int32_t read_number(std::string_view text) {
    text = up_to_zero(text);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Magnitude capped just past the 32-bit range; the cap keeps it from overflowing.
    constexpr std::int64_t cap = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) magnitude = std::min(cap, magnitude * 10 + (text[i] - '0'));
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

NormalizedDate normalize_date(std::string_view text) {
    const std::string_view in = input_of(text);
    std::array<char, DATE_TEXT_LENGTH> date{};
    std::copy(EMPTY_DATE.begin(), EMPTY_DATE.end(), date.begin());

    std::size_t pos = 0;
    bool refused = false;
    for (std::size_t part = 0; part < 3; ++part) {
        while (pos < in.size() && !is_digit(in[pos])) ++pos;
        if (pos == in.size()) break;  // this part and the later ones stay "00"
        char* out = &date[part * 3];
        const std::size_t start = pos;
        while (pos < in.size() && is_digit(in[pos])) ++pos;
        const std::string_view run = in.substr(start, pos - start);
        if (part == 2 && run.size() == 4) {
            // A full year keeps its last two digits, which are all that the
            // date can hold; a year they cannot stand for is refused.
            const auto digits = two_digit_year(read_number(run));
            out[0] = run[2];
            out[1] = run[3];
            refused = !digits;
        } else if (run.size() >= 2) {
            out[0] = run[0];
            out[1] = run[1];
        } else {
            out[1] = run[0];
        }
    }

    NormalizedDate result;
    result.year_refused = refused;
    result.text = ValueText(std::string_view(date.data(), date.size()));
    result.changed = result.text.view() != up_to_zero(text);
    return result;
}

std::optional<std::array<char, 2>> two_digit_year(std::int32_t year) {
    // The century rule of validate_date: 00..19 are 2000..2019, 20..99 1920..1999.
    if (year < 1920 || year > 2019) return std::nullopt;
    const int yy = year % 100;
    return std::array<char, 2>{static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
}

int days_in_month(std::int16_t month, std::int16_t year) { return month_length(month, year); }

bool validate_date(std::string_view text) {
    text = up_to_zero(text);
    const std::int32_t month = read_number(part_of(text, 0, 2));
    if (month > 12) return false;
    // Two-digit years: the first digit decides the century.
    const unsigned char first_of_year = text.size() > 6 ? static_cast<unsigned char>(text[6]) : 0;
    const std::int64_t century = first_of_year < '2' ? 2000 : 1900;
    const std::int64_t year = century + read_number(part_of(text, 6, text.size()));
    const std::int32_t day = read_number(part_of(text, 3, 2));
    return day <= month_length(month, year);
}

ValueText normalize_amount(std::string_view text) {
    const std::string_view in = input_of(text);

    // The last point is the decimal point only when at most two characters follow it.
    std::size_t point = in.rfind('.');
    if (point != std::string_view::npos && in.size() - point - 1 > 2) point = std::string_view::npos;

    ValueText amount;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (!is_digit(c) && i != point) continue;
        if (amount.empty() && c == '0') continue;  // no leading zeros
        amount.push_back(c);
    }

    // Complete the decimals.
    const auto from_end = [&amount](std::size_t n) { return amount[amount.size() - n]; };
    if (amount.empty()) {
        return ValueText(ZERO_AMOUNT);
    } else if (from_end(1) == '.') {
        amount.push_back('0');
        amount.push_back('0');
    } else if (amount.size() >= 2 && from_end(2) == '.') {
        amount.push_back('0');
    } else if (amount.size() < 3 || from_end(3) != '.') {
        amount.push_back('.');
        amount.push_back('0');
        amount.push_back('0');
    }
    if (amount[0] == '.') amount.insert(0, '0');

    // Thousands and millions only: a third comma is never put in.
    if (amount.size() > 6) amount.insert(amount.size() - 6, ',');
    if (amount.size() > 10) amount.insert(amount.size() - 10, ',');
    return amount;
}

ValueText amount_key(std::string_view amount, char pad) {
    ValueText key = normalize_amount(amount);
    while (key.size() < AMOUNT_KEY_WIDTH) key.insert(0, pad);
    return key;
}

std::strong_ordering operator<=>(const DateKey& a, const DateKey& b) {
    // memcmp compares as unsigned bytes.
    return std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size()) <=> 0;
}

DateKey date_key(std::string_view date) {
    date = up_to_zero(date);
    std::array<char, DATE_TEXT_LENGTH> in{};
    std::copy_n(date.begin(), std::min(date.size(), in.size()), in.begin());

    // MM/DD/YY -> YY/MM/DD; the separators keep their places.
    DateKey key;
    key.bytes = {in[6], in[7], in[2], in[0], in[1], in[5], in[3], in[4]};
    return key;
}

void fold_case(std::span<char> text) {
    for (char& c : text) {
        if (c == '\0') break;
        c = folded(c);
    }
}

int compare_text(std::string_view a, std::string_view b) {
    a = up_to_zero(a);
    b = up_to_zero(b);
    const std::size_t common = std::min(a.size(), b.size());
    if (common > 0) {
        if (const int order = std::memcmp(a.data(), b.data(), common); order != 0) return order < 0 ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool key_occurs_in(std::string_view value, std::string_view key, bool case_sensitive) {
    value = up_to_zero(value);
    key = up_to_zero(key);
    if (key.empty()) return true;
    if (case_sensitive) return value.find(key) != std::string_view::npos;
    const auto same = [](char a, char b) { return folded(a) == folded(b); };
    return std::search(value.begin(), value.end(), key.begin(), key.end(), same) != value.end();
}

bool value_is_checked(std::string_view value) { return !value.empty() && (value[0] == 'y' || value[0] == 'Y'); }

}  // namespace belvane
