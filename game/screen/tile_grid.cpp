/*
 * Draws blocks of tiles onto the screen grid and remembers in a shared cache which tile each cell
 * was last given. place_block sets a block's position and paints all of it; refresh_block relies
 * on that position and repaints only cells that differ from the cache. Text and boxes go straight
 * to the screen and leave the cache as it was.
 */
#include "screen/tile_grid.h"

#include <cstdarg>
#include <cstdio>

#include "platform/graphics.h"
#include "screen/sprite_sheet.h"

namespace {

bool inside_grid(int column, int row) { return column >= 0 && column < GRID_COLUMNS && row >= 0 && row < GRID_ROWS; }

bool usable(const TileBlock& block) { return block.tiles && block.width > 0 && block.height > 0; }

// Stores the clamped tile in the cache and draws it; with `only_changed`,
// a tile equal to the cache is skipped.
void put_cell(int column, int row, int tile, bool only_changed) {
    // Clamped before comparing, so the cache holds the number really drawn: with 200 sprites
    // loaded, tile 250 is stored as 200.
    const auto t = static_cast<std::uint16_t>(clamp_sprite(tile));
    std::uint16_t& cached = grid_cache().cells[row][column];
    if (only_changed && t == cached) return;
    cached = t;
    // Tile 0 is recorded but paints nothing, so the cell's old picture stays on the screen.
    if (t != 0) draw_tile(column, row, t);
}

void select_text_style(int colour) {
    settextstyle(SMALL_FONT, HORIZ_DIR, TEXT_FONT_SIZE);
    setcolor(colour);
}

}  // namespace

void draw_tile(int column, int row, int sprite) {
    const SpriteTable& sprites = sprite_table();
    if (sprite <= 0 || sprite > sprites.count) return;
    const SpriteEntry& entry = sprites.entry(sprite);
    putimage(column * CELL_WIDTH, row * CELL_HEIGHT, entry.block.get(), sprites.record_size, entry.mode);
}

int place_block(int column, int row, TileBlock& block) {
    block.col = static_cast<std::int16_t>(column);
    block.row = static_cast<std::int16_t>(row);
    block.save = nullptr;
    if (!usable(block)) return 1;
    for (int j = 0; j < block.height; ++j) {
        for (int i = 0; i < block.width; ++i) {
            // Cells already drawn stay: a block 2 wide placed at column 24 paints its first cell,
            // then returns 0 at column 25.
            if (!inside_grid(column + i, row + j)) return 0;
            put_cell(column + i, row + j, block.tiles[i + j * block.width], false);
        }
    }
    return 1;
}

void refresh_block(TileBlock& block) {
    if (!usable(block)) return;
    for (int i = 0; i < block.width; ++i) {
        for (int j = 0; j < block.height; ++j) {
            if (!inside_grid(block.col + i, block.row + j)) return;
            put_cell(block.col + i, block.row + j, block.tiles[i + j * block.width], true);
        }
    }
}

void draw_text(int x, int y, int colour, const char* format, ...) {
    char text[MAX_TEXT_LENGTH + 1];
    va_list args;
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    else
        text[0] = 0;
    va_end(args);
    select_text_style(colour);
    outtextxy(x, y, text);
}

void fill_box(int colour, int x1, int y1, int x2, int y2) {
    setfillstyle(SOLID_FILL, colour);
    bar(x1, y1, x2, y2);
}

void draw_char(int x, int y, char c, int colour) {
    const char text[2] = {c, 0};
    // Only the colour is set here; font and justification remain as last chosen.
    setcolor(colour);
    outtextxy(x, y, text);
}

void erase_char(int x, int y, char c) { draw_char(x, y, c, 0); }
