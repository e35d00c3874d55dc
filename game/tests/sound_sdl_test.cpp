// The speaker through real SDL audio: the disk driver writes every sample the
// game would have played, and the samples are read back and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "sound/speaker.h"
#include "timing/timing.h"

namespace {

constexpr double RATE = 48000;  // what the back end asks for; the disk driver grants it

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::vector<float> read_samples(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// One stretch of sound between silences.
struct Burst {
    std::size_t first, last;  // first and last sample that is not silent
};

std::vector<Burst> bursts(const std::vector<float>& s) {
    std::vector<Burst> out;
    const std::size_t gap = static_cast<std::size_t>(RATE * 0.03);  // 30 ms of silence parts two bursts
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0) continue;
        if (out.empty() || i - out.back().last > gap)
            out.push_back({i, i});
        else
            out.back().last = i;
    }
    return out;
}

// Where the wave goes from below zero to zero or above, inside the burst.
std::vector<std::size_t> rising_crossings(const std::vector<float>& s, const Burst& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = b.first + 1; i <= b.last; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) out.push_back(i);
    return out;
}

TEST(SoundSdl, ToneComesOutAtItsFrequencyForItsLengthThroughSdlAudio) {
    // SDL's disk driver writes the samples into a file in the test's folder;
    // its default pacing keeps the file's time close to the real time.
    const char* path = "sound_sdl_test.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path, 1);
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::remove(path);
    {
        SdlPlatform sdl;
        sdl.install();
        platform().speaker->on(0);  // opens the device, silent
        if (!sdl.audio_available()) GTEST_SKIP() << "SDL could not open the disk audio driver";
        pause_ms(150);

        wait_ticks(1);  // start on a tick edge, so the five ticks are whole
        tone(440, 5);   // about 275 ms
        pause_ms(150);

        // The tune player restarts a held note's frequency at every poll; the
        // wave must run on through that, and through an off and on.
        tone(440, 0);
        for (int i = 0; i < 20; ++i) {
            pause_ms(10);
            tone(440, 0);
        }
        speaker_off();
        pause_ms(150);
    }
    set_platform({});

    const std::vector<float> s = read_samples(path);
    ASSERT_GT(s.size(), static_cast<std::size_t>(RATE * 0.5)) << "too few samples written";
    const std::vector<Burst> b = bursts(s);
    ASSERT_EQ(b.size(), 2u);

    // The length: five ticks of 65536 / 1193180 s, as SDL's disk driver
    // writes it. The driver paces itself by sleeping, so on a loaded machine
    // it writes fewer or more samples than the real time between the tone's
    // start and end: here the tone only has to stop after a few ticks. That
    // it lasts exactly its ticks is checked against the headless clock
    // (Sound.ToneWithTicksWaitsThenSilencesWithoutPolling).
    const double tick = 65536 / 1193180.0;
    const double seconds = static_cast<double>(b[0].last - b[0].first + 1) / RATE;
    EXPECT_GT(seconds, 2 * tick);
    EXPECT_LT(seconds, 8 * tick);

    // The frequency: whole periods between the first and last rising edge.
    for (const Burst& burst : b) {
        const auto up = rising_crossings(s, burst);
        ASSERT_GT(up.size(), 50u);
        const double hz = static_cast<double>(up.size() - 1) * RATE / static_cast<double>(up.back() - up.front());
        EXPECT_NEAR(hz, 1193180.0 / 2711, 0.5);  // the divisor for 440 Hz
        // Every period the same length: no restart of the wave anywhere.
        for (std::size_t i = 1; i < up.size(); ++i)
            EXPECT_NEAR(static_cast<double>(up[i] - up[i - 1]), RATE / 440.12, 1.0) << "period " << i;
    }

    // A moderate level, well below full scale.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 0.5f);
}

}  // namespace
