// Speaker tones and the game's sound effects. Everything audible here is
// gated by the `sound` setting; the keyboard flushes some effects do are not.
#pragma once

// Starts a square wave of about `frequency` Hz (0 turns the speaker off).
// With ticks not 0 it waits that many ticks, without polling, then turns the
// speaker off; with 0 the tone sounds until the next change.
void tone(unsigned frequency, int ticks);
void speaker_off();

// The frequency the speaker really gives for a request: the timer counts the
// low 16 bits of PIT_INPUT_HZ / frequency (platform/clock.h).
double tone_frequency(unsigned frequency);

void sound_error();            // refused key or move, menu beep; always flushes the keys
void sound_line_to_buffer();   // Space move
void sound_tab();              // Tab move
void sound_arrival();          // a new object on the line
void sound_buffer_to_stack();  // Right move: a rising sweep
void sound_stack_to_buffer();  // Left move: a falling sweep
// End of a round: two sweeps, a keyboard flush, then the game-over tune is
// loaded into the shared tune record.
void sound_game_over();

// Load the shared tune record; the caller starts it with start_tune.
void load_stack_tune();  // the next of the seven stack tunes, in turn
void load_board_clear_tune();

// Which stack tune load_stack_tune takes next, 0..6; 0 at the start of the
// run (in SoundRun).
int& stack_tune_cycle();
