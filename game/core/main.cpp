// tarvik: the puzzle game. Without arguments it opens its window; with
// --headless it runs the same program on the virtual clock, driven by a
// script (see core/scripted_run.h), for tests and demonstrations.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/program_flow.h"
#include "core/scripted_run.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int USAGE_EXIT = 2;

int usage(const char* message) {
    std::fprintf(stderr,
                 "tarvik: %s\n"
                 "usage: tarvik\n"
                 "       tarvik --headless [--script FILE] [--speaker-log FILE]\n",
                 message);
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
    bool headless = false;
    std::string script_path, log_path;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "--script") == 0 || std::strcmp(a, "--speaker-log") == 0) {
            if (i + 1 >= argc) return usage("an option lacks its file name");
            (std::strcmp(a, "--script") == 0 ? script_path : log_path) = argv[++i];
        } else {
            return usage((std::string("unknown argument ") + a).c_str());
        }
    }
    if (!headless && (!script_path.empty() || !log_path.empty()))
        return usage("--script and --speaker-log need --headless");
    if (headless) return run_headless(script_path, log_path);

    SdlPlatform sdl;
    sdl.install();
    return run_program();
}
