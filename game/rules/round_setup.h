// Setting up a round and the arrivals on its line: the round's state
// changed together with the board drawn and the sounds played.
#pragma once

// Puts a new object on the line: 1, or 0 when the line was full.
int new_arrival();
// full = 1: a new round; 0: rebuild and redraw an empty board for the menu.
void setup_round(int full);
