// Tick timers and waits, counted on the platform clock (18.2 ticks a second),
// and the calibrated delay loop used for tone lengths.
#pragma once

#include <cstdint>

struct TickTimer {
    std::uint32_t start = 0;    // tick count when started
    std::int16_t duration = 0;  // length in ticks
};

void start_timer(TickTimer& timer, int duration);
// 1 once the tick count has reached start + duration (unsigned compare),
// else 0; a duration of 0 or less has expired at once.
int timer_expired(const TickTimer& timer);

// Waits n ticks without polling keys: the idle handlers do not run.
void wait_ticks(int n);
// Waits until a key arrives (returned) or n ticks pass (0). Keys already
// waiting are discarded first; the idle handlers run at every poll.
int wait_key_or_ticks(int n);

// Counts runs of a 989-step empty loop during 18 ticks, about one run a
// millisecond on the machines the game was tuned on.
void calibrate_delay();
// Waits about n milliseconds; calibrates first if that has not been done.
void busy_delay(int n);
// The calibration count, 0 until calibrate_delay has run. Kept to 16 bits:
// a count that would pass 65535 stops there. In TimingRun.
std::uint16_t& delay_calibration();
