/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions: byte by byte, as
 * whole strings, and on input that has to be refused. The byte-by-byte test takes its expected
 * text from expected_utf8, which relies on a table and bit arithmetic here and not on the
 * converter under test. Round trips then feed the output of windows1252_to_utf8 to
 * utf8_to_windows1252. Output strings often hold old text beforehand, so a call that appends or
 * leaves them alone is noticed.
 */
#include "store/text_encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace belvane {
namespace {

using namespace std::string_literals;

// What bytes 0x80-0x9F show as, written as the characters themselves. The
// five undefined bytes come back as their C1 code points.
const std::array<std::string, 32> HIGH_HALF_CONTROLS = {
    "€",      "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
    "\u0090", "‘",      "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
};

// For b = 0xE9 the last line gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the UTF-8 form of é.
std::string expected_utf8(unsigned b) {
    if (b < 0x80) return std::string(1, static_cast<char>(b));
    if (b < 0xA0) return HIGH_HALF_CONTROLS[b - 0x80];
    // 0xA0-0xFF are U+00A0-U+00FF: two bytes, C2 or C3 then the low six bits.
    return {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
}

TEST(TextEncoding, EveryByteReadsAsItsCharacterAndWritesBackAsItself) {
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = windows1252_to_utf8(byte);
        EXPECT_EQ(utf8, expected_utf8(b));
        std::string back = "stale";
        ASSERT_TRUE(utf8_to_windows1252(utf8, back));
        EXPECT_EQ(back, byte);
    }
}

TEST(TextEncoding, AllBytesInOneStringRoundTrip) {
    std::string all;
    for (unsigned b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // The string begins with a zero byte, so both conversions must go by length and not stop at a
    // terminator.
    all += all;  // and once more, so a byte after a multi-byte character is covered
    std::string back;
    ASSERT_TRUE(utf8_to_windows1252(windows1252_to_utf8(all), back));
    EXPECT_EQ(back, all);
    // The literal is split before the 5 because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(windows1252_to_utf8("caf\xE9 \x93quoted\x94 \x80"
                                  "5"s),
              "café “quoted” €5");
}

TEST(TextEncoding, OnlyTheFiveUndefinedBytesAreUndefined) {
    int count = 0;
    for (unsigned b = 0; b < 256; ++b) {
        const bool undefined = is_windows1252_undefined(static_cast<unsigned char>(b));
        count += undefined ? 1 : 0;
        // An undefined byte reads as its own C1 code point; no defined byte does.
        EXPECT_EQ(undefined, b >= 0x80 && b < 0xA0 && windows1252_code_point(static_cast<unsigned char>(b)) == b) << b;
    }
    EXPECT_EQ(count, 5);
}

// bad_offset counts bytes, not characters, and points at the start of the refused character even
// when a later byte of it is the wrong one.
struct RefusedCase {
    const char* name;
    std::string utf8;
    std::size_t bad_offset;
};

TEST(TextEncoding, RefusesWhatCannotBeHeldOrIsNotUtf8AtTheFirstBadCharacter) {
    // In the case with several bad characters, é, €, ‹ and ! take 2 + 3 + 3 + 1 bytes, so the
    // first refusal is at 9.
    const RefusedCase cases[] = {
        {"not in the code page", "caf\u0109", 3},
        {"emoji after text", "ab\xF0\x9F\x98\x80z", 2},
        {"U+0080 (the byte 0x80 is the euro sign)", "\xC2\x80x", 0},
        {"C1 that is not one of the five", "a\xC2\x80", 1},
        {"first of several bad ones", "\xC3\xA9\xE2\x82\xAC\xE2\x80\xB9!\xE4\xB8\xAD\xF0\x9F\x98\x80", 9},
        {"lone continuation byte", "ok\x80", 2},
        {"truncated two-byte", "\xC3", 0},
        {"truncated three-byte", "\xE2\x82", 0},
        {"continuation missing mid-sequence", "\xE2\x28\xA1", 0},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three-byte", "x\xE0\x80\xAF", 1},
        {"surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"byte FF", "\xFF", 0},
        {"replacement character", "a\uFFFD", 1},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "stale";
        // No case expects 999, so the call has to write the offset.
        std::size_t offset = 999;
        EXPECT_FALSE(utf8_to_windows1252(c.utf8, bytes, &offset));
        EXPECT_EQ(offset, c.bad_offset);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(utf8_to_windows1252(c.utf8, bytes));  // no offset wanted: still refused
    }
}

TEST(TextEncoding, TakesEveryCharacterTheCodePageHolds) {
    std::string bytes;
    std::size_t offset = 999;
    ASSERT_TRUE(utf8_to_windows1252("Œuvre – “naïve” ‘façade’ … €12 ™ Ÿ", bytes, &offset));
    EXPECT_EQ(bytes,
              "\x8C"
              "uvre \x96 \x93na\xEFve\x94 \x91"
              "fa\xE7"
              "ade\x92 \x85 \x80"
              "12 \x99 \x9F"s);
    EXPECT_EQ(offset, 999u);  // untouched on success
    // bytes still holds the previous result here, so empty input must clear it.
    ASSERT_TRUE(utf8_to_windows1252("", bytes));
    EXPECT_EQ(bytes, "");
    // Without the s suffix the literal would end at the zero byte and only "a" would be tested.
    ASSERT_TRUE(utf8_to_windows1252("a\0b"s, bytes));
    EXPECT_EQ(bytes, "a\0b"s);
}

}  // namespace
}  // namespace belvane
