// tarvik as a person leaves it open: the real program in its window on a
// virtual X server (Xvfb, no window manager, sound off), measured from
// outside. The processor time of the program comes from /proc, its frames
// from the X server's damage reports on its window (so a frame counts when
// it reaches the screen), its peak memory from VmHWM. Paired in the same run
// with a plain SDL program that uploads the whole 640 x 350 picture every
// tick and lets SDL's renderer scale it, the way most ports present.
//
// Runs (each its own X server):
//   960x720 window (the default on a 1280x1024 screen): the label and title,
//     the menu left alone, the demonstration round it then starts, a round
//     at level 1 handed to the computer with H;
//   1920x1080 full screen: the same;
//   level 9 with the computer playing (H), in both, with frame intervals;
//   the accelerated path (SDL_RENDER_DRIVER=opengl), menu only, memory;
//   the menu left alone with a game controller plugged in (the game run in
//     a process of this program, which plugs in SDL's virtual controller);
//   one-tile changes presented in a 1920x1080 window, in this process.
// Needs xvfb-run's Xvfb and xdotool; says so and stops without them.
// With --level9, only the frame-timing runs.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flow/program_flow.h"
#include "game_window_x11.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"
#include "timing/timing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = FrameWatch::Clock;

const double TICK_MS = MICROSECONDS_PER_TICK / 1000.0;

bool on_path(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void sleep_s(double s) {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Starts `argv` with `env` added to this process's environment, in `dir`.
// Its standard output goes to `stdout_fd` (or nowhere); `pass_fd`, when
// given, stays open in it as descriptor 3. Every other descriptor of this
// process is opened close-on-exec.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir,
            int stdout_fd = -1, int pass_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(stdout_fd >= 0 ? stdout_fd : null, 1);
    dup2(null, 2);
    if (pass_fd >= 0) dup2(pass_fd, 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int stop(pid_t pid) {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        sleep_s(0.1);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Processor time of every thread of a process, in seconds (the scheduler's
// own nanosecond count; clock ticks of /proc/PID/stat are too coarse for
// a few tenths of a percent).
double cpu_seconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    double total = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += static_cast<double>(ns) / 1e9;
    }
    closedir(dir);
    return total;
}

double peak_rss_mb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

bool maps_contain(pid_t pid, const char* word) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(in, line))
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// A virtual X server of its own, on a display it picks.
class XServer {
public:
    XServer(int w, int h) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", std::to_string(w) + "x" + std::to_string(h) + "x24",
                      "-nolisten", "tcp", "-noreset"},
                     {}, "", -1, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XServer() { stop(pid_); }
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Moment {
    double cpu_percent = -1;
    double fps = -1;
    double p95_interval_ms = -1;
    // How far a frame interval is from a whole number of ticks (a tick in
    // which nothing changed has no frame): the 95th percentile.
    double p95_off_tick_ms = -1;
};

// Measures `pid` from `from_s` to `to_s` seconds after `start`.
Moment measure(pid_t pid, const FrameWatch& frames, Clock::time_point start, double from_s, double to_s) {
    const auto from = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(from_s));
    const auto to = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(to_s));
    std::this_thread::sleep_until(from);
    const double cpu_before = cpu_seconds(pid);
    const auto wall_before = Clock::now();
    std::this_thread::sleep_until(to);
    const double cpu = cpu_seconds(pid) - cpu_before;
    const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    Moment m;
    m.cpu_percent = 100.0 * cpu / wall;
    const std::vector<double> times = frames.frames_between(from, to);
    m.fps = static_cast<double>(times.size()) / wall;
    if (times.size() > 2) {
        std::vector<double> gaps, off;
        for (std::size_t i = 1; i < times.size(); ++i) {
            const double gap = times[i] - times[i - 1];
            gaps.push_back(gap);
            off.push_back(std::abs(gap - std::max(1.0, std::round(gap / TICK_MS)) * TICK_MS));
        }
        auto p95 = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return v[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(v.size()))) - 1];
        };
        m.p95_interval_ms = p95(gaps);
        m.p95_off_tick_ms = p95(off);
    }
    return m;
}

