// Games kept with --record and played again: a demonstration round and a
// player's round recorded by the scripted run replay to the same screens and
// the same score file, a recording cut after any line replays up to there,
// and a recording is outside input, read strictly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "flow/recording.h"
#include "flow/scripted_run.h"

namespace {

namespace fs = std::filesystem;

class Recording : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("tarvik-record-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "vorn");
        for (const char* asset : {"tarvik.dat", "particle.bin"})
            fs::copy_file(fs::path(TARVIK_ASSETS) / asset, dir / asset);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void write(const fs::path& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string read(const fs::path& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The program with `args` in the folder, VORN its "vorn"; the exit code.
    int tarvik(const std::string& args) const {
        const std::string command = "cd '" + dir.string() + "' && env -u VORN VORN='" + (dir / "vorn").string() +
                                    "' SDL_VIDEODRIVER=dummy '" + TARVIK_PROGRAM + "' " + args + " > output.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs a script, keeping its shots, the score file and the exit code.
    struct Run {
        int exit_code = -1;
        std::vector<std::string> shots;
        std::string results;
    };
    Run run(const std::string& script, const std::vector<int>& shot_ticks, const std::string& extra = "") {
        std::string text = script;
        for (std::size_t i = 0; i < shot_ticks.size(); ++i)
            text += "at " + std::to_string(shot_ticks[i]) + " shot s" + std::to_string(i) + ".png\n";
        for (std::size_t i = 0; i < shot_ticks.size(); ++i) fs::remove(dir / ("s" + std::to_string(i) + ".png"));
        fs::remove(dir / "vorn" / "result.srt");
        write("script.txt", text);
        Run r;
        r.exit_code = tarvik("--headless --script script.txt " + extra);
        for (std::size_t i = 0; i < shot_ticks.size(); ++i) r.shots.push_back(read("s" + std::to_string(i) + ".png"));
        r.results = read("vorn/result.srt");
        return r;
    }
};

// The player's round of the scripted-run tests: Play, the computer plays
// until the player takes over and lets the line fill; the name Anna.
std::string players_round() {
    std::string s = "date 1994-03-15 10:00:00\nat 300 key 32\nat 310 key 104\n";
    for (int t = 3000; t <= 3150; t += 3) s += "at " + std::to_string(t) + " key 120\n";
    const char* name = "Anna\r";
    for (int i = 0; name[i]; ++i) s += "at " + std::to_string(4380 + 5 * i) + " key " + std::to_string(name[i]) + "\n";
    return s + "at 4500 key 27\n";
}

// Nobody at the keys: the menu times out into the computer's round.
std::string demonstration_round() { return "date 2026-12-21 23:59:30\nat 2400 key 27\n"; }

TEST_F(Recording, RecordedRoundsReplayToTheSameScreensAndScoreFile) {
    const struct {
        const char* name;
        std::string script;
        std::vector<int> shots;
    } cases[] = {
        {"demonstration", demonstration_round(), {400, 700, 1200, 1800, 2390}},
        {"player", players_round(), {320, 1500, 3100, 3600, 4350, 4395, 4470}},
    };
    const std::regex line("date \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d|at \\d+ key \\d+");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Run played = run(c.script, c.shots, "--record game.txt");
        EXPECT_EQ(played.exit_code, 0) << read("output.txt");
        const std::string recording = read("game.txt");
        // The script's start date, then only the keys the game read.
        EXPECT_EQ(recording.substr(0, 25), c.script.substr(0, 25));
        std::istringstream lines(recording);
        int count = 0;
        for (std::string l; std::getline(lines, l); ++count) EXPECT_TRUE(std::regex_match(l, line)) << l;
        EXPECT_GE(count, 2);
        EXPECT_EQ(recording.substr(recording.size() - 7), "key 27\n");

        const Run again = run(recording, c.shots, "--record again.txt");
        EXPECT_EQ(again.exit_code, played.exit_code);
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            EXPECT_FALSE(played.shots[i].empty());
            EXPECT_TRUE(played.shots[i] == again.shots[i]) << "the screen at tick " << c.shots[i];
        }
        EXPECT_EQ(again.results, played.results);
        EXPECT_EQ(read("again.txt"), recording) << "the replay read the same keys at the same ticks";
        if (std::string(c.name) == "player") {
            EXPECT_EQ(played.results.size(), 36u);
            EXPECT_NE(played.results.find("Anna"), std::string::npos);
        }
    }
}

TEST_F(Recording, ARecordingCutAfterAnyLineReplaysUpToThere) {
    std::vector<int> ticks;
    for (int t = 250; t <= 4450; t += 600) ticks.push_back(t);
    ASSERT_EQ(run(players_round(), ticks, "--record game.txt").exit_code, 0);
    const Run whole = run(read("game.txt"), ticks);
    std::vector<std::string> lines;
    std::vector<std::uint32_t> line_ticks;  // of each key line; the date's is 0
    {
        std::istringstream in(read("game.txt"));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l + "\n");
            unsigned t = 0;
            line_ticks.push_back(std::sscanf(l.c_str(), "at %u", &t) == 1 ? t : 0);
        }
    }
    ASSERT_GT(lines.size(), 8u);
    for (const std::size_t keep : {std::size_t{1}, std::size_t{2}, lines.size() / 2, lines.size() - 2}) {
        SCOPED_TRACE("the first " + std::to_string(keep) + " lines");
        std::string cut;
        for (std::size_t i = 0; i < keep; ++i) cut += lines[i];
        // Up to the tick of the next key, which the cut recording lacks.
        const std::uint32_t until = line_ticks[keep];
        std::vector<int> before;
        for (int t : ticks)
            if (static_cast<std::uint32_t>(t) < until) before.push_back(t);
        // Ended there by a quit request rather than the long wait for keys.
        const Run r = run(cut + "at " + std::to_string(until) + " quit\n", before);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(r.shots[i] == whole.shots[i]) << "the screen at tick " << before[i];
    }
}

