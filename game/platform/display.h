// Display memory of the EGA 640 x 350 16-colour mode: four bit planes of two
// pages each (80 bytes a scan line, page 1 at 32768 bytes into each plane),
// 16 palette registers of 6 bits plus the border, and the page shown.
//
// Whoever writes the planes directly calls touch() afterwards so the window
// knows it must present a new frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 350;
constexpr int BYTES_PER_LINE = 80;
constexpr std::size_t PAGE_SIZE = 32768;  // per plane
constexpr int PAGE_COUNT = 2;
constexpr int PLANE_COUNT = 4;
constexpr std::size_t PLANE_SIZE = PAGE_SIZE * PAGE_COUNT;
static_assert(BYTES_PER_LINE * SCREEN_HEIGHT <= static_cast<int>(PAGE_SIZE));

// 16 palette registers then the border register.
using PaletteRecord = std::array<std::uint8_t, 17>;

// The EGA's own colours after a mode set: register values 0..5, 20, 7, 56..63.
constexpr PaletteRecord DEFAULT_PALETTE = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                           0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};

struct Rgb {
    std::uint8_t r, g, b;
};

// A 6-bit register value as 8-bit components: each component is
// (2 x primary bit + secondary bit) x 0x55; bits 5..0 are secondary red,
// green, blue, primary red, green, blue.
constexpr Rgb ega_register_colour(std::uint8_t reg) {
    auto level = [reg](int primary, int secondary) {
        return static_cast<std::uint8_t>((2 * ((reg >> primary) & 1) + ((reg >> secondary) & 1)) * 0x55);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

struct Display {
    std::array<std::array<std::uint8_t, PLANE_SIZE>, PLANE_COUNT> planes{};
    PaletteRecord palette = DEFAULT_PALETTE;
    int visible_page = 0;
    bool graphics_mode = false;  // the 640 x 350 16-colour mode is set
    // Bumped on every change of a page's pixels, of the palette or of the
    // page shown; the window presents when it differs from the last frame's.
    std::array<std::uint64_t, PAGE_COUNT> page_version{};
    std::uint64_t palette_version = 0;

    void touch(int page) { page_version[static_cast<std::size_t>(page & 1)]++; }
    void set_palette(const PaletteRecord& p) {
        palette = p;
        palette_version++;
    }

    // Colour index 0..15 of a pixel; coordinates must be on the screen.
    int pixel(int page, int x, int y) const {
        const std::size_t at = static_cast<std::size_t>(page) * PAGE_SIZE +
                               static_cast<std::size_t>(y) * BYTES_PER_LINE + static_cast<std::size_t>(x / 8);
        const int bit = 7 - (x % 8);
        int colour = 0;
        for (int p = 0; p < PLANE_COUNT; ++p) colour |= ((planes[p][at] >> bit) & 1) << p;
        return colour;
    }
    // Sets a pixel; does not touch() (callers do so once per operation).
    void set_pixel(int page, int x, int y, int colour) {
        const std::size_t at = static_cast<std::size_t>(page) * PAGE_SIZE +
                               static_cast<std::size_t>(y) * BYTES_PER_LINE + static_cast<std::size_t>(x / 8);
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (int p = 0; p < PLANE_COUNT; ++p) {
            if ((colour >> p) & 1)
                planes[p][at] |= mask;
            else
                planes[p][at] = static_cast<std::uint8_t>(planes[p][at] & ~mask);
        }
    }
    void clear_page(int page) {
        for (auto& plane : planes)
            for (std::size_t i = 0; i < PAGE_SIZE; ++i) plane[static_cast<std::size_t>(page) * PAGE_SIZE + i] = 0;
        touch(page);
    }
    // The RGB colour of a palette index under the current palette.
    Rgb colour_of(int index) const { return ega_register_colour(palette[static_cast<std::size_t>(index & 15)]); }
};

// The display's video output: the window, or nothing in the headless run.
class VideoOutput {
public:
    virtual ~VideoOutput() = default;
    // Opens the output for the graphics mode; false when it cannot be shown.
    virtual bool open_video() = 0;
    virtual void close_video() = 0;
};
