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

#include <cstdint>
#include <deque>
#include <map>

union SDL_Event;
struct _SDL_GameController;

// The stick leaves its centre past this much of full travel (32767)...
inline constexpr int GAMEPAD_STICK_PUSH = 16000;
// ...and must come back within this much before it counts again.
inline constexpr int GAMEPAD_STICK_RELEASE = 8000;
// While a controller is in use it is read at least this often as the game
// waits: a press reaches the game within one frame of a 60 Hz display, as in
// a game that reads its controllers once a frame.
inline constexpr int GAMEPAD_READ_MS = 16;
// A controller counts as in use this long after its last event. A controller
// left alone is read at the game's own pace (every pump, at least once a
// tick), so a game left open with one plugged in costs no more than without.
inline constexpr std::uint32_t GAMEPAD_IN_USE_MS = 10000;

class Gamepad {
public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts SDL's game controller subsystem; controllers already plugged in
    // arrive as device events. False when SDL cannot start it.
    //
    // SDL would otherwise read the controllers itself inside every event
    // wait, and for that it wakes every millisecond while one is plugged in
    // (a thousand wakeups a second, a few per cent of a core while the game
    // waits for a key). Here the controllers are read by update() instead:
    // at every event pump, and at least every GAMEPAD_READ_MS while one is
    // in use (wait_slice_ms()).
    bool start();
    void stop();
    bool started() const { return started_; }
    // Takes a controller event, queueing the key codes it gives; false for
    // events that are no controller's.
    bool handle(const SDL_Event& e, std::deque<int>& keys);
    int controllers_open() const { return static_cast<int>(pads_.size()); }
    // Reads the controllers, plugged or unplugged ones too, into SDL's
    // event queue.
    void update();
    // The longest an event wait may sleep at `now_ms` (SDL_GetTicks())
    // before the controllers are read again: `ms` itself while none is open
    // or in use.
    int wait_slice_ms(int ms, std::uint32_t now_ms) const;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int stick_x = 0, stick_y = 0;  // -1, 0, 1: the direction the stick is pushed in
        bool back_held = false;
        bool back_combined = false;  // Start came while Back was held
    };
    std::map<int, Pad> pads_;          // by joystick instance id
    std::uint32_t last_event_ms_ = 0;  // SDL_GetTicks() of the last controller event
    bool started_ = false;
};

// Plugs in SDL's virtual game controller, with every button and axis of the
// game controller API, for tests and benchmarks to play the game with. Its
// device index, or -1 (SDL_GetError says why). SDL's joystick subsystem must
// be started.
int attach_virtual_controller(const char* name);
