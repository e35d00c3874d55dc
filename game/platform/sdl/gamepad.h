// Game controllers through SDL's game controller API and its own controller
// database: every press becomes one of the game's key codes, queued with the
// keyboard's keys so the game cannot tell them apart.
//
//   D-pad, left stick   arrow keys (the stick once per push past its dead zone)
//   A                   Space        B      Tab
//   X                   H            Start  Enter
//   Back                F10          Guide  Esc
//   Back held + Start   Esc
//   shoulder buttons    - (left) and + (right), the menu's value keys
//
// Controllers may come and go while the game runs. This header does not
// include SDL; only its source does.
#pragma once

#include <deque>
#include <map>

union SDL_Event;
struct _SDL_GameController;

// The stick leaves its centre past this much of full travel (32767)...
inline constexpr int GAMEPAD_STICK_PUSH = 16000;
// ...and must come back within this much before it counts again.
inline constexpr int GAMEPAD_STICK_RELEASE = 8000;

class Gamepad {
public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts SDL's game controller subsystem; controllers already plugged in
    // arrive as device events. False when SDL cannot start it.
    bool start();
    void stop();
    bool started() const { return started_; }
    // Takes a controller event, queueing the key codes it gives; false for
    // events that are no controller's.
    bool handle(const SDL_Event& e, std::deque<int>& keys);
    int controllers_open() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int stick_x = 0, stick_y = 0;  // -1, 0, 1: the direction the stick is pushed in
        bool back_held = false;
        bool back_combined = false;  // Start came while Back was held
    };
    std::map<int, Pad> pads_;  // by joystick instance id
    bool started_ = false;
};
