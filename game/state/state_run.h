// The shared records' part of the run: what a new run starts from, kept in
// one object of this layer so that one reset gives a fresh run (see
// flow/game_run.h). The board's blocks point into the round, so the part is
// reset in place and never copied.
#pragma once

#include <cstdint>

#include "state/round_state.h"
#include "state/score_record.h"
#include "state/settings.h"
#include "state/tuning.h"

struct StateRun {
    GameSettings settings{};
    TuningTables tuning{};
    RoundState round{};
    std::uint32_t random_seed = 0;
    ScoreTable scores{};

    constexpr StateRun() = default;
    StateRun(const StateRun&) = delete;
    StateRun& operator=(const StateRun&) = delete;
};

StateRun& state_run();
// A fresh part in the same place.
void reset_state_run();
