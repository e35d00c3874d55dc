/*
 * Converts text between single Windows-1252 bytes and UTF-8 by way of Unicode code points. One
 * table covers bytes 0x80 to 0x9F: the byte side indexes it and the reverse side searches it, so
 * the two directions cannot disagree. The whole-string conversions copy runs of ASCII unchanged
 * and pass each other character through the single-character functions. Going to UTF-8 cannot
 * fail, while coming back stops at the first character that is malformed or has no byte.
 */
#include "store/text_encoding.h"

#include <array>

namespace belvane {

namespace {

// Characters of bytes 0x80-0x9F; the rest of the code page is Latin-1. The
// five undefined bytes stand for their own C1 code points so nothing is lost.
constexpr std::array<char32_t, 32> HIGH_CONTROLS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t windows1252_code_point(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return HIGH_CONTROLS[b - 0x80];
    return b;
}

int windows1252_byte(char32_t c) {
    // Code points 0x80 to 0x9F are left out of this shortcut because those bytes mostly mean
    // something else. U+0080 ends in -1, as byte 0x80 is the euro sign, while U+0081 is found in
    // the table at index 1 and gives 0x81.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < HIGH_CONTROLS.size(); ++i) {
        if (HIGH_CONTROLS[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // For U+00E9 the top bits are 0xE9 >> 6 = 3, giving 0xC3, and the low six bits 0x29 give
        // 0xA9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t decode_utf8(std::string_view utf8, char32_t& c) {
    if (utf8.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;  // a continuation byte, an overlong lead (C0, C1) or F5-FF
    }
    if (utf8.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The smallest value for each length rejects overlong forms: E0 80 80 decodes to 0, below
    // 0x800. The upper bound is still needed after the lead check, since F4 90 80 80 gives
    // 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    // `c` is set only here and in the ASCII case, so a failed decode leaves the caller's value
    // alone.
    c = value;
    return length;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string out;
    // The extra quarter only saves reallocations. A high byte becomes two or three bytes, and the
    // string grows further when many occur.
    out.reserve(bytes.size() + bytes.size() / 4);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Runs of ASCII, most of any record, are the same bytes in UTF-8.
        std::size_t ascii = at;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        out.append(bytes.data() + at, ascii - at);
        if (ascii == bytes.size()) break;
        append_utf8(out, windows1252_code_point(static_cast<unsigned char>(bytes[ascii])));
        at = ascii + 1;
    }
    return out;
}

// `utf8` must not view the storage of `bytes`, which is cleared before the first character is
// read.
bool utf8_to_windows1252(std::string_view utf8, std::string& bytes, std::size_t* bad_offset) {
    bytes.clear();
    bytes.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        // ASCII stands for itself in both.
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            std::size_t end = at + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
            bytes.append(utf8.data() + at, end - at);
            at = end;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = decode_utf8(utf8.substr(at), c);
        // A malformed sequence and a character without a byte both become -1, so one path reports
        // either at the offset where the character starts.
        const int b = length == 0 ? -1 : windows1252_byte(c);
        if (b < 0) {
            bytes.clear();
            if (bad_offset != nullptr) *bad_offset = at;
            return false;
        }
        bytes.push_back(static_cast<char>(b));
        at += length;
    }
    return true;
}

}  // namespace belvane
