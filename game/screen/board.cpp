/*
 * Keeps the tiles of the playing area in one Board record and draws them through blocks that point
 * at those tiles or at the round's own cells. Board::reset binds the blocks, taking sizes and
 * columns from the settings, so settings and round state must be reachable before a Board is
 * built. After that a draw follows one path: the tiles behind a block change, then place_block or
 * refresh_block shows them. draw_stacks_and_cursor also leaves behind the list that exit_path_cell
 * looks up, and show_key_hint keeps one lit key and its timer between calls.
 */
#include "screen/board.h"

#include <initializer_list>

#include "platform/keyboard.h"
#include "state/round_state.h"
#include "state/settings.h"

namespace {

// Layout of the board around the line row: the line starts at column 1 of
// grid row 8, the buffer follows it, the stacks follow the buffer.
constexpr int LINE_COLUMN = 1;
constexpr int LINE_ROW = 8;
constexpr int CURSOR_COLUMN_ROW = 4;
constexpr int EXIT_PATH_ROW = 2;
constexpr int PREVIEW_ROW = 4;

// Level box, in pixels.
constexpr int LEVEL_BOX_COLOUR = 6;
constexpr int LEVEL_TEXT_COLOUR = 14;

// The block keeps just the pointer, so the tiles must outlive it and stay at the same address. In
// return, a later change to the array needs no new set_block before the next draw.
void set_block(TileBlock& block, int width, int height, std::uint16_t* tiles, int col, int row) {
    block.width = static_cast<std::int16_t>(width);
    block.height = static_cast<std::int16_t>(height);
    block.tiles = tiles;
    block.save = nullptr;
    block.col = static_cast<std::int16_t>(col);
    block.row = static_cast<std::int16_t>(row);
}

// L, B, H and S are the line length, buffer size, stack height and number of stacks, in cells. G
// is the first stack column and K the cursor column directly left of it.
struct Geometry {
    int L, B, H, S, half, G, K;
};

// Reads the settings anew on each call, whereas the blocks keep the sizes of their last
// set_board_geometry_of. After a change of settings the blocks must be set again before drawing,
// or the two disagree.
Geometry geometry() {
    const GameSettings& s = game_settings();
    Geometry g{};
    g.L = s.line_length;
    g.B = s.buffer_size;
    g.H = s.stack_height;
    g.S = s.n_stacks;
    g.half = g.S / 2;
    // Column 0 holds the line's cap, 1 to L the line, L + 1 its end, and the buffer starts at L +
    // 2. With L = 5 and B = 3 the buffer takes columns 7 to 9, the cursor column is 10 and the
    // stacks start at 11.
    g.G = g.L + g.B + 3;
    g.K = g.L + g.B + 2;
    return g;
}

// Both blocks point into the hint itself, so a KeyHint must stay where it is afterwards. The
// second tile of each pair matters only when width is 2.
void set_hint(KeyHint& hint, int key, int col, int row, std::uint16_t normal, std::uint16_t lit, int width = 1,
              std::uint16_t normal2 = 0, std::uint16_t lit2 = 0) {
    hint.key = key;
    hint.normal_tiles[0] = normal;
    hint.normal_tiles[1] = normal2;
    hint.lit_tiles[0] = lit;
    hint.lit_tiles[1] = lit2;
    set_block(hint.normal, width, 1, hint.normal_tiles, col, row);
    set_block(hint.lit, width, 1, hint.lit_tiles, col, row);
}

// Gives null for a key that has no hint, which callers must test.
KeyHint* find_hint(int key) {
    for (KeyHint& hint : board().hints)
        if (hint.key == key) return &hint;
    return nullptr;
}

// Right-aligned digits without leading zeros; only the lowest digits of a
// longer value show.
void draw_counter(TileBlock& counter, unsigned value) {
    const int n = counter.width;
    for (int i = 0; i < n; ++i) counter.tiles[i] = TILE_DIGIT_BLANK;
    // Just the low 16 bits count, so 65536 would show as 0.
    auto v = static_cast<std::uint16_t>(value);
    int i = n - 1;
    // The body runs once even for 0, which therefore shows one digit and not a blank counter. In a
    // three-cell counter 1234 stores 4, 3 and 2 from the right, then stops at i = -1 and reads
    // 234.
    do {
        counter.tiles[i] = static_cast<std::uint16_t>(TILE_DIGIT_0 + v % 10);
        v = static_cast<std::uint16_t>(v / 10);
        --i;
    } while (v != 0 && i >= 0);
    refresh_block(counter);
}

// All single cells share one tile and one block, so the tile has to be set before the block is
// placed, and the next call overwrites it.
void place_single(int col, int row, std::uint16_t tile) {
    board().single_tile = tile;
    place_block(col, row, board().single_cell);
}

}  // namespace

