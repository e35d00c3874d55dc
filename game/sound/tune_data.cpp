// The tunes are written by the pitches heard (table indices, A4 = 45) and
// stored with their transposition taken off, as the player adds it back.
#include "sound/tune_data.h"

#include <cstddef>

namespace {

// clang-format off
// Table indices of the notes the tunes use.
enum : std::uint8_t {
    B3 = 35,
    C4 = 36, Cs4, D4, Ds4, E4, F4, Fs4, G4, Gs4, A4, As4, B4,
    C5, Cs5, D5, Ds5, E5, F5, Fs5, G5, Gs5, A5, As5, B5,
    C6, Cs6, D6,
    Db5 = Cs5, Eb5 = Ds5, Gb4 = Fs4, Ab4 = Gs4, Bb4 = As4,
};
// clang-format on

// Stores the tune with `transpose` taken off every pitch and the end marker
// appended; a pitch below the transposition would not compile.
template <std::size_t N>
consteval std::array<Note, N + 1> written(std::uint8_t transpose, const Note (&heard)[N]) {
    std::array<Note, N + 1> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (heard[i].pitch <= transpose || heard[i].length == 0) throw "note out of range";
        out[i] = {static_cast<std::uint8_t>(heard[i].pitch - transpose), heard[i].length};
    }
    out[N] = {0, 0};
    return out;
}

// Transpositions the tunes are played at.
constexpr std::uint8_t HIGH = 15;
constexpr std::uint8_t LOW = 10;

// The tunes are laid out a phrase a line.
// clang-format off
// D major: a quick arpeggio up to the top, a run down, a low bugle call home.
constexpr auto stack_tune_0 = written(HIGH, {
    {D4, 3}, {Fs4, 3}, {A4, 3}, {D5, 16}, {A4, 4}, {D5, 4}, {Fs5, 20},
    {E5, 4}, {D5, 4}, {Cs5, 4}, {B4, 4}, {A4, 8}, {Fs4, 8}, {A4, 20},
    {B4, 4}, {Cs5, 4}, {D5, 4}, {E5, 4}, {Fs5, 8}, {E5, 8}, {D5, 8}, {B4, 16},
    {B3, 8}, {G4, 8}, {E4, 8}, {A4, 14}, {E5, 14}, {Cs5, 14}, {D5, 24},
});

// G major in the upper octave, a short call and answer.
constexpr auto stack_tune_1 = written(HIGH, {
    {B4, 6}, {D5, 6}, {G5, 12}, {Fs5, 6}, {E5, 6}, {D5, 12},
    {E5, 6}, {Fs5, 6}, {G5, 6}, {A5, 20}, {G5, 8}, {Fs5, 8}, {E5, 8}, {D5, 20},
    {C5, 8}, {B4, 8}, {D5, 8}, {Fs5, 14}, {G5, 24},
});

// D major, high and bright: the horn call of the octave.
constexpr auto stack_tune_2 = written(HIGH, {
    {D5, 4}, {Fs5, 4}, {A5, 4}, {D6, 12}, {A5, 4}, {D6, 8},
    {Cs6, 4}, {B5, 4}, {A5, 4}, {G5, 4}, {Fs5, 8}, {E5, 8},
    {Fs5, 4}, {A5, 4}, {G5, 4}, {E5, 4}, {Cs6, 6}, {E5, 6}, {D6, 20},
});

// G major, the longest of the fanfares, climbing to the top B.
constexpr auto stack_tune_3 = written(HIGH, {
    {G4, 3}, {B4, 3}, {D5, 8}, {G5, 12}, {D5, 4}, {G5, 4}, {B5, 16},
    {A5, 4}, {G5, 4}, {Fs5, 4}, {E5, 4}, {D5, 8}, {B4, 12},
    {C5, 4}, {E5, 4}, {A5, 8}, {G5, 4}, {Fs5, 4}, {E5, 4}, {D5, 10},
    {E5, 3}, {D5, 3}, {C5, 3}, {B4, 3}, {A4, 6}, {Fs5, 6}, {G5, 19},
});

// A major, a trumpet flourish over the octave.
constexpr auto stack_tune_4 = written(HIGH, {
    {A4, 4}, {Cs5, 4}, {E5, 4}, {A5, 20}, {E5, 4}, {A5, 20},
    {Gs5, 8}, {Fs5, 8}, {E5, 6}, {D5, 6}, {Cs5, 16}, {B4, 16},
    {Cs5, 6}, {D5, 6}, {E5, 6}, {Fs5, 6}, {Gs5, 10}, {A5, 10}, {B4, 10}, {E5, 10},
    {D5, 8}, {Cs5, 8}, {B4, 8}, {Gs5, 8}, {E5, 16}, {A5, 24},
});

