/*
 * Turns a script's text into tick-ordered keys and screenshots, then runs the program against them
 * by standing between it and the headless host. parse_script must come first, since the
 * constructor copies its result and queues all the keys at once; install then opens the log and
 * hands out the services. From there the program's own clock calls drive the script: each passes
 * the current tick to reached, which takes due screenshots, sends the quit request and ends a run
 * that has gone on too long. Key reads and speaker changes are passed through and noted on the
 * way.
 */
#include "flow/scripted_run.h"

#include <algorithm>
#include <sstream>

#include "flow/recording.h"
#include "platform/clock.h"

namespace {

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on 1 March: 15 June gives (153 x 3 + 2) / 5 = 92 days for March to
    // May, plus 14, so 106.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460, the 29 February that ends the
    // fourth year, gives 1459 / 365 = 3; a plain division would already say 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the month formula above: day 106 gives 532 / 153 = 3, which is June, and the day
    // is then 106 - 92 + 1 = 15.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool valid_date(const DateTime& t) {
    static constexpr int MONTH_DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1900 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > MONTH_DAYS[t.month - 1]) return false;
    if (t.month == 2 && t.day == 29) {
        const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
        if (!leap) return false;
    }
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

bool parse_tick(const std::string& word, std::uint32_t& tick) {
    // Nine digits stay below 2^32, so the conversion cannot overflow, and adding the grace ticks
    // later cannot wrap either. A sign fails the digit test.
    if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), ::isdigit)) return false;
    tick = static_cast<std::uint32_t>(std::stoul(word));
    return true;
}

bool parse_code(const std::string& word, int& code) {
    if (word.empty() || word.size() > 5 || !std::all_of(word.begin(), word.end(), ::isdigit)) return false;
    code = std::stoi(word);
    return code <= 0xFFFF;
}

}  // namespace

DateTime add_seconds(const DateTime& start, std::uint64_t seconds) {
    // Counted from midnight of the start day, so whole days carry into the date. From 12:00:00,
    // 50000 seconds make 93200: one day and 6800 seconds, or 01:53:20 the next day.
    const std::int64_t total = static_cast<std::int64_t>(start.hour) * 3600 + start.minute * 60 + start.second +
                               static_cast<std::int64_t>(seconds);
    DateTime t{};
    civil_from_days(days_from_civil(start.year, static_cast<unsigned>(start.month), static_cast<unsigned>(start.day)) +
                        total / 86400,
                    t.year, t.month, t.day);
    const auto in_day = static_cast<int>(total % 86400);
    t.hour = in_day / 3600;
    t.minute = in_day / 60 % 60;
    t.second = in_day % 60;
    return t;
}

