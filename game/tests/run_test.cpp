// Whole runs of the program on the headless back end, driven by scripts of
// timed keys and screenshots: start-up, the menu, rounds, the score screen
// and the score file, the built-in values, and the start-up failures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/score_table.h"
#include "flow/scripted_run.h"
#include "page_png.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    int exit_code = -1;
    std::string output;
};

class ScriptedProgram : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            fs::temp_directory_path() / ("tarvik-run-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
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
    std::string read(const fs::path& name) const { return read_file(dir / name); }
    bool exists(const fs::path& name) const { return fs::exists(dir / name); }

    // Runs the program in the folder with the script; VORN names the
    // folder's "vorn" unless `with_vorn` is false.
    RunResult run(const std::string& script, bool with_vorn = true,
                  const std::string& extra = "--speaker-log speaker.txt") {
        write("script.txt", script);
        const std::string vorn = with_vorn ? "VORN='" + (dir / "vorn").string() + "' " : "";
        const std::string command = "cd '" + dir.string() + "' && env -u VORN " + vorn + "'" + TARVIK_PROGRAM +
                                    "' --headless --script script.txt " + extra + " > output.txt 2>&1";
        const int status = std::system(command.c_str());
        RunResult r;
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = read("output.txt");
        return r;
    }

    std::vector<std::uint8_t> shot(const std::string& name) const {
        int w = 0, h = 0;
        auto rgb = png_pixels(read(name), w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 350);
        return rgb;
    }
    static std::uint32_t colour_at(const std::vector<std::uint8_t>& rgb, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
        if (i + 2 >= rgb.size()) return 0xFFFFFFFF;
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    // The frequencies switched on between two ticks of the speaker log.
    std::set<std::string> frequencies(double from, double to) const {
        std::istringstream log(read("speaker.txt"));
        std::set<std::string> out;
        double tick;
        std::string frequency;
        while (log >> tick >> frequency)
            if (tick >= from && tick < to && frequency != "0") out.insert(frequency);
        return out;
    }
};

// Start-up: the label (tick 0), the title from tick 100, the menu from 182.
constexpr const char* START_UP_SHOTS =
    "at 50 shot label.png\n"
    "at 140 shot title.png\n"
    "at 300 shot menu.png\n";

// A player's round: Play, then the computer plays ('h') until the player
// takes over with a key that does nothing; then nobody moves and the line
// fills. The keys are repeated because a running animation holds them.
std::string round_script() {
    std::string s = "date 1994-03-15 10:00:00\nat 300 key 32\nat 310 key 104\n";
    for (int t = 3000; t <= 3150; t += 3) s += "at " + std::to_string(t) + " key 120\n";
    return s;
}
// The score screen appears at tick 4320 of that run.
constexpr int SCORE_SCREEN_TICK = 4320;

TEST_F(ScriptedProgram, StartsUpToTheMenuAndEscEndsWithExitCode0) {
    const RunResult r = run(std::string(START_UP_SHOTS) + "at 320 key 27\n");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const auto label = shot("label.png"), title = shot("title.png"), menu = shot("menu.png");
    EXPECT_NE(label, title);
    EXPECT_NE(title, menu);
    EXPECT_EQ(read("speaker.txt"), "") << "the menu is silent";
}

TEST_F(ScriptedProgram, ARoundToAFullLineRecordsTheTypedName) {
    std::string script = round_script();
    const int t = SCORE_SCREEN_TICK + 60;
    script += "at " + std::to_string(t - 40) + " shot scores.png\n";
    const char* name = "Anna\r";
    for (int i = 0; name[i]; ++i)
        script += "at " + std::to_string(t + 5 * i) + " key " + std::to_string(name[i]) + "\n";
    script += "at " + std::to_string(t + 100) + " shot menu.png\nat " + std::to_string(t + 120) + " key 27\n";
    const RunResult r = run(script);
    EXPECT_EQ(r.exit_code, 0) << r.output;

    // 8 stacks and 266 points at level 0 with the settings of a new run, on
    // 15 March 1994; appended to a new file.
    const std::string expected(
        "\x01\x08\xff\xff\xff\xff"
        "\x00\x00\x01\x07\x00\x05\x00\x07\x00\x04\x00\x03\x00"
        "\x0a\x01\x00\x00"
        "\xca\x07\x0f\x03"
        "Anna\0\0\0\0\0",
        36);
    EXPECT_EQ(read("vorn/result.srt"), expected);
    EXPECT_NE(shot("scores.png"), shot("menu.png"));
}

TEST_F(ScriptedProgram, TheSameScriptGivesTheSameRun) {
    const std::string script = round_script() + "at 2000 shot a.png\nat 4000 shot b.png\n";
    run(script);
    const std::string log = read("speaker.txt"), a = read("a.png"), b = read("b.png");
    fs::remove(dir / "vorn" / "result.srt");
    run(script);
    EXPECT_EQ(read("speaker.txt"), log);
    EXPECT_EQ(read("a.png"), a);
    EXPECT_EQ(read("b.png"), b);
    EXPECT_GT(log.size(), 1000u);
}

TEST_F(ScriptedProgram, EscInTheNameEntryEndsTheProgramWithoutWriting) {
    const RunResult r = run(round_script() + "at " + std::to_string(SCORE_SCREEN_TICK + 60) + " key 65\nat " +
                            std::to_string(SCORE_SCREEN_TICK + 70) + " key 27\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(exists("vorn/result.srt"));
}

TEST_F(ScriptedProgram, F10GoesBackToTheMenuWithoutAScoreScreen) {
    std::string script = std::string(START_UP_SHOTS) + "at 310 key 32\nat 320 key 104\n";
    for (int t = 2000; t <= 2150; t += 3) script += "at " + std::to_string(t) + " key 17408\n";
    script += "at 2400 shot after.png\nat 2420 key 27\n";
    const RunResult r = run(script);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(exists("vorn/result.srt"));
    // The menu again: the option plates stand where they stood.
    const auto menu = shot("menu.png"), after = shot("after.png");
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{130, 90}, {140, 130}, {260, 170}, {120, 210}})
        EXPECT_EQ(colour_at(after, x, y), colour_at(menu, x, y)) << x << "," << y;
}

