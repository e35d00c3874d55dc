// Reliability of the game's files: a result the disk cannot take whole
// leaves no piece of a record in "result.srt"; whatever is in the files the
// game reads (cut short, emptied, overwritten with garbage) the whole
// program still plays a round, records it and ends with exit code 0; and
// whatever stands where a file belongs (a directory, a FIFO, a device, a
// huge file, a file-size limit) it neither hangs nor aborts, stays within
// its memory and changes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_path.h"
#include "files/faulty_game_files.h"
#include "files/game_files.h"
#include "flow_fixture.h"

namespace {

namespace fs = std::filesystem;

// The results of a file, without the new-entry flag and the position,
// which the game rewrites when it enters a result.
std::vector<std::string> results_of(const std::string& bytes) {
    constexpr std::size_t FROM = offsetof(ScoreRecord, settings);
    std::vector<std::string> out;
    for (std::size_t at = 0; at + sizeof(ScoreRecord) <= bytes.size(); at += sizeof(ScoreRecord))
        out.push_back(bytes.substr(at + FROM, sizeof(ScoreRecord) - FROM));
    return out;
}

// Lets files of this process grow only `room` bytes past `from`, for the
// lifetime of the object; writes beyond fail instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    FileSizeLimit(std::size_t from, std::size_t room) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tight = old_;
        tight.rlim_cur = from + room;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

class ScoreFileOnAFullDisk : public FlowTest {
protected:
    void enter(std::uint16_t score, const std::string& name) {
        round_state().stacks_done = 2;
        round_state().score = score;
        type_text(name + "\r");
        EXPECT_EQ(record_result(), std::nullopt);
    }
};

TEST_F(ScoreFileOnAFullDisk, AResultThatDoesNotFitWholeLeavesNoPieceAndTheNextOneGoesIn) {
    write(SCORE_FILE, bytes_of({record(300, 4, 3, "Ada"), record(200, 4, 3, "Bo"), record(100, 4, 3, "Cy")}));
    const std::string before = read(SCORE_FILE);
    {
        // Room for half a record: the appended result is cut short.
        FileSizeLimit limit(before.size(), sizeof(ScoreRecord) / 2);
        enter(250, "Dee");
    }
    const std::string after = read(SCORE_FILE);
    ASSERT_EQ(after.size(), before.size()) << "a piece of the new record stayed in the file";
    EXPECT_EQ(results_of(after), results_of(before));
    EXPECT_EQ(error_beeps(), 0);

    enter(260, "Eve");
    const std::string last = read(SCORE_FILE);
    ASSERT_EQ(last.size(), before.size() + sizeof(ScoreRecord));
    ScoreRecord added;
    std::memcpy(&added, last.data() + before.size(), sizeof added);
    EXPECT_STREQ(added.name, "Eve");
    EXPECT_EQ(+added.score, 260u);
    EXPECT_EQ(+added.new_entry, 1);
}

TEST_F(ScoreFileOnAFullDisk, NoRoomAtAllChangesNothing) {
    write(SCORE_FILE, bytes_of({record(300, 4, 3, "Ada")}));
    const std::string before = read(SCORE_FILE);
    {
        FileSizeLimit limit(before.size(), 0);
        enter(250, "Dee");
    }
    EXPECT_EQ(results_of(read(SCORE_FILE)), results_of(before));
}

// ---- The score file under every failing call ------------------------------

// A result is entered while call 1, 2, 3 ... of the game's files fails in
// turn (an error, a short read, a full disk), until a run reaches no fault.
// After each run no file is left open, the score file holds whole records:
// those it held and perhaps the new one, never a piece; and once the fault
// is gone the next result goes in.
TEST_F(ScoreFileOnAFullDisk, EveryFailingCallLeavesWholeRecordsAndTheNextResultGoesIn) {
    const std::string start = bytes_of({record(300, 4, 3, "Ada"), record(200, 4, 3, "Bo"), record(100, 4, 3, "Cy")});
    const std::vector<std::string> without = results_of(start);
    int runs = 0;
    for (const GameFault fault : {GameFault::error, GameFault::short_read, GameFault::disk_full}) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " fails, fault " + std::to_string(static_cast<int>(fault)));
            write(SCORE_FILE, start);
            score_table() = {};
            PosixGameFiles real;
            FaultyGameFiles faulty(real);
            faulty.fail(GameFileOp::any, nth, fault);
            set_game_files(&faulty);
            enter(250, "Dee");
            set_game_files(nullptr);
            ++runs;
            EXPECT_EQ(faulty.open_handles(), 0);

