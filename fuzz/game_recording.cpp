// Any bytes as a recording to replay: parsing ends with the keys in tick
// order and nothing but keys, or with a message naming the bad line; what
// parsed, written again as a recording, parses to the same keys and date.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/recording.h"
#include "flow/scripted_run.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (!parse_script(text, script, error, true)) {
        require(error.rfind("script line ", 0) == 0);
        return 0;
    }
    require(script.shots.empty() && !script.quits);
    std::string again;
    char line[64];
    const DateTime& d = script.start;
    std::snprintf(line, sizeof line, "date %04d-%02d-%02d %02d:%02d:%02d\n", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    again += line;
    for (std::size_t i = 0; i < script.keys.size(); ++i) {
        const auto& [tick, code] = script.keys[i];
        require(code >= 0 && code <= 0xFFFF);
        require(i == 0 || script.keys[i - 1].first <= tick);
        require(tick <= script.last_tick);
        std::snprintf(line, sizeof line, "at %u key %d\n", static_cast<unsigned>(tick), code);
        again += line;
    }
    Script reread;
    require(parse_script(again, reread, error, true));
    require(reread.keys == script.keys);
    const DateTime& r = reread.start;
    require(r.year == d.year && r.month == d.month && r.day == d.day && r.hour == d.hour && r.minute == d.minute &&
            r.second == d.second);
    // The date a game of the recording sees, at its last key.
    const DateTime later = date_after_ticks(script.start, script.last_tick);
    require(later.month >= 1 && later.month <= 12 && later.day >= 1 && later.day <= 31);
    return 0;
}
