// The game's full-screen pictures, 640 x 350 in the game's palette. Black
// (colour 0) is left wherever stars may twinkle; everything under cells that
// tiles are drawn into is planned for the tiles that go there.
#pragma once

#include <string>
#include <vector>

#include "assets/library_writer.h"
#include "assets/sprites.h"

namespace art {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 350;

struct Picture {
    std::string name;  // the file name in the library, e.g. "sort.pcx"
    IndexedImage image;
};

// "label.pcx", "tarvik.pcx", "menu.pcx", "sort.pcx", "hs.pcx", drawn with
// the tiles of `sprites` (from draw_sprites) where a picture shows objects.
std::vector<Picture> draw_pictures(const SpriteImages& sprites);

}  // namespace art
