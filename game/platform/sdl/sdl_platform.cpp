#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#ifdef __linux__
#include <dirent.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/sdl/gamepad.h"

namespace {

constexpr int WINDOW_ASPECT_W = 4, WINDOW_ASPECT_H = 3;
constexpr int WINDOW_BASE_HEIGHT = 480;  // 640 x 480 is the 4:3 window of scale 1
constexpr int MIN_WINDOW_WIDTH = 320, MIN_WINDOW_HEIGHT = 240;
constexpr int AUDIO_RATE = 48000;
// About 5 ms a buffer: a tone starts within about 10 ms of the call (the
// buffer being filled plus the one playing), and the 8 ms steps of the move
// sounds each reach the speaker.
constexpr int AUDIO_BUFFER_SAMPLES = 256;
constexpr double SPEAKER_LEVEL = 0.22;  // of full scale
// Events are looked at this often even while the game does not poll keys,
// so the window stays responsive.
constexpr auto EVENT_PUMP_INTERVAL = std::chrono::milliseconds(15);

// take_key() looks at new events this often, however often it is called.
constexpr auto TAKE_KEY_PUMP_INTERVAL = std::chrono::milliseconds(2);

using SteadyClock = std::chrono::steady_clock;

}  // namespace

int sdl_key_code(int keycode, unsigned modifiers) {
    const bool shift = modifiers & KMOD_SHIFT, ctrl = modifiers & KMOD_CTRL;
    switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_TAB: return shift ? 0x0F00 : 9;
    case SDLK_BACKSPACE: return 8;
    case SDLK_UP:
    case SDLK_KP_8: return 0x4800;
    case SDLK_DOWN:
    case SDLK_KP_2: return 0x5000;
    case SDLK_LEFT:
    case SDLK_KP_4: return 0x4B00;
    case SDLK_RIGHT:
    case SDLK_KP_6: return 0x4D00;
    case SDLK_HOME:
    case SDLK_KP_7: return 0x4700;
    case SDLK_END:
    case SDLK_KP_1: return 0x4F00;
    case SDLK_PAGEUP:
    case SDLK_KP_9: return 0x4900;
    case SDLK_PAGEDOWN:
    case SDLK_KP_3: return 0x5100;
    case SDLK_INSERT:
    case SDLK_KP_0: return 0x5200;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD: return 0x5300;
    case SDLK_KP_5: return 0x4C00;
    case SDLK_F11: return 0x8500;
    case SDLK_F12: return 0x8600;
    default: break;
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return (0x3B + (keycode - SDLK_F1)) << 8;
    if (ctrl && keycode >= SDLK_a && keycode <= SDLK_z) return keycode - SDLK_a + 1;
    return 0;
}

bool sdl_keypad_key(int keycode) {
    switch (keycode) {
    case SDLK_KP_0:
    case SDLK_KP_1:
    case SDLK_KP_2:
    case SDLK_KP_3:
    case SDLK_KP_4:
    case SDLK_KP_5:
    case SDLK_KP_6:
    case SDLK_KP_7:
    case SDLK_KP_8:
    case SDLK_KP_9:
    case SDLK_KP_PERIOD: return true;
    default: return false;
    }
}

struct SdlPlatform::Impl final : VideoOutput, Clock, Keyboard, Speaker {
    Impl(Display& d, const SdlWindowOptions& o)
        : display(d), start(SteadyClock::now()), last_pump(start), options(o), fullscreen(o.fullscreen) {
        // Square pixels show the page at its own shape.
        if (o.square_pixels) {
            aspect_w = SCREEN_WIDTH;
            aspect_h = SCREEN_HEIGHT;
        }
    }
    ~Impl() override {
        close_video();
        gamepad.stop();
        if (audio) SDL_CloseAudioDevice(audio);
        if (audio_tried) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Display& display;
    SteadyClock::time_point start, last_pump;

    // Window. The picture reaches it one of two ways: an accelerated
    // renderer (the changed rows go up into the page texture, the GPU
    // scales), or the software path (our scaler writes the changed
    // rectangles into the window surface and only those are sent).
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;      // null on the software path
    SDL_Texture* page_texture = nullptr;   // 640 x 350, nearest
    SDL_Texture* sharp_texture = nullptr;  // an integer multiple, smoothed down
    int sharp_w = 0, sharp_h = 0;
    bool targets = false;
    SdlWindowOptions options;
    bool fullscreen = false;
    int aspect_w = WINDOW_ASPECT_W, aspect_h = WINDOW_ASPECT_H;
    bool force_frame = true;
    int shown_page = -1;
    std::uint64_t shown_version = 0, shown_palette = 0;
    std::uint64_t frames = 0;
    std::vector<std::uint32_t> image =
        std::vector<std::uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);  // the page shown, converted
    std::uint32_t colours[16] = {};
    SharpScaler scaler;
    SDL_Surface* staging = nullptr;  // for a window surface not in 32-bit RGB
    std::vector<SDL_Rect> sent;      // the rectangles of the last frame, in the window

