/*
 * Converts cells as people type them into the text the store keeps. Each of the three cell
 * converters trims spaces, settles empty input first or as one of its accepted answers, checks the
 * form, and returns either the stored text or nullopt with a reason. The reason is written only on
 * failure and is the tail of a sentence, for the caller to put a subject in front. Line ends of
 * descriptions are converted without any check, as that cannot fail.
 */
#include "tool/import_values.h"

#include <algorithm>
#include <cctype>

#include "store/field_values.h"

namespace belvane::import_values {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for an empty string as well, so callers that need a digit test the length themselves.
bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A month or day part: one or two digits, or "??".
std::optional<std::string> day_or_month(std::string_view part) {
    if (part == "??") return std::string(part);
    // "7" becomes "07", while "007" and an empty part are refused; whether the number is a real
    // month or day is left to validate_date.
    if (part.empty() || part.size() > 2 || !all_digits(part)) return std::nullopt;
    return part.size() == 1 ? "0" + std::string(part) : std::string(part);
}

// The integer part of an amount with its commas: only where the field rules
// put them, or in groups of three from the right.
bool commas_in_place(std::string_view integer) {
    std::string digits;
    for (char c : integer)
        if (c != ',') digits += c;
    if (!all_digits(digits) || digits.empty()) return false;
    if (digits.size() == integer.size()) return true;
    // The last three characters, the point and two decimals, are cut off before comparing, as only
    // the integer part is in question.
    const ValueText rules = normalize_amount(digits);
    if (rules.view().substr(0, rules.size() - 3) == integer) return true;
    const std::size_t first = integer.find(',');
    // Each group after the first comma is four characters with its comma. 1,234,567 has its comma
    // at 1 and 8 characters from there, so it passes; 1,23 has 3 left and 1234,567 has its comma
    // at 4, so both fail.
    if (first == 0 || first > 3 || (integer.size() - first) % 4 != 0) return false;
    for (std::size_t at = first; at < integer.size(); at += 4)
        if (integer[at] != ',' || !all_digits(integer.substr(at + 1, 3))) return false;
    return true;
}

}  // namespace

std::optional<std::string> date(std::string_view cell, std::string& reason) {
    const std::string_view text = trimmed(cell);
    if (text.empty()) return std::string();
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    std::optional<std::string> month, day;
    std::string_view year;
    if (second != std::string_view::npos) {
        month = day_or_month(text.substr(0, first));
        day = day_or_month(text.substr(first + 1, second - first - 1));
        year = text.substr(second + 1);
    }
    // With fewer than two slashes, month and day are still unset and the test below refuses the
    // cell. A third slash ends up in year, where it is not a digit.
    const bool year_form = year == "??" || ((year.size() == 2 || year.size() == 4) && all_digits(year));
    if (!month || !day || !year_form) {
        reason = "is not a date in the form MM/DD/YY or MM/DD/YYYY";
        return std::nullopt;
    }
    std::string yy(year);
    if (year.size() == 4) {
        const std::int32_t full = read_number(year);
        const auto two = two_digit_year(full);
        if (!two) {
            // The message shows what the two digits would turn into: for 2024, "24 reads as 1924".
            reason = "has the year " + std::string(year) +
                     ", which a date here cannot hold: it keeps two digits, and " + std::string(year.substr(2)) +
                     " reads as " + (year[2] < '2' ? "20" : "19") + std::string(year.substr(2)) +
                     " (four-digit years from 1920 to 2019 can be stored)";
            return std::nullopt;
        }
        yy.assign(two->begin(), two->end());
    }
    std::string stored = *month + "/" + *day + "/" + yy;
    if (!validate_date(stored)) {
        reason = "is not a valid date (no such day in that month)";
        return std::nullopt;
    }
    return stored;
}

std::optional<std::string> amount(std::string_view cell, std::string& reason) {
    const std::string_view text = trimmed(cell);
    if (text.empty()) return std::string();
    // Text already in stored form is kept before the stricter checks below can refuse it.
    if (normalize_amount(text).view() == text) return std::string(text);
    std::string_view number = text;
    if (number.starts_with('$')) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : number.substr(point + 1);
    // normalize_amount reports no failure that is looked at here, so the form is proved first.
    // ".5" and "5." pass, a lone "." or "$" does not, and a second point fails as a non-digit
    // among the decimals.
    const bool fine = (integer.empty() || commas_in_place(integer)) && decimals.size() <= 2 && all_digits(decimals) &&
                      !(integer.empty() && decimals.empty());
    if (!fine) {
        reason = "is not an amount such as 1,234.50 or 1234.5 (no sign, at most two decimals)";
        return std::nullopt;
    }
    return std::string(normalize_amount(number).view());
}

std::optional<std::string> check_box(std::string_view cell, std::string& reason) {
    std::string text(trimmed(cell));
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "yes" || text == "y") return std::string("Yes");
    if (text == "no" || text == "n" || text.empty()) return std::string("No");
    reason = "is not Yes or No";
    return std::nullopt;
}

std::string description_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t at = 0;
    for (std::size_t i; (i = text.find('\n', at)) != std::string_view::npos; at = i + 1) {
        out.append(text.substr(at, i - at));
        // Only a line feed without a CR before it gains one, so text that already has CR LF comes
        // out the same and a second pass changes nothing. A CR standing alone is copied as it is.
        if (i == 0 || text[i - 1] != '\r') out += '\r';
        out += '\n';
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace belvane::import_values