// The constructor runs this as well, so it works on its own members and never goes through
// board().
void Board::reset() {
    for (auto& t : progress_tiles) t = 0;
    line_cap_tiles[0] = TILE_LINE_CAP_TOP;
    line_cap_tiles[1] = TILE_LINE_CAP_MIDDLE;
    line_cap_tiles[2] = TILE_LINE_CAP_BOTTOM;
    line_end_tile = TILE_LINE_END;
    for (auto& t : indicator_upper_tiles) t = 0;
    for (auto& t : indicator_lower_tiles) t = 0;
    single_tile = 0;
    for (auto& t : cursor_tiles) t = 0;
    for (auto& t : exit_tiles) t = 0;
    for (auto& t : preview_tiles) t = 0;
    for (auto& t : stacks_done_tiles) t = 0;
    for (auto& t : score_tiles) t = 0;
    for (auto& t : bonus_tiles) t = 0;
    for (auto& i : exit_path) i = 0;
    exit_path_count = 0;
    cursor_marker = -1;
    preview_flag = 1;
    lit_key = 0;
    hint_timer = TickTimer{};

    // Blocks that do not depend on the settings; the rest follow them.
    set_block(line_cap, 1, 3, line_cap_tiles, 0, LINE_ROW - 1);
    set_block(single_cell, 1, 1, &single_tile, 0, 0);
    set_block(stacks_done_counter, 3, 1, stacks_done_tiles, 7, 2);
    set_block(score_counter, 5, 1, score_tiles, 11, 2);
    set_block(bonus_counter, 3, 1, bonus_tiles, 17, 2);

    set_hint(hints[0], KEY_LEFT, 12, 15, TILE_KEY_LEFT, TILE_KEY_LEFT_LIT);
    set_hint(hints[1], KEY_RIGHT, 16, 15, TILE_KEY_RIGHT, TILE_KEY_RIGHT_LIT);
    set_hint(hints[2], KEY_DOWN, 14, 16, TILE_KEY_DOWN, TILE_KEY_DOWN_LIT);
    set_hint(hints[3], KEY_UP, 14, 14, TILE_KEY_UP, TILE_KEY_UP_LIT);
    set_hint(hints[4], KEY_TAB, 11, 12, TILE_KEY_TAB, TILE_KEY_TAB_LIT);
    set_hint(hints[5], KEY_SPACE, 5, 12, TILE_SPACE_LEFT, TILE_SPACE_LIT_LEFT, 2, TILE_SPACE_RIGHT,
             TILE_SPACE_LIT_RIGHT);

    // Comes last because it binds the blocks whose size or column depends on the settings.
    set_board_geometry_of(*this);
}

// i must be below exit_path_count. The reference leads straight into exit_tiles, so a write shows
// at the next refresh_exit_path and is lost when draw_stacks_and_cursor rebuilds the block.
std::uint16_t& exit_path_cell(int i) { return board().exit_tiles[board().exit_path[i]]; }