TEST_F(Recording, AReplayFileIsReadStrictlyBeforeAnyWindowOpens) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"date 1994-03-15 10:00:00\nat 5 shot /tmp/x.png\n",
         "game.txt: script line 2: a recording holds only \"date\" and \"at TICK key CODE\" lines"},
        {"at 5 quit\n", "script line 1: a recording holds only"},
        {"at 5 key 27\nat 9 key\n", "script line 2: expected \"at TICK key CODE\""},
        {"at 5 key 99999\n", "script line 1: a key code is a number from 0 to 65535"},
        {"date 1994-13-01 00:00:00\n", "script line 1: expected \"date YYYY-MM-DD HH:MM:SS\""},
        {"\x7f"
         "ELF\x02\x01\n",
         "script line 1: expected"},
    };
    for (const auto& c : cases) {
        write("game.txt", c.text);
        EXPECT_EQ(tarvik("--replay game.txt"), 2) << c.text;
        EXPECT_NE(read("output.txt").find(c.message), std::string::npos) << read("output.txt");
    }
    EXPECT_EQ(tarvik("--replay missing.txt"), 2);
    EXPECT_NE(read("output.txt").find("cannot read the recording missing.txt"), std::string::npos);
    EXPECT_EQ(tarvik("--headless --record no/such/folder/game.txt"), 2);
    EXPECT_NE(read("output.txt").find("cannot write the recording no/such/folder/game.txt"), std::string::npos)
        << read("output.txt");
}

TEST(RecordingText, ALineCutShortAtTheEndIsLeftOutOfARecordingOnly) {
    const std::string cut = "date 1994-03-15 10:00:00\nat 5 key 27\nat 9 key 2";  // of "at 9 key 27"
    Script recording;
    std::string error;
    ASSERT_TRUE(parse_script(cut, recording, error, true)) << error;
    EXPECT_EQ(recording.keys, (std::vector<std::pair<std::uint32_t, int>>{{5, 27}}));
    // A cut that leaves nothing whole.
    Script nothing;
    ASSERT_TRUE(parse_script("at 5 ke", nothing, error, true)) << error;
    EXPECT_TRUE(nothing.keys.empty());
    // A script written by hand may end without a line end: its last line counts.
    Script script;
    ASSERT_TRUE(parse_script(cut, script, error, false)) << error;
    EXPECT_EQ(script.keys, (std::vector<std::pair<std::uint32_t, int>>{{5, 27}, {9, 2}}));
}

TEST(RecordedDate, FollowsWholeTicksNotTheClocksPlaceInATick) {
    const DateTime start{2026, 12, 31, 23, 59, 59};
    // 18 ticks are 0.989 s, 19 ticks 1.044 s.
    EXPECT_EQ(date_after_ticks(start, 18).second, 59);
    const DateTime next = date_after_ticks(start, 19);
    EXPECT_EQ(next.year, 2027);
    EXPECT_EQ(next.month, 1);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(next.second, 0);
}

}  // namespace
