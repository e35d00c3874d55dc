// The playing board on the screen grid: the line with its frame and
// progress bar, the buffer with its direction indicator, the stacks with the
// cursor column and the exit path behind them, the counters, the level box
// and the key hints. Everything is drawn from the round state through tile
// blocks; the game logic decides what changed.
#pragma once

#include <cstdint>

#include "screen/tile_grid.h"
#include "state/sprite_numbers.h"
#include "timing/timing.h"

// The key that show_key_hint draws all hints for, in their normal state.
inline constexpr int ALL_KEY_HINTS = 255;
inline constexpr int KEY_HINT_COUNT = 6;
inline constexpr int KEY_HINT_TICKS = 2;

inline constexpr int EXIT_PATH_COLUMNS = 2;
inline constexpr int EXIT_PATH_ROWS = 11;
inline constexpr int MAX_EXIT_PATH = 12;
inline constexpr int CURSOR_COLUMN_CELLS = 9;
inline constexpr int PREVIEW_COLUMNS = 7;
inline constexpr int PREVIEW_ROWS = 9;

struct KeyHint {
    int key = 0;
    std::uint16_t normal_tiles[2] = {};
    std::uint16_t lit_tiles[2] = {};
    TileBlock normal;  // the lit block covers the same cells
    TileBlock lit;
};

struct Board {
    TileBlock line, progress_upper, progress_lower, line_cap, line_end, buffer;
    TileBlock indicator_upper, indicator_lower;
    TileBlock stacks, single_cell, cursor_column, exit_path_block, preview;
    TileBlock stacks_done_counter, score_counter, bonus_counter;

    std::uint16_t progress_tiles[7] = {};  // shared by both progress rows
    std::uint16_t line_cap_tiles[3] = {153, 155, 157};
    std::uint16_t line_end_tile = TILE_LINE_END;
    std::uint16_t indicator_upper_tiles[10] = {};
    std::uint16_t indicator_lower_tiles[10] = {};
    std::uint16_t single_tile = 0;
    std::uint16_t cursor_tiles[CURSOR_COLUMN_CELLS] = {};
    // Index column + 2 x row; cells of the path hold cell codes like the board.
    std::uint16_t exit_tiles[EXIT_PATH_COLUMNS * EXIT_PATH_ROWS] = {};
    std::uint16_t preview_tiles[PREVIEW_COLUMNS * PREVIEW_ROWS] = {};
    std::uint16_t stacks_done_tiles[3] = {};
    std::uint16_t score_tiles[5] = {};
    std::uint16_t bonus_tiles[3] = {};

    // The exit path: indices into exit_tiles, p[0] beside the closed end of
    // the selected stack; rebuilt by every draw_stacks_and_cursor.
    int exit_path[MAX_EXIT_PATH] = {};
    int exit_path_count = 0;

    // The cursor last drawn; -1 asks for a full draw of the cursor column
    // and the exit path next time.
    int cursor_marker = -1;
    // While set, the next preview draw is a full one.
    int preview_flag = 1;

    KeyHint hints[KEY_HINT_COUNT];
    int lit_key = 0;
    TickTimer hint_timer{};

    Board() { reset(); }
    // The blocks point into the record itself, so it is reset in place.
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    void reset();
};

// The board of the run (in ScreenRun).
Board& board();

// Cell i of the exit path.
std::uint16_t& exit_path_cell(int i);

// Points the line, buffer, stacks and progress blocks at the round's cells
// and sizes them from the settings.
void set_board_geometry();
void set_board_geometry_of(Board& board);
// Fills both indicator blocks with the picture of the variant; draws nothing.
void draw_direction_indicator(int variant);
void refresh_direction_indicator();
// full = 1: the whole static board with the line, buffer and stacks;
// full = 0: only the menu's preview of the stacks.
void draw_board_frame(int full);
// Rebuilds the cursor column, the exit path block and list, and draws them.
void draw_stacks_and_cursor();
// After a picture has covered the board: the counters' cells count as
// unknown, so their next draw shows every digit whatever the picture holds.
void forget_counter_cells();
// The same for the key hints, which show_key_hint(ALL_KEY_HINTS) then draws.
void forget_key_hint_cells();
void draw_stacks_done();
void draw_score();
void draw_bonus();
void draw_level();
void draw_progress_bar();
// Called with every key of the play loop, 0 included; ALL_KEY_HINTS draws
// every hint in its normal state.
void show_key_hint(int key);

void refresh_line();
void refresh_buffer();
void refresh_stacks();
void refresh_exit_path();