// A working folder with the game's data files and a settings file.
struct GameFolder {
    fs::path dir;
    GameFolder(const std::string& assets, int level) {
        char dir_template[] = "/tmp/tarvik-bench-XXXXXX";
        dir = mkdtemp(dir_template) ? fs::path(dir_template) : fs::path();
        if (dir.empty()) return;
        std::error_code error;
        for (const char* name : {"tarvik.dat", "particle.bin"})
            if (!fs::copy_file(fs::path(assets) / name, dir / name, error)) missing = name;
        fs::create_directory(dir / "vorn", error);
        std::ofstream settings(dir / "vorn" / "param.srt", std::ios::binary);
        settings << level - 1 << "   ; Level\r\n0   ; Sound\r\n7   ; Line\r\n5   ; Buffer\r\n7   ; Stack\r\n"
                 << "4   ; N objects\r\n3   ; N stacks\r\n";
    }
    std::string missing;  // a data file that could not be copied
    ~GameFolder() {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
};

void press(const XServer& x, FrameWatch& frames, const char* key) {
    frames.focus();
    const std::string command = "DISPLAY=" + x.name() + " xdotool key " + key + " >/dev/null 2>&1";
    (void)std::system(command.c_str());
}

// What one run of the game gives.
struct GameRun {
    bool ok = false;
    std::string failure;
    Moment label, menu, demo, round_h, round9;
    double peak_mb = 0;
    bool gl_loaded = false;
    int exit_code = -1;
};

struct GameOptions {
    int screen_w, screen_h;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int level = 1;
    bool level9_only = false;  // straight from the menu into a round handed to the computer
    bool menu_only = false;
};

// The game's own clock from its window's appearance: the label and the title
// wait 82 ticks each (to about 9 s), the menu waits 360 ticks (about 20 s)
// for a key, shows the title for 82 more, then the computer plays.
GameRun run_game(const std::string& program, const std::string& assets, const GameOptions& o) {
    GameRun r;
    XServer x(o.screen_w, o.screen_h);
    if (!x.ok()) {
        r.failure = "Xvfb did not start";
        return r;
    }
    GameFolder folder(assets, o.level);
    if (folder.dir.empty() || !folder.missing.empty()) {
        r.failure = "no " + folder.missing + " in " + assets;
        return r;
    }
    std::vector<std::string> env = {"DISPLAY=" + x.name(), "VORN=" + (folder.dir / "vorn").string()};
    env.insert(env.end(), o.env.begin(), o.env.end());
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    FrameWatch frames(x.name());
    const pid_t pid = spawn(argv, env, folder.dir.string());
    if (!frames.attach("tarvik", 20)) {
        stop(pid);
        r.failure = "no tarvik window appeared";
        return r;
    }
    const Clock::time_point start = Clock::now();
    if (o.level9_only) {
        sleep_s(11.5);
        press(x, frames, "Return");
        sleep_s(1);
        press(x, frames, "h");
        r.round9 = measure(pid, frames, start, 14, 34);
    } else {
        r.label = measure(pid, frames, start, 1, 8);
        r.menu = measure(pid, frames, start, 11, o.menu_only ? 21 : 27);
        if (!o.menu_only) {
            r.demo = measure(pid, frames, start, 35, 50);
            press(x, frames, "F10");  // any key takes the round back; F10 returns to the menu
            sleep_s(1.5);
            press(x, frames, "Return");
            sleep_s(1);
            press(x, frames, "h");
            r.round_h = measure(pid, frames, start, 55, 67);
        }
    }
    r.peak_mb = peak_rss_mb(pid);
    r.gl_loaded = maps_contain(pid, "libGLX") || maps_contain(pid, "_dri.so");
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
        r.failure = "the game ended by itself";
        return r;
    }
    r.exit_code = stop(pid);
    r.ok = true;
    return r;
}

// The peer: a plain SDL program that converts the picture and uploads all of
// it every tick into a streaming texture, copied to the window by SDL's
// renderer with nearest-pixel scaling. Runs until killed.
int run_peer(bool fullscreen) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Full screen is a borderless window over the whole display: there is
    // no window manager to do more.
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720};
    if (fullscreen) SDL_GetDisplayBounds(0, &place);
    SDL_Window* window =
        SDL_CreateWindow("peer", place.x, place.y, place.w, place.h, fullscreen ? SDL_WINDOW_BORDERLESS : 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                        SCREEN_WIDTH, SCREEN_HEIGHT)
                                    : nullptr;
    if (!texture) return 1;
    std::vector<std::uint32_t> image(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (std::uint32_t frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                image[static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x)] =
                    0xFF000000u | ((static_cast<std::uint32_t>(x) + frame) & 0xFF) << 8 | (y & 0xFF);
        SDL_UpdateTexture(texture, nullptr, image.data(), SCREEN_WIDTH * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int fit_w = std::min(w, h * 4 / 3), fit_h = fit_w * 3 / 4;
        const SDL_Rect dest{(w - fit_w) / 2, (h - fit_h) / 2, fit_w, fit_h};
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
        SDL_Delay(static_cast<Uint32>(TICK_MS));
    }
}

