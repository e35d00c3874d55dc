// The data file's text encoding: Windows-1252, one byte per character.
//
// Every text the store keeps is 8-bit Windows-1252; the window, the printout
// and CSV are Unicode (UTF-8 here). These are the only conversions between
// the two, so a character means the same thing wherever it is shown, typed,
// printed, exported or imported.
//
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
// An old file may still hold them, so they are read as the C1 control
// characters U+0081, U+008D, U+008F, U+0090 and U+009D and written back from
// those, which makes the conversion lossless for all 256 bytes. The window
// shows them as a visible replacement (see `is_windows1252_undefined`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace belvane {

// Every byte converted to its character in UTF-8. Never fails.
std::string windows1252_to_utf8(std::string_view bytes);

// `utf8` converted to Windows-1252 bytes into `bytes` (replaced). Returns false
// when the UTF-8 is invalid (a stray or missing continuation byte, an overlong
// form, a surrogate, a code point past U+10FFFF) or holds a character that
// Windows-1252 cannot hold; `bytes` is then left empty and `*bad_offset`, when
// given, is the byte offset in `utf8` of the first such character.
bool utf8_to_windows1252(std::string_view utf8, std::string& bytes, std::size_t* bad_offset = nullptr);

// The character byte `b` stands for (U+0081 and the like for the five
// undefined bytes).
char32_t windows1252_code_point(unsigned char b);

// The byte that holds `c`, or -1 when Windows-1252 has none.
int windows1252_byte(char32_t c);

inline bool windows1252_can_hold(char32_t c) { return windows1252_byte(c) >= 0; }

// True for the five bytes with no character: 0x81, 0x8D, 0x8F, 0x90, 0x9D.
inline bool is_windows1252_undefined(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Decodes one UTF-8 character at the start of `utf8`. Returns its length in
// bytes (1-4) and sets `c`, or returns 0 when the sequence there is invalid.
std::size_t decode_utf8(std::string_view utf8, char32_t& c);

// Appends `c` (a valid code point) to `out` as UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace belvane
