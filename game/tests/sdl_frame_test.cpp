// The frames the SDL back end's software path sends (SDL's dummy video
// driver, whose window surface stays readable): the picture at three window
// sizes against a reference scaler written here and against SDL's own
// renderer drawing the same way, and the rectangles a small change sends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
    std::uint32_t at(int x, int y) const { return pixels[index(x, y)]; }
};

std::uint32_t rgb_of(const Display& d, int index) {
    const Rgb c = d.colour_of(index);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Where window pixel i of n samples a picture `big` pixels long: the pixel
// to its left and the weight (of 128) of the one after it. Positions are in
// 1/65536 of a pixel, from the centre of the first window pixel.
void sample(int big, int n, int i, int& index, int& weight) {
    const long long step = (static_cast<long long>(big) << 16) / n;
    const long long at = (step + 1) / 2 - 32768 + i * step;
    index = 0;
    weight = 0;
    if (at < 0) return;
    index = static_cast<int>(at >> 16);
    if (index > big - 2) {
        index = big - 1;
        return;
    }
    weight = static_cast<int>((at >> 9) & 127);
}

// The window as it must look: black, and the page at 4:3 as large as fits,
// centred; the page enlarged by the smallest whole factor that reaches that
// size and sampled linearly at each window pixel.
Frame reference_frame(const Display& d, int width, int height) {
    Frame f{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)};
    const int w = std::min(width, height * 4 / 3), h = w * 3 / 4;
    const int left = (width - w) / 2, top = (height - h) / 2;
    const int kx = (w + 639) / 640, ky = (h + 349) / 350;
    auto big = [&](int i, int j) {
        return rgb_of(d, d.pixel(0, std::min(i, 640 * kx - 1) / kx, std::min(j, 350 * ky - 1) / ky));
    };
    for (int y = 0; y < h; ++y) {
        int j, fy;
        sample(350 * ky, h, y, j, fy);
        for (int x = 0; x < w; ++x) {
            int i, fx;
            sample(640 * kx, w, x, i, fx);
            const std::uint32_t c00 = big(i, j), c10 = big(i + 1, j), c01 = big(i, j + 1), c11 = big(i + 1, j + 1);
            std::uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                auto ch = [shift](std::uint32_t c) { return static_cast<int>(c >> shift & 255); };
                const int value =
                    ((128 - fy) * ((128 - fx) * ch(c00) + fx * ch(c10)) + fy * ((128 - fx) * ch(c01) + fx * ch(c11))) >>
                    14;
                out |= static_cast<std::uint32_t>(value) << shift;
            }
            f.pixels[f.index(left + x, top + y)] = out;
        }
    }
    return f;
}

// The same window drawn the way it was drawn before the software path had
// its own scaler: SDL's software renderer copying the page into a whole
// multiple and that, linearly filtered, into the window.
Frame sdl_renderer_frame(const Display& d, int width, int height) {
    Frame f{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)};
    std::vector<std::uint32_t> page(640 * 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            page[static_cast<std::size_t>(y * 640 + x)] = 0xFF000000u | rgb_of(d, d.pixel(0, x, y));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* small = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 350);
    SDL_SetTextureScaleMode(small, SDL_ScaleModeNearest);
    SDL_UpdateTexture(small, nullptr, page.data(), 640 * 4);
    const int w = std::min(width, height * 4 / 3), h = w * 3 / 4;
    SDL_Texture* sharp = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           640 * ((w + 639) / 640), 350 * ((h + 349) / 350));
    SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, sharp);
    SDL_RenderCopy(r, small, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    const SDL_Rect dest{(width - w) / 2, (height - h) / 2, w, h};
    SDL_RenderCopy(r, sharp, nullptr, &dest);
    SDL_RenderPresent(r);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.pixels[f.index(x, y)] = reinterpret_cast<const std::uint32_t*>(
                                          static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x] &
                                      0xFFFFFFu;
    SDL_DestroyTexture(sharp);
    SDL_DestroyTexture(small);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return f;
}

// The first pixel where two frames differ, as text, or "" when they agree.
std::string first_difference(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                char text[80];
                std::snprintf(text, sizeof text, "at %d,%d: %06X against %06X", x, y, a.at(x, y), b.at(x, y));
                return text;
            }
    return "";
}

class SdlFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdl = std::make_unique<SdlPlatform>(SdlWindowOptions{false, 1, false, true});
        sdl->install();
        ASSERT_TRUE(graphics_start());
        // Every colour beside every other, across and down, with edges that
        // fall inside window pixels at any size.
        Display& d = sdl->display;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) d.set_pixel(0, x, y, (x * 7 + y * 13 + (x * y) % 5) & 15);
        d.touch(0);
    }
    void TearDown() override {
        graphics_stop();
        sdl.reset();
    }
    Frame frame() const {
        Frame f;
        EXPECT_TRUE(sdl->frame_pixels(f.pixels, f.width, f.height));
        return f;
    }
    std::unique_ptr<SdlPlatform> sdl;
};

