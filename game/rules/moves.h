// The four moves of the play keys, their scoring, and the two animations
// that follow a completed stack: its objects leaving along the exit path,
// and, when the board is then empty, every kind parading round the stacks.
#pragma once

#include <cstdint>

#include "timing/idle_handlers.h"
#include "timing/timing.h"

// Space: the line's oldest object into the buffer. 1 when made.
int move_line_to_buffer();
// Left: the selected stack's open-end object into the buffer's right end.
int move_stack_to_buffer();
// Right: the buffer's right-end object onto the selected stack.
int move_buffer_to_stack();
// Tab: turns the buffer's content round; never refused.
void reverse_buffer();

// Left and Right with their points; put_on_stack returns 1 when it
// completed a stack.
void take_from_stack();
int put_on_stack();

// 1 when the first n cells of the selected stack hold objects of one kind;
// recomputes completion_bonus (and draws it) and sets board_cleared.
int check_stack(int n);
std::int16_t compute_move_value();

void start_stack_clear();
void start_board_clear();

inline constexpr int MAX_ROUTE = 55;
inline constexpr int BOARD_CLEAR_STEP_TICKS = 5;

struct StackClearState {
    int step = 0;
    int step_ticks = 0;  // 0 lets the first step run at once
    int waiting = 0;     // the last step is done; the tune's end finishes it
    std::uint16_t kind = 0;
    TickTimer timer{};
};

struct BoardClearState {
    int step = 0;
    int step_ticks = 0;  // 0 lets the first step run at once
    int waiting = 0;
    int fresh = 0;  // not yet called since it was started
    std::uint16_t* route[MAX_ROUTE] = {};
    int route_length = 0;
    TickTimer timer{};
};

// The two animations' state for the run (in RulesRun).
StackClearState& stack_clear();
BoardClearState& board_clear();

// The idle handlers of the two animations, one step each over its state.
int stack_clear_handler(StackClearState& st, int key);
int board_clear_handler(BoardClearState& bc, int key);
// The run's records over stack_clear() and board_clear(): they hold the keys
// (Space ends them, Esc still leaves).
IdleHandler& stack_clear_record();
IdleHandler& board_clear_record();
