// The two files the game reads its art from, built from the drawn pictures
// and tiles: the image library "tarvik.dat" and the sprite sheet
// "particle.bin".
#pragma once

#include <string>
#include <vector>

#include "assets/library_writer.h"
#include "assets/sprites.h"

namespace art {

constexpr const char* LIBRARY_FILE = "tarvik.dat";
constexpr const char* SPRITE_SHEET_FILE = "particle.bin";

// The library of the five pictures, each a PCX file in the game's palette.
ByteVector build_game_library(const SpriteImages& sprites);
// The sheet of sprites 1..SPRITE_COUNT, one 326-byte image block each.
ByteVector build_game_sprite_sheet(const SpriteImages& sprites);

// Draws everything and writes both files into `dir`; false (with a message
// on standard error) when a file cannot be written.
bool write_game_assets(const std::string& dir);

}  // namespace art
