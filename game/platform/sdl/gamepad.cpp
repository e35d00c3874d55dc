/*
 * Translates SDL controller events into the game's key codes. Once start() has opened the
 * subsystem, update() polls the controllers, and handle() takes the resulting events, keeps one
 * entry in pads_ per opened controller and appends keys to the caller's queue. Button and stick
 * state is held per controller, so two of them do not disturb each other. wait_slice_ms uses the
 * time of the last controller event to shorten waits while a controller is in use.
 */
#include "platform/sdl/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/keyboard.h"

namespace {

constexpr int KEY_H_LETTER = 'H';
constexpr int KEY_PLUS = '+';
constexpr int KEY_MINUS = '-';

// One axis of the stick: -1, 0 or 1 once past the push threshold, back to 0
// only within the release threshold, so a stick resting near the edge of the
// dead zone does not flutter.
int stick_direction(int previous, int value) {
    // The push tests come before the previous direction is considered, so a stick thrown from one
    // side to the other goes from -1 to 1 without passing 0.
    if (value >= GAMEPAD_STICK_PUSH) return 1;
    if (value <= -GAMEPAD_STICK_PUSH) return -1;
    if (std::abs(value) <= GAMEPAD_STICK_RELEASE) return 0;
    return previous;
}

}  // namespace

Gamepad::~Gamepad() { stop(); }

bool Gamepad::start() {
    if (started_) return true;
    // Keeps SDL from reading the controllers by itself during event handling; they are read when
    // update() asks.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

void Gamepad::update() {
    if (started_) SDL_GameControllerUpdate();
}

int Gamepad::wait_slice_ms(int ms, std::uint32_t now_ms) const {
    // now_ms must come from the same clock as SDL's event timestamps for the difference to mean
    // elapsed time.
    const bool in_use = !pads_.empty() && now_ms - last_event_ms_ < GAMEPAD_IN_USE_MS;
    return in_use ? std::min(ms, GAMEPAD_READ_MS) : ms;
}

void Gamepad::stop() {
    // Controllers are closed before their subsystem shuts down. A repeated call, such as the
    // destructor's after an explicit stop, finds no controllers and started_ false.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

// Returns true for an event that is dealt with here, even if it yields no key, and false for one
// the caller should look at itself.
bool Gamepad::handle(const SDL_Event& e, std::deque<int>& keys) {
    if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED)
        last_event_ms_ = e.common.timestamp;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here, an instance id everywhere else.
        if (!started_) return true;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        // An add event can name a controller that is already open; opening it again would take a
        // second reference that the single close does not release.
        if (id < 0 || pads_.count(id)) return true;
        // The entry is created only after a successful open, so every entry made here has a
        // controller to close.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) pads_[id].controller = c;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto found = pads_.find(e.cdevice.which);
        if (found != pads_.end()) {
            SDL_GameControllerClose(found->second.controller);
            pads_.erase(found);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto found = pads_.find(e.cbutton.which);
        // Events from a controller that was not opened are consumed without effect.
        if (found == pads_.end()) return true;
        Pad& pad = found->second;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
            // Back counts on release, unless it began Back + Start.
            if (down) {
                pad.back_held = true;
                pad.back_combined = false;
            } else if (pad.back_held) {
                // Back down then up gives F10. Back down, Start down, Back up gives only the Esc
                // sent at Start. A release with no press seen gives nothing.
                if (!pad.back_combined) keys.push_back(KEY_F10);
                pad.back_held = false;
            }
            return true;
        }
        // The remaining buttons act on the press alone, so each press gives at most one key.
        if (!down) return true;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: keys.push_back(KEY_UP); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: keys.push_back(KEY_DOWN); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: keys.push_back(KEY_LEFT); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: keys.push_back(KEY_RIGHT); break;
        case SDL_CONTROLLER_BUTTON_A: keys.push_back(KEY_SPACE); break;
        case SDL_CONTROLLER_BUTTON_B: keys.push_back(KEY_TAB); break;
        case SDL_CONTROLLER_BUTTON_X: keys.push_back(KEY_H_LETTER); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: keys.push_back(KEY_MINUS); break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: keys.push_back(KEY_PLUS); break;
        case SDL_CONTROLLER_BUTTON_GUIDE: keys.push_back(KEY_ESC); break;
        case SDL_CONTROLLER_BUTTON_START:
            if (pad.back_held) {
                pad.back_combined = true;
                keys.push_back(KEY_ESC);
            } else {
                keys.push_back(KEY_ENTER);
            }
            break;
        default: break;
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto found = pads_.find(e.caxis.which);
        if (found == pads_.end()) return true;
        Pad& pad = found->second;
        int* direction = nullptr;
        int negative = 0, positive = 0;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            direction = &pad.stick_x;
            negative = KEY_LEFT;
            positive = KEY_RIGHT;
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            direction = &pad.stick_y;  // SDL's y grows downwards
            negative = KEY_UP;
            positive = KEY_DOWN;
        } else {
            return true;
        }
        // The axes are tracked apart, so a diagonal push gives one key for each.
        const int now = stick_direction(*direction, e.caxis.value);
        // A key is sent only on entering a direction: holding the stick does not repeat it, and
        // returning to the centre sends nothing.
        if (now != *direction && now != 0) keys.push_back(now > 0 ? positive : negative);
        *direction = now;
        return true;
    }
    default: return false;
    }
}

int attach_virtual_controller(const char* name) {
    SDL_VirtualJoystickDesc desc;
    // Zeroing first leaves the callbacks and other fields not set below empty.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button, and likewise for each axis: six axes give the mask 63.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    // Gives the new device index, or a negative value on failure.
    return SDL_JoystickAttachVirtualEx(&desc);
}
