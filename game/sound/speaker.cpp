/*
 * Turns requests for tones and move effects into speaker calls, holding up the caller while a
 * timed tone or sweep sounds. The effects check the sound setting themselves; tone does not.
 * Melodies are not played here: the load functions only fill the shared tune record, which the
 * caller then starts.
 */
#include "sound/speaker.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "sound/tunes.h"
#include "state/settings.h"
#include "timing/keys.h"
#include "timing/timing.h"

namespace {

bool sound_on() { return game_settings().sound != 0; }

void speaker_on(unsigned frequency) {
    if (Speaker* speaker = platform().speaker) speaker->on(tone_frequency(frequency));
}

// The move sounds: a run of short tones 10 Hz x n apart, n stepping from
// `first` to `last`, each held for `hold` delay units.
void sweep(int first, int last, int step, int hold) {
    // The sign of step picks the end test, so one loop serves rising and falling runs.
    for (int n = first; step > 0 ? n <= last : n >= last; n += step) {
        tone(static_cast<unsigned>(10 * n), 0);
        busy_delay(hold);
    }
}

void load(const TuneStyle& style) {
    shared_tune().notes = style.notes;
    shared_tune().tempo_mode = style.tempo_mode;
    shared_tune().tempo = style.tempo;
    shared_tune().transpose = style.transpose;
    shared_tune().repeats = 1;
    shared_tune().stop_key = 32;
}

}  // namespace

double tone_frequency(unsigned frequency) {
    // The timer takes the divisor's low 16 bits, as the PC's did.
    constexpr auto input_hz = static_cast<unsigned>(PIT_INPUT_HZ);
    // Whole-number division makes the result approximate; frequency 0 is passed on as divisor 0 to
    // avoid dividing by zero.
    return speaker_frequency_for_divisor(frequency == 0 ? 0 : input_hz / frequency);
}

void tone(unsigned frequency, int ticks) {
    // Frequency 0 with a length is a rest: silence, then the same wait.
    if (frequency == 0)
        speaker_off();
    else
        speaker_on(frequency);
    if (ticks != 0) {
        wait_ticks(ticks);
        speaker_off();
    }
}

void speaker_off() {
    if (Speaker* speaker = platform().speaker) speaker->off();
}

void sound_error() {
    if (sound_on()) tone(300, 2);
    // Runs even with sound off, unlike the flush in the two effects that follow.
    flush_keys();
}

void sound_line_to_buffer() {
    if (!sound_on()) return;
    tone(60, 2);
    flush_keys();
}

void sound_tab() {
    if (!sound_on()) return;
    tone(200, 2);
    flush_keys();
}

void sound_arrival() {
    if (sound_on()) tone(1100, 1);
}

void sound_buffer_to_stack() {
    if (!sound_on()) return;
    sweep(30, 110, 10, 8);
    // The sweep leaves its last tone, 1100 Hz here, sounding until this call.
    speaker_off();
}

void sound_stack_to_buffer() {
    if (!sound_on()) return;
    sweep(120, 30, -10, 8);
    speaker_off();
}

void sound_game_over() {
    if (sound_on()) {
        for (int n = 30; n >= 4; n -= 2) {
            tone(static_cast<unsigned>(10 * n), 0);
            busy_delay(90 / n);
        }
        for (int n = 3; n <= 183; n += 20) {
            tone(static_cast<unsigned>(10 * n), 0);
            // Integer division gives 10 units at n = 3, 1 at n = 23 and 0 from n = 43 on; the
            // fixed 5 that follows keeps the high tones held.
            busy_delay(30 / n);
            busy_delay(5);
        }
    }
    speaker_off();
    flush_keys();
    load(GAME_OVER_TUNE);
}

void load_stack_tune() {
    load(STACK_TUNES[static_cast<unsigned>(stack_tune_cycle()) % STACK_TUNE_COUNT]);
    // After tune 6 the turn wraps back to 0.
    stack_tune_cycle() = (stack_tune_cycle() + 1) % STACK_TUNE_COUNT;
}

void load_board_clear_tune() { load(BOARD_CLEAR_TUNE); }
