// The tick clock: the PC system timer's 18.2 ticks a second, counted
// monotonically from the start of the run so timers never break at midnight.
#pragma once

#include <cstdint>

// The timer chip's input clock and the 65536 counts of one timer period.
constexpr double PIT_INPUT_HZ = 1193180.0;
constexpr double TICK_PERIOD_COUNTS = 65536.0;
constexpr double TICKS_PER_SECOND = PIT_INPUT_HZ / TICK_PERIOD_COUNTS;  // about 18.2
constexpr double MICROSECONDS_PER_TICK = 1e6 / TICKS_PER_SECOND;        // about 54925

struct DateTime {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The tick count now; unsigned 32-bit, wraps only after 7 years.
    virtual std::uint32_t ticks() = 0;
    // Gives up the processor until the tick count may next change (a busy
    // wait calls this between reads). Keys that arrive meanwhile stay queued.
    virtual void idle_until_next_tick() = 0;
    // Waits about `ms` milliseconds.
    virtual void sleep_ms(unsigned ms) = 0;
    // Local date and time.
    virtual DateTime now() = 0;
};
