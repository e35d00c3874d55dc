// The headless back end: the same services, deterministic, for tests and
// scripted runs. Virtual time advances a fixed step at every tick read (so
// busy waits progress) and by the amount of every sleep; keys come from a
// queue, each available from a given tick on; every speaker change is logged
// with its virtual time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

struct SpeakerEvent {
    std::uint64_t time_us;  // virtual time of the change
    std::uint32_t tick;     // tick count at the change
    double frequency_hz;    // 0 when switched off
};

class HeadlessPlatform final : public VideoOutput, public Clock, public Keyboard, public Speaker {
public:
    // Virtual microseconds added at every read of the tick count.
    static constexpr std::uint64_t DEFAULT_READ_STEP_US = 1000;

    HeadlessPlatform();
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    // Makes this the installed platform.
    void install();

    Display display;
    DateTime date_time;        // what now() reports
    bool video_fails = false;  // open_video() reports failure
    bool video_open = false;
    std::uint64_t read_step_us = DEFAULT_READ_STEP_US;
    std::uint64_t time_us = 0;  // virtual time since the start
    std::vector<SpeakerEvent> speaker_log;
    double speaker_frequency = 0;  // now sounding, 0 for silence

    // Queues a key, available once the tick count has reached `from_tick`.
    void push_key(int code, std::uint32_t from_tick = 0);
    // Queues the characters of a text as keys.
    void push_text(const std::string& text, std::uint32_t from_tick = 0);
    // Discards the waiting keys queued for ticks before `tick`.
    void flush_before(std::uint32_t tick);
    std::size_t keys_waiting() const { return keys_.size(); }
    // The tick count at the current virtual time, without advancing it.
    std::uint32_t peek_ticks() const;
    void advance_us(std::uint64_t us) { time_us += us; }
    bool write_png(const std::string& path) const;  // the visible page

    bool open_video() override;
    void close_video() override;
    std::uint32_t ticks() override;
    void idle_until_next_tick() override;
    void sleep_ms(unsigned ms) override;
    DateTime now() override { return date_time; }
    int read_key() override;
    void flush() override;
    void on(double frequency_hz) override;
    void off() override;

private:
    struct QueuedKey {
        int code;
        std::uint32_t from_tick;
    };
    std::deque<QueuedKey> keys_;
    void log_speaker(double frequency);
};
