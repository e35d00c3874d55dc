// tarvik: the puzzle game. Without arguments it opens its window (options
// in core/command_line.h); with --headless it runs the same program on the
// virtual clock, driven by a script (see core/scripted_run.h), for tests and
// demonstrations.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/command_line.h"
#include "core/program_flow.h"
#include "core/scripted_run.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int USAGE_EXIT = 2;

int usage(const std::string& message) {
    std::fprintf(stderr, "tarvik: %s\n%s", message.c_str(), usage_text());
    return USAGE_EXIT;
}

int run_headless(const std::string& script_path, const std::string& log_path) {
    Script script;
    if (!script_path.empty()) {
        std::ifstream in(script_path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tarvik: cannot read the script %s\n", script_path.c_str());
            return USAGE_EXIT;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        if (!parse_script(text, script, error)) {
            std::fprintf(stderr, "tarvik: %s: %s\n", script_path.c_str(), error.c_str());
            return USAGE_EXIT;
        }
    }
    static ScriptedRun* run = nullptr;  // lives to the process's end: exit may come from deep inside
    run = new ScriptedRun(script, log_path);
    if (!run->install()) {
        std::fprintf(stderr, "tarvik: cannot write the speaker log %s\n", log_path.c_str());
        return USAGE_EXIT;
    }
    const int code = run_program();
    delete run;
    return code;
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
    if (line.headless) return run_headless(line.script_path, line.log_path);

    SdlPlatform sdl(SdlWindowOptions{line.fullscreen, line.scale, line.square_pixels, line.software});
    sdl.install();
    return run_program();
}