            const std::vector<std::string> after = results_of(read(SCORE_FILE));
            ASSERT_EQ(read(SCORE_FILE).size() % sizeof(ScoreRecord), 0u) << "a piece of a record";
            ASSERT_GE(after.size(), without.size());
            EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<long>(without.size())),
                      without);
            ASSERT_LE(after.size(), without.size() + 1);
            if (after.size() > without.size()) {
                ScoreRecord added;
                const std::string bytes = read(SCORE_FILE);
                std::memcpy(&added, bytes.data() + start.size(), sizeof added);
                EXPECT_STREQ(added.name, "Dee");
                EXPECT_EQ(+added.score, 250u);
            }
            if (faulty.faults_fired() == 0) {
                EXPECT_EQ(after.size(), without.size() + 1) << "the run without a fault kept no result";
                break;
            }
            // The fault is gone: the next result goes in, as a whole record.
            score_table() = {};
            enter(260, "Eve");
            const std::string last = read(SCORE_FILE);
            ASSERT_EQ(last.size() % sizeof(ScoreRecord), 0u);
            ScoreRecord eve;
            std::memcpy(&eve, last.data() + last.size() - sizeof eve, sizeof eve);
            EXPECT_STREQ(eve.name, "Eve");
        }
    }
    EXPECT_GT(runs, 10);
}

// ---- The whole program over damaged files ----------------------------------

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Damage { emptied, cut_in_half, garbage };

struct DamagedFile {
    const char* file;  // "vorn/..." for the files in the VORN folder
    Damage damage;
    // The built-in values stand in: the menu looks the same and the round
    // runs as with intact files, to the name typed into the score screen.
    bool built_in_values;
};

std::string damaged(const std::string& good, Damage damage) {
    switch (damage) {
    case Damage::emptied: return {};
    case Damage::cut_in_half: return good.substr(0, good.size() / 2);
    case Damage::garbage: {
        // High bytes and no digits: nothing in it reads as a number.
        std::string out(good.size() ? good.size() : 200, '\0');
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(0x80 + (i * 37 + 11) % 0x7F);
        return out;
    }
    }
    return good;
}

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.file; }

std::string name_of(Damage d) {
    return d == Damage::emptied ? "Emptied" : d == Damage::cut_in_half ? "CutInHalf" : "Garbage";
}

// Play, the computer plays, the player takes over and lets the line fill;
// the score screen comes at tick 4320 with the built-in values, where a
// name is typed; then Esc in the menu.
std::string round_script() {
    std::string s = "date 1994-03-15 10:00:00\nat 290 shot menu.png\nat 300 key 32\nat 310 key 104\n";
    for (int t = 3000; t <= 3150; t += 3) s += "at " + std::to_string(t) + " key 120\n";
    int t = 4380;
    for (const char c : std::string("Anna\r")) s += "at " + std::to_string(t += 5) + " key " + std::to_string(c) + "\n";
    return s + "at 4600 key 27\nat 4700 key 27\n";
}

const std::string GOOD_PARAM =
    "0   ; Level\r\n1   ; Sound\r\n7   ; Line\r\n5   ; Buffer\r\n7   ; Stack\r\n"
    "4   ; N objects\r\n3   ; N stacks\r\n";
const std::string GOOD_SYSTEM =
    "t\r\n30 25 20 16 13 11 9 8 7\r\nt\r\n0 1 1 2 3 4 6 8\r\nt\r\n3 4 5 6 7 8 9 10 12\r\n"
    "t\r\n50 60 70 80 90 100 125 150 200\r\nt\r\n10 8 6 5 4 3 2 2 2\r\nt\r\n2 4 5 8 10\r\n";

