// The game's own lettering for pictures and tiles: a proportional bitmap
// font of 7-pixel capitals (lower case with descenders in two more rows),
// drawn at any integer scale, and large smooth letters for the title.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/library_writer.h"
#include "assets/raster.h"

namespace art {

struct TextStyle {
    std::uint8_t colour = 15;
    int scale_x = 1;  // 2 makes the letters look square on the tall EGA pixels
    int scale_y = 1;
    int shadow = -1;    // colour of a drop shadow one pixel down and right, or -1
    int spacing = 1;    // empty columns between letters, before scaling
    bool bold = false;  // every stroke one column wider
};

// Width in pixels of a text in the style (no trailing spacing).
int text_width(std::string_view text, const TextStyle& style);
// Height of a line of capitals in the style.
int text_height(const TextStyle& style);

// Draws the text with its top-left corner at (x, y); returns the width.
int draw_string(IndexedImage& img, int x, int y, std::string_view text, const TextStyle& style);
// Draws the text centred on column cx.
void draw_centred(IndexedImage& img, int cx, int y, std::string_view text, const TextStyle& style);

// The mask of a text enlarged `factor` times (1, 2, 4 or 8) with its steps
// smoothed into slopes, then stretched by sx, sy: the base of big lettering.
Mask big_text_mask(std::string_view text, int factor, int sx, int sy, int spacing = 1, bool bold = false);

}  // namespace art
