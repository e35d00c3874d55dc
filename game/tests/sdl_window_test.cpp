// The SDL back end in a real X window (run under xvfb-run): a picture, tiles
// and text drawn through the game's operations must show on the desktop at
// the window's 4:3 shape; keys typed into the window and closing it arrive
// as the game's key codes, and closing it ends the program.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/library_writer.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"
#include "screen/image_library.h"
#include "screen/sprite_sheet.h"
#include "screen/tile_grid.h"
#include "timing/keys.h"
#include "timing/timing.h"

namespace {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        const auto i = static_cast<std::size_t>(y * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The whole X screen, through ImageMagick's import, as binary PPM.
Screenshot take_screenshot(const std::string& ppm_path) {
    Screenshot shot;
    const std::string command = "import -window root -depth 8 ppm:" + ppm_path;
    if (std::system(command.c_str()) != 0) return shot;
    std::ifstream in(ppm_path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    in >> magic >> shot.width >> shot.height >> max_value;
    in.get();
    if (magic != "P6" || max_value != 255) return Screenshot{};
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    return shot;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tarvik-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        sdl = std::make_unique<SdlPlatform>();
        sdl->install();
        ASSERT_TRUE(graphics_start());
    }
    void TearDown() override {
        graphics_stop();
        sdl.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string file(const std::string& name, const ByteVector& bytes) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(write_bytes_to_file(path, bytes));
        return path;
    }
    // Where a page pixel's centre lands on the desktop.
    void to_screen(int px, int py, int& sx, int& sy) const {
        int wx, wy, ww, wh;
        sdl->window_area(wx, wy, ww, wh);
        const int w = std::min(ww, wh * 4 / 3), h = w * 3 / 4;
        sx = wx + (ww - w) / 2 + static_cast<int>((px + 0.5) * w / SCREEN_WIDTH);
        sy = wy + (wh - h) / 2 + static_cast<int>((py + 0.5) * h / SCREEN_HEIGHT);
    }
    // Polls until the screen has settled on a frame.
    void settle() {
        for (int i = 0; i < 6; ++i) poll_key();
    }

    std::filesystem::path dir;
    std::unique_ptr<SdlPlatform> sdl;
};

TEST_F(SdlWindowTest, APictureTilesAndTextShowInTheWindow) {
    // The picture: four bands of colours 1, 2, 4 and 5 down the page.
    IndexedImage picture(640, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            picture.at(x, y) = static_cast<std::uint8_t>(y < 88 ? 1 : y < 175 ? 2 : y < 262 ? 4 : 5);
    EgaPalette registers = DEFAULT_EGA_PALETTE;
    registers[1] = 0x14;  // the brown of the game's palettes
    const std::string library = file("tarvik.dat", build_image_library({{"sort.pcx", encode_pcx(picture, registers)}}));
    PaletteRecord palette{};
    ASSERT_EQ(read_library_palette(library.c_str(), "sort.pcx", palette), PICTURE_OK);
    apply_palette(palette);
    ASSERT_EQ(show_library_picture(library.c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);

    // Tiles: sprite k solid colour k + 8 with a white frame.
    std::vector<ByteVector> blocks;
    for (int k = 1; k <= 6; ++k) {
        IndexedImage sprite(26, 20, static_cast<std::uint8_t>(k + 8));
        for (int x = 0; x < 26; ++x) sprite.at(x, 0) = sprite.at(x, 19) = 15;
        blocks.push_back(encode_image_block(sprite));
    }
    ASSERT_EQ(load_sprite_sheet(file("particle.bin", build_sprite_sheet(blocks)).c_str()), std::nullopt);
    std::uint16_t tiles[] = {1, 2, 3, 4, 5, 6};
    TileBlock block{3, 2, tiles};
    ASSERT_EQ(place_block(9, 3, block), 1);
    fill_box(0, 300, 300, 460, 330);
    draw_text(310, 310, 14, "Score %d", 12345);
    settle();
    EXPECT_GE(sdl->frames_presented(), 1u);
    EXPECT_FALSE(sdl->present()) << "nothing changed: no new frame";

    const Screenshot shot = take_screenshot((dir / "shot.ppm").string());
    ASSERT_GT(shot.width, 0) << "import failed";
    std::system(("convert " + (dir / "shot.ppm").string() + " sdl_window.png").c_str());

    const Rgb brown = ega_register_colour(0x14), green = ega_register_colour(0x02);
    const struct {
        int x, y;
        Rgb colour;
    } probes[] = {
        {20, 40, brown},
        {600, 130, green},
        {20, 220, ega_register_colour(0x04)},
        {320, 250, ega_register_colour(0x04)},
        {9 * 26 + 13, 3 * 20 + 10, ega_register_colour(DEFAULT_PALETTE[9])},
        {11 * 26 + 13, 4 * 20 + 10, ega_register_colour(DEFAULT_PALETTE[14])},
        {10 * 26 + 13, 3 * 20 + 10, ega_register_colour(DEFAULT_PALETTE[10])},
        {305, 325, Rgb{0, 0, 0}},
    };
    for (const auto& probe : probes) {
        int sx, sy;
        to_screen(probe.x, probe.y, sx, sy);
        ASSERT_LT(sx, shot.width);
        ASSERT_LT(sy, shot.height);
        const Rgb got = shot.at(sx, sy);
        EXPECT_TRUE(same(got, probe.colour)) << "page " << probe.x << "," << probe.y << " screen " << sx << "," << sy
                                             << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // The window keeps the 4:3 shape: 640 x 350 pixels fill a 4:3 area.
    int wx, wy, ww, wh;
    ASSERT_TRUE(sdl->window_area(wx, wy, ww, wh));
    EXPECT_EQ(ww * 3, wh * 4);
    // The text shows in yellow somewhere in its box.
    int yellow = 0;
    const Rgb text_colour = ega_register_colour(DEFAULT_PALETTE[14]);
    int x0, y0, x1, y1;
    to_screen(305, 305, x0, y0);
    to_screen(400, 325, x1, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) yellow += same(shot.at(x, y), text_colour);
    EXPECT_GT(yellow, 60);
}

TEST_F(SdlWindowTest, KeysTypedIntoTheWindowArriveAsGameKeyCodes) {
    settle();
    const std::string keys =
        "xdotool search --sync --name '^tarvik$' windowfocus --sync key --delay 30 Right a A KP_8 F10 Return Num_Lock "
        "KP_6 b Num_Lock";
    ASSERT_EQ(std::system(keys.c_str()), 0);
    std::vector<int> got;
    for (int i = 0; i < 400 && got.size() < 8; ++i)
        if (const int key = poll_key()) got.push_back(key);
    // With Num Lock on the keypad is still the cursor keys, and no digit.
    EXPECT_EQ(got, (std::vector<int>{KEY_RIGHT, 'a', 'A', KEY_UP, KEY_F10, KEY_ENTER, KEY_RIGHT, 'b'}));
}

void quit_handler_for_test() {
    std::fputs("the quit handler ran\n", stderr);
    std::exit(0);
}

// The close button (SDL's quit event) ends the program through the quit
// handler from wherever the game is: here in a key poll, and in a tick wait
// (where an Esc would only have cut the wait short).
TEST_F(SdlWindowTest, ClosingTheWindowEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    settle();
    auto close_and = [](auto&& wait) {
        set_quit_handler(&quit_handler_for_test);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        wait();
        std::fputs("still running\n", stderr);
        std::exit(7);
    };
    EXPECT_EXIT(close_and([] {
                    for (int i = 0; i < 20; ++i) poll_key();
                }),
                ::testing::ExitedWithCode(0), "the quit handler ran");
    EXPECT_EXIT(close_and([] { wait_key_or_ticks(20); }), ::testing::ExitedWithCode(0), "the quit handler ran");
}

TEST_F(SdlWindowTest, AResizedWindowKeepsThePictureAtFourToThree) {
    fill_box(12, 0, 0, 639, 349);
    settle();
    ASSERT_EQ(std::system("xdotool search --sync --name '^tarvik$' windowsize --sync 900 400"), 0);
    settle();
    int wx, wy, ww, wh;
    ASSERT_TRUE(sdl->window_area(wx, wy, ww, wh));
    ASSERT_EQ(ww, 900);
    const Screenshot shot = take_screenshot((dir / "resized.ppm").string());
    ASSERT_GT(shot.width, 0);
    // 400 rows tall gives a 533-wide picture, centred, black bars beside it.
    const Rgb red = ega_register_colour(DEFAULT_PALETTE[12]);
    EXPECT_TRUE(same(shot.at(wx + 450, wy + 200), red));
    EXPECT_TRUE(same(shot.at(wx + 200, wy + 200), red));
    EXPECT_TRUE(same(shot.at(wx + 100, wy + 200), (Rgb{0, 0, 0})));
    EXPECT_TRUE(same(shot.at(wx + 800, wy + 200), (Rgb{0, 0, 0})));
}

}  // namespace

namespace {

TEST_F(SdlWindowTest, AltEnterTogglesFullscreenWithoutDeliveringEnter) {
    settle();
    int x, y, width, height;
    ASSERT_TRUE(sdl->window_area(x, y, width, height));
    ASSERT_EQ(std::system("xdotool search --sync --name '^tarvik$' windowfocus --sync key alt+Return"), 0);
    int key = 0;
    for (int i = 0; i < 40; ++i) key |= poll_key();
    int fx, fy, full_width, full_height;
    ASSERT_TRUE(sdl->window_area(fx, fy, full_width, full_height));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(full_width, 1280);
    EXPECT_EQ(full_height, 1024);
    ASSERT_EQ(std::system("xdotool search --sync --name '^tarvik$' windowfocus --sync key alt+Return"), 0);
    for (int i = 0; i < 40; ++i) key |= poll_key();
    ASSERT_TRUE(sdl->window_area(fx, fy, full_width, full_height));
    EXPECT_EQ(full_width, width);
    EXPECT_EQ(full_height, height);
}

}  // namespace

namespace {

// The accelerated path, where SDL_RENDER_DRIVER asks for the GL renderer
// (on this machine a GL driver that draws on the processor, without it the
// test is skipped): the page goes up into a texture a changed rectangle at a
// time, so after changes in several places, at any horizontal offset, the
// window must show every one of them and still the rest of the page.
TEST(SdlAcceleratedWindowTest, ChangedAreasReachTheWindowAndTheRestStays) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    auto sdl = std::make_unique<SdlPlatform>();
    sdl->install();
    ASSERT_TRUE(graphics_start());
    unsetenv("SDL_RENDER_DRIVER");
    if (!sdl->accelerated()) {
        graphics_stop();
        GTEST_SKIP() << "SDL gave no GL renderer here";
    }
    const auto dir = std::filesystem::temp_directory_path() / ("tarvik-gl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Cells of 26 x 20 in colours 1..15 by position.
    auto cell_colour = [](int col, int row) { return (col * 7 + row * 3) % 15 + 1; };
    for (int row = 0; row < 17; ++row)
        for (int col = 0; col < 24; ++col)
            fill_box(cell_colour(col, row), col * 26, row * 20, col * 26 + 25, row * 20 + 19);
    for (int i = 0; i < 6; ++i) poll_key();
    // Three changes: one in a cell starting off a byte boundary, one
    // within a single byte's columns, one at the right edge.
    const struct {
        int x0, y0, x1, y1, colour;
    } changes[] = {{13, 47, 64, 90, 0}, {201, 150, 205, 170, 15}, {590, 300, 639, 349, 12}};
    for (const auto& c : changes) {
        fill_box(c.colour, c.x0, c.y0, c.x1, c.y1);
        for (int i = 0; i < 3; ++i) poll_key();
    }
    const Screenshot shot = take_screenshot((dir / "gl.ppm").string());
    int wx = 0, wy = 0, ww = 0, wh = 0;
    const bool open = sdl->window_area(wx, wy, ww, wh);
    graphics_stop();
    std::error_code ignored;
    ASSERT_GT(shot.width, 0) << "import failed";
    ASSERT_TRUE(open);
    const int w = std::min(ww, wh * 4 / 3), h = w * 3 / 4;
    auto screen_at = [&](int px, int py) {
        return shot.at(wx + (ww - w) / 2 + static_cast<int>((px + 0.5) * w / SCREEN_WIDTH),
                       wy + (wh - h) / 2 + static_cast<int>((py + 0.5) * h / SCREEN_HEIGHT));
    };
    auto expected = [&](int px, int py) {
        for (const auto& c : changes)
            if (px >= c.x0 && px <= c.x1 && py >= c.y0 && py <= c.y1) return c.colour;
        return cell_colour(px / 26, py / 20);
    };
    // Every page pixel whose neighbours share its colour (no seam blends
    // there) shows exactly that colour.
    int checked = 0, wrong = 0;
    std::string first_wrong;
    for (int py = 1; py < 339; py += 3)
        for (int px = 1; px < 623; px += 3) {
            const int colour = expected(px, py);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) uniform = uniform && expected(px + dx, py + dy) == colour;
            if (!uniform) continue;
            ++checked;
            const Rgb want = ega_register_colour(DEFAULT_PALETTE[static_cast<std::size_t>(colour)]);
            const Rgb got = screen_at(px, py);
            if (!same(got, want) && wrong++ == 0)
                first_wrong = std::to_string(px) + "," + std::to_string(py) + " colour " + std::to_string(colour);
        }
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(wrong, 0) << "first at page " << first_wrong;
    sdl.reset();
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
