// The score record: one result as "result.srt" keeps it, and the ten
// records of the current settings group the game has loaded.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "state/settings.h"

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

struct ScoreTable {
    ScoreRecord slots[SCORE_TABLE_SIZE] = {};
    int memory_count = 0;  // records of the run's table without VORN
};
// The table of the run (in StateRun).
ScoreTable& score_table();
