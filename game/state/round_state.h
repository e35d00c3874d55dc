// The board of the round in play, its cell codes and the operations on it
// that draw nothing (the set-up is in rules/round_setup.h). There is one
// board for the whole run.
#pragma once

#include <cstdint>

#include "state/settings.h"
#include "state/sprite_numbers.h"
#include "state/tuning.h"

// Every cell holds a cell code, which is also the sprite that draws it:
// EMPTY_CELL, a marker from FIRST_MARKER or a kind from FIRST_KIND_CODE.
inline constexpr int KIND_ROWS = 12;
inline constexpr int KIND_COLUMNS = 8;

// The limits the settings ranges keep to.
inline constexpr int MAX_LINE_LENGTH = 7;
inline constexpr int MAX_BUFFER_SIZE = 5;
inline constexpr int MAX_STACKS = 7;
inline constexpr int MAX_STACK_HEIGHT = 7;
inline constexpr int MAX_KINDS = 8;

inline constexpr std::uint16_t kind_code_of(int row, int column) {
    return static_cast<std::uint16_t>(FIRST_KIND_CODE + KIND_COLUMNS * row + column);
}

struct ArrivalTimer {
    std::uint32_t start = 0;
    std::uint8_t running = 0;
};

struct RoundState {
    // Occupied cells are the rightmost line_count of the first line_length;
    // the rightmost holds the oldest object.
    std::uint16_t line[MAX_LINE_LENGTH] = {};
    std::int16_t line_count = 0;
    // Occupied cells are the rightmost buffer_count; the right end faces the stacks.
    std::uint16_t buffer[MAX_BUFFER_SIZE] = {};
    std::int16_t buffer_count = 0;
    // Stack s cell c at s x stack_height + c, so the stacks block can show
    // this array as it is. Cell 0 is the open end beside the buffer.
    std::uint16_t stacks[MAX_STACKS * MAX_STACK_HEIGHT] = {};
    std::int16_t stack_count[MAX_STACKS] = {};
    std::uint16_t stack_marker[MAX_STACKS] = {};
    std::uint16_t kind_code[MAX_KINDS] = {};
    std::uint16_t kind_marker[MAX_KINDS] = {};
    std::int16_t cursor = 0;
    std::uint16_t score = 0;
    std::int16_t stacks_done = 0;
    std::int16_t completion_bonus = 0;
    std::int16_t move_value = 0;
    std::int16_t level_step = 0;
    std::uint32_t last_level_up = 0;
    std::int16_t level_at_start = -1;  // level at the last set-up, -1 before the first
    std::uint8_t busy = 0;             // an animation runs; play is suspended
    std::uint8_t board_cleared = 0;    // the stack just completed was the only one in use
    std::uint8_t direction_flag = 0;   // the indicator variant the next Tab shows
    ArrivalTimer arrival;
};

// The board of the run (in StateRun).
RoundState& round_state();

// Cell c of stack s, at the current stack height.
std::uint16_t& stack_cell(int stack, int cell);
// The tick count now (0 without a clock).
std::uint32_t current_ticks();

// The game's one random generator: seed x 22695477 + 1, giving bits 16..30.
std::uint32_t& random_seed();
void seed_random(std::uint32_t seed);
int game_rand();  // 0..32767

// Fills out[0..n-1] with a random order of 0..n-1; n is cut to 20.
void random_permutation(int n, int* out);
// Picks the round's kinds (rows 11 and 10 first) and their markers.
void choose_kinds();

void clear_line();
void clear_buffer();
void clear_stacks();
void clear_selected_stack();

// Index of the code among the round's kinds, or -1.
int find_kind(std::uint16_t code);
