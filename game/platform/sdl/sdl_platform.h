// The SDL2 back end: a resizable window titled "tarvik" showing the visible
// page at the 4:3 shape 640 x 350 had on a monitor (pixels 1.37 times as tall
// as wide), or with square pixels, sharply scaled (SdlWindowOptions);
// Alt+Enter toggles fullscreen. Closing the window or a SIGTERM / SIGINT
// (which SDL turns into the same quit event) ends the program at once
// (request_quit). A frame is presented only when the page shown, its pixels
// or the palette changed, and it sends only the changed areas. The key poll sleeps until a key arrives or the tick
// count may next change. The speaker is an SDL audio square wave; without an
// audio device the game runs silent.
//
// This header does not include SDL; only the back end's source does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

// How the window shows the screen; none of it changes the game.
struct SdlWindowOptions {
    bool fullscreen = false;     // start in full screen (Alt+Enter still toggles)
    int scale = 0;               // window size in multiples of 640 x 480; 0 fits the desktop
    bool square_pixels = false;  // 640 x 350 with square pixels instead of the 4:3 shape
    bool software = false;       // our own scaler into the window surface even when a GPU is there
    bool gamepad = true;         // game controllers as keys (platform/sdl/gamepad.h)
};

class SdlPlatform {
public:
    explicit SdlPlatform(const SdlWindowOptions& options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Makes this the installed platform.
    void install();

    Display display;

    // Presents a frame now if anything shown changed; true if it did.
    bool present();
    std::uint64_t frames_presented() const;
    // Whether frames go through an accelerated renderer (else the software path).
    bool accelerated() const;
    // The window rectangles the last frame of the software path updated
    // (none on the accelerated path, which redraws the window).
    std::vector<ScreenRect> last_frame_rects() const;
    // The window's pixels as last sent (0xRRGGBB, row after row) on the
    // software path; false on the accelerated path or with no window.
    bool frame_pixels(std::vector<std::uint32_t>& pixels, int& width, int& height) const;
    // Resizes the window (outside full screen); the next frame is whole.
    void set_window_size(int width, int height);
    bool audio_available() const;
    // A waiting key or 0 at once, never sleeping (the key poll of the
    // installed keyboard waits up to a tick for one).
    int take_key();
    // The window's client area on the desktop; false while no window is open.
    bool window_area(int& x, int& y, int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The game's key code for an SDL key press (SDL_Keycode, SDL_Keymod), or 0
// for keys that arrive as typed text instead (letters, digits, space...).
// Keypad keys act as cursor keys whatever the Num Lock state.
int sdl_key_code(int keycode, unsigned modifiers);
// Whether the key is a keypad key whose typed text (with Num Lock on) must
// be dropped because the key already counted as a cursor key.
bool sdl_keypad_key(int keycode);
