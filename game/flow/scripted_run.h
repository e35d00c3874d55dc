// The scripted run: the whole program on the headless back end, driven by a
// script of timed keys and screenshots on a virtual clock, so the same
// script always gives the same run.
//
// One command a line ('#' starts a comment):
//   at TICK key CODE          queue key CODE when the tick count reaches TICK
//   at TICK shot FILE.png     write the visible page as a PNG at TICK
//   at TICK quit              a quit request (as from the window's close
//                             button) when the tick count reaches TICK
//   date YYYY-MM-DD HH:MM:SS  the virtual date and time the run starts at
//
// A key of tick T is read at the first key poll at tick T or later; emptying
// the keyboard drops the keys of earlier ticks only. The date and time the
// game sees is the start date plus the whole seconds of its ticks. So a
// recording of a game (flow/recording.h) plays back as that game.
//
// The run ends with the program's own exit code, or with SCRIPT_TIMEOUT_EXIT
// once the last command's tick and SCRIPT_GRACE_TICKS more have passed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless.h"

inline constexpr int SCRIPT_TIMEOUT_EXIT = 3;
inline constexpr std::uint32_t SCRIPT_GRACE_TICKS = 10000;

struct ScriptShot {
    std::uint32_t tick;
    std::string path;
};

class KeyRecord;

struct Script {
    std::vector<std::pair<std::uint32_t, int>> keys;  // tick, key code, in tick order
    std::vector<ScriptShot> shots;                    // in tick order
    DateTime start{1994, 6, 15, 12, 0, 0};
    bool quits = false;  // a quit request comes at quit_tick
    std::uint32_t quit_tick = 0;
    std::uint32_t last_tick = 0;
};

// Parses a script's text; false with a message naming the line on a bad one.
// A recording (`recording` true) may hold only date and key lines.
bool parse_script(const std::string& text, Script& script, std::string& error, bool recording = false);

// The date and time `seconds` after `start` (the proleptic Gregorian calendar).
DateTime add_seconds(const DateTime& start, std::uint64_t seconds);

class ScriptedRun final : public Clock, public Keyboard, public Speaker {
public:
    // `speaker_log_path` may be empty: no log.
    ScriptedRun(const Script& script, const std::string& speaker_log_path);
    ~ScriptedRun() override;
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Makes this the installed platform; false when the log cannot be created.
    bool install();

    std::uint32_t ticks() override;
    void idle_until_next_tick() override;
    void sleep_ms(unsigned ms) override;
    DateTime now() override;
    int read_key() override;
    void flush() override { host_.flush_before(host_.peek_ticks()); }
    // Writes every key the game reads to `record` (null: none).
    void record_to(KeyRecord* record) { record_ = record; }
    void on(double frequency_hz) override;
    void off() override;

private:
    // Takes the screenshots that are due and ends the run once it is over.
    void reached(std::uint32_t tick);
    void log_speaker(double frequency);

    HeadlessPlatform host_;
    Script script_;
    std::size_t next_shot_ = 0;
    std::string log_path_;
    std::FILE* log_ = nullptr;
    double logged_frequency_ = 0;  // the speaker starts silent
    KeyRecord* record_ = nullptr;
};