    // Keys, from the keyboard and the game controllers alike.
    std::deque<int> keys;
    Gamepad gamepad;
    bool drop_keypad_text = false;

    // Speaker: written here, read by the audio thread.
    SDL_AudioDeviceID audio = 0;
    bool audio_tried = false;
    std::atomic<double> frequency{0};
    std::atomic<bool> sounding{false};
    double phase = 0;  // audio thread only; kept across off and on

    // VideoOutput.
    bool open_video() override {
        if (window) return true;
        // Our own window surface, not one SDL puts behind a renderer.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        const int base_w = SCREEN_WIDTH;
        const int base_h = options.square_pixels ? SCREEN_HEIGHT : WINDOW_BASE_HEIGHT;
        double scale = options.scale > 0 ? options.scale : 1.5;
        SDL_DisplayMode desktop;
        if (options.scale <= 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            // The largest whole-and-half multiple of the base size within 90% of the desktop.
            const double fit = std::min(desktop.w * 0.9 / base_w, desktop.h * 0.9 / base_h);
            scale = std::max(1.0, std::floor(fit * 2) / 2);
        }
        const int width = static_cast<int>(base_w * scale);
        const int height = static_cast<int>(base_h * scale);
        windowed_w = width;
        windowed_h = height;
        // Without a window manager nothing gives a full-screen window the
        // whole display: it keeps the place and size it was made with, so
        // it is made there.
        SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
        if (fullscreen) display_bounds(place);
        window = SDL_CreateWindow(
            "tarvik", place.x, place.y, place.w, place.h,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetWindowMinimumSize(window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
        if (!options.software) open_renderer();
        if (!renderer && !SDL_GetWindowSurface(window)) {
            close_video();
            return false;
        }
        force_frame = true;
        open_audio();
        if (options.gamepad) gamepad.start();  // no controller support: keyboard only
        return true;
    }

    // The accelerated path, when SDL gives a renderer that draws on a GPU.
    // SDL_RENDER_DRIVER chooses the renderer; without it, a GL driver that
    // rasterises on the processor counts as no GPU.
    void open_renderer() {
        const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
        // Without a GPU device there is nothing to accelerate, and loading
        // a GL driver only to learn that costs tens of megabytes.
        if (!chosen && !gpu_device_present()) return;
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) return;
        SDL_RendererInfo info;
        const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
        const bool software = !known || (info.flags & SDL_RENDERER_SOFTWARE) ||
                              std::strcmp(info.name, "software") == 0 ||
                              (!chosen && std::strncmp(info.name, "opengl", 6) == 0 && gl_rasterises_in_software());
        if (!software) {
            targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
            page_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             SCREEN_WIDTH, SCREEN_HEIGHT);
            if (page_texture) {
                SDL_SetTextureScaleMode(page_texture, SDL_ScaleModeNearest);
                return;
            }
        }
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        targets = false;
    }

    // Whether the system has a GPU device at all (on Linux, a DRM node).
    static bool gpu_device_present() {
#ifdef __linux__
        DIR* dir = opendir("/dev/dri");
        if (!dir) return false;
        bool found = false;
        while (const dirent* entry = readdir(dir))
            if (std::strncmp(entry->d_name, "card", 4) == 0 || std::strncmp(entry->d_name, "renderD", 7) == 0)
                found = true;
        closedir(dir);
        return found;
#else
        return true;
#endif
    }

    // Whether the GL renderer just made is a software rasteriser (llvmpipe
    // and its kin): scaling whole frames there costs far more than our own
    // software path.
    static bool gl_rasterises_in_software() {
        using GetString = const unsigned char* (*)(unsigned);
        auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (!get_string) return false;
        const auto* name = reinterpret_cast<const char*>(get_string(0x1F01));  // GL_RENDERER
        if (!name) return false;
        std::string lower(name);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
            if (lower.find(word) != std::string::npos) return true;
        return false;
    }

