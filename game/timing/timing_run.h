// The timing layer's part of the run: the idle chain and the delay
// calibration, in one object reset with the rest of the run (see
// flow/game_run.h).
#pragma once

#include <cstdint>

#include "timing/idle_handlers.h"

struct TimingRun {
    IdleChain idle_chain{};
    std::uint16_t delay_calibration = 0;  // 0 until calibrate_delay has run
};

TimingRun& timing_run();
void reset_timing_run();
