/*
 * Owns the single TimingRun; a reset assigns over it, so references handed out earlier stay valid.
 */
#include "timing/timing_run.h"

#include "timing/timing.h"

namespace {
constinit TimingRun run;
}  // namespace

TimingRun& timing_run() { return run; }

void reset_timing_run() { run = TimingRun{}; }

IdleChain& idle_chain() { return run.idle_chain; }
std::uint16_t& delay_calibration() { return run.delay_calibration; }