    void close_video() override {
        if (sharp_texture) SDL_DestroyTexture(sharp_texture);
        if (page_texture) SDL_DestroyTexture(page_texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (staging) SDL_FreeSurface(staging);
        const bool was_open = window != nullptr;
        if (window) SDL_DestroyWindow(window);
        sharp_texture = page_texture = nullptr;
        renderer = nullptr;
        staging = nullptr;
        window = nullptr;
        sharp_w = sharp_h = 0;
        shown_page = -1;
        scaler.set_target({});
        if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool accelerated() const { return renderer != nullptr; }

    bool present() {
        if (!window) return false;
        const int page = display.visible_page & 1;
        const std::uint64_t version = display.page_version[static_cast<std::size_t>(page)];
        const bool whole = force_frame || page != shown_page || display.palette_version != shown_palette;
        if (!whole && version == shown_version) return false;
        DirtyRegion& changed = display.dirty[static_cast<std::size_t>(page)];
        if (whole) {
            changed.add_all();
            palette_colours(display, colours);
        }
        for (const ScreenRect& r : changed) convert_page_area(display, page, colours, image.data(), r);
        force_frame = false;  // a path that cannot show the frame asks for a whole one next
        const bool shown = accelerated() ? present_accelerated(changed) : present_software(changed, whole);
        changed.clear();
        shown_page = page;
        shown_version = version;
        shown_palette = display.palette_version;
        if (shown) ++frames;
        return shown;
    }

    bool present_accelerated(const DirtyRegion& changed) {
        for (const ScreenRect& r : changed) {
            // Whole bytes, as converted.
            const int x0 = r.x0 / 8 * 8, x1 = std::min(SCREEN_WIDTH, (r.x1 + 7) / 8 * 8);
            const SDL_Rect rows{x0, r.y0, x1 - x0, r.y1 - r.y0};
            SDL_UpdateTexture(page_texture, &rows, image.data() + static_cast<std::size_t>(r.y0) * SCREEN_WIDTH + x0,
                              SCREEN_WIDTH * static_cast<int>(sizeof(std::uint32_t)));
        }
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        const ScreenRect fit = fit_rect(out_w, out_h, aspect_w, aspect_h);
        const int w = fit.x1 - fit.x0, h = fit.y1 - fit.y0;
        const SDL_Rect dest{fit.x0, fit.y0, w, h};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (w > 0 && h > 0 && prepare_sharp(w, h)) {
            // Whole-pixel enlargement first, then a smooth step down to the
            // window: crisp pixels without uneven rows.
            SDL_SetRenderTarget(renderer, sharp_texture);
            SDL_RenderCopy(renderer, page_texture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, sharp_texture, nullptr, &dest);
        } else if (w > 0 && h > 0) {
            SDL_RenderCopy(renderer, page_texture, nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
        return true;
    }

    bool present_software(const DirtyRegion& changed, bool whole) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            force_frame = true;
            return false;
        }
        const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000u &&
                            surface->format->Gmask == 0x00FF00u && surface->format->Bmask == 0x0000FFu;
        SDL_Surface* canvas = surface;
        if (!direct) {
            if (!staging || staging->w != surface->w || staging->h != surface->h) {
                if (staging) SDL_FreeSurface(staging);
                staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
                if (!staging) {
                    force_frame = true;
                    return false;
                }
                whole = true;
            }
            canvas = staging;
        }
        const ScreenRect fit = fit_rect(surface->w, surface->h, aspect_w, aspect_h);
        if (!(scaler.target() == fit)) whole = true;
        sent.clear();
        if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) {
            force_frame = true;
            return false;
        }
        auto* pixels = static_cast<std::uint32_t*>(canvas->pixels);
        const int pitch = canvas->pitch / 4;
        if (whole) {
            // Black bands around the picture, then all of it.
            for (int y = 0; y < canvas->h; ++y)
                std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch, canvas->w, 0xFF000000u);
            if (scaler.set_target(fit)) scaler.scale(image.data(), pixels, pitch, fit);
            sent.push_back({0, 0, canvas->w, canvas->h});
        } else {
            for (const ScreenRect& r : changed) {
                const ScreenRect out = scaler.output_area(r);
                if (out.empty()) continue;
                scaler.scale(image.data(), pixels, pitch, out);
                sent.push_back({out.x0, out.y0, out.x1 - out.x0, out.y1 - out.y0});
            }
        }
        if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
        if (sent.empty()) return false;
        if (canvas != surface)
            for (SDL_Rect r : sent) SDL_BlitSurface(staging, &r, surface, &r);
        if (whole)
            SDL_UpdateWindowSurface(window);
        else
            SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
        return true;
    }