// Takes the record as a parameter because reset calls it during construction. It draws nothing and
// leaves cursor_marker and preview_flag alone. The progress rows share an array of seven tiles, so
// the line length may be at most 7.
void set_board_geometry_of(Board& b) {
    const Geometry g = geometry();
    RoundState& r = round_state();
    set_block(b.line, g.L, 1, r.line, LINE_COLUMN, LINE_ROW);
    set_block(b.progress_upper, g.L, 1, b.progress_tiles, LINE_COLUMN, LINE_ROW - 1);
    set_block(b.progress_lower, g.L, 1, b.progress_tiles, LINE_COLUMN, LINE_ROW + 1);
    set_block(b.line_end, 1, 1, &b.line_end_tile, g.L + 1, LINE_ROW);
    set_block(b.buffer, g.B, 1, r.buffer, g.L + 2, LINE_ROW);
    set_block(b.indicator_upper, 5, 2, b.indicator_upper_tiles, g.L + 2, LINE_ROW - 2);
    set_block(b.indicator_lower, 5, 2, b.indicator_lower_tiles, g.L + 2, LINE_ROW + 1);
    // Stack number half lands on the line's row: with five stacks half is 2 and the block covers
    // rows 6 to 10.
    set_block(b.stacks, g.H, g.S, r.stacks, g.G, LINE_ROW - g.half);
    set_block(b.cursor_column, 1, CURSOR_COLUMN_CELLS, b.cursor_tiles, g.K, CURSOR_COLUMN_ROW);
    set_block(b.exit_path_block, EXIT_PATH_COLUMNS, EXIT_PATH_ROWS, b.exit_tiles, g.G + g.H, EXIT_PATH_ROW);
    set_block(b.preview, PREVIEW_COLUMNS, PREVIEW_ROWS, b.preview_tiles, g.G, PREVIEW_ROW);
}

void set_board_geometry() { set_board_geometry_of(board()); }

// Any variant other than 1 gives the 0 pictures. Indices 0 to 4 of each array are the upper row of
// the five-wide block and 5 to 9 the lower one.
void draw_direction_indicator(int variant) {
    // Each picture is two rows of five tiles numbered in sequence.
    const int upper = variant == 1 ? TILE_INDICATOR_UPPER_1 : TILE_INDICATOR_UPPER_0;
    const int lower = variant == 1 ? TILE_INDICATOR_LOWER_1 : TILE_INDICATOR_LOWER_0;
    for (int i = 0; i < 5; ++i) {
        board().indicator_upper_tiles[i] = static_cast<std::uint16_t>(upper + i);
        board().indicator_upper_tiles[5 + i] = static_cast<std::uint16_t>(upper + INDICATOR_SECOND_ROW + i);
        board().indicator_lower_tiles[i] = static_cast<std::uint16_t>(lower + i);
        board().indicator_lower_tiles[5 + i] = static_cast<std::uint16_t>(lower + INDICATOR_SECOND_ROW + i);
    }
}

void refresh_direction_indicator() {
    refresh_block(board().indicator_upper);
    refresh_block(board().indicator_lower);
}

// The full draw places the indicators with whatever tiles they hold, so draw_direction_indicator
// has to run first. It leaves out the cursor column and the exit path, which
// draw_stacks_and_cursor adds.
void draw_board_frame(int full) {
    Board& b = board();
    const Geometry g = geometry();
    if (full) {
        place_block(LINE_COLUMN, LINE_ROW, b.line);
        for (int i = 0; i < g.L; ++i) b.progress_tiles[i] = i == g.L - 1 ? TILE_PROGRESS_END_OFF : TILE_PROGRESS_OFF;
        place_block(LINE_COLUMN, LINE_ROW - 1, b.progress_upper);
        place_block(LINE_COLUMN, LINE_ROW + 1, b.progress_lower);
        place_block(0, LINE_ROW - 1, b.line_cap);
        place_block(g.L + 1, LINE_ROW, b.line_end);
        place_block(g.L + 2, LINE_ROW, b.buffer);
        place_block(g.L + 2, LINE_ROW - 2, b.indicator_upper);
        place_block(g.L + 2, LINE_ROW + 1, b.indicator_lower);
        place_block(g.G, LINE_ROW - g.half, b.stacks);
        for (int i = 0; i < g.H; ++i) place_single(g.G + i, LINE_ROW - 1 - g.half, TILE_BORDER_ABOVE);
        for (int i = 0; i < g.H; ++i) place_single(g.G + i, LINE_ROW - g.half + g.S, TILE_BORDER_BELOW);
        return;
    }
    // The menu's preview: each stack as one window row of its own cells;
    // columns beyond the stack height stay blank.
    for (auto& t : b.preview_tiles) t = TILE_BLANK;
    // Puts the preview's stacks on the same grid rows as the real ones: the window starts at row
    // 4, so with five stacks window rows 2 to 6 are grid rows 6 to 10. The borders take one more
    // row on each side, so at most seven stacks fit.
    const int first_row = PREVIEW_ROWS / 2 - g.half;
    for (int s = 0; s < g.S; ++s)
        for (int c = 0; c < g.H && c < PREVIEW_COLUMNS; ++c)
            b.preview_tiles[(first_row + s) * PREVIEW_COLUMNS + c] = stack_cell(s, c);
    for (int c = 0; c < PREVIEW_COLUMNS; ++c) {
        b.preview_tiles[(first_row - 1) * PREVIEW_COLUMNS + c] = TILE_BORDER_ABOVE;
        b.preview_tiles[(first_row + g.S) * PREVIEW_COLUMNS + c] = TILE_BORDER_BELOW;
    }
    if (b.preview_flag) {
        b.preview_flag = 0;
        place_block(g.G, PREVIEW_ROW, b.preview);
    } else {
        refresh_block(b.preview);
    }
}

