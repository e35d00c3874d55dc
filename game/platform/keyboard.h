// The keyboard: key codes as the game reads them from the console, an
// ordinary key as its character code 1..255, an extended key as its PC scan
// code x 256, 0 for no key. The numeric keypad always acts as cursor keys.
#pragma once

#include <cstdint>

constexpr int KEY_NONE = 0;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;

// Extended keys: scan code x 256.
constexpr int KEY_F1 = 0x3B00;
constexpr int KEY_F2 = 0x3C00;
constexpr int KEY_F3 = 0x3D00;
constexpr int KEY_F4 = 0x3E00;
constexpr int KEY_F5 = 0x3F00;
constexpr int KEY_F6 = 0x4000;
constexpr int KEY_F7 = 0x4100;
constexpr int KEY_F8 = 0x4200;
constexpr int KEY_F9 = 0x4300;
constexpr int KEY_F10 = 0x4400;
constexpr int KEY_HOME = 0x4700;
constexpr int KEY_UP = 0x4800;
constexpr int KEY_PAGE_UP = 0x4900;
constexpr int KEY_LEFT = 0x4B00;
constexpr int KEY_RIGHT = 0x4D00;
constexpr int KEY_END = 0x4F00;
constexpr int KEY_DOWN = 0x5000;
constexpr int KEY_PAGE_DOWN = 0x5100;
constexpr int KEY_INSERT = 0x5200;
constexpr int KEY_DELETE = 0x5300;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // The next waiting key, or 0. When no key waits it may sleep until a key
    // arrives or the tick count may next change, whichever comes first, so a
    // polling loop costs next to nothing while missing no tick.
    virtual int read_key() = 0;
    // Discards every waiting key.
    virtual void flush() = 0;
};
