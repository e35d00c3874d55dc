// The score table: the ten best results of every combination of object
// kinds and stacks, kept in "result.srt" in the VORN directory as 36-byte
// records, or, without VORN, in one table in memory for the run.
#pragma once

#include <cstdint>
#include <string>

#include "state/score_record.h"

inline constexpr const char* SCORE_FILE = "result.srt";
// The most "result.srt" can hold as the game writes it: ten records for each
// group of 4 to 8 kinds and 3 to 7 stacks, the only groups settings allow.
// The reader stops there; nothing past it is ever one of the game's records.
inline constexpr std::int64_t SCORE_FILE_LIMIT = 5 * 5 * SCORE_TABLE_SIZE * 36;

// Loads the current settings group's records (best first) and returns
// their number; without VORN returns the table in memory as it is.
int load_scores();
// Orders the first n slots by score, best first; equal scores keep their order.
void sort_scores(int n);
// The score file's path, empty without VORN; false when there is no memory
// left to make it, which the callers treat as a file that cannot be read
// or written.
bool score_file_path(std::string& path);
// Writes the first n slots at their positions, appending those at -1, and
// stops at the first that does not go in; nothing is reported.
void write_scores(const std::string& path, int n);