// A folder with intact copies of every file of the game, the VORN folder
// inside it and the round's script.
template <class Case>
class GameFolder : public ::testing::TestWithParam<Case> {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvik-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "vorn");
        for (const char* asset : {"tarvik.dat", "particle.bin"})
            fs::copy_file(fs::path(TARVIK_ASSETS) / asset, dir / asset);
        put("vorn/param.srt", GOOD_PARAM);
        put("system.srt", GOOD_SYSTEM);
        put("vorn/result.srt", bytes_of({record(30, 4, 3, "Ada"), record(20, 4, 3, "Bo")}));
        put("script.txt", round_script());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const std::string& name) const { return read_file(dir / name); }

    struct Run {
        int exit_code;
        std::string output;
    };
    Run run() const {
        const std::string command = "cd '" + dir.string() + "' && VORN='" + (dir / "vorn").string() + "' '" +
                                    TARVIK_PROGRAM + "' --headless --script script.txt > output.txt 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("output.txt")};
    }
};

class DamagedFiles : public GameFolder<DamagedFile> {};

TEST_P(DamagedFiles, TheGamePlaysARoundRecordsItAndEndsWithExitCode0) {
    const DamagedFile& c = GetParam();
    const Run intact = run();
    ASSERT_EQ(intact.exit_code, 0) << intact.output;
    const std::string built_in_menu = read("menu.png");
    fs::remove(dir / "menu.png");
    put("vorn/result.srt", bytes_of({record(30, 4, 3, "Ada"), record(20, 4, 3, "Bo")}));

    put(c.file, damaged(read(c.file), c.damage));
    const Run r = run();
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    // Whatever was recorded went in as whole records.
    const std::string scores = read("vorn/result.srt");
    ASSERT_EQ(scores.size() % sizeof(ScoreRecord), 0u) << scores.size();
    ASSERT_GE(scores.size(), sizeof(ScoreRecord));
    // Without some of its pictures the game looks, and so plays, otherwise.
    if (!c.built_in_values) return;
    EXPECT_EQ(read("menu.png"), built_in_menu) << "the built-in values were not used";
    ScoreRecord last;
    std::memcpy(&last, scores.data() + scores.size() - sizeof last, sizeof last);
    EXPECT_STREQ(last.name, "Anna");
    EXPECT_EQ(+last.new_entry, 1);
}

const DamagedFile DAMAGED_FILES[] = {
    {"vorn/result.srt", Damage::emptied, true},    {"vorn/result.srt", Damage::cut_in_half, true},
    {"vorn/result.srt", Damage::garbage, true},    {"vorn/param.srt", Damage::emptied, true},
    {"vorn/param.srt", Damage::cut_in_half, true}, {"vorn/param.srt", Damage::garbage, true},
    {"system.srt", Damage::emptied, true},         {"system.srt", Damage::cut_in_half, true},
    {"system.srt", Damage::garbage, true},         {"particle.bin", Damage::emptied, false},
    {"particle.bin", Damage::cut_in_half, false},  {"particle.bin", Damage::garbage, false},
    {"tarvik.dat", Damage::emptied, false},        {"tarvik.dat", Damage::cut_in_half, false},
    {"tarvik.dat", Damage::garbage, false},
};

std::string case_name(const ::testing::TestParamInfo<DamagedFile>& info) {
    std::string name = fs::path(info.param.file).stem().string();
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name + name_of(info.param.damage);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles, ::testing::ValuesIn(DAMAGED_FILES), case_name);

// ---- What a file is, rather than what it holds -----------------------------

// What a careless or hostile user leaves where a file of the game belongs.
enum class Kind { directory, fifo, link_to_dev_zero, sparse_1gb, past_size_limit };

// What the game then does.
enum class Outcome {
    built_in,     // the built-in values stand in: the round goes as with intact files
    not_kept,     // the round goes as with intact files; the result is not kept
    plays,        // the round is played and recorded, the art as it could be read
    cannot_find,  // "Can't find file particle.bin" and exit code 0 before the menu
};

