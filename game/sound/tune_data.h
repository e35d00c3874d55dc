// The speaker's pitch table and the game's nine tunes.
#pragma once

#include <array>
#include <cstdint>

// One note of a tune as stored: pitch index (0 = rest) and length. A note
// whose length is 0 ends the tune; its pitch is ignored.
struct Note {
    std::uint8_t pitch;
    std::uint8_t length;
};

// Frequencies in Hz by pitch index, twelve to the octave, index 45 = 440 Hz.
// The lower octaves are equal temperament rounded to whole Hz; from index 72
// on each value is exactly twice the one an octave below.
inline constexpr std::array<std::uint16_t, 100> PITCH_TABLE = {
    33,   35,   37,   39,   41,   44,   46,   49,   52,   55,    //
    58,   62,   65,   69,   73,   78,   82,   87,   92,   98,    //
    104,  110,  116,  123,  131,  139,  147,  156,  165,  175,   //
    185,  196,  208,  220,  233,  246,  262,  277,  294,  311,   //
    330,  349,  370,  392,  415,  440,  466,  493,  523,  554,   //
    587,  622,  659,  698,  740,  784,  831,  880,  932,  988,   //
    1046, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1662, 1760,  //
    1865, 1976, 2092, 2218, 2350, 2490, 2638, 2794, 2960, 3136,  //
    3324, 3520, 3730, 3952, 4184, 4436, 4700, 4980, 5276, 5588,  //
    5920, 6272, 6648, 7040, 7460, 7904, 8368, 8872, 9400, 9960,
};
static_assert(PITCH_TABLE[45] == 440);
static_assert([] {
    for (std::size_t i = 72; i < PITCH_TABLE.size(); ++i)
        if (PITCH_TABLE[i] != 2 * PITCH_TABLE[i - 12]) return false;
    return true;
}());

// A tune with the way it is meant to be played: a note lasts tempo × length
// ticks when tempo_mode > 0, else length / tempo; transpose is added to every
// pitch index before the table lookup.
struct TuneStyle {
    const Note* notes;
    std::int8_t tempo_mode;
    std::uint8_t tempo;
    std::uint8_t transpose;
};

inline constexpr int STACK_TUNE_COUNT = 7;

// The fanfares for a completed stack, played in turn.
extern const std::array<TuneStyle, STACK_TUNE_COUNT> STACK_TUNES;
// The parade for a cleared board.
extern const TuneStyle BOARD_CLEAR_TUNE;
// The fall at the end of a round.
extern const TuneStyle GAME_OVER_TUNE;
