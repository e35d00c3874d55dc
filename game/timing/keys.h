// The key poll every wait of the game goes through. Key codes: 0 none, an
// ordinary key its character code 1..255, an extended key its scan code x 256
// (see platform/keyboard.h for the names).
#pragma once

// Reads one waiting key (or 0) and runs the idle handler chain with it;
// returns what the chain returns.
int poll_key();
// Discards every waiting key.
void flush_keys();