struct HostileFile {
    const char* file;  // "vorn/..." for the files in the VORN folder
    Kind kind;
    Outcome outcome;
};

void PrintTo(const HostileFile& c, std::ostream* out) { *out << c.file; }

// How the file looks from outside: a change to it shows here.
struct Look {
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    blkcnt_t blocks = 0;
    bool operator==(const Look&) const = default;
};

Look look(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {st.st_mode, st.st_ino, st.st_size, st.st_blocks};
}

// The game run as a separate process with a time limit, a memory limit and
// perhaps a file-size limit, its output gathered through a pipe (which no
// file-size limit reaches).
struct LimitedRun {
    int exit_code = -1;
    bool timed_out = false;
    std::string output;
    long peak_kb = 0;  // the child's peak resident memory
};

LimitedRun run_limited(const fs::path& dir, std::chrono::seconds limit, bool tight_file_size) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("VORN", (dir / "vorn").c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory admits no address-space limit; its
        // own limit on what the program allocates stands in.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string limited = std::string(options ? options : "") + ":malloc_limit_mb=256";
        ::setenv("ASAN_OPTIONS", limited.c_str(), 1);
#else
        const rlimit memory{512u << 20, 512u << 20};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        if (tight_file_size) {
            // No file of the game may grow at all, and SIGXFSZ is back to
            // its default, which kills.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        ::execl(TARVIK_PROGRAM, TARVIK_PROGRAM, "--headless", "--script", "script.txt", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    LimitedRun r;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    rusage usage{};
    for (;;) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) r.output.append(buffer, static_cast<std::size_t>(n));
        if (::wait4(child, &status, WNOHANG, &usage) == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            r.timed_out = true;
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) r.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.peak_kb = usage.ru_maxrss;
    return r;
}

class WhatAFileIs : public GameFolder<HostileFile> {
protected:
    void make(const std::string& name, Kind kind) const {
        const fs::path p = dir / name;
        if (kind == Kind::past_size_limit) return;  // the intact file, under a limit of 0 bytes
        fs::remove(p);
        switch (kind) {
        case Kind::directory: fs::create_directory(p); break;
        case Kind::fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); break;
        case Kind::link_to_dev_zero: fs::create_symlink("/dev/zero", p); break;
        case Kind::sparse_1gb:
            std::ofstream(p, std::ios::binary).close();
            fs::resize_file(p, std::uintmax_t{1} << 30);
            break;
        case Kind::past_size_limit: break;
        }
    }
    LimitedRun run_bounded(bool tight_file_size = false) const {
        return run_limited(dir, std::chrono::seconds(90), tight_file_size);
    }
};

