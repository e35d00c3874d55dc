// The score screen over "hs.pcx" and the name entry of a new result.
#pragma once

#include "platform/platform.h"

// Score screen layout: the rows of the ten records and the colours.
inline constexpr int SCORE_FIRST_ROW_Y = 115;
inline constexpr int SCORE_ROWS_SPAN = 170;  // y of row i: 115 + i x 170 / 9
inline constexpr int SCORE_NAME_X = 122;
inline constexpr int SCORE_COLOUR = 12;
inline constexpr int NEW_SCORE_COLOUR = 14;
// Ticks the screen waits for a key, and the name entry for each key.
inline constexpr int SCORE_WAIT_TICKS = 360;
// The name a demonstration round's result gets, one character every 6 ticks.
inline constexpr const char* DEMO_NAME = "PC Demo\r";
inline constexpr int DEMO_NAME_TICKS = 6;

int score_row_y(int i);
// The date column of a record, "%2d.%2d.%2d" of month, day and year. The
// year is shown by its last two digits, so years from 2000 on keep the
// column's width ("12.20.26", not "12.20.126").
struct ScoreRecord;
void score_date_text(const ScoreRecord& record, char (&text)[16]);
// Draws the first `count` records of score_table; with `entry`, the player
// names the one marked new, otherwise the screen waits for a key. Only the
// name entry ends the program.
[[nodiscard]] Ending show_scores(int count, int entry);
// Up to 8 characters typed at (x, y) into the 9-byte name. Esc ends the
// program at once (exit code 0), and nothing is written.
[[nodiscard]] Ending enter_name(int x, int y, char* name);
// Enters the round's result if it is good enough, shows the score screen
// with the name entry, and keeps the table (not for a demonstration round).
// Esc in the name entry ends the program, and nothing is kept.
[[nodiscard]] Ending record_result();
