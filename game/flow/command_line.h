// tarvik's command line. The window options change only how the screen is
// shown, never how the game plays.
#pragma once

#include <string>

inline constexpr int MAX_WINDOW_SCALE = 8;

struct CommandLine {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    int scale = 0;               // window size in multiples of 640 x 480; 0 fits the desktop
    bool square_pixels = false;  // 640 x 350 as it is, no 4:3 correction
    bool software = false;       // the software path even when a GPU is there
    bool headless = false;       // the scripted run on the virtual clock (flow/scripted_run.h)
    bool no_gamepad = false;     // game controllers not read
    std::string script_path;
    std::string log_path;
    std::string record_path;  // every key read written there (flow/recording.h)
    std::string replay_path;  // a recording played back in the window
};

// Fills `line` from argv; false with a one-line reason in `error` for a
// command line that is wrong.
bool parse_command_line(int argc, const char* const* argv, CommandLine& line, std::string& error);

// The text of --help and the line of --version.
const char* usage_text();
std::string version_text();