    bool prepare_sharp(int w, int h) {
        if (!targets) return false;
        const int want_w = SCREEN_WIDTH * std::max(1, (w + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
        const int want_h = SCREEN_HEIGHT * std::max(1, (h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
        if (sharp_texture && want_w == sharp_w && want_h == sharp_h) return true;
        if (sharp_texture) SDL_DestroyTexture(sharp_texture);
        sharp_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, want_w, want_h);
        if (!sharp_texture) {
            targets = false;
            return false;
        }
        SDL_SetTextureScaleMode(sharp_texture, SDL_ScaleModeLinear);
        sharp_w = want_w;
        sharp_h = want_h;
        return true;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                force_frame = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode sym = e.key.keysym.sym;
            const unsigned mod = e.key.keysym.mod;
            if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                if (!e.key.repeat) toggle_fullscreen();
                break;
            }
            if (const int code = sdl_key_code(sym, mod)) keys.push_back(code);
            // Text follows its own key press, so each press decides anew.
            drop_keypad_text = sdl_keypad_key(sym) && (mod & KMOD_NUM);
            break;
        }
        case SDL_TEXTINPUT:
            if (drop_keypad_text) {
                drop_keypad_text = false;
                break;
            }
            for (const char* c = e.text.text; *c; ++c) {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte >= 32 && byte < 127) keys.push_back(byte);
            }
            break;
        default: gamepad.handle(e, keys); break;
        }
    }

    // The close button or a signal: the speaker falls silent at once and the
    // program ends from wherever it is.
    [[noreturn]] void quit() {
        if (audio) SDL_CloseAudioDevice(audio);
        audio = 0;
        request_quit();
    }

    void toggle_fullscreen() {
        fullscreen = !fullscreen;
        SDL_Rect place;
        if (fullscreen) {
            SDL_GetWindowSize(window, &windowed_w, &windowed_h);
            // The whole display first, for a desktop without a window manager.
            if (display_bounds(place)) {
                SDL_SetWindowPosition(window, place.x, place.y);
                SDL_SetWindowSize(window, place.w, place.h);
            }
        }
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Not every desktop gives the old size and place back by itself.
        if (!fullscreen && windowed_w > 0) {
            SDL_SetWindowSize(window, windowed_w, windowed_h);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        force_frame = true;
    }
    // The display the window is on (the first before there is a window).
    bool display_bounds(SDL_Rect& place) const {
        const int index = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
        return SDL_GetDisplayBounds(index, &place) == 0;
    }
    int windowed_w = 0, windowed_h = 0;

    void pump() {
        last_pump = SteadyClock::now();
        if (!window) return;
        gamepad.update();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
            ++events_taken;
        }
        present();
    }
    std::uint64_t events_taken = 0;

    // Sleeps until an event arrives or `ms` pass, then takes every event.
    // True when one came. An open controller is read between slices of the
    // wait, and its events end it like any other.
    bool wait_for_event(int ms) {
        const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
        const std::uint64_t before = events_taken;
        for (;;) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count());
            if (left < 1) return false;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, gamepad.wait_slice_ms(left, SDL_GetTicks()))) {
                handle(e);
                ++events_taken;
                pump();
                return true;
            }
            pump();
            if (events_taken != before) return true;
        }
    }

    void wait_events(int ms) {
        pump();
        if (!window) {
            SDL_Delay(static_cast<Uint32>(std::max(ms, 0)));
            return;
        }
        wait_for_event(std::max(ms, 1));
    }

    double elapsed_us() const { return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count(); }

    // Sleeps until an event arrives or the tick count next changes, to the
    // microsecond: the frame a new tick brings is presented on the tick.
    void wait_for_next_tick() {
        const double now = elapsed_us();
        const double next = (std::floor(now / MICROSECONDS_PER_TICK) + 1) * MICROSECONDS_PER_TICK;
        const auto boundary = start + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double, std::micro>(next + 1));
        // SDL waits in whole milliseconds; the rest is slept.
        const int whole_ms = static_cast<int>((next - now) / 1000.0);
        pump();
        if (window && whole_ms >= 1 && wait_for_event(whole_ms)) return;
        std::this_thread::sleep_until(boundary);
        pump();
    }

    // Clock.
    std::uint32_t ticks() override {
        if (SteadyClock::now() - last_pump >= EVENT_PUMP_INTERVAL) pump();
        return static_cast<std::uint32_t>(elapsed_us() / MICROSECONDS_PER_TICK);
    }
    void idle_until_next_tick() override { wait_for_next_tick(); }
    void sleep_ms(unsigned ms) override {
        const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
            if (left <= 0) break;
            wait_events(static_cast<int>(left));
        }
    }
    DateTime now() override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }

    // Keyboard.
    int take_key() {
        if (SteadyClock::now() - last_pump >= TAKE_KEY_PUMP_INTERVAL) pump();
        if (keys.empty()) return 0;
        const int code = keys.front();
        keys.pop_front();
        return code;
    }
    int read_key() override {
        pump();
        if (keys.empty()) wait_for_next_tick();
        if (keys.empty()) return 0;
        const int code = keys.front();
        keys.pop_front();
        return code;
    }
    void flush() override {
        pump();
        keys.clear();
    }

    // Speaker.
    void open_audio() {
        if (audio_tried) return;
        audio_tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{}, have{};
        want.freq = AUDIO_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = AUDIO_BUFFER_SAMPLES;
        want.callback = &Impl::fill_audio;
        want.userdata = this;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio) {
            audio_rate = have.freq;
            SDL_PauseAudioDevice(audio, 0);
        }
        // No device: the game runs silent.
    }
    int audio_rate = AUDIO_RATE;

    void on(double frequency_hz) override {
        if (!audio_tried) open_audio();
        frequency = frequency_hz > 0 ? frequency_hz : 0;
        sounding = frequency_hz > 0;
    }
    void off() override { sounding = false; }

    // The square wave, its edges smoothed (polyBLEP) so high tones do not alias.
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    static void fill_audio(void* self_ptr, Uint8* stream, int length) {
        auto* self = static_cast<Impl*>(self_ptr);
        auto* out = reinterpret_cast<float*>(stream);
        const int count = length / static_cast<int>(sizeof(float));
        const bool on = self->sounding.load();
        const double dt = std::min(0.5, self->frequency.load() / self->audio_rate);
        for (int i = 0; i < count; ++i) {
            if (!on || dt <= 0) {
                out[i] = 0;
                continue;
            }
            double t = self->phase;
            double v = t < 0.5 ? 1.0 : -1.0;
            v += blep(t, dt);
            v -= blep(std::fmod(t + 0.5, 1.0), dt);
            out[i] = static_cast<float>(v * SPEAKER_LEVEL);
            t += dt;
            self->phase = t - std::floor(t);
        }
    }
};

