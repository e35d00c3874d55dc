/*
 * Finds a data file by trying the name as given, then each installed directory in turn. A name
 * found nowhere comes back unchanged, so the caller always has a path to try for a non-null name.
 */
#include "files/data_path.h"

#include <filesystem>
#include <system_error>

// The build sets both from the install layout; a build without them finds
// data in the current directory only.
#ifndef TARVIK_DATA_DIR_FROM_BIN
#define TARVIK_DATA_DIR_FROM_BIN ""
#endif
#ifndef TARVIK_DATA_DIR
#define TARVIK_DATA_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> installed_data_directories() {
    std::vector<std::string> directories;
    std::error_code ec;
    // The link names the running executable; if it cannot be read, only the configured directory
    // remains.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && *TARVIK_DATA_DIR_FROM_BIN)
        directories.push_back((program.parent_path() / TARVIK_DATA_DIR_FROM_BIN).lexically_normal().string());
    if (*TARVIK_DATA_DIR) directories.emplace_back(TARVIK_DATA_DIR);
    return directories;
}

std::string data_file_path(const char* name, const std::vector<std::string>& directories) {
    if (!name) return {};
    // A name with a directory part is never looked up elsewhere, even when no such file exists.
    if (is_file(name) || fs::path(name).has_parent_path()) return name;
    for (const std::string& dir : directories) {
        const fs::path candidate = fs::path(dir) / name;
        if (is_file(candidate)) return candidate.string();
    }
    return name;
}

std::string data_file_path(const char* name) {
    // Built on the first call and kept for the rest of the run.
    static const std::vector<std::string> directories = installed_data_directories();
    return data_file_path(name, directories);
}
