// The game's text font: our own 5 x 7 glyphs (two more rows for descenders)
// for the printable ASCII characters; other codes show as a hollow box.
#pragma once

#include <cstdint>

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_ROWS = 9;     // 7 above the baseline, 2 below
constexpr int GLYPH_ADVANCE = 6;  // one column of space between letters
constexpr int GLYPH_LINE_HEIGHT = 9;

// The rows of a character, top first; bit 4 is the leftmost column.
const std::uint8_t* glyph_rows(unsigned char c);

// Pixel scale of a character size: sizes up to 7 draw the glyphs at 1:1, the
// size the game's texts are laid out for; larger sizes multiply.
int font_scale(int char_size);