SdlPlatform::SdlPlatform(const SdlWindowOptions& options) : impl_(std::make_unique<Impl>(display, options)) {}

SdlPlatform::~SdlPlatform() {
    // Nothing may reach this platform once it is gone.
    if (platform().display == &display) set_platform(Platform{});
}

void SdlPlatform::install() {
    Platform services;
    services.display = &display;
    services.video = impl_.get();
    services.clock = impl_.get();
    services.keyboard = impl_.get();
    services.speaker = impl_.get();
    set_platform(services);
}

bool SdlPlatform::present() { return impl_->present(); }

std::uint64_t SdlPlatform::frames_presented() const { return impl_->frames; }

bool SdlPlatform::accelerated() const { return impl_->accelerated(); }

std::vector<ScreenRect> SdlPlatform::last_frame_rects() const {
    std::vector<ScreenRect> rects;
    if (!impl_->accelerated())
        for (const SDL_Rect& r : impl_->sent) rects.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
    return rects;
}

bool SdlPlatform::audio_available() const { return impl_->audio != 0; }

int SdlPlatform::take_key() { return impl_->take_key(); }

bool SdlPlatform::window_area(int& x, int& y, int& width, int& height) const {
    if (!impl_->window) return false;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    SDL_GetWindowSize(impl_->window, &width, &height);
    return true;
}

bool SdlPlatform::frame_pixels(std::vector<std::uint32_t>& pixels, int& width, int& height) const {
    if (!impl_->window || impl_->accelerated()) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (!surface) return false;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!copy) return false;
    width = copy->w;
    height = copy->h;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_LockSurface(copy);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(copy->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * copy->pitch);
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                row[x] & 0xFFFFFFu;
    }
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return true;
}

void SdlPlatform::set_window_size(int width, int height) {
    if (!impl_->window) return;
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->force_frame = true;
}
