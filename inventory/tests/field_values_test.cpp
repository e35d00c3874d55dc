/*
 * Checks the rules that turn typed field text into stored forms, sort keys and search results.
 * Typed dates and amounts are first normalized, amount_key and date_key then rearrange text so
 * that plain byte order sorts it, and compare_text or the key's own operators do the comparing.
 * Most tests walk a table of inputs with expected results; others feed a result back in to show
 * that it stays as it is, or use random text with a fixed seed. A zero byte ends a text in these
 * rules, and long input is cut at a fixed limit. The tests share no state and can run in any
 * order.
 */
#include "store/field_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace belvane {
namespace {

using namespace std::string_literals;

// The text is a std::string rather than a char pointer, so that a case can hold characters after a
// zero byte.
struct NumberCase {
    std::string text;
    std::int32_t value;
};

TEST(ReadNumber, ReadsSignedDecimalFromTheStart) {
    // Leading blanks and tabs are skipped, but a newline is not. One sign may follow, and it must
    // touch the digits: "-15" is -15, while "- 3" and "+-3" are 0. Reading stops at the first
    // character that is no digit, so "12/31" gives 12. The lowest value is written as -2147483647
    // - 1 because 2147483648 does not fit an int literal before the minus is applied.
    const NumberCase cases[] = {
        {"", 0},
        {"??", 0},
        {"7", 7},
        {"12/31", 12},
        {" \t 42x", 42},
        {"-15", -15},
        {"+8", 8},
        {"- 3", 0},
        {"+-3", 0},
        {"0042", 42},
        {"\n5", 0},
        {"5\0"
         "9"s,
         5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Out of range reads as the nearest end rather than wrapping.
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(read_number(c.text), c.value) << '"' << c.text << '"';
}

// The changed flag compares the result with the typed text up to its first zero byte, so
// "05/03/95" followed by a zero byte and garbage counts as unchanged.
struct DateCase {
    std::string text;
    std::string date;
    bool changed;
};

TEST(NormalizeDate, RewritesTypedDatesIntoTheirForm) {
    const DateCase cases[] = {
        {"", "00/00/00", true},
        {"7", "07/00/00", true},
        {"5/3", "05/03/00", true},
        {"1-2-3", "01/02/03", true},
        {"123/4", "12/04/00", true},
        {"5/3/5", "05/03/05", true},
        {"5/3/95", "05/03/95", true},
        {"05/03/95", "05/03/95", false},
        {"00/00/00", "00/00/00", false},
        {"5-3-95", "05/03/95", true},
        {"5.3.95", "05/03/95", true},
        {"5 3 95", "05/03/95", true},
        {"12/25/1995", "12/25/95", true},
        {"1/2/2005", "01/02/05", true},
        {"12/25/19950", "12/25/19", true},
        {"12/25/195", "12/25/19", true},
        {"??"
         "/00/??",
         "00/00/00", true},
        {"00/00/??", "00/00/00", true},
        {"abc", "00/00/00", true},
        {"  12 31 99 7 8", "12/31/99", true},
        {"1\xE9"
         "2\xFF"
         "3",
         "01/02/03", true},
        {"05/03/95\0garbage"s, "05/03/95", false},
    };
    for (const auto& c : cases) {
        const NormalizedDate result = normalize_date(c.text);
        EXPECT_EQ(result.text.view(), c.date) << '"' << c.text << '"';
        EXPECT_EQ(result.changed, c.changed) << '"' << c.text << '"';
    }
}

TEST(NormalizeDate, ReadsOnlyTheFirst99Characters) {
    // The digits past the 99th character are not part of the date.
    const std::string late = std::string(99, '/') + "12/31/99";
    EXPECT_EQ(normalize_date(late).text.view(), "00/00/00");
    // The 97 slashes leave room for two more characters, "1/". The month is therefore read, and
    // the day 2 lies beyond the limit.
    const std::string early = std::string(97, '/') + "1/2/3";
    EXPECT_EQ(normalize_date(early).text.view(), "01/00/00");

    // One endless run of digits is still just a month, cut to 99. Normalizing does not judge the
    // range; validate_date does that.
    const std::string huge(100000, '9');
    EXPECT_EQ(normalize_date(huge).text.view(), "99/00/00");
}

TEST(NormalizeDate, AFourDigitYearKeepsItsLastTwoDigitsOnlyWhenTheyReadBackAsThatYear) {
    struct YearCase {
        const char* typed;
        const char* date;
        bool refused;
    };
    // Two digits read back as 1920 to 2019. 1995 becomes 95, which reads back as 1995 and is
    // accepted; 2020 becomes 20, which reads back as 1920 and is refused. The text is filled in
    // even then, so a caller has to look at year_refused and not at the text.
    const YearCase cases[] = {
        {"12/25/1995", "12/25/95", false},
        {"1/1/1920", "01/01/20", false},
        {"1/1/2019", "01/01/19", false},
        {"1/1/2000", "01/01/00", false},
        {"1/1/1919", "01/01/19", true},
        {"1/1/2020", "01/01/20", true},
        {"1/1/0095", "01/01/95", true},
        {"1/1/9999", "01/01/99", true},
        // Other lengths keep the rule of the first two digits, and a four-digit
        // month or day is no year.
        {"1/1/195", "01/01/19", false},
        {"1/1/19950", "01/01/19", false},
        {"2020/1/95", "20/01/95", false},
    };
    for (const YearCase& c : cases) {
        const NormalizedDate r = normalize_date(c.typed);
        EXPECT_EQ(r.text.view(), c.date) << c.typed;
        EXPECT_EQ(r.year_refused, c.refused) << c.typed;
    }
    EXPECT_EQ(two_digit_year(1995), (std::array<char, 2>{'9', '5'}));
    // A year outside 1920 to 2019 gives an empty result instead of two misleading digits.
    EXPECT_FALSE(two_digit_year(2020));
}

TEST(NormalizeDate, IsStableOnItsOwnResult) {
    // The last text has four runs of digits. It becomes 09/08/07 with the 6 dropped, and a second
    // pass finds nothing left to change.
    for (const char* typed : {"", "7", "1-2-3", "12/25/1995", "x9y8z7w6"}) {
        const NormalizedDate once = normalize_date(typed);
        const NormalizedDate twice = normalize_date(once.text.view());
        EXPECT_EQ(twice.text, once.text) << typed;
        EXPECT_FALSE(twice.changed) << typed;
    }
}

// Month and year are 16 bits wide as in the call, so the table can include both ends of that
// range.
struct MonthCase {
    std::int16_t month;
    std::int16_t year;
    int days;
};

TEST(DaysInMonth, FollowsTheCalendarWithItsCenturyRules) {
    // A year divisible by 4 is a leap year, except a century not divisible by 400: 1900 and 2100
    // give 28 days, 2000 gives 29. Zero and negative years follow the same remainders, so -4 has
    // 29 days and -100 has 28.
    const MonthCase cases[] = {
        {1, 1995, 31},
        {2, 1995, 28},
        {3, 1995, 31},
        {4, 1995, 30},
        {5, 1995, 31},
        {6, 1995, 30},
        {7, 1995, 31},
        {8, 1995, 31},
        {9, 1995, 30},
        {10, 1995, 31},
        {11, 1995, 30},
        {12, 1995, 31},
        {2, 1996, 29},
        {2, 1900, 28},
        {2, 2000, 29},
        {2, 2100, 28},
        {2, 2400, 29},
        {2, 2019, 28},
        {2, 1920, 29},
        {2, 0, 29},
        {2, -4, 29},
        {2, -100, 28},
        // Outside 1..12 a month has 30 days.
        {0, 1995, 30},
        {13, 1995, 30},
        {-1, 1995, 30},
        {32767, 2000, 30},
        {-32768, 2000, 30},
    };
    for (const auto& c : cases) EXPECT_EQ(days_in_month(c.month, c.year), c.days) << c.month << '/' << c.year;
}

struct ValidCase {
    std::string text;
    bool valid;
};

TEST(ValidateDate, JudgesTheFixedPlacesOfTheText) {
    // The month is read at places 0 and 1, the day at 3 and 4, the year from 6 on. A year part
    // that is missing or begins with "0" or "1" is added to 2000, any other to 1900: "20" is 1920,
    // a leap year, so 02/29/20 is valid, while "19" is 2019 and 02/29/19 is not. The month may be
    // at most 12 and the day at most the length of that month; zero passes for both, which lets
    // the empty date 00/00/00 through.
    const ValidCase cases[] = {
        {"00/00/00", true},
        {"00/00/??", true},
        {"??"
         "/00/??",
         true},
        {"02/29/00", true},   // 2000
        {"02/29/20", true},   // 1920
        {"02/29/19", false},  // 2019
        {"02/28/19", true},
        {"02/29/96", true},
        {"02/29/95", false},
        {"02/30/??", false},  // "??" is 1900, not a leap year
        {"02/29/??", false},
        {"13/01/95", false},
        {"13/00/00", false},
        {"12/31/99", true},
        {"12/32/99", false},
        {"04/31/95", false},
        {"04/30/95", true},
        {"00/31/95", false},  // month 0 has 30 days
        {"00/30/95", true},
        {"??"
         "/31/??",
         false},
        // Unnormalized texts are read at the same places: month "5/", day "/9",
        // and a year part that is not there, 2000.
        {"5/3/95", true},
        {"", true},
        {"1", true},
        {"12/3", true},
        {"02/29", true},  // year 2000
        {"9999", false},  // month 99
        // The year part runs on past two characters.
        {"02/29/0400", true},   // 2400
        {"02/29/0100", false},  // 2100
        {"02/29/1600", true},   // 3600: a first digit of "1" is the 2000s
        {"02/29/2100", true},   // 4000: from "2" on, the 1900s
        {"02/29/99999999999999", false},
        // Bytes from 0x80 up are above "2": the 1900s.
        {"02/29/\xE9", false},
        {"01/31/95\0"
         "99"s,
         true},
        {"01/31\0"
         "/95"s,
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_date(c.text), c.valid) << '"' << c.text << '"';
}

TEST(ValidateDate, AcceptsEveryNormalizedDateOfARealDay) {
    // Years 00..19 are the 2000s, 20..99 the 1900s.
    for (int yy = 0; yy < 100; ++yy) {
        const int year = yy < 20 ? 2000 + yy : 1900 + yy;
        for (int month = 1; month <= 12; ++month) {
            const int last = days_in_month(static_cast<std::int16_t>(month), static_cast<std::int16_t>(year));
            // The first day, the last day and the day after it: for February 1995 these are 1, 28
            // and 29, and the 29th must be refused.
            for (int day : {1, last, last + 1}) {
                // Large enough even for three ints of full width: three times 11 characters, two
                // slashes and the closing zero make 36.
                char text[40];
                std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, yy);
                EXPECT_EQ(validate_date(text), day <= last) << text;
            }
        }
    }
}

struct AmountCase {
    std::string text;
    std::string amount;
};

TEST(NormalizeAmount, RewritesTypedAmountsIntoTheirForm) {
    // Digits are kept and signs, blanks, commas and other characters dropped. A point counts as
    // the decimal point when at most two characters follow it, so "12.3.45" is 123.45 but
    // "$12.345" is 12,345.00. Those characters need not be digits: "1.5x" gives 1.50. Missing
    // decimals are filled with zeros and leading zeros removed. No more than two commas are set,
    // counted from the right, so ten digits give 1234,567,890.00.
    const AmountCase cases[] = {
        {"", "0.00"},
        {"0", "0.00"},
        {"000", "0.00"},
        {".", "0.00"},
        {"0.00", "0.00"},
        {"1234.5", "1,234.50"},
        {"$12.345", "12,345.00"},
        {"12.3.45", "123.45"},
        {"-7", "7.00"},
        {".5", "0.50"},
        {"0.5", "0.50"},
        {"5", "5.00"},
        {"12", "12.00"},
        {"12.", "12.00"},
        {"12.5", "12.50"},
        {"12.50", "12.50"},
        {"1,234.00", "1,234.00"},
        {"00012", "12.00"},
        {"999999.999", "999,999,999.00"},
        {"1234567890", "1234,567,890.00"},
        {"123456", "123,456.00"},
        {"1234567", "1,234,567.00"},
        {"100000000", "100,000,000.00"},
        {"9999999999", "9999,999,999.00"},
        {"1.5x", "1.50"},  // two characters follow the point
        {"1.x", "1.00"},
        {"1.xyz", "1.00"},  // three follow: not a decimal point
        {"12,,3", "123.00"},
        {"abc", "0.00"},
        {"  $ 1 234,56 ", "123,456.00"},
        {"\xA3"
         "5.99",
         "5.99"},
        {"0.05", "0.05"},
        {"000.05", "0.05"},
        {"12.34\0"
         "56"s,
         "12.34"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_amount(c.text).view(), c.amount) << '"' << c.text << '"';
}

TEST(NormalizeAmount, IsStableOnItsOwnResult) {
    // A second pass drops the commas and sets them again at the same places, and finds the point
    // with two characters after it, so 1,234.50 stays 1,234.50.
    for (const char* typed : {"", "1234.5", "$12.345", "1234567890", "12.3.45", ".5", "100"}) {
        const ValueText once = normalize_amount(typed);
        EXPECT_EQ(normalize_amount(once.view()), once) << typed;
    }
}

// Ten digits, two commas and ".00" make 15.
TEST(NormalizeAmount, TypedAmountsOfTenCharactersFitIn15) { EXPECT_EQ(normalize_amount("9999999999").size(), 15u); }

TEST(NormalizeAmount, LongTextsStayWithinTheirBuffer) {
    // 99 digits are read, the rest ignored; the result keeps only two commas.
    const std::string digits(500, '9');
    const ValueText amount = normalize_amount(digits);
    EXPECT_EQ(amount.size(), AMOUNT_TEXT_MAX);
    // The 99 digits split into 93, 3 and 3. With two commas and ".00" that makes 104 characters,
    // the longest amount there can be.
    EXPECT_EQ(amount.view(), std::string(93, '9') + "," + "999,999.00");
    // The 99 characters read here are 98 digits and the point. The 5 is cut off, so the decimals
    // are 00.
    EXPECT_EQ(normalize_amount(std::string(98, '1') + ".5").view(), std::string(92, '1') + ",111,111.00");
    EXPECT_EQ(normalize_amount(std::string(200, ',')).view(), "0.00");
}

TEST(AmountKey, PadsToTwentyOnTheLeft) {
    // The amount is normalized before it is padded: "1234.5" becomes the eight characters of
    // 1,234.50, with twelve blanks before them. An empty text becomes 0.00 and gets sixteen pad
    // characters.
    EXPECT_EQ(amount_key("1234.5", ' ').view(), "            1,234.50");
    EXPECT_EQ(amount_key("", '0').view(), "00000000000000000.00");
    EXPECT_EQ(amount_key("0.50", '0').view(), "00000000000000000.50");
    // A longer amount is not padded (nor cut).
    const std::string long_amount = "123456789012345678";
    // 18 digits, two commas and ".00" are 23 characters, over the width of 20. The next case has
    // 14 digits, 19 characters in all, and gets a single zero.
    EXPECT_EQ(amount_key(long_amount, ' ').view(), "123456789012,345,678.00");
    EXPECT_EQ(amount_key("12345678901234", '0').view(), "012345678,901,234.00");
}

TEST(AmountKey, OrdersAmountsNumericallyWithEitherPad) {
    // In ascending numeric order, typed in assorted ways.
    const std::vector<std::string> ascending = {
        "",         ".05",   "0.50",      "1",       "9.99",         "10.00",       "999.00",
        "1,234.00", "99999", "123456.78", "1234567", "999999999.99", "12345678901",
    };
    // Text order equals numeric order because the keys have the same length and their points and
    // commas line up from the right. Where one amount is longer, its first digit, which is not
    // zero, meets a pad character in the other key, and both a blank and "0" sort below it.
    for (char pad : {' ', '0'}) {
        for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
            const ValueText lower = amount_key(ascending[i], pad);
            const ValueText upper = amount_key(ascending[i + 1], pad);
            EXPECT_LT(compare_text(lower.view(), upper.view()), 0)
                << '"' << lower.view() << "\" vs \"" << upper.view() << '"';
        }
    }
    // Different typing of the same amount must give the same key, or equal amounts would be sorted
    // apart.
    EXPECT_EQ(compare_text(amount_key("1234.5", ' ').view(), amount_key("$1,234.50", ' ').view()), 0);
}

TEST(DateKey, PutsYearMonthDayInThatOrder) {
    EXPECT_EQ(date_key("12/25/95").view(), "95/12/25");
    EXPECT_EQ(date_key("00/00/00").view(), "00/00/00");
    // Places the text does not reach become zero bytes, so an empty date sorts before 00/00/00.
    EXPECT_EQ(date_key("").view(), std::string(8, '\0'));
    // The key takes bytes by place, without parsing: places 6 and 7, then 2, then 0 and 1, then 5,
    // then 3 and 4. Of "5/3" only places 0 to 2 exist, so the "3" lands where the first slash
    // belongs and "5/" lands in the month. A date has to be normalized first to get a useful key.
    EXPECT_EQ(date_key("5/3").view(),
              "\0\0"
              "3"
              "5/"
              "\0"
              "\0\0"s);
    // Only the first eight bytes count.
    EXPECT_EQ(date_key("12/25/95 and more"), date_key("12/25/95"));
    EXPECT_EQ(date_key("12/25/95\0"
                       "99"s)
                  .view(),
              "95/12/25");
}

TEST(DateKey, OrdersByTwoDigitYearThenMonthThenDay) {
    const std::vector<std::string> ascending = {
        "", "00/00/00", "01/01/00", "12/31/00", "01/01/05", "06/15/05", "06/16/05", "07/01/05", "01/01/95", "12/31/99",
    };
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i)
        EXPECT_LT(date_key(ascending[i]), date_key(ascending[i + 1])) << ascending[i] << " vs " << ascending[i + 1];
    // The century plays no part in the order: 00 sorts before 99, although validate_date reads
    // them as 2000 and 1999.
    EXPECT_GT(date_key("12/31/99"), date_key("01/01/00"));
    EXPECT_EQ(date_key("03/04/05") <=> date_key("03/04/05"), std::strong_ordering::equal);
    // Bytes compare unsigned: a high byte is after every digit.
    EXPECT_GT(date_key("01/01/\xE9"
                       "5"),
              date_key("01/01/95"));
}

TEST(FoldCase, ChangesOnlyTheCapitalLettersAToZ) {
    std::string all;
    // Starts at 1, because a zero byte would end the folding and leave the rest unchecked.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string folded = all;
    fold_case(folded);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        // Goes through unsigned char because char may be signed, and bytes from 0x80 up would then
        // come out negative.
        const int b = static_cast<unsigned char>(all[i]);
        const auto c = static_cast<unsigned char>(folded[i]);
        const int expected = (b >= 'A' && b <= 'Z') ? b - 'A' + 'a' : b;
        EXPECT_EQ(c, expected) << "byte " << b;
    }
}

TEST(FoldCase, StopsAtTheFirstZeroByteAndTheEndOfTheBuffer) {
    std::array<char, 8> slot{'A', 'B', '\0', 'C', 'D', 'E', 'F', 'G'};
    fold_case(slot);
    EXPECT_EQ(std::string(slot.data(), slot.size()), "ab\0CDEFG"s);

    // A full slot without a zero byte is folded to its end and no further.
    std::array<char, 10> guarded{'X', 'Y', 'Z', 'W', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q'};
    // The span covers three of the ten bytes. The W right behind it is a capital letter, so
    // folding one byte too far would show.
    fold_case(std::span<char>(guarded.data(), 3));
    EXPECT_EQ(std::string(guarded.data(), guarded.size()), "xyzWQQQQQQ");
}

struct CompareCase {
    std::string a;
    std::string b;
    int order;
};

// Case counts here: "ABC" comes before "abc" because 0x41 is below 0x61. An order without regard
// to case needs both texts folded first.
TEST(CompareText, IsUnsignedByteOrderWithPrefixesFirst) {
    const CompareCase cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"ABC", "abc", -1},
        {"z", "\x80", -1},
        {"\xFF", "\x80", 1},
        {"same", "same", 0},
        {"ab\0zz"s, "ab"s, 0},  // a text ends at its first zero byte
        {"ab\0zz"s, "ab\0aa"s, 0},
        {"No", "Yes", -1},
    };
    for (const auto& c : cases) {
        const int got = compare_text(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since callers may rely on its sign but not on its
        // size.
        EXPECT_EQ((got > 0) - (got < 0), c.order) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Swapping the texts must turn the sign around, as a sort needs a consistent order.
        const int back = compare_text(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.order);
    }
}

struct KeyCase {
    std::string value;
    std::string key;
    bool case_sensitive;
    bool occurs;
};

TEST(KeyOccursIn, FindsTheKeyAnywhereInTheValue) {
    // An empty key occurs in any value, even an empty one. The key too ends at its first zero
    // byte: "room" followed by a zero byte and "x" is found in "bedroom".
    const KeyCase cases[] = {
        {"Living Room", "room", false, true},
        {"Living Room", "room", true, false},
        {"Living Room", "Room", true, true},
        {"Living Room", "LIVING", false, true},
        {"Living Room", "", false, true},
        {"", "", true, true},
        {"", "", false, true},
        {"", "a", false, false},
        {"Kitchen", "Kitchens", false, false},
        {"Caf\xC9", "caf\xC9", false, true},
        {"Caf\xC9", "caf\xE9", false, false},  // only A..Z fold
        {"ab\0room"s, "room", false, false},   // the value ends at its zero byte
        {"bedroom", "room\0x"s, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_occurs_in(c.value, c.key, c.case_sensitive), c.occurs)
            << '"' << c.value << "\" / \"" << c.key << "\" " << c.case_sensitive;
}

TEST(ValueIsChecked, LooksAtTheFirstCharacterOnly) {
    EXPECT_TRUE(value_is_checked("Yes"));
    EXPECT_TRUE(value_is_checked("yes"));
    EXPECT_TRUE(value_is_checked("Y"));
    EXPECT_FALSE(value_is_checked("No"));
    EXPECT_FALSE(value_is_checked(""));
    EXPECT_FALSE(value_is_checked(" Yes"));
}

// A normalized amount: digits without a leading zero (or the single "0"), at most two
// commas each followed by three digits, a point and two decimals.
bool is_amount_form(std::string_view a) {
    // The shortest form is "0.00". The size check also comes first because the subtractions below
    // would wrap around on a shorter text.
    if (a.size() < 4 || a[a.size() - 3] != '.') return false;
    if (!std::isdigit(static_cast<unsigned char>(a[a.size() - 2])) ||
        !std::isdigit(static_cast<unsigned char>(a[a.size() - 1])))
        return false;
    // At least one character is left here, so front() is defined.
    const std::string_view whole = a.substr(0, a.size() - 3);
    if (whole.front() == '0' && whole.size() != 1) return false;
    int commas = 0;
    // Digits since the last comma, or since the start. The first group may have any length but
    // zero, as in 1234,567,890; the groups after a comma need exactly three.
    std::size_t since_comma = 0;
    bool after_comma = false;
    for (char c : whole) {
        if (c == ',') {
            if (since_comma == 0 || (after_comma && since_comma != 3)) return false;
            ++commas;
            since_comma = 0;
            after_comma = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            ++since_comma;
        } else {
            return false;
        }
    }
    // No comma follows the last group, so its length is checked here and not in the loop.
    return commas <= 2 && (!after_comma || since_comma == 3);
}

TEST(FieldValues, AnyBytesGiveWellFormedResults) {
    // Bytes weighted towards the ones the rules care about.
    const std::string alphabet = "0123456789012345678901234567890.,./-+ \t?$Aa\xE9\xFF\x01";
    // The standard fixes the output of this generator for a given seed, so a failing text comes up
    // again on each run.
    std::mt19937 random(1995);
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 129, so some texts pass the limit of 99 characters. About one byte
        // in eight is then drawn from the full range, zero included.
        std::string text(random() % 130, ' ');
        for (char& c : text)
            c = (random() % 8 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];

        const NormalizedDate date = normalize_date(text);
        // ASSERT ends the test at the first bad text instead of reporting thousands of rounds.
        ASSERT_EQ(date.text.size(), DATE_TEXT_LENGTH) << text;
        for (std::size_t i = 0; i < DATE_TEXT_LENGTH; ++i) {
            const bool separator = i == 2 || i == 5;
            ASSERT_TRUE(separator ? date.text[i] == '/' : std::isdigit(static_cast<unsigned char>(date.text[i])))
                << text;
        }
        ASSERT_FALSE(normalize_date(date.text.view()).changed) << text;
        (void)validate_date(text);
        (void)date_key(text);

        const ValueText amount = normalize_amount(text);
        ASSERT_TRUE(is_amount_form(amount.view())) << text << " -> " << amount.view();
        ASSERT_LE(amount.size(), AMOUNT_TEXT_MAX);
        ASSERT_EQ(normalize_amount(amount.view()), amount) << text;
        // Padding fills a short amount up to the key width, while a longer amount keeps its own
        // length.
        ASSERT_EQ(amount_key(text, ' ').size(), std::max(AMOUNT_KEY_WIDTH, amount.size()));
    }
}

TEST(AmountKey, AgreesWithNumericOrderOnRandomAmounts) {
    // Amounts of up to 12 integer digits, whose keys stay within 20 characters.
    std::mt19937 random(2000);
    for (int round = 0; round < 5000; ++round) {
        // The shift spreads the amounts over many magnitudes. The largest is 999 times 2 to the
        // 36th, about 6.9e13 cents, which has 12 digits before the point and a key text of 17
        // characters.
        const auto cents_a = static_cast<long long>(random() % 1000) * (1LL << (random() % 37));
        const auto cents_b = static_cast<long long>(random() % 1000) * (1LL << (random() % 37));
        const auto typed = [](long long cents) {
            // Adding 100 and dropping the first digit keeps a leading zero in the cents: 105 cents
            // become "1" and "05", typed as 1.05.
            return std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
        };
        for (char pad : {' ', '0'}) {
            const int order =
                compare_text(amount_key(typed(cents_a), pad).view(), amount_key(typed(cents_b), pad).view());
            ASSERT_EQ((order > 0) - (order < 0), (cents_a > cents_b) - (cents_a < cents_b))
                << typed(cents_a) << " vs " << typed(cents_b);
        }
    }
}

TEST(ValueText, NeverGrowsPastItsCapacity) {
    ValueText text(std::string(1000, 'x'));
    // The constructor cuts a text that is too long. push_back and insert instead refuse and leave
    // the text as it was.
    EXPECT_EQ(text.size(), ValueText::CAPACITY);
    EXPECT_FALSE(text.push_back('y'));
    EXPECT_FALSE(text.insert(0, 'y'));
    EXPECT_EQ(text.view(), std::string(ValueText::CAPACITY, 'x'));
    // The closing zero has its own place beyond the capacity, so a full text is still a proper C
    // string.
    EXPECT_EQ(std::strlen(text.c_str()), ValueText::CAPACITY);

    ValueText small("ac");
    EXPECT_TRUE(small.insert(1, 'b'));
    // Position 9 lies past the end of the three characters. The insert is refused and the gap is
    // not filled.
    EXPECT_FALSE(small.insert(9, 'z'));
    EXPECT_EQ(small.view(), "abc");
    EXPECT_STREQ(small.c_str(), "abc");
}

}  // namespace
}  // namespace belvane