// C major, a quick rising call and a cadence.
constexpr auto stack_tune_5 = written(HIGH, {
    {G4, 3}, {C5, 3}, {E5, 3}, {G5, 6}, {E5, 3}, {G5, 10},
    {F5, 3}, {E5, 3}, {D5, 3}, {C5, 3}, {G4, 6}, {E4, 8},
    {F4, 3}, {A4, 3}, {C5, 3}, {F5, 6}, {E5, 3}, {D5, 3}, {B4, 8}, {D5, 3}, {C5, 12},
});

// D major, lower and calmer, one octave wide.
constexpr auto stack_tune_6 = written(LOW, {
    {D4, 4}, {Fs4, 4}, {A4, 4}, {D5, 12}, {A4, 4}, {Fs4, 10},
    {G4, 4}, {A4, 4}, {B4, 4}, {D5, 4}, {Cs5, 8}, {A4, 10},
    {B4, 4}, {G4, 4}, {E4, 4}, {Cs5, 4}, {A4, 4}, {E4, 4}, {Fs4, 4}, {E4, 4}, {D4, 16},
});

// G major parade: march, a trio, then the march again to the end.
constexpr auto board_clear_tune = written(LOW, {
    {D4, 3}, {G4, 5}, {A4, 3}, {B4, 5}, {C5, 3}, {D5, 8}, {B4, 8}, {C5, 5}, {D5, 3}, {E5, 5},
    {C5, 3}, {D5, 8}, {B4, 8},
    {A4, 5}, {B4, 3}, {C5, 5}, {A4, 3}, {G4, 5}, {B4, 3}, {D5, 8}, {Fs4, 5}, {G4, 3}, {A4, 5},
    {C5, 3}, {B4, 8}, {A4, 8},
    {E5, 3}, {D5, 3}, {C5, 3}, {D5, 3}, {E5, 4}, {G5, 8}, {E5, 4}, {F5, 3}, {E5, 3}, {D5, 3},
    {E5, 3}, {F5, 4}, {D5, 6}, {B4, 4},
    {A4, 3}, {B4, 3}, {C5, 3}, {B4, 3}, {A4, 4},
    {D4, 3}, {G4, 5}, {A4, 3}, {B4, 5}, {C5, 3}, {D5, 8}, {G5, 8}, {E5, 5}, {Fs5, 3}, {G5, 5},
    {E5, 3}, {D5, 8}, {B4, 8},
    {C5, 5}, {E5, 3}, {D5, 5}, {B4, 3}, {A4, 5}, {Fs4, 3}, {A4, 8}, {G4, 4}, {B4, 4}, {D5, 4},
    {G5, 4}, {Fs5, 4}, {E5, 4}, {D5, 4}, {C5, 4},
    {B4, 4}, {D5, 4}, {G5, 8}, {D5, 4}, {B4, 4}, {G4, 16},
});

// F minor, sighing phrases that fall, then a chromatic slide to the bottom.
constexpr auto game_over_tune = written(LOW, {
    {C5, 7}, {Db5, 7}, {C5, 7}, {Bb4, 7}, {Ab4, 7}, {Bb4, 7}, {G4, 14},
    {Bb4, 7}, {C5, 7}, {Bb4, 7}, {Ab4, 7}, {G4, 7}, {Ab4, 7}, {F4, 14},
    {Db5, 7}, {Eb5, 7}, {Db5, 7}, {C5, 7}, {Bb4, 7}, {C5, 7}, {Ab4, 14},
    {C5, 7}, {Db5, 7}, {C5, 7}, {Bb4, 7}, {Ab4, 7}, {G4, 7}, {F4, 14},
    {Ab4, 6}, {G4, 6}, {F4, 6}, {G4, 6}, {Ab4, 6}, {Bb4, 6}, {C5, 12},
    {E5, 8}, {Eb5, 8}, {D5, 8}, {Db5, 8}, {C5, 8}, {B4, 8}, {Bb4, 8}, {A4, 8}, {Ab4, 8}, {G4, 8},
    {Gb4, 8}, {F4, 24},
});
// clang-format on

}  // namespace

// Tunes played at tempo 2 halve their lengths (tempo_mode -1); the others
// play each length as ticks.
const std::array<TuneStyle, STACK_TUNE_COUNT> STACK_TUNES = {{
    {stack_tune_0.data(), -1, 2, HIGH},
    {stack_tune_1.data(), -1, 2, HIGH},
    {stack_tune_2.data(), 1, 1, HIGH},
    {stack_tune_3.data(), 1, 1, HIGH},
    {stack_tune_4.data(), -1, 2, HIGH},
    {stack_tune_5.data(), 1, 1, HIGH},
    {stack_tune_6.data(), 1, 1, LOW},
}};

const TuneStyle BOARD_CLEAR_TUNE = {board_clear_tune.data(), 1, 1, LOW};
const TuneStyle GAME_OVER_TUNE = {game_over_tune.data(), 1, 1, LOW};
