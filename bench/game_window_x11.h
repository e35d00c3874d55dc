// The X side of the window benchmark, apart from the game's headers (Xlib's
// Display would meet the game's own).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Watches the X server's damage reports on one window: a frame is a burst of
// reports (one per rectangle sent), its time when the first arrives.
class FrameWatch {
public:
    using Clock = std::chrono::steady_clock;
    explicit FrameWatch(const std::string& display);
    ~FrameWatch();
    // Finds the viewable top-level window named `title` within `seconds`
    // and starts watching it.
    bool attach(const char* title, double seconds);
    // Gives the window the keyboard (there is no window manager to do it).
    void focus();
    // Times of the frames in [from, to), in ms after `from`.
    std::vector<double> frames_between(Clock::time_point from, Clock::time_point to) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
