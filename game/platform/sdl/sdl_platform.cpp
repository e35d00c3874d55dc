#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>

namespace {

constexpr int WINDOW_ASPECT_W = 4, WINDOW_ASPECT_H = 3;
constexpr int WINDOW_BASE_HEIGHT = 480;  // 640 x 480 is the 4:3 window of scale 1
constexpr int MIN_WINDOW_WIDTH = 320, MIN_WINDOW_HEIGHT = 240;
constexpr int AUDIO_RATE = 48000;
// About 5 ms a buffer: a tone starts within about 10 ms of the call (the
// buffer being filled plus the one playing), and the 8 ms steps of the move
// sounds each reach the speaker.
constexpr int AUDIO_BUFFER_SAMPLES = 256;
constexpr double SPEAKER_LEVEL = 0.22;     // of full scale
// Events are looked at this often even while the game does not poll keys,
// so the window stays responsive.
constexpr auto EVENT_PUMP_INTERVAL = std::chrono::milliseconds(15);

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
        case SDLK_KP_0: case SDLK_KP_1: case SDLK_KP_2: case SDLK_KP_3: case SDLK_KP_4:
        case SDLK_KP_5: case SDLK_KP_6: case SDLK_KP_7: case SDLK_KP_8: case SDLK_KP_9:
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
        if (audio) SDL_CloseAudioDevice(audio);
        if (audio_tried) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Display& display;
    SteadyClock::time_point start, last_pump;

    // Window.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page_texture = nullptr;  // 640 x 350, nearest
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

    // Keys.
    std::deque<int> keys;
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
        // One 640 x 350 frame now and then needs no GPU; the software path
        // spares the tens of megabytes a GL driver brings. SDL_RENDER_DRIVER
        // and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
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
        window = SDL_CreateWindow("tarvik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetWindowMinimumSize(window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) {
            SDL_RendererInfo info;
            targets = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
            page_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             SCREEN_WIDTH, SCREEN_HEIGHT);
        }
        if (!page_texture) {
            close_video();
            return false;
        }
        SDL_SetTextureScaleMode(page_texture, SDL_ScaleModeNearest);
        force_frame = true;
        open_audio();
        return true;
    }

    void close_video() override {
        if (sharp_texture) SDL_DestroyTexture(sharp_texture);
        if (page_texture) SDL_DestroyTexture(page_texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        const bool was_open = window != nullptr;
        if (window) SDL_DestroyWindow(window);
        sharp_texture = page_texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        sharp_w = sharp_h = 0;
        if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool present() {
        if (!window) return false;
        const int page = display.visible_page & 1;
        const std::uint64_t version = display.page_version[static_cast<std::size_t>(page)];
        if (!force_frame && page == shown_page && version == shown_version && display.palette_version == shown_palette)
            return false;
        force_frame = false;
        shown_page = page;
        shown_version = version;
        shown_palette = display.palette_version;
        upload_page(page);

        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        // The largest rectangle of the screen's shape that fits, centred.
        int w = std::min(out_w, out_h * aspect_w / aspect_h);
        int h = w * aspect_h / aspect_w;
        const SDL_Rect dest{(out_w - w) / 2, (out_h - h) / 2, w, h};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (w > 0 && h > 0 && prepare_sharp(w, h)) {
            // Whole-pixel enlargement first, then a smooth step down to the
            // window: crisp pixels without uneven rows.
            SDL_SetRenderTarget(renderer, sharp_texture);
            SDL_RenderCopy(renderer, page_texture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, sharp_texture, nullptr, &dest);
        } else {
            SDL_RenderCopy(renderer, page_texture, nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
        ++frames;
        return true;
    }

    void upload_page(int page) {
        std::uint32_t colours[16];
        for (int i = 0; i < 16; ++i) {
            const Rgb c = display.colour_of(i);
            colours[i] = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(page_texture, nullptr, &pixels, &pitch) != 0) return;
        const std::size_t base = static_cast<std::size_t>(page) * PAGE_SIZE;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const std::size_t line = base + static_cast<std::size_t>(y) * BYTES_PER_LINE;
            for (int k = 0; k < BYTES_PER_LINE; ++k) {
                const unsigned p0 = display.planes[0][line + k], p1 = display.planes[1][line + k],
                               p2 = display.planes[2][line + k], p3 = display.planes[3][line + k];
                for (int bit = 7; bit >= 0; --bit) {
                    const unsigned index = ((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 | ((p2 >> bit) & 1) << 2 |
                                           ((p3 >> bit) & 1) << 3;
                    *row++ = colours[index];
                }
            }
        }
        SDL_UnlockTexture(page_texture);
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
            case SDL_QUIT: keys.push_back(27); break;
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
            default: break;
        }
    }

    void toggle_fullscreen() {
        fullscreen = !fullscreen;
        if (fullscreen) SDL_GetWindowSize(window, &windowed_w, &windowed_h);
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Not every desktop gives the old size back by itself.
        if (!fullscreen && windowed_w > 0) SDL_SetWindowSize(window, windowed_w, windowed_h);
        force_frame = true;
    }
    int windowed_w = 0, windowed_h = 0;

    void pump() {
        last_pump = SteadyClock::now();
        if (!window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        present();
    }

    // Sleeps until an event arrives or `ms` pass, then takes every event.
    void wait_events(int ms) {
        pump();
        if (!window) {
            SDL_Delay(static_cast<Uint32>(std::max(ms, 0)));
            return;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(ms, 1))) handle(e);
        pump();
    }

    double elapsed_us() const {
        return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
    }

    int ms_to_next_tick() const {
        const double now = elapsed_us();
        const double next = (std::floor(now / MICROSECONDS_PER_TICK) + 1) * MICROSECONDS_PER_TICK;
        return static_cast<int>(std::ceil((next - now) / 1000.0));
    }

    // Clock.
    std::uint32_t ticks() override {
        if (SteadyClock::now() - last_pump >= EVENT_PUMP_INTERVAL) pump();
        return static_cast<std::uint32_t>(elapsed_us() / MICROSECONDS_PER_TICK);
    }
    void idle_until_next_tick() override { wait_events(ms_to_next_tick()); }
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
    int read_key() override {
        pump();
        if (keys.empty()) wait_events(ms_to_next_tick());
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

bool SdlPlatform::audio_available() const { return impl_->audio != 0; }

bool SdlPlatform::window_area(int& x, int& y, int& width, int& height) const {
    if (!impl_->window) return false;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    SDL_GetWindowSize(impl_->window, &width, &height);
    return true;
}
