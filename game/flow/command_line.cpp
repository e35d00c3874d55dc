/*
 * Turns the program's arguments into a CommandLine, and supplies the texts for --help and
 * --version. One pass over argv fills the fields, stopping at the first argument that is unknown
 * or lacks a proper value. Combinations are judged only after that pass, so the order of the
 * options does not matter. Nothing is printed or started here: main prints the error or the text,
 * or picks the headless or window run from the result.
 */
#include "flow/command_line.h"

#include <cstring>

#ifndef TARVIK_VERSION
// Stands in when the build does not define the macro, so version_text() still compiles and yields
// "tarvik unknown".
#define TARVIK_VERSION "unknown"
#endif

namespace {

// A whole number 1..MAX_WINDOW_SCALE, nothing else on the argument.
bool parse_scale(const char* text, int& scale) {
    if (!text || !*text) return false;
    int value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
        // Checked after each digit, so value is at most 8 when the next one comes in: "89" gives
        // 8, then 89, and is refused there. However many digits follow, the int cannot overflow.
        // Leading zeros pass: "08" is 8.
        if (value > MAX_WINDOW_SCALE) return false;
    }
    // Refuses "0" and "00"; in CommandLine a scale of 0 means that none was given, and the window
    // fits the desktop.
    if (value < 1) return false;
    scale = value;
    return true;
}

}  // namespace

bool parse_command_line(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    // Clears what an earlier call left. After a failure the line keeps the options read before the
    // error, so callers must go by the result.
    line = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool has_value = i + 1 < argc;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            // Only sets a flag, and the rest is still parsed: "--help --scale 9" fails with the
            // scale's error, because main looks at the result before the flags.
            line.help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            line.version = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            line.fullscreen = true;
        } else if (std::strcmp(a, "--square-pixels") == 0) {
            line.square_pixels = true;
        } else if (std::strcmp(a, "--software") == 0) {
            line.software = true;
        } else if (std::strcmp(a, "--scale") == 0) {
            // The test of has_value comes first, so ++i never steps past the last argument. It
            // also moves the loop over the number, which would otherwise be taken for an unknown
            // argument.
            if (!has_value || !parse_scale(argv[++i], line.scale)) {
                error = "--scale needs a whole number from 1 to " + std::to_string(MAX_WINDOW_SCALE);
                return false;
            }
        } else if (std::strcmp(a, "--headless") == 0) {
            line.headless = true;
        } else if (std::strcmp(a, "--no-gamepad") == 0) {
            line.no_gamepad = true;
        } else if (std::strcmp(a, "--record") == 0 || std::strcmp(a, "--replay") == 0) {
            // The next argument is taken as the file name whatever it looks like: "--record
            // --headless" records to a file called "--headless". Given twice, the later name wins.
            if (!has_value) {
                error = std::string(a) + " needs a file name";
                return false;
            }
            (std::strcmp(a, "--record") == 0 ? line.record_path : line.replay_path) = argv[++i];
        } else if (std::strcmp(a, "--script") == 0 || std::strcmp(a, "--speaker-log") == 0) {
            if (!has_value) {
                error = std::string(a) + " needs a file name";
                return false;
            }
            (std::strcmp(a, "--script") == 0 ? line.script_path : line.log_path) = argv[++i];
        } else {
            error = std::string("unknown argument ") + a;
            return false;
        }
    }
    // The window run never looks at these two paths, so without this check they would be ignored
    // silently.
    if (!line.headless && (!line.script_path.empty() || !line.log_path.empty())) {
        error = "--script and --speaker-log need --headless";
        return false;
    }
    if (!line.record_path.empty() && !line.replay_path.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // The headless run likewise never reads replay_path.
    if (line.headless && !line.replay_path.empty()) {
        error = "--replay shows a recording in the window; without one, use --headless --script FILE";
        return false;
    }
    return true;
}

const char* usage_text() {
    return "Usage: tarvik [--fullscreen] [--scale N] [--square-pixels] [--software]\n"
           "              [--no-gamepad] [--record FILE | --replay FILE]\n"
           "       tarvik --headless [--script FILE] [--speaker-log FILE] [--record FILE]\n"
           "\n"
           "A keyboard puzzle game: sort the arriving objects onto stacks of one kind.\n"
           "Space takes the line into the buffer, Right puts onto the selected stack,\n"
           "Left takes back, Up and Down select the stack, H lets the computer play,\n"
           "F10 returns to the menu, Esc ends the game, Alt+Enter toggles full screen.\n"
           "A game controller works too: D-pad or left stick = arrows, A = Space,\n"
           "B = Tab, X = H, Start = Enter, Back = F10, Guide or Back+Start = Esc,\n"
           "shoulder buttons = - and +. In the name: Up/Down choose a letter, Right\n"
           "takes it, Start ends.\n"
           "\n"
           "Options:\n"
           "  --fullscreen      start in full screen\n"
           "  --scale N         open the window at N times 640 x 480 (1 to 8)\n"
           "  --square-pixels   show the 640 x 350 screen with square pixels, not at 4:3\n"
           "  --software        scale on the processor, not the GPU (SDL_RENDER_DRIVER\n"
           "                    chooses the GPU renderer otherwise)\n"
           "  --no-gamepad      do not read game controllers\n"
           "  --record FILE     keep the game in FILE: its start date and every key read\n"
           "  --replay FILE     play a kept game back in the window (Esc stops it)\n"
           "  --headless        run a script on a virtual clock, without a window\n"
           "  --script FILE     the script of --headless\n"
           "  --speaker-log FILE  write the speaker's events of --headless to FILE\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "Settings and best results live in the directory named by VORN; the game's\n"
           "data files are read from the current directory or the installed data\n"
           "directory.\n";
}

// Ends in its own newline, as main prints it with fputs, which adds none.
std::string version_text() { return std::string("tarvik ") + TARVIK_VERSION + "\n"; }
