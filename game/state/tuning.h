// The six tuning tables that pace and score a round. "system.srt" may
// replace them at start-up; the values here stand in when it is missing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int LEVEL_COUNT = 9;  // levels 0..8
inline constexpr int MAX_LEVEL = LEVEL_COUNT - 1;
inline constexpr int LINE_COUNT_ENTRIES = 8;  // line_count 0..7
inline constexpr int STACKS_ENTRIES = 5;      // n_stacks 3..7
inline constexpr int MIN_STACKS = 3;

struct TuningTables {
    // Ticks: base of the arrival interval, by level.
    std::array<std::int16_t, LEVEL_COUNT> arrival_base = {30, 25, 20, 16, 13, 11, 9, 8, 7};
    // Multiplier of arrival_base by objects on the line; 0 is an immediate arrival.
    std::array<std::int16_t, LINE_COUNT_ENTRIES> arrival_factor = {0, 1, 1, 2, 3, 4, 6, 8};
    // Factor of move_value, by level.
    std::array<std::int16_t, LEVEL_COUNT> move_points = {3, 4, 5, 6, 7, 8, 9, 10, 12};
    // Points base of a completed stack, by level.
    std::array<std::int16_t, LEVEL_COUNT> stack_bonus = {50, 60, 70, 80, 90, 100, 125, 150, 200};
    // Time to the next level rise in units of 30 seconds (546 ticks), by level_step.
    std::array<std::int16_t, LEVEL_COUNT> level_interval = {10, 8, 6, 5, 4, 3, 2, 2, 2};
    // Factor of move_value, by n_stacks - 3.
    std::array<std::int16_t, STACKS_ENTRIES> stacks_factor = {2, 4, 5, 8, 10};
};

// An entry of a table by the number the game keeps for it (a level, a count
// of objects on the line, a level step, n_stacks - 3).
template <std::size_t N>
constexpr std::int16_t tuning_entry(const std::array<std::int16_t, N>& table, int number) {
    return table[static_cast<std::size_t>(number)];
}

// The tables of the run (in StateRun).
TuningTables& tuning_tables();
