// Display memory of the EGA 640 x 350 16-colour mode: four bit planes of two
// pages each (80 bytes a scan line, page 1 at 32768 bytes into each plane),
// 16 palette registers of 6 bits plus the border, and the page shown.
//
// Whoever writes the planes directly calls touch() afterwards (with the area
// written, when it is known) so the window knows it must present a new frame
// and which part of it changed.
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

// A rectangle of the screen, half-open: x0 <= x < x1, y0 <= y < y1.
struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    bool operator==(const ScreenRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

constexpr ScreenRect FULL_SCREEN_RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

// The smallest rectangle holding both (an empty one adds nothing).
constexpr ScreenRect bounding_rect(const ScreenRect& a, const ScreenRect& b) {
    if (a.x1 <= a.x0 || a.y1 <= a.y0) return b;
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return a;
    return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1};
}

// What changed on a page since the window last showed it: a short list of
// rectangles on the screen. Rectangles that overlap or touch are joined;
// when the list is full, the new one joins the rectangle it grows least.
class DirtyRegion {
public:
    static constexpr std::size_t MAX_RECTS = 16;

    // Adds the rectangle, cut to the screen.
    void add(ScreenRect r) {
        r.x0 = r.x0 < 0 ? 0 : r.x0;
        r.y0 = r.y0 < 0 ? 0 : r.y0;
        r.x1 = r.x1 > SCREEN_WIDTH ? SCREEN_WIDTH : r.x1;
        r.y1 = r.y1 > SCREEN_HEIGHT ? SCREEN_HEIGHT : r.y1;
        if (r.empty()) return;
        // Join every rectangle the new one meets, until it meets none.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < count_; ++i) {
                if (meets(rects_[i], r)) {
                    r = bounding_rect(rects_[i], r);
                    rects_[i] = rects_[--count_];
                    joined = true;
                    break;
                }
            }
        }
        if (count_ < MAX_RECTS) {
            rects_[count_++] = r;
            return;
        }
        std::size_t best = 0;
        int best_growth = -1;
        for (std::size_t i = 0; i < count_; ++i) {
            const int growth = bounding_rect(rects_[i], r).area() - rects_[i].area();
            if (best_growth < 0 || growth < best_growth) {
                best = i;
                best_growth = growth;
            }
        }
        const ScreenRect joined = bounding_rect(rects_[best], r);
        rects_[best] = rects_[--count_];
        add(joined);  // it may now meet others
    }
    void add_all() {
        count_ = 1;
        rects_[0] = FULL_SCREEN_RECT;
    }
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    const ScreenRect* begin() const { return rects_.data(); }
    const ScreenRect* end() const { return rects_.data() + count_; }
    // The one rectangle holding them all.
    ScreenRect bounds() const {
        ScreenRect b{};
        for (const ScreenRect& r : *this) b = bounding_rect(b, r);
        return b;
    }

private:
    static bool meets(const ScreenRect& a, const ScreenRect& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    }
    std::array<ScreenRect, MAX_RECTS> rects_{};
    std::size_t count_ = 0;
};

struct Display {
    std::array<std::array<std::uint8_t, PLANE_SIZE>, PLANE_COUNT> planes{};
    PaletteRecord palette = DEFAULT_PALETTE;
    int visible_page = 0;
    bool graphics_mode = false;  // the 640 x 350 16-colour mode is set
    // Bumped on every change of a page's pixels, of the palette or of the
    // page shown; the window presents when it differs from the last frame's.
    std::array<std::uint64_t, PAGE_COUNT> page_version{};
    std::uint64_t palette_version = 0;
    // The areas of each page changed since the window last showed it; the
    // window empties the list of the page it shows.
    std::array<DirtyRegion, PAGE_COUNT> dirty{};

    // The whole page changed.
    void touch(int page) {
        page_version[static_cast<std::size_t>(page & 1)]++;
        dirty[static_cast<std::size_t>(page & 1)].add_all();
    }
    // Pixels within left..right, top..bottom (inclusive) changed.
    void touch(int page, int left, int top, int right, int bottom) {
        page_version[static_cast<std::size_t>(page & 1)]++;
        dirty[static_cast<std::size_t>(page & 1)].add({left, top, right + 1, bottom + 1});
    }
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
        for (std::size_t p = 0; p < PLANE_COUNT; ++p) colour |= ((planes[p][at] >> bit) & 1) << p;
        return colour;
    }
    // Sets a pixel; does not touch() (callers do so once per operation).
    void set_pixel(int page, int x, int y, int colour) {
        const std::size_t at = static_cast<std::size_t>(page) * PAGE_SIZE +
                               static_cast<std::size_t>(y) * BYTES_PER_LINE + static_cast<std::size_t>(x / 8);
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (std::size_t p = 0; p < PLANE_COUNT; ++p) {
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
