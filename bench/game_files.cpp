// tarvik over huge files, against the same game over its normal files, in
// the same run: the whole program, headless, in its own process, from start
// through a round the computer plays and the score screen to the menu and
// out. Each huge file is a 1 GB sparse file in place of one of the game's
// files, the others intact:
//
//   peak resident memory   against the normal files (target: at most 1.1x)
//   wall time              against the normal files (target: at most 1.5x)
//
// Each process is measured with wait4. The kernel starts a child's peak
// from its parent's, so this program holds no large buffer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int RUNS = 5;
constexpr std::uintmax_t HUGE_SIZE = std::uintmax_t{1} << 30;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_game_files: %s\n", what.c_str());
    std::exit(1);
}

struct Run {
    long peak_kb = 0;
    double seconds = 0;
};

// One whole run of the game in `dir`, with VORN at dir/vorn.
Run run_game(const fs::path& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(TARVIK_PROGRAM), const_cast<char*>("--headless"), const_cast<char*>("--script"),
                    const_cast<char*>("script.txt"), nullptr};
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VORN=", 0) != 0) env_text.emplace_back(*e);
    env_text.push_back("VORN=" + (dir / "vorn").string());
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TARVIK_PROGRAM, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) fail("cannot start " + std::string(TARVIK_PROGRAM));
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) fail("lost the game process");
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the game did not end with exit code 0 in " + dir.string());
    return {usage.ru_maxrss, std::chrono::duration<double>(end - start).count()};
}

// The best of a few runs: the least the machine's load added.
Run best_of(const fs::path& dir) {
    Run best = run_game(dir);
    for (int i = 1; i < RUNS; ++i) {
        const Run r = run_game(dir);
        best.peak_kb = std::min(best.peak_kb, r.peak_kb);
        best.seconds = std::min(best.seconds, r.seconds);
    }
    return best;
}

// Start, the computer plays the round, the player takes over and lets the
// line fill, a name on the score screen, then Esc in the menu.
std::string round_script() {
    std::string s = "date 1994-03-15 10:00:00\nat 300 key 32\nat 310 key 104\n";
    for (int t = 3000; t <= 3150; t += 3) s += "at " + std::to_string(t) + " key 120\n";
    int t = 4380;
    for (const char c : std::string("Anna\r")) s += "at " + std::to_string(t += 5) + " key " + std::to_string(c) + "\n";
    return s + "at 4600 key 27\nat 4700 key 27\n";
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fail("cannot write " + p.string());
}

// A folder with the game's normal files; `huge` (if any) is replaced by a
// sparse file of 1 GB.
fs::path game_folder(const fs::path& root, const std::string& huge, const fs::path& assets) {
    const fs::path dir = root / (huge.empty() ? std::string("normal") : fs::path(huge).filename().string());
    fs::create_directories(dir / "vorn");
    fs::copy_file(assets / "tarvik.dat", dir / "tarvik.dat");
    fs::copy_file(assets / "particle.bin", dir / "particle.bin");
    put(dir / "vorn/param.srt",
        "0   ; Level\r\n1   ; Sound\r\n7   ; Line\r\n5   ; Buffer\r\n7   ; Stack\r\n"
        "4   ; N objects\r\n3   ; N stacks\r\n");
    put(dir / "system.srt",
        "t\r\n30 25 20 16 13 11 9 8 7\r\nt\r\n0 1 1 2 3 4 6 8\r\nt\r\n3 4 5 6 7 8 9 10 12\r\n"
        "t\r\n50 60 70 80 90 100 125 150 200\r\nt\r\n10 8 6 5 4 3 2 2 2\r\nt\r\n2 4 5 8 10\r\n");
    put(dir / "script.txt", round_script());
    if (!huge.empty()) {
        put(dir / huge, "");
        fs::resize_file(dir / huge, HUGE_SIZE);
    }
    return dir;
}

}  // namespace

int main() {
    const fs::path assets = fs::path(TARVIK_PROGRAM).parent_path();
    char pattern[] = "/tmp/bench-game-files-XXXXXX";
    if (!::mkdtemp(pattern)) fail("no scratch directory");
    const fs::path root = pattern;

    const Run normal = best_of(game_folder(root, "", assets));
    std::printf("tarvik, a round and the score screen, normal files:  %6.1f MB peak  %.3f s\n", normal.peak_kb / 1024.0,
                normal.seconds);
    for (const char* huge : {"particle.bin", "tarvik.dat", "system.srt", "vorn/param.srt", "vorn/result.srt"}) {
        const fs::path dir = game_folder(root, huge, assets);
        const Run r = best_of(dir);
        const double memory = static_cast<double>(r.peak_kb) / static_cast<double>(normal.peak_kb);
        const double time = r.seconds / normal.seconds;
        std::printf("  with a 1 GB %-16s %6.1f MB peak (%.2fx%s)  %.3f s (%.2fx%s)\n",
                    fs::path(huge).filename().c_str(), r.peak_kb / 1024.0, memory,
                    memory <= 1.1 ? "" : " OVER TARGET 1.1x", r.seconds, time, time <= 1.5 ? "" : " OVER TARGET 1.5x");
    }
    std::printf("(targets: at most 1.1x the memory and 1.5x the time of the normal files)\n");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
