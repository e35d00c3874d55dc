/*
 * Holds the operations on the round's board: reaching stack cells, picking the kinds at random and
 * emptying the line, buffer and stacks. They share the run's one RoundState and take their sizes
 * from game_settings(), so those must be set first. Random choices go through game_rand(), so the
 * same seed and order of calls repeat the same kinds.
 */
#include "state/round_state.h"

#include "platform/platform.h"

namespace {

constexpr int MAX_PERMUTATION = 20;
// Rows of the two kinds that are in play in every round.
constexpr int FIRST_KIND_ROW = 11;
constexpr int SECOND_KIND_ROW = 10;

}  // namespace

std::uint16_t& stack_cell(int stack, int cell) {
    // Rows are as wide as the current height: at height 5, stack 2 cell 3 is index 13. A new
    // height remaps the cells of stacks 1 and up.
    return round_state().stacks[stack * game_settings().stack_height + cell];
}

std::uint32_t current_ticks() { return platform().clock ? platform().clock->ticks() : 0; }

void seed_random(std::uint32_t seed) { random_seed() = seed; }

int game_rand() {
    random_seed() = random_seed() * 22695477u + 1u;
    return static_cast<int>((random_seed() >> 16) & 0x7FFF);
}

void random_permutation(int n, int* out) {
    if (n > MAX_PERMUTATION) n = MAX_PERMUTATION;
    if (n <= 0) return;
    int pool[MAX_PERMUTATION];
    for (int i = 0; i < n; ++i) pool[i] = i;
    int remaining = n;
    for (int i = 0; i < n - 1; ++i) {
        const int k = game_rand() % remaining;
        out[i] = pool[k];
        // Closing the gap keeps the unused numbers in front, so none is drawn twice.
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
        // Starting at i leaves row 11 in place on the second pass: 3, 10, 11 becomes 11, 10, 3.
        for (int j = i; j < KIND_ROWS; ++j) {
            if (rows[j] != wanted) continue;
            const int t = rows[i];
            rows[i] = rows[j];
            rows[j] = t;
            break;
        }
    }
    static_assert(SECOND_KIND_ROW == FIRST_KIND_ROW - 1);
    RoundState& r = round_state();
    for (int i = 0; i < game_settings().n_objects && i < MAX_KINDS; ++i) {
        // Columns are distinct, so markers are too: row 11, column 4 gives marker 5 and code 101.
        r.kind_marker[i] = static_cast<std::uint16_t>(columns[i] + FIRST_MARKER);
        r.kind_code[i] = kind_code_of(rows[i], columns[i]);
    }
}

void clear_line() {
    round_state().line_count = 0;
    for (int i = 0; i < game_settings().line_length; ++i) round_state().line[i] = EMPTY_CELL;
}

void clear_buffer() {
    round_state().buffer_count = 0;
    for (int i = 0; i < game_settings().buffer_size; ++i) round_state().buffer[i] = EMPTY_CELL;
}

namespace {
void clear_stack(int s) {
    // The stack's marker is left as it was.
    round_state().stack_count[s] = 0;
    for (int c = 0; c < game_settings().stack_height; ++c) stack_cell(s, c) = EMPTY_CELL;
}
}  // namespace

void clear_stacks() {
    for (int s = 0; s < game_settings().n_stacks; ++s) clear_stack(s);
}

void clear_selected_stack() { clear_stack(round_state().cursor); }

int find_kind(std::uint16_t code) {
    // Entries past n_objects may remain from a round with more kinds, so they are not searched.
    for (int i = 0; i < game_settings().n_objects && i < MAX_KINDS; ++i)
        if (round_state().kind_code[i] == code) return i;
    return -1;
}
