// The seven settings that shape a round, as they are chosen in the menu,
// saved in "param.srt" and copied into every score record.
#pragma once

#include <cstddef>
#include <cstdint>

// Packed without gaps in exactly this order and these widths: the record is
// written byte for byte into the score file, so its layout is a file format.
#pragma pack(push, 1)
struct GameSettings {
    std::int16_t level = 0;         // 0..8, shown to the player as level + 1
    std::uint8_t sound = 1;         // speaker sounds on (nonzero) or off (0)
    std::int16_t line_length = 7;   // 1..7 cells in the line
    std::int16_t buffer_size = 5;   // always 5
    std::int16_t stack_height = 7;  // 4..7 cells per stack
    std::int16_t n_objects = 4;     // 4..8 object kinds in a round
    std::int16_t n_stacks = 3;      // 3..7 stacks
};
#pragma pack(pop)

static_assert(sizeof(GameSettings) == 13, "GameSettings is a 13-byte file record");
static_assert(offsetof(GameSettings, sound) == 2 && offsetof(GameSettings, line_length) == 3 &&
                  offsetof(GameSettings, buffer_size) == 5 && offsetof(GameSettings, stack_height) == 7 &&
                  offsetof(GameSettings, n_objects) == 9 && offsetof(GameSettings, n_stacks) == 11,
              "GameSettings fields sit at their file offsets");

// The game's one set of settings, for the whole run (in StateRun).
GameSettings& game_settings();
