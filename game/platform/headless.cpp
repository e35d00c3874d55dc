/*
 * Plays the part of screen, clock, keyboard and speaker from plain member data, so a run repeats
 * exactly. install() hands this one object out as every service. All timing derives from time_us:
 * tick counts are computed from it, queued keys are released against it and speaker changes are
 * stamped with it.
 */
#include "platform/headless.h"

#include <cmath>

#include "platform/png_writer.h"

HeadlessPlatform::HeadlessPlatform() { date_time = DateTime{1994, 6, 15, 12, 0, 0}; }

HeadlessPlatform::~HeadlessPlatform() {
    // Nothing may reach this platform once it is gone.
    if (platform().display == &display) set_platform(Platform{});
}

void HeadlessPlatform::install() {
    Platform services;
    services.display = &display;
    services.video = this;
    services.clock = this;
    services.keyboard = this;
    services.speaker = this;
    set_platform(services);
}

void HeadlessPlatform::push_key(int code, std::uint32_t from_tick) { keys_.push_back({code, from_tick}); }

void HeadlessPlatform::push_text(const std::string& text, std::uint32_t from_tick) {
    for (char c : text) push_key(static_cast<unsigned char>(c), from_tick);
}

// Rounds down, so a tick counts only once its full length has passed.
std::uint32_t HeadlessPlatform::peek_ticks() const {
    return static_cast<std::uint32_t>(static_cast<double>(time_us) / MICROSECONDS_PER_TICK);
}

bool HeadlessPlatform::write_png(const std::string& path) const {
    return write_page_png(display, display.visible_page, path);
}

bool HeadlessPlatform::open_video() {
    video_open = !video_fails;
    return video_open;
}

void HeadlessPlatform::close_video() { video_open = false; }

std::uint32_t HeadlessPlatform::ticks() {
    // Time moves before the count is taken, so a loop that polls ticks() ends even if nothing else
    // advances the clock.
    time_us += read_step_us;
    return peek_ticks();
}

void HeadlessPlatform::idle_until_next_tick() {
    // Jump to the next tick boundary, as a sleeping real clock would.
    const std::uint32_t next = peek_ticks() + 1;
    // Rounding up matters: a boundary rounded down to a whole microsecond would still lie in the
    // old tick.
    const auto at = static_cast<std::uint64_t>(std::ceil(next * MICROSECONDS_PER_TICK));
    if (at > time_us) time_us = at;
}

void HeadlessPlatform::sleep_ms(unsigned ms) { time_us += static_cast<std::uint64_t>(ms) * 1000; }

int HeadlessPlatform::read_key() {
    // Only the front key is examined, so keys come out in the order queued; one with a later tick
    // holds back those behind it.
    if (keys_.empty() || keys_.front().from_tick > peek_ticks()) return 0;
    const int code = keys_.front().code;
    keys_.pop_front();
    return code;
}

void HeadlessPlatform::flush() {
    while (!keys_.empty() && keys_.front().from_tick <= peek_ticks()) keys_.pop_front();
}

void HeadlessPlatform::log_speaker(double frequency) {
    speaker_frequency = frequency;
    speaker_log.push_back({time_us, peek_ticks(), frequency});
}

// Zero and negative frequencies are logged as silence.
void HeadlessPlatform::on(double frequency_hz) { log_speaker(frequency_hz > 0 ? frequency_hz : 0); }

void HeadlessPlatform::off() { log_speaker(0); }

void HeadlessPlatform::flush_before(std::uint32_t tick) {
    while (!keys_.empty() && keys_.front().from_tick < tick) keys_.pop_front();
}
