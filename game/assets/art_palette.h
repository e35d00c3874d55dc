// The one 16-colour palette of every picture and sprite of the game, as EGA
// palette register values (bit 5..0: secondary red, green, blue, primary red,
// green, blue; primary is two thirds, secondary one third of full intensity).
// It lives in the header of "sort.pcx", which the game applies at start-up.
//
// Some indices are fixed by the game's drawing code: 6 fills the level box and
// 14 writes its figure and the new score entry, 12 writes the other score
// rows, and the twinkling stars use 7, 10, 13 and 14 on black (0).
#pragma once

#include <cstdint>

#include "assets/library_writer.h"

namespace art {

enum Colour : std::uint8_t {
    BLACK = 0,      // the night sky: stars twinkle only here
    NAVY = 1,       // socket floors, panel backgrounds
    STEEL = 2,      // frames, rails
    SKY = 3,        // frame highlights
    RED = 4,        // object colour 0
    AMBER = 5,      // object colour 1
    BROWN = 6,      // level box, warm shadows
    SILVER = 7,     // light metal, star centres
    SLATE = 8,      // dark metal, cool shadows
    GREEN = 9,      // object colour 3
    MAGENTA = 10,   // object colour 6, star rays
    BLUE = 11,      // object colour 5
    CYAN = 12,      // object colour 4, score table text
    LAVENDER = 13,  // soft highlights, star tips
    YELLOW = 14,    // object colour 2, counters, lit keys
    WHITE = 15,     // object colour 7, sparkle of glossy surfaces
};

// Register value of one colour from its red, green and blue levels 0..3.
constexpr std::uint8_t ega(int r, int g, int b) {
    auto bits = [](int level, int primary, int secondary) {
        return ((level & 2) ? primary : 0) | ((level & 1) ? secondary : 0);
    };
    return static_cast<std::uint8_t>(bits(r, 0x04, 0x20) | bits(g, 0x02, 0x10) | bits(b, 0x01, 0x08));
}

constexpr EgaPalette GAME_PALETTE = {
    ega(0, 0, 0),  // BLACK
    ega(0, 0, 1),  // NAVY
    ega(0, 1, 2),  // STEEL
    ega(1, 2, 3),  // SKY
    ega(3, 0, 0),  // RED
    ega(3, 2, 0),  // AMBER
    ega(2, 1, 0),  // BROWN
    ega(2, 2, 2),  // SILVER
    ega(1, 1, 1),  // SLATE
    ega(1, 3, 1),  // GREEN
    ega(3, 1, 3),  // MAGENTA
    ega(1, 1, 3),  // BLUE
    ega(1, 3, 3),  // CYAN
    ega(2, 2, 3),  // LAVENDER
    ega(3, 3, 1),  // YELLOW
    ega(3, 3, 3),  // WHITE
};

static_assert(GAME_PALETTE[BROWN] == 0x14, "brown is the classic EGA brown");
static_assert(GAME_PALETTE[WHITE] == 0x3F);

// The three pixel columns of the frame round the board and menu pictures,
// outermost first. The line's cap tiles sit on the left edge and repeat them.
constexpr Colour FRAME_EDGE[3] = {STEEL, SKY, NAVY};

// The colours of the eight object columns, column 0 first.
constexpr Colour OBJECT_COLOURS[8] = {RED, AMBER, YELLOW, GREEN, CYAN, BLUE, MAGENTA, WHITE};

}  // namespace art
