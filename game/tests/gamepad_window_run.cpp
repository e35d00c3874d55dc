// The whole game in its real window (run under a virtual X server), played
// from start to score table by a virtual game controller alone: plugged in
// while the game runs, Start through the title pictures and Play, X hands the
// round to the computer until it completes a stack, the D-pad takes it back,
// the line fills, and the name "AZ" goes in by the D-pad, the stick and
// Start; Guide then leaves the game. The controller is worked from the
// game's own thread, at its clock reads, with the game's state in view.
// With a second argument the game is recorded there, as by --record (on the
// virtual clock kept to real time); without, it runs on the window's clock.
// Usage: gamepad_window_run <folder for screenshots> [<recording>]
// Exits with the game's exit code; 1 after a step that never came.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/score_table.h"
#include "flow/program_flow.h"
#include "flow/recording.h"
#include "platform/platform.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_platform.h"
#include "rules/play_loop.h"
#include "state/round_state.h"

namespace {

// Ticks the whole run may take before it counts as stuck (about six minutes).
constexpr std::uint32_t GIVE_UP_TICKS = 6500;
constexpr std::uint32_t HOLD_TICKS = 2;  // a press lasts this long

std::string shots;

void screenshot(const char* name) {
    const std::string command = "import -window root '" + shots + "/" + name + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "gamepad_window_run: no screenshot %s\n", name);
}

class ControllerDriver final : public Clock {
public:
    explicit ControllerDriver(Clock& clock) : clock_(clock) {}

    std::uint32_t ticks() override {
        const std::uint32_t t = clock_.ticks();
        step(t);
        return t;
    }
    void idle_until_next_tick() override { clock_.idle_until_next_tick(); }
    void sleep_ms(unsigned ms) override { clock_.sleep_ms(ms); }
    DateTime now() override { return clock_.now(); }

private:
    enum Phase { PLUG_IN, TO_MENU, PLAY, COMPUTER, TAKE_BACK, LINE_FILLS, NAME, LEAVE };

    void press(SDL_GameControllerButton button, std::uint32_t t) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        held_ = button;
        release_at_ = t + HOLD_TICKS;
    }
    void stick_y(int value) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(value));
    }
    void next(Phase p, std::uint32_t t, std::uint32_t wait = 0) {
        std::fprintf(stderr, "gamepad_window_run: tick %u, step %d\n", static_cast<unsigned>(t), static_cast<int>(p));
        phase_ = p;
        step_at_ = t + wait;
        count_ = 0;
    }
    static bool name_entry_open() {
        for (const ScoreRecord& r : score_table().slots)
            if (r.new_entry) return true;
        return false;
    }

    void step(std::uint32_t t) {
        if (t > GIVE_UP_TICKS) {
            std::fprintf(stderr, "gamepad_window_run: stuck at step %d\n", static_cast<int>(phase_));
            std::_Exit(1);
        }
        if (held_ != SDL_CONTROLLER_BUTTON_INVALID && t >= release_at_) {
            SDL_JoystickSetVirtualButton(joystick_, held_, 0);
            held_ = SDL_CONTROLLER_BUTTON_INVALID;
        }
        if (held_ != SDL_CONTROLLER_BUTTON_INVALID || t < step_at_) return;
        switch (phase_) {
        case PLUG_IN: {
            // Hot-plugged: the game is already running.
            device_ = attach_virtual_controller("virtual controller");
            if (device_ < 0) {
                std::fprintf(stderr, "gamepad_window_run: no virtual joystick: %s\n", SDL_GetError());
                std::_Exit(1);
            }
            next(TO_MENU, t, 5);
            break;
        }
        case TO_MENU:
            // The game opens the controller when its device event comes.
            joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
            if (!joystick_) {
                step_at_ = t + 1;
                break;
            }
            // Start past the label and the title to the menu, which
            // stands from tick 182 at the latest.
            if (count_++ < 2) {
                press(SDL_CONTROLLER_BUTTON_START, t);
                step_at_ = t + 15;
            } else if (t >= 200) {
                screenshot("gamepad-menu.png");
                next(PLAY, t);
            }
            break;
        case PLAY:
            press(SDL_CONTROLLER_BUTTON_A, t);  // Space on Play
            next(COMPUTER, t, 30);
            break;
        case COMPUTER:
            press(SDL_CONTROLLER_BUTTON_X, t);  // H: the computer plays
            next(TAKE_BACK, t, 10);
            break;
        case TAKE_BACK:
            if (round_state().stacks_done < 1) break;
            if (!demo_mode()) {
                next(LINE_FILLS, t);
                break;
            }
            if (count_++ == 0) screenshot("gamepad-round.png");
            // Any key takes the round back (a sound's emptying of the keys may drop it).
            press(SDL_CONTROLLER_BUTTON_DPAD_UP, t);
            step_at_ = t + 20;
            break;
        case LINE_FILLS:
            if (!name_entry_open()) break;
            next(NAME, t, 20);
            break;
        case NAME:
            // D-pad Up shows A, Right takes it; the stick down shows Z; Start ends.
            switch (count_++) {
            case 0: press(SDL_CONTROLLER_BUTTON_DPAD_UP, t); break;
            case 1: press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, t); break;
            case 2: stick_y(32767); break;
            case 3: stick_y(0); break;
            case 4: screenshot("gamepad-name.png"); break;
            case 5: press(SDL_CONTROLLER_BUTTON_START, t); break;
            case 6:
                screenshot("gamepad-scores.png");
                next(LEAVE, t, 10);
                return;
            default: break;
            }
            step_at_ = t + 8;
            break;
        case LEAVE:
            // The score table waits, then the menu; Guide leaves from there.
            press(SDL_CONTROLLER_BUTTON_GUIDE, t);
            step_at_ = t + 40;
            break;
        }
    }

    Clock& clock_;
    Phase phase_ = PLUG_IN;
    std::uint32_t step_at_ = 20;
    int count_ = 0;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    SDL_GameControllerButton held_ = SDL_CONTROLLER_BUTTON_INVALID;
    std::uint32_t release_at_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    shots = argc > 1 ? argv[1] : ".";
    SdlPlatform sdl;
    sdl.install();
    Platform services = platform();
    if (argc > 2) {
        // As --record does it.
        static PacedRun paced(
            *services.clock, [&sdl] { return sdl.take_key(); }, services.clock->now());
        static KeyRecord record;
        std::string error;
        if (!record.open(argv[2], paced.now(), error)) {
            std::fprintf(stderr, "gamepad_window_run: %s\n", error.c_str());
            return 1;
        }
        paced.record_to(&record);
        services.clock = &paced;
        services.keyboard = &paced;
    }
    static ControllerDriver driver(*services.clock);
    services.clock = &driver;
    set_platform(services);
    return run_program();
}