TEST_F(ScriptedProgram, TheMenuTimesOutIntoTheComputersRound) {
    const RunResult r =
        run(std::string(START_UP_SHOTS) + "at 560 shot timeout.png\nat 900 shot round.png\n" + "at 2000 key 27\n");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(shot("timeout.png"), shot("title.png")) << "the title again after 360 ticks";
    EXPECT_NE(shot("round.png"), shot("menu.png"));
    // The computer moves: the speaker sweeps far beyond the arrival tone.
    EXPECT_GT(frequencies(650, 2000).size(), 10u);
}

TEST_F(ScriptedProgram, WithoutSettingsFilesOrVornTheBuiltInValuesApply) {
    const std::string script = "at 300 shot menu.png\nat 310 key 27\n";
    EXPECT_EQ(run(script, false).exit_code, 0);
    const auto built_in = shot("menu.png");

    write("vorn/param.srt",
          "0   ; Level\r\n1   ; Sound\r\n7   ; Line\r\n5   ; Buffer\r\n7   ; Stack\r\n"
          "4   ; N objects\r\n3   ; N stacks\r\n");
    write("system.srt",
          "t\r\n30 25 20 16 13 11 9 8 7\r\nt\r\n0 1 1 2 3 4 6 8\r\nt\r\n3 4 5 6 7 8 9 10 12\r\n"
          "t\r\n50 60 70 80 90 100 125 150 200\r\nt\r\n10 8 6 5 4 3 2 2 2\r\nt\r\n2 4 5 8 10\r\n");
    EXPECT_EQ(run(script).exit_code, 0);
    EXPECT_EQ(shot("menu.png"), built_in) << "the same menu as with files of the built-in values";

    write("system.srt", "t\r\n30 25 20 16 13 11 9 8 7\r\nt\r\n0 1 1 2 3 4 6 8\r\nt\r\n9 4 5 6 7 8 9 10 12\r\n");
    EXPECT_EQ(run(script).exit_code, 0);
    EXPECT_NE(shot("menu.png"), built_in) << "another move value shows in the preview";
    fs::remove(dir / "system.srt");
    write("vorn/param.srt", "5\r\n1\r\n7\r\n5\r\n7\r\n4\r\n3\r\n");
    EXPECT_EQ(run(script).exit_code, 0);
    EXPECT_NE(shot("menu.png"), built_in) << "another level shows";
}

