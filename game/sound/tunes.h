// The tune player: up to ten tunes advance by the tick clock, one note step
// per keyboard poll, as an idle handler. Only one tone sounds at a time: that
// of the last tune in the list that took a note in the poll.
#pragma once

#include <array>
#include <cstdint>

#include "sound/tune_data.h"
#include "timing/idle_handlers.h"
#include "timing/timing.h"

// A tune being played, or ready to be. The game keeps one shared record that
// the sound operations load and the player plays.
struct TuneRecord {
    const Note* notes = nullptr;
    std::int8_t tempo_mode = 1;  // > 0: tempo x length ticks; <= 0: length / tempo
    std::uint8_t tempo = 1;      // tempo factor
    std::uint8_t transpose = 0;  // added to every pitch index before the lookup
    std::int16_t repeats = 1;    // times to play; TUNE_ENDLESS never ends; below 1 counts as 1
    std::int16_t stop_key = 32;  // a poll with this key stops the tune at once
    std::int16_t position = 0;   // index of the next note
    TickTimer timer{};           // runs for the length of the note now sounding
    std::int16_t remaining = 0;  // plays left, including the current one
};

inline constexpr int MAX_TUNES = 10;
inline constexpr std::int16_t TUNE_ENDLESS = 9999;

// The tunes playing, in order of starting. A record may be in it twice.
struct TuneList {
    std::array<TuneRecord*, MAX_TUNES> entries{};
    int count = 0;

    // Entry `index` (0 to MAX_TUNES - 1): tunes are known by their int index.
    TuneRecord*& at(int index) { return entries[static_cast<std::size_t>(index)]; }
    TuneRecord* at(int index) const { return entries[static_cast<std::size_t>(index)]; }
};

// The list of the run, and the one record the game loads its tunes into
// (in SoundRun).
TuneList& tune_list();
TuneRecord& shared_tune();

// Appends the record and rewinds it; its first note sounds at the next poll.
// Returns its index in the list, or -1 when the list is full.
int start_tune(TuneRecord& tune);
// Turns the speaker off and removes the record's first entry from the list.
void stop_tune(TuneRecord& tune);
// The record's first index in the list, or -1 (an ended tune has left it).
int tune_index(const TuneRecord& tune);
// The tune's total length in ticks with its tempo applied.
int tune_length(const TuneRecord& tune);

// The idle handler over a list of tunes: register it with key filter 0 and
// no key swallowing. Given -1 (shutdown) it empties the list and silences
// the speaker.
int tune_player(TuneList& list, int key);
// The run's record of the tune player over tune_list(), registered at
// start-up.
IdleHandler& tune_player_record();
