// Games kept to watch again. A recording is a script of the scripted run
// (flow/scripted_run.h) holding only a "date" line, the date and time the
// game started at, and one "at TICK key CODE" line for every key the game
// read, at the tick it read it. Each line reaches the file as soon as it is
// written, so a game that ends by Esc, a crash or the window's close is kept
// up to its last key.
//
// Replayed in the window (PacedRun) or by the scripted run, a key of tick
// T is read at the first key poll at tick T or later; emptying the keyboard
// drops only keys of earlier ticks, since a key the game read at tick T came
// after anything that emptied the keyboard at T. The date and time the game
// sees is the start date plus the whole seconds of its ticks, the same in
// both, so a round starts from the same random seed.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"

struct Script;
class HeadlessPlatform;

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

// The window's game on the virtual clock and key queue of the scripted run,
// kept to real time: what the game sees of time and keys is then what a
// scripted run of its recording sees, so the recording plays back exactly.
// Virtual time runs ahead by the scripted run's rules and waits for the real
// clock; when the game falls behind (a busy machine) it goes on from there
// without hurrying. A key from the window counts from the next tick, as a
// scripted key of that tick does.
class PacedRun final : public Clock, public Keyboard {
public:
    // `real` sleeps (and keeps the window alive meanwhile); `take_key`
    // gives the window's waiting key or 0 without waiting.
    PacedRun(Clock& real, std::function<int()> take_key, const DateTime& start);
    ~PacedRun() override;
    PacedRun(const PacedRun&) = delete;
    PacedRun& operator=(const PacedRun&) = delete;

    // Every key the game reads goes to `record`.
    void record_to(KeyRecord* record) { record_ = record; }
    // The keys of a recording in place of the window's, whose Esc stops the
    // replay as the close button does; its other keys are ignored.
    void replay(const Script& recording);

    std::uint32_t ticks() override;
    void idle_until_next_tick() override;
    void sleep_ms(unsigned ms) override;
    DateTime now() override;
    int read_key() override;
    void flush() override;

private:
    void take_window_keys();
    void keep_pace();

    std::unique_ptr<HeadlessPlatform> virtual_;
    Clock& real_;
    std::function<int()> take_key_;
    DateTime start_;
    std::chrono::steady_clock::time_point origin_;  // real time of virtual time 0, moved on when behind
    KeyRecord* record_ = nullptr;
    bool replaying_ = false;
};
