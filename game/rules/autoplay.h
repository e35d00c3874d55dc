// The computer player of demonstration mode: it answers the play loop with
// the keys a player would press, greedy and one move ahead, paced by its own
// tick timer so that its moves can be watched.
#pragma once

#include <cstdint>

#include "timing/timing.h"

inline constexpr int PARK_COUNTERS = 10;
inline constexpr int AUTOPLAY_START_DELAY = 8;
inline constexpr int AUTOPLAY_MIN_DELAY = 4;

struct AutoplayState {
    // Objects parked on each stack and not yet taken back.
    std::int16_t park_count[PARK_COUNTERS] = {};
    // Ticks between two answers.
    std::int16_t delay = AUTOPLAY_START_DELAY;
    TickTimer timer{};
    bool timer_started = false;
};

// The computer player's state for the run (in RulesRun).
AutoplayState& autoplay();

void reset_park_counts();
// The first non-empty stack holding only `kind`, else the first empty one, else -1.
int target_stack(std::uint16_t kind);
// The first of the least-filled stacks.
int lowest_stack();
// Occupied buffer cells holding `kind`.
int count_in_buffer(std::uint16_t kind);
// The next key of the computer player, or `idle` when it has none.
int autoplay_next_key(int idle);
