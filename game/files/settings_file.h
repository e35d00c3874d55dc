// The player's settings in "param.srt" (in the VORN directory) and the
// tuning tables in "system.srt" (in the current directory). A missing file
// leaves the built-in values; no file error reaches the player.
#pragma once

#include <string>

inline constexpr const char* SETTINGS_FILE = "param.srt";
inline constexpr const char* TUNING_FILE = "system.srt";
inline constexpr const char* SETTINGS_DIRECTORY_VARIABLE = "VORN";

// The directory VORN names, or "" when it is not set (an empty value counts
// as not set, as on DOS, where "SET VORN=" removes it).
std::string settings_directory();
// The path of a file in the VORN directory, or "" without VORN. Any length
// of VORN works.
std::string settings_path(const char* file_name);

// Reads "param.srt" (or applies the built-in settings) and then
// "system.srt" if present, into game_settings and tuning_tables.
void read_settings();
// Writes "param.srt" from game_settings; nothing without VORN or when the
// file cannot be created.
void write_settings();

// The two readers on given paths, for read_settings and its tests. A file
// that cannot be opened changes nothing and gives false.
bool read_settings_file(const std::string& path);
bool read_tuning_file(const std::string& path);
