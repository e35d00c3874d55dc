// A private folder for the files a fuzz target writes, made on first use and
// removed when the run ends, so that runs leave nothing in /tmp.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// The folder of this process; `prefix` names it on the first call.
inline const std::string& fuzz_scratch_directory(const char* prefix) {
    // Never destroyed, so that the clean-up at exit can still name it.
    static const std::string* dir = [prefix] {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return new std::string(pattern);
    }();
    static const bool cleaned_at_exit = std::atexit([] {
                                            std::error_code ignored;
                                            std::filesystem::remove_all(*dir, ignored);
                                        }) == 0;
    (void)cleaned_at_exit;
    return *dir;
}