Moment measure_peer(const std::string& self, bool fullscreen, int screen_w, int screen_h) {
    XServer x(screen_w, screen_h);
    if (!x.ok()) return {};
    FrameWatch frames(x.name());
    const pid_t pid = spawn({self, "--peer", fullscreen ? "fullscreen" : "window"}, {"DISPLAY=" + x.name()}, "");
    if (!frames.attach("peer", 10)) {
        stop(pid);
        return {};
    }
    const Moment m = measure(pid, frames, Clock::now(), 1.5, 8);
    stop(pid);
    return m;
}

// In this process, on the software path: a 1920x1080 window showing a full
// page, then one 26 x 20 tile changed and presented again and again. Prints
// the processor time a present takes, of a tile and of a whole frame.
int run_present() {
    SdlPlatform sdl(SdlWindowOptions{false, 0, false, true});
    sdl.install();
    if (!graphics_start()) return 1;
    if (!platform().display || !platform().display->graphics_mode) return 1;
    for (int row = 0; row < 18; ++row)
        for (int col = 0; col < 25; ++col) {
            setfillstyle(SOLID_FILL, (row + col) % 15 + 1);
            bar(col * 26, row * 20, col * 26 + 25, row * 20 + 19);
        }
    sdl.set_window_size(1920, 1080);
    for (int i = 0; i < 20; ++i) {  // let the resize arrive
        wait_key_or_ticks(1);
        sdl.present();
    }
    auto cpu_now = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    int x = 0, y = 0, w = 0, h = 0;
    sdl.window_area(x, y, w, h);
    constexpr int TILES = 2000;
    double before = cpu_now();
    int presented = 0;
    for (int i = 0; i < TILES; ++i) {
        const int col = 12, row = 9;
        setfillstyle(SOLID_FILL, i % 15 + 1);
        bar(col * 26, row * 20, col * 26 + 25, row * 20 + 19);
        presented += sdl.present() ? 1 : 0;
    }
    const double tile_ms = (cpu_now() - before) / TILES;
    std::size_t rects = sdl.last_frame_rects().size();
    constexpr int WHOLE = 100;
    before = cpu_now();
    for (int i = 0; i < WHOLE; ++i) {
        PaletteRecord p = DEFAULT_PALETTE;
        p[0] = static_cast<std::uint8_t>(i % 2);
        platform().display->set_palette(p);
        sdl.present();
    }
    const double whole_ms = (cpu_now() - before) / WHOLE;
    std::printf("%d %d %.4f %.4f %d %zu\n", w, h, tile_ms, whole_ms, presented, rects);
    graphics_stop();
    return presented == TILES ? 0 : 1;
}

// The game as tarvik runs it in its window (software path), with a game
// controller plugged in before it starts: SDL's virtual one, which SDL
// reads like any other.
int run_with_controller() {
    SdlPlatform sdl(SdlWindowOptions{false, 0, false, true});
    sdl.install();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 1;
    if (attach_virtual_controller("virtual controller") < 0) return 1;
    return run_program();
}

struct PresentCost {
    bool ok = false;
    int w = 0, h = 0;
    double tile_ms = 0, whole_ms = 0;
};

PresentCost measure_present(const std::string& self) {
    PresentCost c;
    XServer x(1920, 1080);
    if (!x.ok()) return c;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return c;
    const pid_t pid = spawn({self, "--present"}, {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy"}, "", fds[1]);
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    int presented = 0;
    std::size_t rects = 0;
    std::istringstream in(out);
    c.ok = static_cast<bool>(in >> c.w >> c.h >> c.tile_ms >> c.whole_ms >> presented >> rects) && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
    return c;
}

std::string percent(const Moment& m) {
    if (m.cpu_percent < 0) return "-";
    char s[32];
    std::snprintf(s, sizeof s, "%.1f %%", m.cpu_percent);
    return s;
}

std::string rate(const Moment& m) {
    if (m.fps < 0) return "-";
    char s[32];
    std::snprintf(s, sizeof s, "%.1f", m.fps);
    return s;
}

// The machine's load: frame timing suffers when every core is busy.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0;
    if (!(in >> one >> five)) return "unknown";
    char s[64];
    std::snprintf(s, sizeof s, "%.1f (1 min), %.1f (5 min) on %u cores", one, five,
                  std::thread::hardware_concurrency());
    return s;
}

// The machine's processor time so far and the part of it the hypervisor
// gave to other guests (steal), from /proc/stat.
struct MachineTime {
    unsigned long long total = 0, steal = 0;
};
MachineTime machine_time() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    MachineTime t;
    unsigned long long v[8] = {};
    if (in >> cpu) {
        for (auto& x : v) in >> x;
        for (auto x : v) t.total += x;
        t.steal = v[7];
    }
    return t;
}

