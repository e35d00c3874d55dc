// The game's tiles, every sprite number the screens draw, each a 26 x 20
// image of colour indices. Numbers between the used ones are blank records.
#pragma once

#include <vector>

#include "assets/library_writer.h"
#include "state/sprite_numbers.h"

namespace art {

constexpr int TILE_W = 26;
constexpr int TILE_H = 20;
constexpr int SPRITE_COUNT = LAST_SPRITE;  // the highest tile number the game draws

// Element k is sprite k; element 0 is unused and empty.
std::vector<IndexedImage> draw_sprites();

// The tile numbers the game draws (markers, objects, board pieces, menu
// labels, game-over letters), ascending.
std::vector<int> used_tile_numbers();

}  // namespace art
