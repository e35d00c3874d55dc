/*
 * Holds the installed services and the quit handler for the whole program.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
Platform installed;
QuitHandler quit_handler = nullptr;
}  // namespace

void set_platform(const Platform& services) { installed = services; }

const Platform& platform() { return installed; }

void end_program(int code) {
    std::fflush(stdout);
    std::exit(code);
}

void set_quit_handler(QuitHandler handler) { quit_handler = handler; }

void request_quit() {
    // A handler that returns does not stop the exit: the program then ends with code 0.
    if (quit_handler) quit_handler();
    end_program(0);
}
