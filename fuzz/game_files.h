// What the fuzz targets of the game's own files share: a private folder that
// VORN names, and a way to put the input there as a file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"

inline const std::string& fuzz_settings_directory() {
    static const std::string& dir = []() -> const std::string& {
        const std::string& made = fuzz_scratch_directory("tarvik-fuzz-files");
        ::setenv("VORN", made.c_str(), 1);
        return made;
    }();
    return dir;
}

// Writes the bytes as `name` in the VORN folder and returns its path.
inline std::string fuzz_put_file(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_settings_directory() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

inline void fuzz_require(bool ok) {
    if (!ok) std::abort();
}