// Works from the round's cursor alone and does not redraw the stacks' own cells; refresh_stacks
// does that. The cursor must lie in 0 to S - 1, and the nine-cell column has room for seven stacks
// with their two end tiles.
void draw_stacks_and_cursor() {
    Board& b = board();
    const Geometry g = geometry();
    const int c = round_state().cursor;
    const int S = g.S;
    const int half = g.half;

    // Cursor column: index j is grid row 4 + j, stack s at index 4 - half + s.
    const int first = 4 - half;
    for (auto& t : b.cursor_tiles) t = TILE_BLANK;
    b.cursor_tiles[first - 1] = TILE_CURSOR_TOP_END;
    b.cursor_tiles[first + S] = TILE_CURSOR_BOTTOM_END;
    b.cursor_tiles[first] = c == 0 ? TILE_CURSOR_FIRST_SELECTED : TILE_CURSOR_FIRST;
    b.cursor_tiles[first + S - 1] = c == S - 1 ? TILE_CURSOR_LAST_SELECTED : TILE_CURSOR_LAST;
    // The first and last stacks already have their own tiles. Stacks strictly between the cursor
    // and the centre get the passing tile: with five stacks and the cursor at 4, that is stack 3.
    for (int s = 1; s <= S - 2; ++s) {
        std::uint16_t t;
        if (c < half)
            t = s == c ? TILE_CURSOR_UPPER_SELECTED : (c < s && s < half) ? TILE_CURSOR_PASSING : TILE_CURSOR_STACK;
        else
            t = s == c ? TILE_CURSOR_LOWER_SELECTED : (half < s && s < c) ? TILE_CURSOR_PASSING : TILE_CURSOR_STACK;
        b.cursor_tiles[first + s] = t;
    }
    // Index 4 is the line's row, where stack number half sits. This replaces the tile the loop
    // chose for it, so it must come after the loop.
    b.cursor_tiles[4] = c == half  ? TILE_CURSOR_CENTRE_SELECTED
                        : c < half ? TILE_CURSOR_CENTRE_UP
                                   : TILE_CURSOR_CENTRE_DOWN;
    if (b.cursor_marker == -1)
        place_block(g.K, CURSOR_COLUMN_ROW, b.cursor_column);
    else
        refresh_block(b.cursor_column);

    // Exit path block: the left column runs beside the stacks' closed ends,
    // the path leaves the selected row to the right and climbs to row 0.
    b.exit_path_count = 0;
    b.exit_tiles[0] = EMPTY_CELL;
    // Row r of this block is grid row 2 + r, so stack s lies at r = 6 - half + s. The order of the
    // tests matters: with the cursor on the first or last stack, two conditions hold for the same
    // row, and the open corner has to win over the plain wall end or corner.
    for (int r = 1; r < EXIT_PATH_ROWS; ++r) {
        std::uint16_t t;
        if (r < 5 - half)
            t = TILE_BLANK;
        else if (r == 5 - half)
            t = c == 0 ? TILE_WALL_TOP_CORNER_OPEN : TILE_WALL_TOP_CORNER;
        else if (r < c + 5 - half)
            t = TILE_WALL;
        else if (r == c + 5 - half)
            t = TILE_WALL_END_ABOVE;
        else if (r == c + 6 - half) {
            t = EMPTY_CELL;
            // The selected row's left cell becomes entry 0 of the path; the loop below must run
            // afterwards to append the rest in order.
            b.exit_path[b.exit_path_count++] = 2 * r;
        } else if (r == c + 7 - half)
            t = c == S - 1 ? TILE_WALL_BOTTOM_CORNER_OPEN : TILE_WALL_END_BELOW;
        else if (r < 6 - half + S)
            t = TILE_WALL;
        else if (r == 6 - half + S)
            t = TILE_WALL_BOTTOM_CORNER;
        else
            t = TILE_BLANK;
        b.exit_tiles[2 * r] = t;
    }
    // Goes from the bottom up so that the list runs in the direction of travel. With five stacks
    // and the cursor at 0 the selected row is 4, and the list becomes 8, 9, 7, 5, 3, 1 and finally
    // 0, the top left cell.
    for (int r = EXIT_PATH_ROWS - 1; r >= 0; --r) {
        const bool on_path = r < c + 7 - half;
        b.exit_tiles[2 * r + 1] = on_path ? EMPTY_CELL : TILE_BLANK;
        if (on_path && b.exit_path_count < MAX_EXIT_PATH) b.exit_path[b.exit_path_count++] = 2 * r + 1;
    }
    if (b.exit_path_count < MAX_EXIT_PATH) b.exit_path[b.exit_path_count++] = 0;
    if (b.cursor_marker == -1)
        place_block(g.G + g.H, EXIT_PATH_ROW, b.exit_path_block);
    else
        refresh_block(b.exit_path_block);
    b.cursor_marker = c;
}

