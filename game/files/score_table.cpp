#include "files/score_table.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "files/game_files.h"
#include "files/settings_file.h"

namespace {

constexpr std::int64_t RECORD_SIZE = static_cast<std::int64_t>(sizeof(ScoreRecord));

bool same_group(const ScoreRecord& r, const GameSettings& s) {
    return r.settings.n_objects == s.n_objects && r.settings.n_stacks == s.n_stacks;
}

// Writes one record at `at` in a single write of its 36 bytes. A write that
// does not go through whole (a full disk) is taken back, the bytes that
// were there put back or the file cut where the record began, so the file
// never keeps a torn record. False when the record did not go in.
bool write_record(GameFile& file, const ScoreRecord& r, std::int64_t at, std::int64_t length) {
    ScoreRecord old{};
    std::size_t got = 0;
    const bool replacing =
        at + RECORD_SIZE <= length && file.read_fully_at(at, &old, sizeof old, got) && got == sizeof old;
    std::size_t done = 0;
    if (file.write_at(at, &r, sizeof r, done)) return true;
    if (done > 0) {
        if (replacing) {
            std::size_t put_back = 0;
            file.write_at(at, &old, sizeof old, put_back);
        } else {
            file.truncate(at);
        }
    }
    return false;
}

}  // namespace

// Writes the records at their positions, appending those at -1, and stops
// at the first that does not go in; nothing is reported. Appended records
// go after the last whole record, so a torn record at the end of the file
// cannot shift them out of step.
void write_scores(const std::string& path, int n) {
    GameFile file;
    std::int64_t length = 0;
    if (!file.open(path, GameFileMode::update) || !file.size(length)) return;
    std::int64_t end = length / RECORD_SIZE * RECORD_SIZE;
    for (int i = 0; i < n; ++i) {
        const ScoreRecord& r = score_table().slots[i];
        const bool append = r.position < 0;
        // A record past the limit would never be read back: the file is
        // not one the game wrote, and the result is lost as on a full disk.
        if (append && end + RECORD_SIZE > SCORE_FILE_LIMIT) break;
        if (!write_record(file, r, append ? end : r.position, length)) break;
        if (append) end += RECORD_SIZE;
    }
}

// The score file's path, empty without VORN; false when there is no memory
// left to make it, which the callers treat as a file that cannot be read
// or written.
bool score_file_path(std::string& path) {
    try {
        path = settings_path(SCORE_FILE);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void sort_scores(int n) {
    std::stable_sort(score_table().slots, score_table().slots + n,
                     [](const ScoreRecord& a, const ScoreRecord& b) { return a.score > b.score; });
}

int load_scores() {
    std::string path;
    if (!score_file_path(path)) return 0;
    if (path.empty()) return score_table().memory_count;
    GameFile file;
    std::int64_t length = 0;
    if (!file.open(path, GameFileMode::read) || !file.size(length)) return 0;
    // Record by record, and never past the most the game writes: a file of
    // any size costs one record's read at a time and ends in time.
    const std::int64_t end = std::min(length, SCORE_FILE_LIMIT);
    int i = 0;
    for (std::int64_t at = 0; i < SCORE_TABLE_SIZE && at + RECORD_SIZE <= end; at += RECORD_SIZE) {
        ScoreRecord& slot = score_table().slots[i];
        std::size_t got = 0;
        if (!file.read_fully_at(at, &slot, sizeof slot, got) || got != sizeof slot) break;
        slot.position = static_cast<std::int32_t>(at);
        // A file from elsewhere may hold a name without its end.
        slot.name[SCORE_NAME_LENGTH] = 0;
        if (same_group(slot, game_settings())) ++i;
    }
    sort_scores(i);
    return i;
}
