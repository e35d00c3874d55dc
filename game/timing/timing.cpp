/*
 * Measures time in clock ticks and builds the waits on that. A timer stores its start and length,
 * and the waits loop until timer_expired says so: wait_ticks idles on the clock, while
 * wait_key_or_ticks polls keys and so drives the idle handlers.
 */
#include "timing/timing.h"

#include "platform/platform.h"
#include "timing/keys.h"

namespace {

std::uint32_t now_ticks() { return platform().clock ? platform().clock->ticks() : 0; }

// An empty counting loop the compiler may not drop.
volatile int loop_sink = 0;
void count_steps(int steps) {
    for (int i = 0; i < steps; ++i) loop_sink = i;
}

}  // namespace

void start_timer(TickTimer& timer, int duration) {
    timer.start = now_ticks();
    timer.duration = static_cast<std::int16_t>(duration);
}

int timer_expired(const TickTimer& timer) {
    // Unsigned, so the sum wraps with the count: start 0xFFFFFFF0 plus 100 ends at 84.
    const std::uint32_t end = timer.start + static_cast<std::uint32_t>(static_cast<std::int32_t>(timer.duration));
    if (timer.duration <= 0) return 1;
    return now_ticks() >= end ? 1 : 0;
}

void wait_ticks(int n) {
    TickTimer timer;
    start_timer(timer, n);
    while (!timer_expired(timer)) {
        if (platform().clock) platform().clock->idle_until_next_tick();
    }
}

int wait_key_or_ticks(int n) {
    TickTimer timer;
    start_timer(timer, n);
    flush_keys();
    while (!timer_expired(timer)) {
        const int key = poll_key();
        if (key != 0) return key;
        count_steps(1000);
    }
    return 0;
}

void calibrate_delay() {
    TickTimer timer;
    start_timer(timer, 18);
    std::uint32_t count = 0;
    // At least one pass, so the stored count is never 0 and busy_delay calibrates only once.
    do {
        count_steps(989);
        // The cap keeps the count within its 16-bit field.
        ++count;
    } while (!timer_expired(timer) && count < 0xFFFF);
    delay_calibration() = static_cast<std::uint16_t>(count);
}

void busy_delay(int n) {
    // The count is only tested for 0 here; the sleep takes its length from n alone.
    if (delay_calibration() == 0) calibrate_delay();
    // A real clock is at hand: sleep instead of spinning the processor.
    if (n > 0 && platform().clock) platform().clock->sleep_ms(static_cast<unsigned>(n));
}