TEST_F(ScriptedProgram, AMissingSpriteSheetGivesItsMessageAndExitCode0) {
    fs::remove(dir / "particle.bin");
    const RunResult r = run("at 300 key 27\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, "\nCan't find file particle.bin");
}

// A quit request (the window's close button, SIGTERM) ends the program at
// its tick in every state, with exit code 0 and nothing written: a shot one
// tick before it is taken, one two ticks after it is not.
TEST_F(ScriptedProgram, AQuitRequestEndsTheProgramAtOnceInEveryState) {
    // Ticks of the round script: the computer completes a stack at 723 and
    // its animation runs to 847; the line is full at about 3840, and the
    // game-over sequence runs up to the score screen.
    const struct {
        const char* state;
        bool round;
        int tick;
        const char* before;  // keys first
    } cases[] = {
        {"label", false, 50, ""},
        {"title", false, 140, ""},
        {"menu", false, 250, ""},
        {"round", true, 400, ""},
        {"animation", true, 780, ""},
        {"game over", true, 4000, ""},
        {"name entry", true, SCORE_SCREEN_TICK + 80, "at 4380 key 65\nat 4385 key 66\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        fs::remove_all(dir / "vorn");
        fs::create_directories(dir / "vorn");
        fs::remove(dir / "just_before.png");
        fs::remove(dir / "after.png");
        const std::string t = std::to_string(c.tick);
        std::string script = c.round ? round_script() : "";
        script += c.before;
        script += "at " + std::to_string(c.tick - 1) + " shot just_before.png\nat " + t + " quit\nat " +
                  std::to_string(c.tick + 2) + " shot after.png\nat " + std::to_string(c.tick + 400) + " key 27\n";
        const RunResult r = run(script);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(r.output, "");
        EXPECT_TRUE(exists("just_before.png"));
        EXPECT_FALSE(exists("after.png"));
        EXPECT_TRUE(fs::is_empty(dir / "vorn")) << "no result, no settings";
        // The speaker is silent at the end.
        std::istringstream log(read("speaker.txt"));
        double tick = 0, last_tick = 0;
        std::string frequency, last_frequency = "0";
        while (log >> tick >> frequency) {
            last_tick = tick;
            last_frequency = frequency;
        }
        EXPECT_EQ(last_frequency, "0");
        EXPECT_LT(last_tick, c.tick + 1.0);
    }
}

TEST_F(ScriptedProgram, ARunNobodyEndsStopsAfterTheScriptWithExitCode3) {
    const RunResult r = run("at 5 shot a.png\n");
    EXPECT_EQ(r.exit_code, SCRIPT_TIMEOUT_EXIT) << r.output;
}

TEST_F(ScriptedProgram, BadScriptsAndArgumentsAreRefusedWithAMessage) {
    RunResult r = run("at 5 push 3\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("script line 1: unknown action \"push\""), std::string::npos) << r.output;
    r = run("", true, "--fast");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("unknown argument --fast"), std::string::npos);
}

TEST(Script, ParsesCommandsInTickOrderAndNamesTheBadLine) {
    Script s;
    std::string error;
    ASSERT_TRUE(
        parse_script("# a run\n\ndate 1999-12-31 23:59:58\nat 20 key 27  # Esc\nat 10 key 19712\n"
                     "at 15 shot x.png\n",
                     s, error))
        << error;
    ASSERT_EQ(s.keys.size(), 2u);
    EXPECT_EQ(s.keys[0], (std::pair<std::uint32_t, int>{10, 19712}));
    EXPECT_EQ(s.last_tick, 20u);
    EXPECT_EQ(s.shots[0].path, "x.png");
    EXPECT_EQ(s.start.year, 1999);
    const DateTime later = add_seconds(s.start, 3);
    EXPECT_EQ(later.year, 2000);
    EXPECT_EQ(later.month, 1);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.second, 1);
    EXPECT_EQ(add_seconds({1996, 2, 28, 12, 0, 0}, 86400).day, 29);
    EXPECT_FALSE(s.quits);

    // Of several quit requests the first counts.
    Script q;
    ASSERT_TRUE(parse_script("at 30 quit\nat 12 quit\nat 40 key 27\n", q, error)) << error;
    EXPECT_TRUE(q.quits);
    EXPECT_EQ(q.quit_tick, 12u);
    EXPECT_EQ(q.last_tick, 40u);

    for (const char* bad : {"at x key 3\n", "at 5 key 70000\n", "date 1994-02-30 10:00:00\n", "at 5 shot\n", "wait 5\n",
                            "at 5 quit now\n", "at quit\n"}) {
        Script t;
        EXPECT_FALSE(parse_script(std::string("at 1 key 3\n") + bad, t, error)) << bad;
        EXPECT_EQ(error.rfind("script line 2: ", 0), 0u) << error;
    }
}

}  // namespace
