// Games kept to watch again. A recording is a script of the scripted run
// (core/scripted_run.h) holding only a "date" line, the date and time the
// game started at, and one "at TICK key CODE" line for every key the game
// read, at the tick it read it. Each line reaches the file as soon as it is
// written, so a game that ends by Esc, a crash or the window's close is kept
// up to its last key.
//
// Replayed in the window (ReplayInput) or by the scripted run, a key of tick
// T is read at the first key poll at tick T or later; emptying the keyboard
// drops only keys of earlier ticks, since a key the game read at tick T came
// after anything that emptied the keyboard at T. The date and time the game
// sees is the start date plus the whole seconds of its ticks, the same in
// both, so a round starts from the same random seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

struct Script;

// The date and time `ticks` after `start`, in whole seconds of ticks.
DateTime date_after_ticks(const DateTime& start, std::uint32_t ticks);

// The writer of a recording.
class KeyRecord {
public:
    KeyRecord() = default;
    ~KeyRecord();
    KeyRecord(const KeyRecord&) = delete;
    KeyRecord& operator=(const KeyRecord&) = delete;

    // Creates (or empties) the file and writes its date line; false with a
    // reason in `error` when it cannot.
    bool open(const std::string& path, const DateTime& start, std::string& error);
    // Writes one key. A failed write is reported once on standard error and
    // ends the recording; the game goes on.
    void key(std::uint32_t tick, int code);
    bool failed() const { return failed_; }

private:
    bool write(const char* line);
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

// The window's keyboard and clock with every key read written to a record,
// and the date and time following the ticks from the recorded start.
class RecordingInput final : public Clock, public Keyboard {
public:
    RecordingInput(Clock& clock, Keyboard& keyboard, KeyRecord& record, const DateTime& start)
        : clock_(clock), keyboard_(keyboard), record_(record), start_(start) {}

    std::uint32_t ticks() override { return clock_.ticks(); }
    void idle_until_next_tick() override { clock_.idle_until_next_tick(); }
    void sleep_ms(unsigned ms) override { clock_.sleep_ms(ms); }
    DateTime now() override { return date_after_ticks(start_, clock_.ticks()); }
    int read_key() override;
    void flush() override { keyboard_.flush(); }

private:
    Clock& clock_;
    Keyboard& keyboard_;
    KeyRecord& record_;
    DateTime start_;
};

// The keys of a recording in place of the window's keyboard, at the game's
// own pace. The window's keyboard (and game controller) is still read, for
// Esc, which stops the replay as the close button does; other keys are
// ignored.
class ReplayInput final : public Clock, public Keyboard {
public:
    ReplayInput(Clock& clock, Keyboard& keyboard, const Script& recording);

    std::uint32_t ticks() override { return clock_.ticks(); }
    void idle_until_next_tick() override { clock_.idle_until_next_tick(); }
    void sleep_ms(unsigned ms) override { clock_.sleep_ms(ms); }
    DateTime now() override { return date_after_ticks(start_, clock_.ticks()); }
    int read_key() override;
    void flush() override;
    bool finished() const { return keys_.empty(); }

private:
    Clock& clock_;
    Keyboard& keyboard_;
    DateTime start_;
    std::deque<std::pair<std::uint32_t, int>> keys_;  // tick, key code
};
