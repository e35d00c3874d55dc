// Game controllers through SDL's virtual joystick on the dummy video driver:
// the buttons and stick as the game's keys, the stick's dead zone and its one
// move per push, Back + Start, hot-plugging, and --no-gamepad.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <vector>

#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// The open joystick of a virtual device, for setting its state.
SDL_Joystick* joystick_of(int device) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)); }

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(gamepad.start()) << SDL_GetError();
        device = attach_virtual_controller("test controller");
        ASSERT_GE(device, 0) << SDL_GetError();
        pump();
        ASSERT_EQ(gamepad.controllers_open(), 1) << "the virtual joystick is a game controller";
        stick = joystick_of(device);
        ASSERT_NE(stick, nullptr);
    }
    void TearDown() override {
        gamepad.stop();
        while (SDL_NumJoysticks() > 0 && SDL_JoystickDetachVirtual(0) == 0) {
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // As the window's event pump does it: the controllers read, then the events.
    void pump() {
        gamepad.update();
        drain();
    }
    void drain() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) gamepad.handle(e, keys);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pump();
    }
    void press(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(value));
        pump();
    }
    std::vector<int> taken() {
        std::vector<int> out(keys.begin(), keys.end());
        keys.clear();
        return out;
    }

    Gamepad gamepad;
    std::deque<int> keys;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

// SDL reading the controllers inside its event waits would wake the game
// every millisecond while one is plugged in; they are read by update() only,
// and while one is in use an event wait sleeps no longer than
// GAMEPAD_READ_MS between reads.
TEST_F(GamepadTest, ControllersAreReadByUpdateAloneAndOftenOnlyWhileInUse) {
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    drain();
    EXPECT_EQ(taken(), std::vector<int>{}) << "SDL read the controller by itself";
    pump();
    EXPECT_EQ(taken(), std::vector<int>{KEY_SPACE});
    const std::uint32_t pressed = SDL_GetTicks();
    EXPECT_EQ(gamepad.wait_slice_ms(55, pressed), GAMEPAD_READ_MS);
    EXPECT_EQ(gamepad.wait_slice_ms(3, pressed), 3);
    EXPECT_EQ(gamepad.wait_slice_ms(55, pressed + GAMEPAD_IN_USE_MS), 55) << "left alone: read at the game's pace";

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    pump();
    ASSERT_EQ(gamepad.controllers_open(), 0);
    EXPECT_EQ(gamepad.wait_slice_ms(55, SDL_GetTicks()), 55) << "no controller: the wait is one sleep";
}

TEST_F(GamepadTest, ButtonsAreTheGamesKeys) {
    const struct {
        SDL_GameControllerButton button;
        int key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT},
        {SDL_CONTROLLER_BUTTON_A, KEY_SPACE},
        {SDL_CONTROLLER_BUTTON_B, KEY_TAB},
        {SDL_CONTROLLER_BUTTON_X, 'H'},
        {SDL_CONTROLLER_BUTTON_START, KEY_ENTER},
        {SDL_CONTROLLER_BUTTON_BACK, KEY_F10},
        {SDL_CONTROLLER_BUTTON_GUIDE, KEY_ESC},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, '-'},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, '+'},
        {SDL_CONTROLLER_BUTTON_Y, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : cases) {
        press(c.button);
        EXPECT_EQ(taken(), c.key ? std::vector<int>{c.key} : std::vector<int>{}) << "button " << c.button;
    }
    // A held button is one press: no repeat however long it is held.
    button(SDL_CONTROLLER_BUTTON_A, true);
    for (int i = 0; i < 5; ++i) pump();
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(taken(), std::vector<int>{KEY_SPACE});
}

TEST_F(GamepadTest, BackHeldWithStartIsEscAndNeitherOfTheirOwnKeys) {
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_TRUE(taken().empty()) << "Back counts when released";
    press(SDL_CONTROLLER_BUTTON_START);
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(taken(), std::vector<int>{KEY_ESC});
    // Start first, then Back: each its own key.
    button(SDL_CONTROLLER_BUTTON_START, true);
    press(SDL_CONTROLLER_BUTTON_BACK);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(taken(), (std::vector<int>{KEY_ENTER, KEY_F10}));
}

TEST_F(GamepadTest, TheStickMovesOncePerPushPastItsDeadZone) {
    // Within the dead zone nothing moves.
    axis(SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_STICK_PUSH - 1);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -(GAMEPAD_STICK_PUSH - 1));
    EXPECT_TRUE(taken().empty());
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // One push, held and wobbling between the thresholds: one move.
    axis(SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_STICK_PUSH);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_STICK_RELEASE + 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(taken(), std::vector<int>{KEY_RIGHT});
    // Back to the centre, and again: a second move.
    axis(SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_STICK_RELEASE);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(taken(), std::vector<int>{KEY_RIGHT});
    // Straight across to the other side counts as a push that way.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Up and down: SDL's y grows downwards.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(taken(), (std::vector<int>{KEY_LEFT, KEY_UP, KEY_DOWN}));
    // The right stick and the triggers are not arrows.
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_TRUE(taken().empty());
}

TEST_F(GamepadTest, ControllersComeAndGo) {
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    pump();
    EXPECT_EQ(gamepad.controllers_open(), 0);
    const int again = attach_virtual_controller("test controller");
    ASSERT_GE(again, 0);
    pump();
    ASSERT_EQ(gamepad.controllers_open(), 1);
    stick = joystick_of(again);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(taken(), std::vector<int>{KEY_SPACE});
    // A second controller at the same time: both count.
    const int second = attach_virtual_controller("test controller");
    ASSERT_GE(second, 0);
    pump();
    EXPECT_EQ(gamepad.controllers_open(), 2);
    stick = joystick_of(second);
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(taken(), std::vector<int>{KEY_TAB});
}

// The back end's own event loop: controller presses come out of read_key
// with the keyboard's keys, and the keyboard's emptying drops them alike.
class GamepadWindow : public ::testing::TestWithParam<bool> {};

TEST_P(GamepadWindow, PressesReachTheKeyQueueUnlessTurnedOff) {
    const bool enabled = GetParam();
    // The dummy driver's window never has the focus, without which SDL
    // keeps a controller's presses from the program.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SdlWindowOptions options;
    options.gamepad = enabled;
    SdlPlatform sdl(options);
    sdl.install();
    ASSERT_TRUE(platform().video->open_video());
    // Plugged in after the window opened.
    const int device = attach_virtual_controller("test controller");
    ASSERT_GE(device, 0) << SDL_GetError();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform().keyboard->read_key(), 0);
    SDL_Joystick* stick = joystick_of(device);
    if (!enabled) {
        // Without the controller subsystem nobody opened it.
        EXPECT_EQ(stick, nullptr);
    } else {
        ASSERT_NE(stick, nullptr);
        const auto press = [&](SDL_GameControllerButton b) {
            SDL_JoystickSetVirtualButton(stick, b, 1);
            platform().clock->ticks();
            platform().keyboard->flush();  // pumps the press in, then empties the queue...
            SDL_JoystickSetVirtualButton(stick, b, 0);
        };
        press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        EXPECT_EQ(platform().keyboard->read_key(), 0) << "...as it empties the keyboard's keys";
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
        std::vector<int> got;
        for (int i = 0; i < 5 && got.empty(); ++i)
            if (const int k = platform().keyboard->read_key()) got.push_back(k);
        EXPECT_EQ(got, std::vector<int>{KEY_ENTER});
    }
    SDL_JoystickDetachVirtual(device);
    platform().video->close_video();
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, GamepadWindow, ::testing::Bool());

}  // namespace
