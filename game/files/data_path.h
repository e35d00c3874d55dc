// Where the game's read-only data files ("tarvik.dat", "particle.bin",
// "system.srt") are: the current directory first, as the game always looked,
// then the installed data directory, so an installed game starts from
// anywhere while a copy in the current directory still overrides it.
#pragma once

#include <string>
#include <vector>

// The path to open for a data file: the name itself when it exists in the
// current directory or in none of the installed directories, else the first
// installed directory that holds it.
std::string data_file_path(const char* name);

// The same over given directories, for data_file_path and its tests.
std::string data_file_path(const char* name, const std::vector<std::string>& directories);

// The installed data directories in the order they are tried: the one
// relative to the running program, then the configured one.
std::vector<std::string> installed_data_directories();
