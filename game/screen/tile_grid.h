// The screen grid of 25 x 18 cells of 26 x 20 pixels that every screen of the
// game is made of, its cache of the tile last stored in each cell, and the
// text and box operations drawn between the tiles.
#pragma once

#include <cstdint>

constexpr int GRID_COLUMNS = 25;
constexpr int GRID_ROWS = 18;
constexpr int CELL_WIDTH = 26;
constexpr int CELL_HEIGHT = 20;
constexpr int TEXT_FONT_SIZE = 5;
constexpr int MAX_TEXT_LENGTH = 49;

// A rectangle of tile numbers on the grid; the tile of block column i, row j
// is tiles[i + j * width]. The blocks and their tiles belong to the screens.
struct TileBlock {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint16_t* tiles = nullptr;
    void* save = nullptr;  // cleared by place_block, not used otherwise
    std::int16_t col = 0;
    std::int16_t row = 0;
};

// The tile number last stored per cell (0: none); never cleared.
struct GridCache {
    std::uint16_t cells[GRID_ROWS][GRID_COLUMNS] = {};
};
GridCache& grid_cache();

// Draws sprite table entry `sprite` at the cell; the cache is left alone.
// Entry 0 and numbers beyond the table draw nothing.
void draw_tile(int column, int row, int sprite);
// Places the block at (column, row), then stores and draws every tile row by
// row. Returns 0 when it stopped at the first cell outside the grid, else 1.
int place_block(int column, int row, TileBlock& block);
// Stores and draws, column by column, only the cells whose tile differs from
// the cache; stops at the first cell outside the grid.
void refresh_block(TileBlock& block);

// printf-formats at most 49 characters and draws them at (x, y) in the colour
// with the game's font at size 5 and the current justification.
void draw_text(int x, int y, int colour, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
// Fills the rectangle in solid colour, no outline.
void fill_box(int colour, int x1, int y1, int x2, int y2);
// One character in the colour, with the text style draw_text sets.
void draw_char(int x, int y, char c, int colour);
// The character in colour 0, wiping one drawn at the same place.
void erase_char(int x, int y, char c);