bool parse_script(const std::string& text, Script& script, std::string& error, bool recording) {
    // A recording is written a whole line at a time. One that does not end
    // with its line's end was cut short by a crash or a full disk while that
    // line was written; the cut line is left out, since what is left of it
    // could read as another key ("at 900 key 2" of "at 900 key 27").
    std::istringstream lines(recording && !text.empty() && text.back() != '\n' ? text.substr(0, text.rfind('\n') + 1)
                                                                               : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so a message gives the line as an editor shows it.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string where = "script line " + std::to_string(number) + ": ";
        if (w[0] == "date") {
            DateTime t{};
            char extra = 0;
            // The trailing %c matches only if something follows the last number; the count is then
            // 4 and the line is refused, as for "12:00:00x".
            if (w.size() != 3 || std::sscanf(w[1].c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &extra) != 3 ||
                std::sscanf(w[2].c_str(), "%2d:%2d:%2d%c", &t.hour, &t.minute, &t.second, &extra) != 3 ||
                !valid_date(t)) {
                error = where + "expected \"date YYYY-MM-DD HH:MM:SS\"";
                return false;
            }
            script.start = t;
            continue;
        }
        std::uint32_t tick = 0;
        const bool quit = w.size() == 3 && w[0] == "at" && w[2] == "quit";
        // The word count is tested before w[1] is read, so a lone "at" is refused without reading
        // past the end. Words split at spaces, so a screenshot's path cannot contain one.
        if (w[0] != "at" || (w.size() != 4 && !quit) || !parse_tick(w[1], tick)) {
            error =
                where + "expected \"at TICK key CODE\", \"at TICK shot FILE.png\", \"at TICK quit\" or \"date ...\"";
            return false;
        }
        if (recording && (quit || w[2] != "key")) {
            error = where + "a recording holds only \"date\" and \"at TICK key CODE\" lines";
            return false;
        }
        if (quit) {
            // The earliest quit wins: 900 and then 400 leaves 400. The flag is tested first
            // because quit_tick means nothing until a quit has been seen.
            if (!script.quits || tick < script.quit_tick) script.quit_tick = tick;
            script.quits = true;
        } else if (w[2] == "key") {
            int code = 0;
            if (!parse_code(w[3], code)) {
                error = where + "a key code is a number from 0 to 65535";
                return false;
            }
            script.keys.emplace_back(tick, code);
        } else if (w[2] == "shot") {
            script.shots.push_back({tick, w[3]});
        } else {
            error = where + "unknown action \"" + w[2] + "\"";
            return false;
        }
        // Covers keys, shots and quits, but not date lines; the time limit in reached is measured
        // from it.
        script.last_tick = std::max(script.last_tick, tick);
    }
    // Keys and shots act in tick order; those of one tick in script order.
    std::stable_sort(script.keys.begin(), script.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // reached stops at the first shot that is not yet due, so an unsorted list would hold back
    // earlier ones.
    std::stable_sort(script.shots.begin(), script.shots.end(),
                     [](const ScriptShot& a, const ScriptShot& b) { return a.tick < b.tick; });
    return true;
}

ScriptedRun::ScriptedRun(const Script& script, const std::string& speaker_log_path)
    : script_(script), log_path_(speaker_log_path) {
    for (const auto& [tick, code] : script_.keys) host_.push_key(code, tick);
}

ScriptedRun::~ScriptedRun() {
    if (log_) std::fclose(log_);
}

bool ScriptedRun::install() {
    // Opened before the platform is set, so a failure leaves the installed platform as it was.
    if (!log_path_.empty()) {
        log_ = std::fopen(log_path_.c_str(), "w");
        if (!log_) return false;
    }
    Platform services;
    services.display = &host_.display;
    services.video = &host_;
    // Clock, keyboard and speaker go through this object so that it sees every call; display and
    // video go straight to the host. These pointers lead into this object, which must outlive
    // their use.
    services.clock = this;
    services.keyboard = this;
    services.speaker = this;
    set_platform(services);
    return true;
}

void ScriptedRun::reached(std::uint32_t tick) {
    // One call may pass several shots, and each shows the screen as it is now. The index moves on
    // before the write, so a failed shot is reported once and not tried again.
    while (next_shot_ < script_.shots.size() && script_.shots[next_shot_].tick <= tick) {
        const ScriptShot& shot = script_.shots[next_shot_++];
        if (!host_.write_png(shot.path)) std::fprintf(stderr, "tarvik: cannot write %s\n", shot.path.c_str());
    }
    // Comes after the shots, so a shot of the same tick is still taken.
    if (script_.quits && tick >= script_.quit_tick) {
        if (log_) std::fflush(log_);
        script_.quits = false;  // once
        request_quit();
    }
    // Catches a program that goes on after its script: with the last command at tick 900, it ends
    // at 10900.
    if (tick >= script_.last_tick + SCRIPT_GRACE_TICKS) {
        if (log_) std::fflush(log_);
        end_program(SCRIPT_TIMEOUT_EXIT);
    }
}

std::uint32_t ScriptedRun::ticks() {
    const std::uint32_t t = host_.ticks();
    reached(t);
    return t;
}

void ScriptedRun::idle_until_next_tick() {
    // The wait comes first, so commands that fall due during it are carried out before the caller
    // resumes.
    host_.idle_until_next_tick();
    reached(host_.peek_ticks());
}

void ScriptedRun::sleep_ms(unsigned ms) {
    host_.sleep_ms(ms);
    reached(host_.peek_ticks());
}

// Does not call reached, so asking for the time never takes a screenshot or ends the run.
DateTime ScriptedRun::now() { return date_after_ticks(script_.start, host_.peek_ticks()); }

int ScriptedRun::read_key() {
    const int code = host_.read_key();
    // A code of 0 means no key was waiting. Only keys handed to the game are recorded, not those
    // dropped by flush.
    if (code != 0 && record_) record_->key(host_.peek_ticks(), code);
    return code;
}

void ScriptedRun::log_speaker(double frequency) {
    // Only changes: the game switches a silent speaker off often.
    if (!log_ || frequency == logged_frequency_) return;
    logged_frequency_ = frequency;
    // Time is written in ticks with a fraction: 54925 microseconds prints as 1.000.
    std::fprintf(log_, "%.3f %g\n", static_cast<double>(host_.time_us) / MICROSECONDS_PER_TICK, frequency);
}

void ScriptedRun::on(double frequency_hz) {
    host_.on(frequency_hz);
    // Zero and negative frequencies are logged as 0, the same value off uses, so a repeated
    // silence adds no line.
    log_speaker(frequency_hz > 0 ? frequency_hz : 0);
}

void ScriptedRun::off() {
    host_.off();
    log_speaker(0);
}
