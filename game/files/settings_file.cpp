#include "files/settings_file.h"

#include <cctype>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <string>

#include "files/data_path.h"
#include "files/game_files.h"
#include "state/settings.h"
#include "state/tuning.h"

namespace {

// Each line is read into a fixed buffer: only its first 78 characters
// count, so a longer line keeps its value and loses only its tail.
constexpr std::size_t MAX_LINE = 78;
// Both files need a few hundred bytes; what lies past this much of either
// is ignored, as the rest of a long line is, so a huge file costs no more
// than this.
constexpr std::size_t MAX_TEXT_FILE = 64 * 1024;

// One line of "param.srt": the writer's format, and the range each value
// must keep, with the value that replaces one outside it.
struct SettingLine {
    const char* format;
    long low, high, replacement;
};
constexpr SettingLine SETTING_LINES[7] = {
    {"%d   ; Level\r\n", 0, 8, 0},    {"%d   ; Sound\r\n", LONG_MIN, LONG_MAX, 0},
    {"%d   ; Line\r\n", 1, 7, 7},     {"%d   ; Buffer\r\n", 5, 5, 5},
    {"%d   ; Stack\r\n", 4, 7, 7},    {"%d   ; N objects\r\n", 4, 8, 4},
    {"%d   ; N stacks\r\n", 3, 7, 3},
};
constexpr int SOUND_LINE = 1;

// The leading decimal integer of a text (blanks, a sign, digits), as the C
// library reads it but saturating instead of overflowing. False when the
// text does not start with a number.
bool leading_integer(const std::string& text, long& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int d = text[i] - '0';
        v = v > (LONG_MAX - d) / 10 ? LONG_MAX : v * 10 + d;
    }
    value = negative ? -v : v;
    return true;
}

long setting_value(const GameSettings& s, int line) {
    switch (line) {
    case 0: return s.level;
    case 1: return s.sound;
    case 2: return s.line_length;
    case 3: return s.buffer_size;
    case 4: return s.stack_height;
    case 5: return s.n_objects;
    default: return s.n_stacks;
    }
}

void set_setting(GameSettings& s, int line, long v) {
    const auto w = static_cast<std::int16_t>(v);
    switch (line) {
    case 0: s.level = w; break;
    case 1: s.sound = static_cast<std::uint8_t>(v & 0xFF); break;
    case 2: s.line_length = w; break;
    case 3: s.buffer_size = w; break;
    case 4: s.stack_height = w; break;
    case 5: s.n_objects = w; break;
    default: s.n_stacks = w; break;
    }
}

// The start of a text file; false when it cannot be opened or read, which
// the callers treat as a missing file.
bool read_text_file(const std::string& path, std::string& text) {
    GameFile file;
    return !path.empty() && file.open(path, GameFileMode::read) && file.read_start(MAX_TEXT_FILE, text);
}

// Reads "system.srt" the way the C library's formatted input would: numbers
// separated by any white space, a text line before each table.
class TuningReader {
public:
    explicit TuningReader(const std::string& text) : text_(text) {}

    // The rest of the current line, up to and including its line end.
    void skip_line() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        if (at_ < text_.size()) ++at_;
    }
    // One integer and the white space after it; false at anything else.
    bool integer(std::int16_t& out) {
        std::size_t end = at_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        const std::size_t digits = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
        if (end == digits) return false;
        long v = 0;
        leading_integer(text_.substr(at_, end - at_), v);
        out = static_cast<std::int16_t>(v);
        at_ = end;
        skip_space();
        return true;
    }
    void skip_space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

template <std::size_t N>
bool read_table(TuningReader& reader, std::array<std::int16_t, N>& table) {
    reader.skip_line();
    for (auto& value : table)
        if (!reader.integer(value)) return false;
    return true;
}

}  // namespace

std::string settings_directory() {
    const char* value = std::getenv(SETTINGS_DIRECTORY_VARIABLE);
    return value ? std::string(value) : std::string();
}

std::string settings_path(const char* file_name) {
    const std::string dir = settings_directory();
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / file_name).string();
}

bool read_settings_file(const std::string& path) {
    std::string text;
    if (!read_text_file(path, text)) return false;
    const GameSettings built_in{};
    GameSettings& s = game_settings();
    std::size_t at = 0;
    for (int line = 0; line < 7; ++line) {
        // A missing line, or one without a number, keeps the built-in value.
        long v = setting_value(built_in, line);
        if (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string content = text.substr(at, std::min(end - at, MAX_LINE));
            at = end + 1;
            long read = 0;
            if (leading_integer(content, read)) v = read;
        }
        const SettingLine& rule = SETTING_LINES[line];
        if (line != SOUND_LINE && (v < rule.low || v > rule.high)) v = rule.replacement;
        set_setting(s, line, v);
    }
    return true;
}

bool read_tuning_file(const std::string& path) {
    std::string text;
    if (!read_text_file(path, text)) return false;
    // Values are not checked; a table cut short keeps the values read so far
    // and leaves the rest, and the later tables, as they were.
    TuningReader reader(text);
    TuningTables& t = tuning_tables();
    read_table(reader, t.arrival_base) && read_table(reader, t.arrival_factor) && read_table(reader, t.move_points) &&
        read_table(reader, t.stack_bonus) && read_table(reader, t.level_interval) &&
        read_table(reader, t.stacks_factor);
    return true;
}

void read_settings() {
    // Nothing here uses exceptions but the library's allocations: should one
    // fail, the built-in values stand, as for a file that cannot be read.
    try {
        if (!read_settings_file(settings_path(SETTINGS_FILE))) game_settings() = GameSettings{};
    } catch (const std::exception&) {
        game_settings() = GameSettings{};
    }
    const TuningTables before = tuning_tables();
    try {
        read_tuning_file(data_file_path(TUNING_FILE));
    } catch (const std::exception&) {
        tuning_tables() = before;
    }
}

void write_settings() {
    const std::string path = settings_path(SETTINGS_FILE);
    if (path.empty()) return;
    std::string text;
    for (int line = 0; line < 7; ++line) {
        char buffer[48];
        const int n = std::snprintf(buffer, sizeof buffer, SETTING_LINES[line].format,
                                    static_cast<int>(setting_value(game_settings(), line)));
        text.append(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    }
    GameFile file;
    if (!file.open(path, GameFileMode::create)) return;
    std::size_t written = 0;
    file.write_at(0, text.data(), text.size(), written);
}
