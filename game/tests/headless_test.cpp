// The headless back end and the graphics layer's set-up: the PNG of the
// visible page (read back with netpbm), the speaker log on the virtual clock,
// keys due at later ticks, and initgraph's results.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform_fixture.h"
#include "timing/keys.h"

namespace {

// Works the simulated machine from both sides: a test sets the virtual time, pushes keys or draws,
// then reads the outcome back through the host or through the calls the game uses. Time moves when
// a test writes time_us, sleeps or idles to the next tick, so expected times and ticks are exact
// numbers. Pictures take the longest way round: drawn into a page, written as PNG, turned into PPM
// by an outside program and compared as RGB bytes.
class HeadlessPlatformTest : public HeadlessTest {};

TEST_F(HeadlessPlatformTest, ThePngShowsTheVisiblePageInPaletteColours) {
    ASSERT_TRUE(graphics_start());
    PaletteRecord palette = DEFAULT_PALETTE;
    // In an EGA register the low three bits add 0xAA to blue, green and red, the high three add
    // 0x55. 0x14 sets low red and high green, hence AA 55 00 below.
    palette[3] = 0x14;
    apply_palette(palette);
    fill_box(3, 10, 20, 29, 39);
    fill_box(15, 600, 340, 639, 349);
    const std::string png = path("page.png"), ppm = path("page.ppm");
    ASSERT_TRUE(host->write_png(png));
    ASSERT_EQ(std::system(("pngtopnm " + png + " > " + ppm).c_str()), 0) << "netpbm reads the PNG";
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max_value = 0;
    in >> magic >> width >> height >> max_value;
    // Exactly one whitespace byte parts the PPM header from the pixels; left in the stream it
    // would shift every colour by a byte.
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 350);
    std::vector<unsigned char> rgb(640 * 350 * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    auto at = [&](int x, int y) {
        const auto i = static_cast<std::size_t>(y * 640 + x) * 3;
        return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    EXPECT_EQ(at(15, 25), (std::array<int, 3>{0xAA, 0x55, 0x00}));
    EXPECT_EQ(at(639, 349), (std::array<int, 3>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(at(30, 25), (std::array<int, 3>{0, 0, 0}));

    // write_png follows the visible page, and nothing was drawn on page 1. The lambda holds rgb by
    // reference, so it reads the second picture.
    setvisualpage(1);
    ASSERT_TRUE(host->write_png(png));
    ASSERT_EQ(std::system(("pngtopnm " + png + " > " + ppm).c_str()), 0);
    std::ifstream blank(ppm, std::ios::binary);
    blank >> magic >> width >> height >> max_value;
    blank.get();
    blank.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    EXPECT_EQ(at(15, 25), (std::array<int, 3>{0, 0, 0})) << "page 1 is shown now";
}

TEST_F(HeadlessPlatformTest, TheSpeakerLogKeepsEachChangeWithItsVirtualTime) {
    host->time_us = 5000;
    platform().speaker->on(440);
    platform().clock->sleep_ms(100);
    platform().speaker->off();
    platform().speaker->on(-3);
    ASSERT_EQ(host->speaker_log.size(), 3u);
    EXPECT_EQ(host->speaker_log[0].time_us, 5000u);
    EXPECT_DOUBLE_EQ(host->speaker_log[0].frequency_hz, 440);
    EXPECT_EQ(host->speaker_log[1].time_us, 105000u);
    // 105000 us is past one tick of about 54925 us but short of two.
    EXPECT_EQ(host->speaker_log[1].tick, 1u);
    EXPECT_EQ(host->speaker_log[1].frequency_hz, 0);
    EXPECT_EQ(host->speaker_log[2].frequency_hz, 0) << "no negative frequencies";
    EXPECT_NEAR(speaker_frequency_for_divisor(1193180 / 440), 440.0, 0.5);
    // The timer chip counts a divisor of 0 as 65536: 1193180 / 65536 is about 18.2 Hz.
    EXPECT_NEAR(speaker_frequency_for_divisor(0), 18.2, 0.01);
}

TEST_F(HeadlessPlatformTest, KeysWaitForTheirTickAndFlushingKeepsLaterOnes) {
    host->push_key('a');
    host->push_key('b', 30);
    flush_keys();
    EXPECT_EQ(host->keys_waiting(), 1u);
    EXPECT_EQ(poll_key(), 0) << "not yet due";
    // The cast cuts off the fraction, which could leave the time just short of tick 30; the extra
    // microsecond makes up for it.
    host->time_us = static_cast<std::uint64_t>(30 * MICROSECONDS_PER_TICK) + 1;
    EXPECT_EQ(poll_key(), 'b');
    // The scripted run's emptying: keys of earlier ticks only.
    host->push_key('c', 29);
    host->push_key('d', 30);
    host->push_key('e', 31);
    // The clock stands at tick 30, so 'c' of tick 29 goes while 'd' and 'e' stay.
    host->flush_before(host->peek_ticks());
    EXPECT_EQ(poll_key(), 'd');
    EXPECT_EQ(poll_key(), 0) << "'e' is not yet due";
}

TEST_F(HeadlessPlatformTest, TheClockRunsAtEighteenPointTwoTicksASecond) {
    host->time_us = 0;
    host->sleep_ms(10000);
    EXPECT_EQ(host->peek_ticks(), 182u);
    const std::uint32_t before = host->peek_ticks();
    host->idle_until_next_tick();
    EXPECT_EQ(host->peek_ticks(), before + 1);
    EXPECT_EQ(host->now().year, 1994);
    host->date_time = DateTime{2031, 12, 31, 23, 59, 59};
    EXPECT_EQ(platform().clock->now().day, 31);
}

TEST_F(HeadlessPlatformTest, InitgraphReportsItsResultOnce) {
    int driver = 9, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grInvalidMode);
    EXPECT_EQ(graphresult(), grOk) << "graphresult clears the code";
    EXPECT_FALSE(display().graphics_mode);
    // With DETECT, initgraph writes the driver and mode it chose back through the pointers.
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, EGA);
    EXPECT_EQ(mode, EGAHI);
    EXPECT_TRUE(display().graphics_mode);
    EXPECT_STRNE(grapherrormsg(grNotDetected), grapherrormsg(grOk));
}

}  // namespace
