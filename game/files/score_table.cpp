#include "files/score_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/play_loop.h"
#include "core/round_state.h"
#include "files/settings_file.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "screen/scores.h"

namespace {

constexpr long RECORD_SIZE = static_cast<long>(sizeof(ScoreRecord));

bool same_group(const ScoreRecord& r, const GameSettings& s) {
    return r.settings.n_objects == s.n_objects && r.settings.n_stacks == s.n_stacks;
}

// Writes one record at `at` in a single write of its 36 bytes. A write that
// does not go through whole (a full disk) is taken back, the bytes that
// were there put back or the file cut where the record began, so the file
// never keeps a torn record. False when the record did not go in.
bool write_record(int fd, const ScoreRecord& r, off_t at, off_t length) {
    ScoreRecord old{};
    const bool replacing = at + RECORD_SIZE <= length && ::pread(fd, &old, sizeof old, at) == RECORD_SIZE;
    ssize_t done = 0;
    do {
        done = ::pwrite(fd, &r, sizeof r, at);
    } while (done < 0 && errno == EINTR);
    if (done == RECORD_SIZE) return true;
    if (done > 0) {
        if (replacing) {
            if (::pwrite(fd, &old, sizeof old, at) != RECORD_SIZE) return false;
        } else if (::ftruncate(fd, at) != 0) {
            return false;
        }
    }
    return false;
}

// Writes the records at their positions, appending those at -1, and stops
// at the first that does not go in; nothing is reported. Appended records
// go after the last whole record, so a torn record at the end of the file
// cannot shift them out of step.
void write_scores(const std::string& path, int n) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0) return;
    struct stat st {};
    const off_t length = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    off_t end = length / RECORD_SIZE * RECORD_SIZE;
    for (int i = 0; i < n; ++i) {
        const ScoreRecord& r = score_table.slots[i];
        const bool append = r.position < 0;
        if (!write_record(fd, r, append ? end : r.position, length)) break;
        if (append) end += RECORD_SIZE;
    }
    ::close(fd);
}

}  // namespace

void sort_scores(int n) {
    std::stable_sort(score_table.slots, score_table.slots + n,
                     [](const ScoreRecord& a, const ScoreRecord& b) { return a.score > b.score; });
}

int load_scores() {
    const std::string path = settings_path(SCORE_FILE);
    if (path.empty()) return score_table.memory_count;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    int i = 0;
    while (i < SCORE_TABLE_SIZE) {
        const long at = std::ftell(f);
        ScoreRecord& slot = score_table.slots[i];
        if (std::fread(&slot, sizeof slot, 1, f) != 1) break;
        slot.position = static_cast<std::int32_t>(at);
        // A file from elsewhere may hold a name without its end.
        slot.name[SCORE_NAME_LENGTH] = 0;
        if (same_group(slot, game_settings)) ++i;
    }
    std::fclose(f);
    sort_scores(i);
    return i;
}

void record_result() {
    const std::string path = settings_path(SCORE_FILE);
    int n = load_scores();
    const ScoreTable kept = score_table;
    for (int i = 0; i < n; ++i) score_table.slots[i].new_entry = 0;

    const RoundState& r = round_state;
    if (r.stacks_done == 0) return;
    std::int32_t position = -1;
    if (n == SCORE_TABLE_SIZE) {
        if (score_table.slots[n - 1].score >= r.score) return;
        n = SCORE_TABLE_SIZE - 1;
        position = score_table.slots[n].position;
    }

    cleardevice();
    ScoreRecord& entry = score_table.slots[n];
    entry = ScoreRecord{};
    entry.position = position;
    entry.score = r.score;
    entry.settings = game_settings;
    entry.stacks = static_cast<std::uint8_t>(r.stacks_done & 0xFF);
    const DateTime today = platform().clock ? platform().clock->now() : DateTime{};
    entry.year = static_cast<std::uint16_t>(today.year);
    entry.day = static_cast<std::uint8_t>(today.day);
    entry.month = static_cast<std::uint8_t>(today.month);
    entry.new_entry = 1;
    ++n;
    sort_scores(n);

    show_scores(n, 1);

    if (demo_mode) {
        score_table = kept;
        return;
    }
    if (path.empty()) {
        score_table.memory_count = n;
        return;
    }
    write_scores(path, n);
}