int unmet = 0;

void target(const char* what, bool measured, double value, const char* unit, const char* goal, bool met) {
    if (!measured) {
        std::printf("  %-58s not measured   (goal: %s)  NOT MET\n", what, goal);
        ++unmet;
        return;
    }
    std::printf("  %-58s %7.2f %-4s (goal: %s)  %s\n", what, value, unit, goal, met ? "met" : "NOT MET");
    if (!met) ++unmet;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    if (argc == 3 && std::strcmp(argv[1], "--peer") == 0) return run_peer(std::strcmp(argv[2], "fullscreen") == 0);
    if (argc == 2 && std::strcmp(argv[1], "--present") == 0) return run_present();
    if (argc == 2 && std::strcmp(argv[1], "--with-controller") == 0) return run_with_controller();

    if (!on_path("xvfb-run") || !on_path("Xvfb") || !on_path("xdotool")) {
        std::printf("tarvik's window: skipped, it needs xvfb-run (Xvfb) and xdotool\n");
        return 0;
    }
    const std::string program = TARVIK_PROGRAM, assets = TARVIK_ASSETS;
    std::printf(
        "tarvik in its window on Xvfb, no window manager, sound off; software path unless named.\n"
        "CPU is the program's share of one core (the X server's own comes on top).\n"
        "Load average at the start: %s\n",
        load_average().c_str());
    std::fflush(stdout);

    // The runs are independent X servers; two at a time keeps the whole
    // benchmark near three minutes.
    GameOptions window{1280, 1024, {"--software"}, {}, 1};
    GameOptions full{1920, 1080, {"--software", "--fullscreen"}, {}, 1};
    GameOptions window9{1280, 1024, {"--software"}, {}, 9, true};
    GameOptions full9{1920, 1080, {"--software", "--fullscreen"}, {}, 9, true};
    GameOptions accelerated{1280, 1024, {}, {"SDL_RENDER_DRIVER=opengl"}, 1, false, true};
    GameOptions controller{1280, 1024, {"--with-controller"}, {}, 1, false, true};
    GameRun a, b, a9, b9, gl, pad;
    Moment peer_window, peer_full;
    PresentCost present;
    const bool level9_alone = argc == 2 && std::strcmp(argv[1], "--level9") == 0;
    if (!level9_alone) {
        std::thread t1([&] { a = run_game(program, assets, window); });
        std::thread t2([&] { b = run_game(program, assets, full); });
        t1.join();
        t2.join();
    }
    // Frame timing alone, one at a time.
    const MachineTime before = machine_time();
    a9 = run_game(program, assets, window9);
    b9 = run_game(program, assets, full9);
    const MachineTime after = machine_time();
    const double steal = after.total > before.total ? 100.0 * static_cast<double>(after.steal - before.steal) /
                                                          static_cast<double>(after.total - before.total)
                                                    : 0.0;
    if (!level9_alone) {
        std::thread t1([&] {
            gl = run_game(program, assets, accelerated);
            pad = run_game(self, assets, controller);  // the game in this program, a controller plugged in
        });
        std::thread t2([&] {
            present = measure_present(self);
            peer_window = measure_peer(self, false, 1280, 1024);
            peer_full = measure_peer(self, true, 1920, 1080);
        });
        t1.join();
        t2.join();
    }
    // With --level9 only the two frame-timing runs took place.
    for (const GameRun* r : {&a, &b, &a9, &b9, &gl, &pad}) {
        const bool ran = !level9_alone || r == &a9 || r == &b9;
        if (ran && !r->ok) std::printf("a run failed: %s\n", r->failure.c_str());
    }

    std::printf(
        "| Moment | CPU, 960x720 window | Frames a second | CPU, 1920x1080 full screen | Frames a second |\n"
        "|---|---:|---:|---:|---:|\n");
    auto row = [](const char* name, const Moment& w, const Moment& f) {
        std::printf("| %s | %s | %s | %s | %s |\n", name, percent(w).c_str(), rate(w).c_str(), percent(f).c_str(),
                    rate(f).c_str());
    };
    row("label and title (waits)", a.label, b.label);
    row("menu, left alone (sparkles only)", a.menu, b.menu);
    row("demonstration round", a.demo, b.demo);
    row("round, level 1, H", a.round_h, b.round_h);
    row("round, level 9, H", a9.round9, b9.round9);
    row("peer: whole picture every tick, SDL renderer", peer_window, peer_full);
    std::printf("\n");
    std::printf(
        "Frames of the level-9 round (the tick is %.1f ms; a tick that changes nothing has no frame):\n"
        "  960x720 window: 95th percentile interval %.1f ms, off a whole number of ticks by %.1f ms\n"
        "  1920x1080 full screen: 95th percentile interval %.1f ms, off a whole number of ticks by %.1f ms\n",
        TICK_MS, a9.round9.p95_interval_ms, a9.round9.p95_off_tick_ms, b9.round9.p95_interval_ms,
        b9.round9.p95_off_tick_ms);
    std::printf("  the machine's processors were taken by the hypervisor (steal) %.0f %% of the time meanwhile\n",
                steal);
    if (level9_alone) return 0;
    std::printf("Accelerated path (SDL_RENDER_DRIVER=opengl, GL %s): menu %s at %s frames a second, peak RSS %.1f MB\n",
                gl.gl_loaded ? "loaded" : "not loaded: it fell back to the software path", percent(gl.menu).c_str(),
                rate(gl.menu).c_str(), gl.peak_mb);
    std::printf("A game controller plugged in: menu %s at %s frames a second\n", percent(pad.menu).c_str(),
                rate(pad.menu).c_str());
    if (present.ok)
        std::printf("Presenting in a %dx%d window: one tile %.3f ms CPU, a whole frame %.3f ms\n", present.w, present.h,
                    present.tile_ms, present.whole_ms);
    std::printf("\nTargets:\n");
    target("menu left alone, 960x720 window", a.menu.cpu_percent >= 0, a.menu.cpu_percent, "%", "at most 2 %",
           a.menu.cpu_percent <= 2.0);
    target("menu left alone, 1920x1080 full screen", b.menu.cpu_percent >= 0, b.menu.cpu_percent, "%", "at most 2 %",
           b.menu.cpu_percent <= 2.0);
    target("menu left alone, a controller plugged in, 960x720 window", pad.menu.cpu_percent >= 0, pad.menu.cpu_percent,
           "%", "at most 2 %", pad.menu.cpu_percent <= 2.0);
    target("demonstration round, 960x720 window", a.demo.cpu_percent >= 0, a.demo.cpu_percent, "%", "at most 4 %",
           a.demo.cpu_percent <= 4.0);
    target("demonstration round, 1920x1080 full screen", b.demo.cpu_percent >= 0, b.demo.cpu_percent, "%",
           "at most 4 %", b.demo.cpu_percent <= 4.0);
    target("level 9 with the computer, full screen: frames off the tick", b9.round9.p95_off_tick_ms >= 0,
           b9.round9.p95_off_tick_ms, "ms", "95 % within 2 ms", b9.round9.p95_off_tick_ms <= 2.0);
    target("presenting a one-tile change, 1920x1080 window (CPU)", present.ok, present.tile_ms, "ms", "at most 0.2 ms",
           present.tile_ms <= 0.2);
    const double peak = std::max({a.peak_mb, b.peak_mb, a9.peak_mb, b9.peak_mb});
    target("peak RSS, software path", a.ok && b.ok, peak, "MB", "under 40 MB", peak < 40.0);
    std::printf("  peak RSS, accelerated path: %.1f MB (reported only)\n", gl.peak_mb);
    for (const GameRun* r : {&a, &b, &a9, &b9, &gl, &pad})
        if (r->ok && r->exit_code != 0) std::printf("SIGTERM ended a run with exit code %d\n", r->exit_code);
    std::printf("Load average at the end: %s\n", load_average().c_str());
    std::printf("%s\n", unmet ? "Some targets are not met." : "Every target met.");
    return 0;
}
