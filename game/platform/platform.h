// The one set of platform services of the run, installed once at start (by
// the SDL back end in the program, by a headless back end in tests).
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

struct Platform {
    Display* display = nullptr;
    VideoOutput* video = nullptr;
    Clock* clock = nullptr;
    Keyboard* keyboard = nullptr;
    Speaker* speaker = nullptr;
};

// Installs the services; every pointer must stay valid until replaced.
void set_platform(const Platform& services);
// The installed services (all null before set_platform).
const Platform& platform();

// Ends the program with the exit code, after flushing standard output.
[[noreturn]] void end_program(int code);

// The end of the program a step of the run asks for (a file it cannot do
// without, Esc in the name entry). The step says why where it knows, then
// returns this to the program's top level, which closes the graphics and
// ends with `exit_code`.
struct ProgramEnd {
    int exit_code = 0;
};
// What such a step returns: empty while the run goes on.
using Ending = std::optional<ProgramEnd>;

// A request from outside the game to end it now: the window's close button,
// SIGTERM or SIGINT. The back ends call request_quit() whatever the game is
// doing; it runs the handler the program installed (which ends the program
// the way Esc in play does) or, without one, ends with exit code 0.
using QuitHandler = void (*)();
void set_quit_handler(QuitHandler handler);
[[noreturn]] void request_quit();