void forget_counter_cells() {
    for (const TileBlock* counter : {&board().stacks_done_counter, &board().score_counter, &board().bonus_counter})
        for (int i = 0; i < counter->width; ++i) grid_cache().cells[counter->row][counter->col + i] = 0;
}

// Clearing the normal block's cells is enough, as the lit block lies on the same ones.
void forget_key_hint_cells() {
    for (const KeyHint& hint : board().hints)
        for (int i = 0; i < hint.normal.width; ++i) grid_cache().cells[hint.normal.row][hint.normal.col + i] = 0;
}

void draw_stacks_done() { draw_counter(board().stacks_done_counter, static_cast<unsigned>(round_state().stacks_done)); }
void draw_score() { draw_counter(board().score_counter, round_state().score); }
void draw_bonus() { draw_counter(board().bonus_counter, static_cast<unsigned>(round_state().completion_bonus)); }

// The level is stored from 0 and shown from 1. The box is filled first to remove the number drawn
// before.
void draw_level() {
    fill_box(LEVEL_BOX_COLOUR, 36, 42, 60, 60);
    draw_text(52, 48, LEVEL_TEXT_COLOUR, "%d", game_settings().level + 1);
}

void draw_progress_bar() {
    refresh_block(board().progress_upper);
    refresh_block(board().progress_lower);
}

void show_key_hint(int key) {
    Board& b = board();
    if (key == ALL_KEY_HINTS) {
        for (KeyHint& hint : b.hints) refresh_block(hint.normal);
        return;
    }
    if (key == 0) {
        // The lit hint goes out only on a call with key 0, so the play loop must keep passing 0
        // while no key is pressed.
        if (b.lit_key != 0 && timer_expired(b.hint_timer)) {
            if (KeyHint* lit = find_hint(b.lit_key)) refresh_block(lit->normal);
            b.lit_key = 0;
        }
        return;
    }
    KeyHint* hint = find_hint(key);
    // A key without a hint changes neither the lit hint nor its timer.
    if (!hint) return;
    start_timer(b.hint_timer, KEY_HINT_TICKS);
    refresh_block(hint->lit);
    // The lit and normal blocks of one key share their cells: the same key
    // again within its two ticks shows it normal.
    if (b.lit_key != 0)
        if (KeyHint* before = find_hint(b.lit_key)) refresh_block(before->normal);
    b.lit_key = key;
}

void refresh_line() { refresh_block(board().line); }
void refresh_buffer() { refresh_block(board().buffer); }
void refresh_stacks() { refresh_block(board().stacks); }
void refresh_exit_path() { refresh_block(board().exit_path_block); }
