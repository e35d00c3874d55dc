/*
 * Writes the keys a game reads to a text file and feeds them back at the same ticks. While
 * recording, a nonzero key from the wrapped keyboard goes to KeyRecord with the clock's tick
 * before the game gets it. In a replay the keys wait in a queue in script order, and a poll takes
 * at most one that is due.
 */
#include "core/recording.h"

#include <cerrno>
#include <cstring>

#include "core/scripted_run.h"
#include "platform/platform.h"

DateTime date_after_ticks(const DateTime& start, std::uint32_t ticks) {
    // Whole ticks only: the date must not depend on where in its tick a
    // clock happens to be read.
    const auto us = static_cast<std::uint64_t>(static_cast<double>(ticks) * MICROSECONDS_PER_TICK);
    // The division drops a started second: 1999999 microseconds add 1.
    return add_seconds(start, us / 1000000);
}

KeyRecord::~KeyRecord() {
    if (file_) std::fclose(file_);
}

bool KeyRecord::open(const std::string& path, const DateTime& start, std::string& error) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    char line[64];
    std::snprintf(line, sizeof line, "date %04d-%02d-%02d %02d:%02d:%02d\n", start.year, start.month, start.day,
                  start.hour, start.minute, start.second);
    if (!write(line)) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

bool KeyRecord::write(const char* line) {
    if (!file_ || failed_) return false;
    if (std::fputs(line, file_) < 0 || std::fflush(file_) != 0) {
        // Once set, later keys are dropped without another message; file_ becomes null below so
        // that the destructor does not close it twice.
        failed_ = true;
        std::fprintf(stderr, "tarvik: cannot write the recording %s; recording stopped\n", path_.c_str());
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void KeyRecord::key(std::uint32_t tick, int code) {
    // The longest line, a ten-digit tick and an eleven-character code, takes 30 characters and the
    // terminator.
    char line[48];
    std::snprintf(line, sizeof line, "at %u key %d\n", static_cast<unsigned>(tick), code);
    write(line);
}

int RecordingInput::read_key() {
    const int code = keyboard_.read_key();
    if (code != 0) record_.key(clock_.ticks(), code);
    return code;
}

ReplayInput::ReplayInput(Clock& clock, Keyboard& keyboard, const Script& recording)
    : clock_(clock), keyboard_(keyboard), start_(recording.start), keys_(recording.keys.begin(), recording.keys.end()) {}

int ReplayInput::read_key() {
    const std::uint32_t now = clock_.ticks();
    // Only the front is looked at, so a late key holds back those behind it.
    if (!keys_.empty() && keys_.front().first <= now) {
        const int code = keys_.front().second;
        keys_.pop_front();
        return code;
    }
    // Nothing due: the window's own poll, which waits up to the next tick.
    if (keyboard_.read_key() == KEY_ESC) request_quit();
    return 0;
}

void ReplayInput::flush() {
    keyboard_.flush();
    const std::uint32_t now = clock_.ticks();
    while (!keys_.empty() && keys_.front().first < now) keys_.pop_front();
}
