#include "flow/recording.h"

#include <cerrno>
#include <cstring>

#include "flow/scripted_run.h"
#include "platform/headless.h"
#include "platform/platform.h"

DateTime date_after_ticks(const DateTime& start, std::uint32_t ticks) {
    // Whole ticks only: the date must not depend on where in its tick a
    // clock happens to be read.
    const auto us = static_cast<std::uint64_t>(static_cast<double>(ticks) * MICROSECONDS_PER_TICK);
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
        failed_ = true;
        std::fprintf(stderr, "tarvik: cannot write the recording %s; recording stopped\n", path_.c_str());
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void KeyRecord::key(std::uint32_t tick, int code) {
    char line[48];
    std::snprintf(line, sizeof line, "at %u key %d\n", static_cast<unsigned>(tick), code);
    write(line);
}

namespace {

// How far the real clock may be ahead before the game, fallen behind, goes
// on from where it is instead of catching up.
constexpr std::int64_t MAX_LAG_US = 100000;
// How far virtual time may run ahead before waiting for the real clock: a
// few milliseconds, so the waits are few and the pace is kept all the same.
constexpr std::int64_t PACE_SLACK_US = 10000;

}  // namespace

PacedRun::PacedRun(Clock& real, std::function<int()> take_key, const DateTime& start)
    : virtual_(std::make_unique<HeadlessPlatform>()),
      real_(real),
      take_key_(std::move(take_key)),
      start_(start),
      origin_(std::chrono::steady_clock::now()) {}

PacedRun::~PacedRun() = default;

void PacedRun::replay(const Script& recording) {
    replaying_ = true;
    start_ = recording.start;
    for (const auto& [tick, code] : recording.keys) virtual_->push_key(code, tick);
}

void PacedRun::take_window_keys() {
    while (const int code = take_key_()) {
        if (!replaying_)
            virtual_->push_key(code, virtual_->peek_ticks() + 1);
        else if (code == KEY_ESC)
            request_quit();
    }
}

void PacedRun::keep_pace() {
    using namespace std::chrono;
    const auto real_us = duration_cast<microseconds>(steady_clock::now() - origin_).count();
    const auto ahead = static_cast<std::int64_t>(virtual_->time_us) - real_us;
    if (ahead < -MAX_LAG_US)
        origin_ += microseconds(-ahead - MAX_LAG_US);
    else if (ahead >= PACE_SLACK_US)
        real_.sleep_ms(static_cast<unsigned>(ahead / 1000));
}

std::uint32_t PacedRun::ticks() {
    const std::uint32_t t = virtual_->ticks();
    keep_pace();
    take_window_keys();
    return t;
}

void PacedRun::idle_until_next_tick() {
    virtual_->idle_until_next_tick();
    keep_pace();
}

void PacedRun::sleep_ms(unsigned ms) {
    virtual_->sleep_ms(ms);
    keep_pace();
}

DateTime PacedRun::now() { return date_after_ticks(start_, virtual_->peek_ticks()); }

int PacedRun::read_key() {
    take_window_keys();
    const int code = virtual_->read_key();
    if (code != 0 && record_) record_->key(virtual_->peek_ticks(), code);
    return code;
}

void PacedRun::flush() {
    take_window_keys();
    virtual_->flush_before(virtual_->peek_ticks());
}