TEST_P(WhatAFileIs, NothingHangsNothingAbortsAndTheFileStaysAsItWas) {
    const HostileFile& c = GetParam();
    if (c.outcome == Outcome::cannot_find)
        for (const std::string& installed : installed_data_directories())
            if (fs::exists(fs::path(installed) / "particle.bin"))
                GTEST_SKIP() << "the installed particle.bin stands in for the one here";
    // The run with intact files first, for the menu it shows.
    const LimitedRun intact = run_bounded();
    ASSERT_EQ(intact.exit_code, 0) << intact.output;
    const std::string intact_menu = read("menu.png");
    fs::remove(dir / "menu.png");
    const std::string scores_before = bytes_of({record(30, 4, 3, "Ada"), record(20, 4, 3, "Bo")});
    put("vorn/result.srt", scores_before);

    make(c.file, c.kind);
    const std::vector<std::string> files = {"tarvik.dat", "particle.bin", "system.srt", "vorn/param.srt",
                                            "vorn/result.srt"};
    std::vector<Look> before;
    for (const std::string& f : files) before.push_back(look(dir / f));

    const LimitedRun r = run_bounded(c.kind == Kind::past_size_limit);
    ASSERT_FALSE(r.timed_out) << c.file << " hung the game";
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;

    // No file was changed, but for the result the round adds to an intact
    // score file.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i] != "vorn/result.srt" || c.outcome == Outcome::not_kept || c.outcome == Outcome::cannot_find) {
            EXPECT_EQ(look(dir / files[i]), before[i]) << files[i] << " was changed";
        }
    }
    // Whatever stands there, the game reads no more of it than of the
    // intact file: a 1 GB file or a device read whole would show here,
    // under the sanitizers too, where no address-space limit applies.
    EXPECT_LE(r.peak_kb, intact.peak_kb + 64 * 1024)
        << "peak resident memory " << r.peak_kb << " KB against " << intact.peak_kb << " KB with intact files";

    switch (c.outcome) {
    case Outcome::cannot_find:
        EXPECT_NE(r.output.find("Can't find file particle.bin"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "menu.png"));
        return;
    case Outcome::not_kept:
        // Under the file-size limit not even the picture of the menu is written.
        if (c.kind == Kind::past_size_limit) {
            EXPECT_EQ(read("vorn/result.srt"), scores_before);
        } else {
            EXPECT_TRUE(read("menu.png") == intact_menu) << "the round did not go as with intact files";
        }
        return;
    case Outcome::built_in: EXPECT_TRUE(read("menu.png") == intact_menu) << "the built-in values were not used"; break;
    case Outcome::plays: break;
    }
    const std::string scores = read("vorn/result.srt");
    ASSERT_EQ(scores.size(), scores_before.size() + sizeof(ScoreRecord));
    // The results there stay, the game's own marks on them aside.
    EXPECT_EQ(results_of(scores.substr(0, scores_before.size())), results_of(scores_before));
    ScoreRecord last;
    std::memcpy(&last, scores.data() + scores_before.size(), sizeof last);
    EXPECT_STREQ(last.name, "Anna");
}

const HostileFile HOSTILE_FILES[] = {
    {"system.srt", Kind::directory, Outcome::built_in},
    {"system.srt", Kind::fifo, Outcome::built_in},
    {"system.srt", Kind::link_to_dev_zero, Outcome::built_in},
    {"system.srt", Kind::sparse_1gb, Outcome::built_in},
    {"vorn/param.srt", Kind::directory, Outcome::built_in},
    {"vorn/param.srt", Kind::fifo, Outcome::built_in},
    {"vorn/param.srt", Kind::link_to_dev_zero, Outcome::built_in},
    {"vorn/param.srt", Kind::sparse_1gb, Outcome::built_in},
    {"vorn/result.srt", Kind::directory, Outcome::not_kept},
    {"vorn/result.srt", Kind::fifo, Outcome::not_kept},
    {"vorn/result.srt", Kind::link_to_dev_zero, Outcome::not_kept},
    {"vorn/result.srt", Kind::sparse_1gb, Outcome::not_kept},
    {"vorn/result.srt", Kind::past_size_limit, Outcome::not_kept},
    {"tarvik.dat", Kind::fifo, Outcome::plays},
    {"tarvik.dat", Kind::directory, Outcome::plays},
    {"tarvik.dat", Kind::link_to_dev_zero, Outcome::plays},
    {"tarvik.dat", Kind::sparse_1gb, Outcome::plays},
    {"particle.bin", Kind::fifo, Outcome::cannot_find},
    {"particle.bin", Kind::directory, Outcome::cannot_find},
    {"particle.bin", Kind::link_to_dev_zero, Outcome::cannot_find},
    {"particle.bin", Kind::sparse_1gb, Outcome::plays},
};

std::string hostile_name(const ::testing::TestParamInfo<HostileFile>& info) {
    static const char* const kinds[] = {"Directory", "Fifo", "LinkToDevZero", "Sparse1Gb", "PastSizeLimit"};
    std::string name = fs::path(info.param.file).stem().string();
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name + fs::path(info.param.file).extension().string().substr(1) + kinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Files, WhatAFileIs, ::testing::ValuesIn(HOSTILE_FILES), hostile_name);

}  // namespace
