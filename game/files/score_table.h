// The score table: the ten best results of every combination of object
// kinds and stacks, kept in "result.srt" in the VORN directory as 36-byte
// records, or, without VORN, in one table in memory for the run.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/settings.h"

inline constexpr const char* SCORE_FILE = "result.srt";
inline constexpr int SCORE_TABLE_SIZE = 10;
inline constexpr int SCORE_NAME_LENGTH = 8;

// Byte for byte the file's record, little-endian.
#pragma pack(push, 1)
struct ScoreRecord {
    std::uint8_t new_entry = 0;  // 1 for the result added last
    std::uint8_t stacks = 0;     // stacks completed (low 8 bits)
    std::int32_t position = -1;  // offset in the file; -1 to append
    GameSettings settings{};     // at the end of the round
    std::uint32_t score = 0;
    std::uint16_t year = 0;  // four digits
    std::uint8_t day = 0;    // 1..31
    std::uint8_t month = 0;  // 1..12
    char name[SCORE_NAME_LENGTH + 1] = {};
};
#pragma pack(pop)

static_assert(sizeof(ScoreRecord) == 36, "ScoreRecord is the 36-byte file record");
static_assert(offsetof(ScoreRecord, settings) == 6 && offsetof(ScoreRecord, score) == 19 &&
                  offsetof(ScoreRecord, year) == 23 && offsetof(ScoreRecord, day) == 25 &&
                  offsetof(ScoreRecord, month) == 26 && offsetof(ScoreRecord, name) == 27,
              "ScoreRecord fields sit at their file offsets");
static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

// The most "result.srt" can hold as the game writes it: ten records for each
// group of 4 to 8 kinds and 3 to 7 stacks, the only groups settings allow.
// The reader stops there; nothing past it is ever one of the game's records.
inline constexpr std::int64_t SCORE_FILE_LIMIT = 5 * 5 * SCORE_TABLE_SIZE * 36;

struct ScoreTable {
    ScoreRecord slots[SCORE_TABLE_SIZE] = {};
    int memory_count = 0;  // records of the run's table without VORN
};
inline ScoreTable score_table{};

// Loads the current settings group's records (best first) and returns
// their number; without VORN returns the table in memory as it is.
int load_scores();
// Enters the round's result if it is good enough, shows the score screen
// with the name entry, and keeps the table (not for a demonstration round).
void record_result();
// Orders the first n slots by score, best first; equal scores keep their order.
void sort_scores(int n);
