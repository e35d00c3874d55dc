// The loop of one round: keys (the player's or the computer's), the arrivals
// on the line and the level rises, until Esc, F10 or a full line.
#pragma once

#include <cstdint>

// What play_round ends with.
inline constexpr int ROUND_LEAVE = -1;   // Esc: leave the program
inline constexpr int ROUND_OVER = 0;     // an arrival found the line full
inline constexpr int ROUND_TO_MENU = 2;  // F10: no result recorded

// 1 while the computer plays the round (in RulesRun).
std::uint8_t& demo_mode();

int play_round();
// 1 when an object should arrive now; also sets and draws the progress bar.
// With `restart` the timer starts over.
int arrival_due(int restart);
// 1 when the level should rise now.
int level_timer_due();
void raise_level();