TEST_F(SdlFrameTest, TheFrameIsTheReferencePictureAtEveryWindowSize) {
    ASSERT_FALSE(sdl->accelerated());
    const struct {
        int width, height;
    } sizes[] = {{960, 720}, {1280, 960}, {1366, 768}};  // the last one with black bands
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        sdl->set_window_size(size.width, size.height);
        ASSERT_TRUE(sdl->present());
        const Frame shown = frame();
        EXPECT_EQ(first_difference(shown, reference_frame(sdl->display, size.width, size.height)), "");
        EXPECT_EQ(first_difference(shown, sdl_renderer_frame(sdl->display, size.width, size.height)), "");
    }
}

TEST_F(SdlFrameTest, OneTileChangedSendsThatTileAlone) {
    sdl->set_window_size(1366, 768);
    ASSERT_TRUE(sdl->present());
    const Frame before = frame();
    const std::uint64_t frames = sdl->frames_presented();
    EXPECT_FALSE(sdl->present()) << "nothing changed, no frame";
    EXPECT_EQ(sdl->frames_presented(), frames);

    // A 26 x 20 tile of colour 12 at a cell of the board, drawn as the
    // game draws tiles.
    std::vector<std::uint8_t> tile(imagesize(0, 0, 25, 19));
    getimage(0, 0, 25, 19, tile.data());
    setfillstyle(SOLID_FILL, 12);
    bar(0, 0, 25, 19);
    getimage(0, 0, 25, 19, tile.data());
    ASSERT_TRUE(sdl->present());
    const Frame reset = frame();
    const int tx = 8 * 26, ty = 7 * 20;
    putimage(tx, ty, tile.data(), COPY_PUT);
    ASSERT_TRUE(sdl->present());
    const std::vector<ScreenRect> sent = sdl->last_frame_rects();
    ASSERT_EQ(sent.size(), 1u);

    // The window pixels that sample the tile: 1366 x 768 shows the page at
    // 1024 x 768 from x = 171, 1.6 window pixels a page pixel across and
    // about 2.19 down; one more pixel each side where a seam blends.
    const Frame after = frame();
    const Frame expected = reference_frame(sdl->display, 1366, 768);
    EXPECT_EQ(first_difference(after, expected), "");
    const ScreenRect r = sent[0];
    EXPECT_LE(r.x0, 171 + tx * 1024 / 640);
    EXPECT_GE(r.x0, 171 + tx * 1024 / 640 - 1);
    EXPECT_GE(r.x1, 171 + (tx + 26) * 1024 / 640);
    EXPECT_LE(r.x1, 171 + (tx + 26) * 1024 / 640 + 1);
    EXPECT_LE(r.y0, ty * 768 / 350);
    EXPECT_GE(r.y0, ty * 768 / 350 - 1);
    EXPECT_GE(r.y1, (ty + 20) * 768 / 350);
    EXPECT_LE(r.y1, (ty + 20) * 768 / 350 + 1);
    // Nothing outside the rectangle was touched.
    int outside_changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if ((x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) && after.at(x, y) != reset.at(x, y)) ++outside_changed;
    EXPECT_EQ(outside_changed, 0);
    EXPECT_NE(first_difference(before, after), "");
}

TEST_F(SdlFrameTest, APaletteChangeOrAPageFlipSendsTheWholeWindow) {
    sdl->set_window_size(960, 720);
    ASSERT_TRUE(sdl->present());
    PaletteRecord p = DEFAULT_PALETTE;
    p[3] = 0x3F;
    sdl->display.set_palette(p);
    ASSERT_TRUE(sdl->present());
    EXPECT_EQ(sdl->last_frame_rects(), (std::vector<ScreenRect>{{0, 0, 960, 720}}));
    EXPECT_EQ(first_difference(frame(), reference_frame(sdl->display, 960, 720)), "");

    // Drawn on the page not shown, then shown.
    sdl->display.dirty[1].clear();
    sdl->display.set_pixel(1, 5, 5, 9);
    sdl->display.touch(1, 5, 5, 5, 5);
    setvisualpage(1);
    ASSERT_TRUE(sdl->present());
    EXPECT_EQ(sdl->last_frame_rects(), (std::vector<ScreenRect>{{0, 0, 960, 720}}));
}

}  // namespace
