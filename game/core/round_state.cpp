/*
 * Holds the operations on the shared round_state: setting up a round, clearing its line, buffer
 * and stacks, choosing the kinds in play and bringing in new ones. All random choices come from
 * one generator whose state is random_seed, so the same seed and the same sequence of calls give
 * the same round. A full setup_round therefore seeds first, then chooses the kinds, then draws the
 * first arrival from them.
 */
#include "core/round_state.h"

#include "platform/platform.h"
#include "screen/board.h"
#include "screen/image_library.h"
#include "sound/speaker.h"

namespace {

constexpr int MAX_PERMUTATION = 20;
// Rows of the two kinds that are in play in every round.
constexpr int FIRST_KIND_ROW = 11;
constexpr int SECOND_KIND_ROW = 10;

}  // namespace

// The stacks lie one after another in a flat array: with a height of 5, cell 1 of stack 2 is
// element 11. The height must not change while the cells are in use.
std::uint16_t& stack_cell(int stack, int cell) { return round_state.stacks[stack * game_settings.stack_height + cell]; }

std::uint32_t current_ticks() { return platform().clock ? platform().clock->ticks() : 0; }

void seed_random(std::uint32_t seed) { random_seed = seed; }

// A linear congruential step that relies on unsigned wraparound; the result is bits 16 to 30 of
// the new state, 0 to 32767. Seed 1 gives 346.
int game_rand() {
    random_seed = random_seed * 22695477u + 1u;
    return static_cast<int>((random_seed >> 16) & 0x7FFF);
}

// Draws without replacement from a shrinking pool, using n - 1 random numbers. An n above the
// limit fills only the first MAX_PERMUTATION elements of out; zero or less leaves it untouched.
void random_permutation(int n, int* out) {
    if (n > MAX_PERMUTATION) n = MAX_PERMUTATION;
    if (n <= 0) return;
    int pool[MAX_PERMUTATION];
    for (int i = 0; i < n; ++i) pool[i] = i;
    int remaining = n;
    for (int i = 0; i < n - 1; ++i) {
        const int k = game_rand() % remaining;
        out[i] = pool[k];
        for (int j = k; j + 1 < remaining; ++j) pool[j] = pool[j + 1];
        --remaining;
    }
    out[n - 1] = pool[0];
}

void choose_kinds() {
    int columns[KIND_COLUMNS];
    int rows[KIND_ROWS];
    random_permutation(KIND_COLUMNS, columns);
    random_permutation(KIND_ROWS, rows);
    // Rows 11 and 10 to the front; the other rows keep their random order.
    for (int i = 0; i < 2; ++i) {
        const int wanted = FIRST_KIND_ROW - i;
        // Starting at i keeps the row placed by the first pass out of the second: 3, 10, 11
        // becomes 11, 10, 3, and then 10 is swapped with itself.
        for (int j = i; j < KIND_ROWS; ++j) {
            if (rows[j] != wanted) continue;
            const int t = rows[i];
            rows[i] = rows[j];
            rows[j] = t;
            break;
        }
    }
    static_assert(SECOND_KIND_ROW == FIRST_KIND_ROW - 1);
    RoundState& r = round_state;
    for (int i = 0; i < game_settings.n_objects && i < MAX_KINDS; ++i) {
        r.kind_marker[i] = static_cast<std::uint16_t>(columns[i] + FIRST_MARKER);
        r.kind_code[i] = kind_code_of(rows[i], columns[i]);
    }
}

void clear_line() {
    round_state.line_count = 0;
    for (int i = 0; i < game_settings.line_length; ++i) round_state.line[i] = EMPTY_CELL;
}

void clear_buffer() {
    round_state.buffer_count = 0;
    for (int i = 0; i < game_settings.buffer_size; ++i) round_state.buffer[i] = EMPTY_CELL;
}

namespace {
void clear_stack(int s) {
    round_state.stack_count[s] = 0;
    for (int c = 0; c < game_settings.stack_height; ++c) stack_cell(s, c) = EMPTY_CELL;
}
}  // namespace

void clear_stacks() {
    for (int s = 0; s < game_settings.n_stacks; ++s) clear_stack(s);
}

void clear_selected_stack() { clear_stack(round_state.cursor); }

int find_kind(std::uint16_t code) {
    for (int i = 0; i < game_settings.n_objects && i < MAX_KINDS; ++i)
        if (round_state.kind_code[i] == code) return i;
    return -1;
}

// Returns 0 on a full line, before any random number is used. Otherwise a kind is drawn up to
// twice, and the second draw stands even if it too lies open. At level 4 the chance of a single
// draw is 20 in 100.
int new_arrival() {
    RoundState& r = round_state;
    const GameSettings& s = game_settings;
    if (r.line_count >= s.line_length) return 0;
    ++r.line_count;
    // At higher levels a kind that lies open on a stack is more often drawn
    // only once, which makes it likelier to arrive.
    int tries = game_rand() % 100 < 5 * s.level ? 1 : 3;
    std::uint16_t kind;
    bool found;
    do {
        kind = r.kind_code[game_rand() % s.n_objects];
        found = false;
        for (int k = 0; k < s.n_stacks; ++k)
            if (stack_cell(k, 0) == kind) found = true;
        ++tries;
    } while (tries < 3 && found);
    // The line fills from its right end: with a length of 10 the first arrival goes to element 9.
    r.line[s.line_length - r.line_count] = kind;
    refresh_line();
    sound_arrival();
    return 1;
}

// Without full, the kinds, the random sequence and the direction flag carry over and no first
// arrival is made.
void setup_round(int full) {
    RoundState& r = round_state;
    const GameSettings& s = game_settings;
    r.level_step = 0;
    r.stacks_done = 0;
    r.completion_bonus = 0;
    r.score = 0;
    r.board_cleared = 0;
    if (full) {
        board().cursor_marker = -1;
        r.direction_flag = 0;
    }
    r.level_at_start = s.level;
    draw_level();
    draw_bonus();
    r.cursor = static_cast<std::int16_t>(s.n_stacks / 2);
    if (full) {
        show_library_picture("tarvik.dat", "sort.pcx", 0, 0, 0);
        // A digit or key hint left in the cache from before would not be
        // drawn again and the picture's own pixels would stand in for it.
        forget_counter_cells();
        forget_key_hint_cells();
    }
    set_board_geometry();
    clear_line();
    clear_buffer();
    clear_stacks();
    draw_direction_indicator(1);
    draw_board_frame(full);
    if (full) {
        draw_score();
        draw_stacks_done();
        r.completion_bonus = tuning_tables.stack_bonus[s.level];
        draw_bonus();
    }
    draw_stacks_and_cursor();
    if (full) {
        show_key_hint(ALL_KEY_HINTS);
        const DateTime t = platform().clock ? platform().clock->now() : DateTime{};
        // The mask keeps 16 bits, so the seed starts over during the day: 18:12:16 is second 65536
        // and gives 0.
        seed_random(static_cast<std::uint32_t>(t.hour * 3600 + t.minute * 60 + t.second) & 0xFFFFu);
        choose_kinds();
        new_arrival();
    }
}
