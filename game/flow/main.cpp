// tarvik: the puzzle game. Without arguments it opens its window (options
// in flow/command_line.h); with --headless it runs the same program on the
// virtual clock, driven by a script (see flow/scripted_run.h), for tests and
// demonstrations.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "flow/command_line.h"
#include "flow/program_flow.h"
#include "flow/recording.h"
#include "flow/scripted_run.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int USAGE_EXIT = 2;

int usage(const std::string& message) {
    std::fprintf(stderr, "tarvik: %s\n%s", message.c_str(), usage_text());
    return USAGE_EXIT;
}

// Reads and parses a script or recording; false after saying why.
bool read_script(const std::string& path, Script& script, bool recording) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tarvik: cannot read the %s %s\n", recording ? "recording" : "script", path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!parse_script(text, script, error, recording)) {
        std::fprintf(stderr, "tarvik: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int run_headless(const CommandLine& line) {
    Script script;
    if (!line.script_path.empty() && !read_script(line.script_path, script, false)) return USAGE_EXIT;
    static ScriptedRun* run = nullptr;  // lives to the process's end: exit may come from deep inside
    static KeyRecord record;
    run = new ScriptedRun(script, line.log_path);
    if (!run->install()) {
        std::fprintf(stderr, "tarvik: cannot write the speaker log %s\n", line.log_path.c_str());
        return USAGE_EXIT;
    }
    if (!line.record_path.empty()) {
        std::string error;
        if (!record.open(line.record_path, script.start, error)) {
            std::fprintf(stderr, "tarvik: %s\n", error.c_str());
            return USAGE_EXIT;
        }
        run->record_to(&record);
    }
    const int code = run_program();
    delete run;
    return code;
}

// The window, its keys recorded or replaced by a recording's.
int run_window(const CommandLine& line) {
    static Script recording;
    if (!line.replay_path.empty() && !read_script(line.replay_path, recording, true)) return USAGE_EXIT;
    SdlWindowOptions options{line.fullscreen, line.scale, line.square_pixels, line.software};
    options.gamepad = !line.no_gamepad;
    SdlPlatform sdl(options);
    sdl.install();
    if (!line.record_path.empty() || !line.replay_path.empty()) {
        // The virtual clock of the scripted run, kept to real time.
        Platform services = platform();
        static PacedRun paced(
            *services.clock, [&sdl] { return sdl.take_key(); }, services.clock->now());
        if (!line.replay_path.empty()) paced.replay(recording);
        if (!line.record_path.empty()) {
            static KeyRecord record;
            std::string error;
            if (!record.open(line.record_path, paced.now(), error)) {
                std::fprintf(stderr, "tarvik: %s\n", error.c_str());
                return USAGE_EXIT;
            }
            paced.record_to(&record);
        }
        services.clock = &paced;
        services.keyboard = &paced;
        set_platform(services);
    }
    return run_program();
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails instead of killing the game:
    // the score table takes back a record that did not go in whole.
    std::signal(SIGXFSZ, SIG_IGN);
    CommandLine line;
    std::string error;
    if (!parse_command_line(argc, argv, line, error)) return usage(error);
    if (line.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(version_text().c_str(), stdout);
        return 0;
    }
    if (line.headless) return run_headless(line);
    return run_window(line);
}
