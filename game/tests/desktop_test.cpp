// tarvik as installed desktop software: its command line, the lookup of its
// data files (current directory first, then the installed directories) and
// the window options on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/data_path.h"
#include "flow/command_line.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

namespace fs = std::filesystem;

namespace {

// Puts the program name in front, as a real argument vector has it. The list is taken by value, so
// the caller's stays unchanged. No null pointer follows the last argument, so the parser has to go
// by the count.
bool parse(std::vector<const char*> args, CommandLine& line, std::string& error) {
    args.insert(args.begin(), "tarvik");
    return parse_command_line(static_cast<int>(args.size()), args.data(), line, error);
}

// One CommandLine serves all the calls, so the later ones also show that values from earlier calls
// do not get in the way.
TEST(TarvikCommandLine, OptionsAreRead) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parse({}, line, error));
    EXPECT_FALSE(line.help || line.version || line.fullscreen || line.square_pixels || line.software || line.headless);
    // Zero stands for no scale given; it lies outside the range 1 to 8 that the option accepts.
    EXPECT_EQ(line.scale, 0);

    ASSERT_TRUE(parse({"--fullscreen", "--scale", "3", "--square-pixels", "--software"}, line, error)) << error;
    EXPECT_TRUE(line.fullscreen);
    EXPECT_EQ(line.scale, 3);
    EXPECT_TRUE(line.square_pixels);
    EXPECT_TRUE(line.software);

    ASSERT_TRUE(parse({"--help"}, line, error));
    EXPECT_TRUE(line.help);
    ASSERT_TRUE(parse({"--version"}, line, error));
    EXPECT_TRUE(line.version);
    // The script is given together with --headless because it is refused without it.
    ASSERT_TRUE(parse({"--headless", "--script", "a.txt", "--speaker-log", "b.log"}, line, error));
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.script_path, "a.txt");
    EXPECT_EQ(line.log_path, "b.log");
    // The largest scale accepted; 9 is among the refused ones below.
    ASSERT_TRUE(parse({"--scale", "8"}, line, error));
    EXPECT_EQ(line.scale, 8);
    EXPECT_FALSE(line.no_gamepad);
    ASSERT_TRUE(parse({"--no-gamepad", "--record", "game.txt"}, line, error)) << error;
    EXPECT_TRUE(line.no_gamepad);
    EXPECT_EQ(line.record_path, "game.txt");
    // The same object still took a record path in the call before. Recording and replaying exclude
    // each other within one command line only, so that earlier path must not count here.
    ASSERT_TRUE(parse({"--replay", "game.txt"}, line, error)) << error;
    EXPECT_EQ(line.replay_path, "game.txt");
    // Recording goes together with a headless script, whereas replaying is refused when headless.
    ASSERT_TRUE(parse({"--headless", "--script", "a.txt", "--record", "b.txt"}, line, error)) << error;
    EXPECT_EQ(line.record_path, "b.txt");
}

