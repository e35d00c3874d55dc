/*
 * Turns XDamage reports for one window into a list of frame times. attach searches for the window
 * by title, asks for its damage reports and starts a thread in watch, which drains the events and
 * appends to frames. focus and frames_between run on the caller's thread and share the connection
 * and the list with it under one mutex; focus needs an attach that succeeded.
 */
#include "game_window_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

struct FrameWatch::Impl {
    ::Display* display = nullptr;
    int event_base = 0;
    Window window = 0;
    std::thread thread;
    std::atomic<bool> running{true};
    mutable std::mutex mutex;  // Xlib is used from two threads
    std::vector<Clock::time_point> frames;

    // Looks only at the root's direct children and takes no lock, since attach calls it before the
    // thread exists. Returns 0 when no viewable window matches.
    Window find(const char* title) {
        Window root = DefaultRootWindow(display), parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes a;
                if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0 &&
                    XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                    found = children[i];
                if (name) XFree(name);
            }
            if (children) XFree(children);
        }
        return found;
    }

    void watch() {
        const int fd = ConnectionNumber(display);
        Clock::time_point last{};
        while (running) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                while (XPending(display)) {
                    XEvent e;
                    XNextEvent(display, &e);
                    if (e.type != event_base + XDamageNotify) continue;
                    const Clock::time_point now = Clock::now();
                    // The rectangles of one frame come together; frames
                    // are at least a tick apart.
                    if (frames.empty() || now - last > std::chrono::milliseconds(4)) frames.push_back(now);
                    // Moves on with each report, so the 4 ms gap counts from the previous report,
                    // not from the frame's start: reports at 0, 3 and 6 ms make one frame at 0,
                    // and one at 16 ms opens the next.
                    last = now;
                }
            }
            pollfd p{fd, POLLIN, 0};
            // Waits with the mutex released so the caller can get in. The 50 ms limit lets the
            // loop notice running turning false, and reach events that XSync in focus already
            // moved into Xlib's queue, which no longer wake poll.
            poll(&p, 1, 50);
        }
    }
};

namespace {

// A window can go between listing it and asking for its name (SDL makes and
// drops windows while it starts); Xlib's default handler would end the
// benchmark for that.
int ignore_x_error(::Display*, XErrorEvent*) { return 0; }

}  // namespace

FrameWatch::FrameWatch(const std::string& display) : impl_(std::make_unique<Impl>()) {
    XSetErrorHandler(ignore_x_error);
    impl_->display = XOpenDisplay(display.c_str());
}

FrameWatch::~FrameWatch() {
    impl_->running = false;
    // The thread must end before the display it reads is closed. It is not joinable if attach
    // never got as far as starting it.
    if (impl_->thread.joinable()) impl_->thread.join();
    if (impl_->display) XCloseDisplay(impl_->display);
}

bool FrameWatch::attach(const char* title, double seconds) {
    Impl& d = *impl_;
    if (!d.display) return false;
    int error_base = 0;
    if (!XDamageQueryExtension(d.display, &d.event_base, &error_base)) return false;
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until && !(d.window = d.find(title)))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!d.window) return false;
    // Raw rectangles keep coming without the damage being subtracted after each one, so watch only
    // has to read events.
    XDamageCreate(d.display, d.window, XDamageReportRawRectangles);
    XFlush(d.display);
    d.thread = std::thread([&d] { d.watch(); });
    return true;
}

void FrameWatch::focus() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    XSetInputFocus(impl_->display, impl_->window, RevertToParent, CurrentTime);
    XSync(impl_->display, False);
}

std::vector<double> FrameWatch::frames_between(Clock::time_point from, Clock::time_point to) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<double> out;
    for (const Clock::time_point t : impl_->frames)
        if (t >= from && t < to) out.push_back(std::chrono::duration<double, std::milli>(t - from).count());
    return out;
}
