// The SDL back end without a display: key translation, the speaker's square
// wave through SDL's disk audio driver, and silence without an audio device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"

namespace {

// Checks key translation as plain function calls on a table, then drives the speaker and clock
// through platform() once an SdlPlatform is installed. The speaker tests choose SDL's drivers
// through environment variables, so these must be set before graphics_start(). Sound is judged
// from the samples SDL writes to a file, and timing from real sleeps, so the limits are ranges.
TEST(SdlKeys, KeysTranslateToTheGameCodes) {
    const struct {
        int keycode;
        unsigned mod;
        // 0 means the key press yields no code here, as for SDLK_a; Ctrl with SDLK_c gives 3, the
        // letter's place in the alphabet.
        int expected;
    } cases[] = {
        {SDLK_LEFT, 0, KEY_LEFT},
        {SDLK_RIGHT, 0, KEY_RIGHT},
        {SDLK_UP, 0, KEY_UP},
        {SDLK_DOWN, 0, KEY_DOWN},
        {SDLK_F1, 0, KEY_F1},
        {SDLK_F10, 0, KEY_F10},
        {SDLK_HOME, 0, KEY_HOME},
        {SDLK_END, 0, KEY_END},
        {SDLK_PAGEUP, 0, KEY_PAGE_UP},
        {SDLK_PAGEDOWN, 0, KEY_PAGE_DOWN},
        {SDLK_INSERT, 0, KEY_INSERT},
        {SDLK_DELETE, 0, KEY_DELETE},
        {SDLK_RETURN, 0, KEY_ENTER},
        {SDLK_KP_ENTER, 0, KEY_ENTER},
        {SDLK_ESCAPE, 0, KEY_ESC},
        {SDLK_TAB, 0, KEY_TAB},
        {SDLK_BACKSPACE, 0, KEY_BACKSPACE},
        // The keypad is always the cursor keys, Num Lock or not.
        {SDLK_KP_8, KMOD_NUM, KEY_UP},
        {SDLK_KP_4, 0, KEY_LEFT},
        {SDLK_KP_6, KMOD_NUM, KEY_RIGHT},
        {SDLK_KP_2, 0, KEY_DOWN},
        {SDLK_KP_7, 0, KEY_HOME},
        {SDLK_KP_3, 0, KEY_PAGE_DOWN},
        {SDLK_KP_0, 0, KEY_INSERT},
        {SDLK_KP_PERIOD, 0, KEY_DELETE},
        // Control letters are control codes; typed characters come as text.
        {SDLK_c, KMOD_LCTRL, 3},
        {SDLK_a, 0, 0},
        {SDLK_SPACE, 0, 0},
        {SDLK_1, KMOD_LSHIFT, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(sdl_key_code(c.keycode, c.mod), c.expected) << SDL_GetKeyName(c.keycode);
    // The table has no row for keypad 5, so it is checked here, against the 5 of the main row.
    EXPECT_TRUE(sdl_keypad_key(SDLK_KP_5));
    EXPECT_FALSE(sdl_keypad_key(SDLK_5));
}

// Counts sign changes of the samples written while the tone sounded.
TEST(SdlSpeaker, TheSpeakerPlaysASquareWaveOfTheFrequency) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::string out = "/tmp/tarvik-audio-" + std::to_string(::getpid()) + ".raw";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        // The inner block destroys the platform before the file is read back.
        SdlPlatform sdl;
        sdl.install();
        ASSERT_TRUE(graphics_start());
        ASSERT_TRUE(sdl.audio_available());
        platform().speaker->on(440);
        platform().clock->sleep_ms(600);
        platform().speaker->off();
        platform().clock->sleep_ms(100);
        graphics_stop();
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<float> samples;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    std::remove(out.c_str());
    // These start values make a silent or empty file fail the ASSERT_LT below, as first then stays
    // at the sample count and last at 0.
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.01f) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
        // Zero counts as positive. A square wave changes sign twice a cycle, so 0.6 seconds at 440
        // Hz gives about 528 crossings, and half of that over 0.6 is 440 again.
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        peak = std::max(peak, std::fabs(samples[i]));
    }
    const double seconds = static_cast<double>(last - first) / 48000.0;
    EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 8.0);
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(peak, 0.5f) << "a moderate level";
    EXPECT_GT(peak, 0.1f);
}

TEST(SdlSpeaker, WithoutAnAudioDeviceTheGameRunsSilent) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL finds no driver of this name, so audio fails to open while the dummy video driver still
    // works.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlPlatform sdl;
    sdl.install();
    ASSERT_TRUE(graphics_start());
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_FALSE(sdl.audio_available());
    platform().speaker->on(1000);
    platform().clock->sleep_ms(20);
    platform().speaker->off();
    graphics_stop();
}

TEST(SdlClock, TicksCountAtEighteenPointTwoASecond) {
    SdlPlatform sdl;
    sdl.install();
    const std::uint32_t before = platform().clock->ticks();
    platform().clock->sleep_ms(550);
    const std::uint32_t after = platform().clock->ticks();
    // 550 ms at 18.2 ticks a second is about 10 ticks; the range allows for a partial tick and a
    // late wake-up. The unsigned difference stays right if the counter wraps.
    EXPECT_GE(after - before, 9u);
    EXPECT_LE(after - before, 12u);
}

}  // namespace
