// The sprite sheet "particle.bin": 26 x 20-pixel image blocks of 326 bytes one
// after the other; record k (from 1) is sprite k, a shorter trailing piece is
// ignored, and so is anything past sprite MAX_SPRITES. Loaded once at
// start-up and kept for the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"

constexpr int SPRITE_WIDTH = 26;
constexpr int SPRITE_HEIGHT = 20;
// The highest tile number any screen draws: the most sprites a sheet can
// usefully hold, and the most the loader reads.
constexpr int MAX_SPRITES = 277;

struct SpriteEntry {
    std::unique_ptr<std::uint8_t[]> block;  // null for entry 0
    int mode = 0;                           // putimage mode, always copy
};

struct SpriteTable {
    int count = 0;  // n: sprites 1..n are loaded
    std::size_t record_size = 0;
    std::unique_ptr<SpriteEntry[]> entries;  // n + 1 entries

    // The entry of sprite number `sprite` (0 to n).
    SpriteEntry& entry(int sprite) { return entries[static_cast<std::size_t>(sprite)]; }
    const SpriteEntry& entry(int sprite) const { return entries[static_cast<std::size_t>(sprite)]; }
};
SpriteTable& sprite_table();

// Loads the sheet. A sheet that cannot be opened (or is no regular file: a
// directory, a FIFO, a device) prints "\nCan't find file <name>" and ends
// the program with SHEET_MISSING_EXIT; no memory for the table prints
// "\n ERROR: Memory allocation failed!" and ends it with
// SHEET_NO_MEMORY_EXIT; no memory for one sprite prints that message and
// keeps the sprites loaded so far.
[[nodiscard]] Ending load_sprite_sheet(const char* file_name);
inline constexpr int SHEET_MISSING_EXIT = 0;
inline constexpr int SHEET_NO_MEMORY_EXIT = 255;

// A tile number as drawn: above the sprite count it is the last sprite.
int clamp_sprite(int tile);
