#include "sound/tunes.h"

#include <algorithm>

#include "sound/speaker.h"
#include "state/settings.h"
#include "timing/idle_handlers.h"

namespace {

constexpr Note END_OF_TUNE = {0, 0};

// A record without notes plays as an empty tune.
Note note_at(const TuneRecord& tune, int position) { return tune.notes ? tune.notes[position] : END_OF_TUNE; }

// Ticks a note of this length lasts in the tune's tempo. A tempo of 0 would
// divide by zero; it plays as 1.
int note_ticks(const TuneRecord& tune, int length) {
    const int tempo = std::max<int>(tune.tempo, 1);
    return tune.tempo_mode > 0 ? tempo * length : length / tempo;
}

// The pitch table entry for a stored pitch; past the table's end is silence.
unsigned note_frequency(const TuneRecord& tune, int pitch) {
    if (pitch == 0) return 0;
    const unsigned index = static_cast<unsigned>(pitch) + tune.transpose;
    return index < PITCH_TABLE.size() ? PITCH_TABLE[index] : 0;
}

int index_in(const TuneList& list, const TuneRecord& tune) {
    for (int i = 0; i < list.count; ++i)
        if (list.at(i) == &tune) return i;
    return -1;
}

// Turns the speaker off and takes the record's first entry out of the list.
void stop_in(TuneList& list, TuneRecord& tune) {
    speaker_off();
    const int index = index_in(list, tune);
    if (index < 0) return;
    std::copy(list.entries.begin() + index + 1, list.entries.begin() + list.count, list.entries.begin() + index);
    --list.count;
    list.at(list.count) = nullptr;
}

}  // namespace

int start_tune(TuneRecord& tune) {
    if (tune_list().count >= MAX_TUNES) return -1;
    if (tune.repeats < 1) tune.repeats = 1;
    tune.remaining = tune.repeats;
    tune.position = 0;
    tune_list().at(tune_list().count) = &tune;
    return tune_list().count++;
}

void stop_tune(TuneRecord& tune) { stop_in(tune_list(), tune); }

int tune_index(const TuneRecord& tune) { return index_in(tune_list(), tune); }

int tune_length(const TuneRecord& tune) {
    int total = 0;
    for (int i = 0;; ++i) {
        const Note note = note_at(tune, i);
        if (note.length == 0) return total;
        total += note_ticks(tune, note.length);
    }
}

int tune_player(TuneList& list, int key) {
    if (key == SHUTDOWN_KEY) {
        list = {};
        speaker_off();
        return 1;
    }

    // Stops and ends. A stop may remove an entry below this one; the walk
    // downwards then still meets every entry not yet looked at. The end of a
    // tune counts once its last note has run its length, so that a tune
    // lasts exactly tune_length ticks and the game can pace itself by it.
    for (int i = list.count - 1; i >= 0; --i) {
        if (i >= list.count) continue;
        TuneRecord& tune = *list.at(i);
        if (key == tune.stop_key) {
            stop_in(list, tune);
        } else if (note_at(tune, tune.position).length == 0 && (tune.position == 0 || timer_expired(tune.timer))) {
            tune.position = 0;
            if (tune.remaining <= 1)
                stop_in(list, tune);
            else if (tune.repeats != TUNE_ENDLESS)
                --tune.remaining;
        }
    }

    if (list.count == 0) {
        speaker_off();
        return 0;
    }

    bool took_note = false;
    unsigned frequency = 0;
    for (int i = 0; i < list.count; ++i) {
        TuneRecord& tune = *list.at(i);
        if (!timer_expired(tune.timer) && tune.position != 0) continue;
        const Note note = note_at(tune, tune.position);
        if (note.length == 0) continue;  // an empty tune that repeats has nothing to play
        frequency = note_frequency(tune, note.pitch);
        ++tune.position;
        start_timer(tune.timer, static_cast<std::int16_t>(std::min(note_ticks(tune, note.length), 32767)));
        took_note = true;
    }

    if (game_settings().sound != 0 && took_note) tone(frequency, 0);
    return 0;
}
