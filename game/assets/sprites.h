// The game's tiles, every sprite number the screens draw, each a 26 x 20
// image of colour indices. Numbers between the used ones are blank records.
#pragma once

#include <cstddef>
#include <vector>

#include "assets/library_writer.h"
#include "state/sprite_numbers.h"

namespace art {

constexpr int TILE_W = 26;
constexpr int TILE_H = 20;
constexpr int SPRITE_COUNT = LAST_SPRITE;  // the highest tile number the game draws

// The images of the sprites, by sprite number: sprite k is element k;
// element 0 is unused.
class SpriteImages {
public:
    explicit SpriteImages(const IndexedImage& blank) : images_(SPRITE_COUNT + 1, blank) {}
    IndexedImage& operator[](int sprite) { return images_[static_cast<std::size_t>(sprite)]; }
    const IndexedImage& operator[](int sprite) const { return images_[static_cast<std::size_t>(sprite)]; }

private:
    std::vector<IndexedImage> images_;
};

SpriteImages draw_sprites();

// The tile numbers the game draws (markers, objects, board pieces, menu
// labels, game-over letters), ascending.
std::vector<int> used_tile_numbers();

}  // namespace art