TEST(TarvikCommandLine, WrongCommandLinesAreRefusedWithAReason) {
    // Besides unknown options, stray file names and missing values, the list covers scales out of
    // range (0, 9, -1), with trailing text (2x), empty, or too large for a 32-bit int, and options
    // that are valid alone but not in that combination.
    const std::vector<std::vector<const char*>> wrong = {
        {"--scale"},
        {"--scale", "0"},
        {"--scale", "9"},
        {"--scale", "2x"},
        {"--scale", "-1"},
        {"--scale", ""},
        {"--scale", "99999999999"},
        {"--bogus"},
        {"game.dat"},
        {"--script", "a.txt"},
        {"--headless", "--script"},
        {"--record"},
        {"--replay"},
        {"--record", "a.txt", "--replay", "b.txt"},
        {"--headless", "--replay", "a.txt"},
    };
    for (const auto& args : wrong) {
        CommandLine line;
        // A fresh string for each case, so a reason left by the previous one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(parse(args, line, error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

TEST(TarvikCommandLine, HelpNamesEveryOptionAndVersionTheProgram) {
    const std::string usage = usage_text();
    // Options that take a value are searched for with their placeholder, so the help has to show
    // that a value follows.
    for (const char* option : {"--fullscreen", "--scale N", "--square-pixels", "--software", "--help", "--version",
                               "--no-gamepad", "--record FILE", "--replay FILE"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the version itself open.
    EXPECT_EQ(version_text().rfind("tarvik ", 0), 0u);
}

// Gives each test its own tree with a current directory and two installed ones, and makes the
// process work inside it.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's tree.
        root = fs::temp_directory_path() / ("tarvik-data-path-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left behind, since a
        // stray file would change which directory wins.
        fs::remove_all(root);
        fs::create_directories(root / "cwd");
        fs::create_directories(root / "installed");
        fs::create_directories(root / "other");
        // The current directory belongs to the whole process, so it is kept here and restored for
        // the tests that follow.
        old_cwd = fs::current_path();
        fs::current_path(root / "cwd");
    }
    void TearDown() override {
        // Leaves the tree before deleting it; otherwise the process would be standing in a
        // directory that no longer exists.
        fs::current_path(old_cwd);
        fs::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is on disk when
    // the function returns.
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::vector<std::string> dirs() const {
        // The first directory is never created, so each lookup that gets this far must also pass
        // over a missing one without failing.
        return {(root / "missing").string(), (root / "installed").string(), (root / "other").string()};
    }
    fs::path root, old_cwd;
};

TEST_F(DataPathTest, TheCurrentDirectoryComesFirst) {
    touch(root / "cwd" / "particle.bin");
    touch(root / "installed" / "particle.bin");
    // The bare name is expected, not a full path: a file in the current directory is returned just
    // as it was asked for.
    EXPECT_EQ(data_file_path("particle.bin", dirs()), "particle.bin");
}

TEST_F(DataPathTest, TheFirstInstalledDirectoryHoldingTheFileIsUsed) {
    touch(root / "installed" / "tarvik.dat");
    touch(root / "other" / "tarvik.dat");
    touch(root / "other" / "system.srt");
    EXPECT_EQ(data_file_path("tarvik.dat", dirs()), (root / "installed" / "tarvik.dat").string());
    // The search goes on file by file: this one is absent from the second directory and comes from
    // the third, although tarvik.dat was found earlier.
    EXPECT_EQ(data_file_path("system.srt", dirs()), (root / "other" / "system.srt").string());
}

TEST_F(DataPathTest, AFileFoundNowhereKeepsItsNameForTheMessages) {
    EXPECT_EQ(data_file_path("particle.bin", dirs()), "particle.bin");
    // An empty list of directories gives the same result as a search that finds nothing.
    EXPECT_EQ(data_file_path("particle.bin", {}), "particle.bin");
    // A directory of that name in the current directory is no data file.
    fs::create_directory(root / "cwd" / "tarvik.dat");
    touch(root / "installed" / "tarvik.dat");
    EXPECT_EQ(data_file_path("tarvik.dat", dirs()), (root / "installed" / "tarvik.dat").string());
    // A name with a directory is taken as it is.
    touch(root / "installed" / "x.bin");
    // A file x.bin does exist in an installed directory, yet it is not looked for there, and the
    // path is returned though nothing exists under it.
    EXPECT_EQ(data_file_path("sub/x.bin", dirs()), "sub/x.bin");
    // A null name is allowed and gives an empty string.
    EXPECT_EQ(data_file_path(nullptr, dirs()), "");
}

TEST(DataPath, TheInstalledDirectoryIsBesideTheProgramsShareDirectory) {
    const std::vector<std::string> dirs = installed_data_directories();
    ASSERT_FALSE(dirs.empty());
    // The link names the running test program on Linux, so the expected path follows wherever the
    // build puts it.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // The comparison is made on normalised text: a program in /opt/bin gives
    // /opt/bin/../share/tarvik, which becomes /opt/share/tarvik.
    EXPECT_EQ(fs::path(dirs.front()), (program.parent_path() / ".." / "share" / "tarvik").lexically_normal());
}

// The window the SDL back end opens for each set of options, on the dummy
// video driver.
struct WindowSize {
    // Both values stay 0 when the video could not be opened, which no real window gives.
    int width = 0, height = 0;
};

WindowSize window_for(const SdlWindowOptions& options) {
    SdlPlatform sdl(options);
    // Installing comes first, because the video calls below go through platform() and have to
    // reach this back end.
    sdl.install();
    WindowSize size;
    if (!platform().video->open_video()) return size;
    int x = 0, y = 0;
    // The size is read while the window is open and kept in a local, since the video is closed
    // before returning.
    sdl.window_area(x, y, size.width, size.height);
    platform().video->close_video();
    return size;
}

TEST(SdlWindowOptions, ScaleAndSquarePixelsSetTheWindowSize) {
    // The options are fullscreen, scale and square pixels, in that order. Scale 2 doubles 640 x
    // 480 to 1280 x 960; with square pixels the scale multiplies the screen's own size instead.
    const struct {
        SdlWindowOptions options;
        int width, height;
    } cases[] = {
        {{false, 1, false}, 640, 480},
        {{false, 2, false}, 1280, 960},
        {{false, 1, true}, SCREEN_WIDTH, SCREEN_HEIGHT},
        {{false, 3, true}, 3 * SCREEN_WIDTH, 3 * SCREEN_HEIGHT},
    };
    for (const auto& c : cases) {
        const WindowSize size = window_for(c.options);
        EXPECT_EQ(size.width, c.width) << c.options.scale << " " << c.options.square_pixels;
        EXPECT_EQ(size.height, c.height) << c.options.scale << " " << c.options.square_pixels;
    }
}

TEST(SdlWindowOptions, WithoutAScaleTheWindowFitsTheDesktopAtTheScreensShape) {
    const WindowSize fit = window_for({});
    // Needed before the ratio check, as a failed opening gives 0 x 0 and 0 x 3 equals 0 x 4.
    ASSERT_GT(fit.width, 0);
    // Multiplying crosswise tests for 4 to 3 without rounding: 640 x 3 and 480 x 4 are both 1920.
    EXPECT_EQ(fit.width * 3, fit.height * 4);
    const WindowSize square = window_for({false, 0, true});
    EXPECT_EQ(square.width * SCREEN_HEIGHT, square.height * SCREEN_WIDTH);
}

TEST(SdlWindowOptions, FullscreenFillsTheDesktop) {
    // Scale 1 would mean 640 x 480 in a window; fullscreen has to override it.
    SdlPlatform sdl(SdlWindowOptions{true, 1, false});
    sdl.install();
    ASSERT_TRUE(platform().video->open_video());
    SDL_DisplayMode desktop;
    // The desktop size is asked for after opening the video, because SDL can answer only once its
    // video subsystem is running.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(sdl.window_area(x, y, w, h));
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    platform().video->close_video();
}

}  // namespace
