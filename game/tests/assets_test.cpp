// The game's own art: the generated "tarvik.dat" and "particle.bin" read
// back with the game's readers, the tiles checked for what the screens need
// of them, and screenshots of every picture, the sprite sheet and a board
// composed on the headless display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/art_palette.h"
#include "assets/asset_files.h"
#include "assets/pictures.h"
#include "assets/sprites.h"
#include "platform/png_writer.h"
#include "page_png.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const PICTURES[] = {"label.pcx", "tarvik.pcx", "menu.pcx", "sort.pcx", "hs.pcx"};

ByteVector read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

std::uint16_t le16(const ByteVector& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// The generator's files are written once into a folder of the suite; every
// test starts with a fresh headless display and fresh screen state.
class AssetsTest : public HeadlessTest {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("tarvik-assets-" + std::to_string(::getpid())));
        fs::create_directories(*dir_);
        sprites_ = new art::SpriteImages(art::draw_sprites());
        ASSERT_TRUE(art::write_game_assets(dir_->string()));
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*dir_, ignored);
        delete dir_;
        delete sprites_;
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(graphics_start());
    }

    static std::string library() { return (*dir_ / art::LIBRARY_FILE).string(); }
    static std::string sheet() { return (*dir_ / art::SPRITE_SHEET_FILE).string(); }
    static const art::SpriteImages& sprites() { return *sprites_; }

    // Whether the 26 x 20 cell at pixel (x, y) of page 0 shows the image.
    bool shows(int x, int y, const IndexedImage& image) {
        for (int j = 0; j < image.height; ++j)
            for (int i = 0; i < image.width; ++i)
                if (x + i < SCREEN_WIDTH && y + j < SCREEN_HEIGHT && display().pixel(0, x + i, y + j) != image.at(i, j))
                    return false;
        return true;
    }

private:
    static inline fs::path* dir_ = nullptr;
    static inline art::SpriteImages* sprites_ = nullptr;
};

// ---------------------------------------------------------------------------
// The image library.

TEST_F(AssetsTest, LibraryHasTheTagAndEveryPictureAsAFullScreenPcx) {
    const ByteVector lib = read_all(library());
    ASSERT_GE(lib.size(), 122u);
    EXPECT_EQ(lib[0], 0x70);
    std::set<std::string> names;
    std::size_t at = 122;
    while (at + 84 <= lib.size()) {
        ASSERT_EQ(lib[at], 0x01) << "entry record at " << at;
        const std::string key(lib.begin() + static_cast<long>(at) + 1, lib.begin() + static_cast<long>(at) + 13);
        const std::uint32_t length = le16(lib, at + 14) | (static_cast<std::uint32_t>(le16(lib, at + 16)) << 16);
        ASSERT_LE(at + 84 + length, lib.size());
        const std::size_t pcx = at + 84;
        SCOPED_TRACE(key);
        EXPECT_EQ(lib[pcx + 0], 0x0A);  // manufacturer
        EXPECT_EQ(lib[pcx + 2], 1);     // run-length encoded
        EXPECT_EQ(lib[pcx + 3], 1);     // bits per pixel
        EXPECT_EQ(le16(lib, pcx + 4), 0);
        EXPECT_EQ(le16(lib, pcx + 6), 0);
        EXPECT_EQ(le16(lib, pcx + 8), 639);
        EXPECT_EQ(le16(lib, pcx + 10), 349);
        EXPECT_EQ(lib[pcx + 65], 4);  // planes
        EXPECT_EQ(le16(lib, pcx + 66), 80);
        names.insert(key);
        at += 84 + length;
    }
    EXPECT_EQ(at, lib.size()) << "the directory ends exactly at the end of the file";
    EXPECT_EQ(names,
              (std::set<std::string>{"LABEL   .PCX", "TARVIK  .PCX", "MENU    .PCX", "SORT    .PCX", "HS      .PCX"}));
}

TEST_F(AssetsTest, EveryPictureDecodesIntoThePageExactlyAsDrawn) {
    const std::vector<art::Picture> drawn = art::draw_pictures(sprites());
    ASSERT_EQ(drawn.size(), std::size(PICTURES));
    for (const art::Picture& p : drawn) {
        SCOPED_TRACE(p.name);
        display().clear_page(0);
        ASSERT_EQ(show_library_picture(library().c_str(), p.name.c_str(), 0, 0, 0), PICTURE_OK);
        int wrong = 0;
        std::set<int> colours;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) wrong += display().pixel(0, x, y) != p.image.at(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(AssetsTest, EveryPictureCarriesTheGamePalette) {
    PaletteRecord expected{};
    std::copy(art::GAME_PALETTE.begin(), art::GAME_PALETTE.end(), expected.begin());
    for (const char* name : PICTURES) {
        SCOPED_TRACE(name);
        PaletteRecord palette{};
        palette.fill(0xFF);
        ASSERT_EQ(read_library_palette(library().c_str(), name, palette), PICTURE_OK);
        EXPECT_EQ(palette, expected);
    }
}

// The colours the game's code draws with must mean what it expects of them.
TEST_F(AssetsTest, PaletteGivesTheFixedColoursTheirRoles) {
    const auto& pal = art::GAME_PALETTE;
    EXPECT_EQ(pal[art::BLACK], 0x00);          // where stars twinkle
    EXPECT_EQ(pal[art::BROWN], 0x14);          // the level box the game fills
    EXPECT_EQ(pal[art::YELLOW] & 0x06, 0x06);  // the level figure: bright red and green
    // Every colour is distinct, so no two object colours can be confused.
    std::set<std::uint8_t> distinct(pal.begin(), pal.end());
    EXPECT_EQ(distinct.size(), 16u);
    for (std::uint8_t reg : pal) EXPECT_LT(reg, 64);
}

// Stars start only on cells whose top-left 8 x 8 pixels are black; the
// pictures shown during play and in the menu must leave room for them, and
// the score table must be black where names are typed and rubbed out.
TEST_F(AssetsTest, PicturesLeaveBlackWhereStarsTwinkleAndNamesAreTyped) {
    for (const art::Picture& p : art::draw_pictures(sprites())) {
        int black_corners = 0;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 23; ++col) {
                bool black = true;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) black = black && p.image.at(col * 26 + x, row * 20 + y) == 0;
                black_corners += black;
            }
        EXPECT_GE(black_corners, 40) << p.name;
        if (p.name == "hs.pcx") {
            for (int y = 113; y < 305; ++y)
                for (int x = 120; x < 540; ++x) ASSERT_EQ(p.image.at(x, y), 0) << x << "," << y;
        }
        if (p.name == "sort.pcx" || p.name == "menu.pcx") {
            // The level box is the game's colour 6 before the game fills it.
            EXPECT_EQ(p.image.at(36, 42), art::BROWN);
            EXPECT_EQ(p.image.at(60, 60), art::BROWN);
        }
    }
}

// ---------------------------------------------------------------------------
// The sprite sheet.

TEST_F(AssetsTest, SheetHoldsEveryTileTheGameDrawsAsImageBlocks) {
    const ByteVector bytes = read_all(sheet());
    ASSERT_EQ(bytes.size(), 326u * art::SPRITE_COUNT);
    for (std::size_t k = 0; k < art::SPRITE_COUNT; ++k) {
        EXPECT_EQ(le16(bytes, 326u * k), 25);
        EXPECT_EQ(le16(bytes, 326u * k + 2), 19);
    }
    ASSERT_EQ(load_sprite_sheet(sheet().c_str()), std::nullopt);
    ASSERT_EQ(sprite_table().count, art::SPRITE_COUNT);
    const std::vector<int> used = art::used_tile_numbers();
    EXPECT_EQ(used.back(), art::SPRITE_COUNT);
    EXPECT_EQ(MAX_SPRITES, art::SPRITE_COUNT) << "the loader must read every sprite the game draws";
    // Each tile the game draws is a real image: drawn, the cell shows it.
    for (int k : used) {
        SCOPED_TRACE(k);
        EXPECT_EQ(clamp_sprite(k), k);
        draw_tile(3, 4, k);
        EXPECT_TRUE(shows(3 * 26, 4 * 20, sprites()[k]));
    }
}

TEST_F(AssetsTest, UsedTilesAreDrawnAndUnusedNumbersAreBlank) {
    const std::vector<int> used = art::used_tile_numbers();
    const std::set<int> used_set(used.begin(), used.end());
    for (int n : {1, 8, 9, 104, 105, 135, 153, 155, 157, 159, 198, 199, 210, 211, 212, 213, 240, 241, 268, 269, 277})
        EXPECT_TRUE(used_set.count(n)) << n;
    const IndexedImage& blank = sprites()[TILE_BLANK];
    for (int k = 1; k <= art::SPRITE_COUNT; ++k) {
        bool is_blank = sprites()[k].pixels == blank.pixels;
        if (!used_set.count(k)) {
            EXPECT_TRUE(is_blank) << "unused " << k;
        } else if (k != 199 && (k < 159 || k > 198)) {  // the blank cell is meant to be empty
            EXPECT_FALSE(is_blank) << "used " << k;
        }
    }
    // The direction pictures may have empty cells, but each picture shows.
    for (int first : {159, 164, 169, 174, 179, 184, 189, 194}) {
        int drawn = 0;
        for (int k = first; k < first + 5; ++k) drawn += sprites()[k].pixels != blank.pixels;
        EXPECT_GE(drawn, 3) << first;
    }
}

// Every kind must be told from every other without colour: the silhouettes
// of the 12 shapes differ from each other, and within a shape the 8 colours
// differ.
TEST_F(AssetsTest, ObjectKindsDifferInShapeAcrossRowsAndInColourAcrossColumns) {
    const IndexedImage& socket = sprites()[EMPTY_CELL];
    auto silhouette = [&](int code) {
        std::vector<bool> s;
        for (std::size_t i = 0; i < socket.pixels.size(); ++i)
            s.push_back(sprites()[code].pixels[i] != socket.pixels[i]);
        return s;
    };
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            std::vector<bool> sa = silhouette(9 + 8 * a), sb = silhouette(9 + 8 * b);
            int differ = 0;
            for (std::size_t i = 0; i < sa.size(); ++i) differ += sa[i] != sb[i];
            EXPECT_GE(differ, 30) << "shapes of rows " << a << " and " << b;
        }
    for (int row = 0; row < 12; ++row) {
        std::set<std::uint8_t> main_colours;
        for (int column = 0; column < 8; ++column) {
            const IndexedImage& t = sprites()[9 + 8 * row + column];
            const std::vector<bool> own = silhouette(9 + 8 * row + column), first = silhouette(9 + 8 * row);
            int differ = 0;
            for (std::size_t i = 0; i < own.size(); ++i) differ += own[i] != first[i];
            EXPECT_LE(differ, 3) << "one shape per row: row " << row << " column " << column;
            int counts[16] = {};
            for (std::size_t i = 0; i < t.pixels.size(); ++i)
                if (t.pixels[i] != socket.pixels[i]) counts[t.pixels[i]]++;
            counts[art::BLACK] = 0;  // outline and shadow
            main_colours.insert(static_cast<std::uint8_t>(std::max_element(counts, counts + 16) - counts));
            EXPECT_EQ(std::max_element(counts, counts + 16) - counts, art::OBJECT_COLOURS[column])
                << "row " << row << " column " << column;
        }
        EXPECT_EQ(main_colours.size(), 8u);
    }
    // A marker shows its column's colour on an otherwise free socket.
    for (int column = 0; column < 8; ++column) {
        const IndexedImage& m = sprites()[1 + column];
        EXPECT_NE(m.pixels, socket.pixels);
        EXPECT_TRUE(std::count(m.pixels.begin(), m.pixels.end(), art::OBJECT_COLOURS[column]) > 10);
    }
}

// ---------------------------------------------------------------------------
// Pieces placed next to each other must join: the lit path of the cursor
// column and the wall beside the stacks' closed ends run on across the cell
// edges for every stack count and cursor position, the borders meet the
// corners, and the same holds across the cells of the multi-cell pictures.

// The tiles of the cursor column (9 cells, top first) and of the exit path
// block's left column (11 cells) for S stacks and cursor c.
struct Columns {
    int cursor[9];
    int wall[11];
    int path[11];
};

Columns board_columns(int S, int c) {
    Columns k{};
    const int half = S / 2;
    std::fill(std::begin(k.cursor), std::end(k.cursor), TILE_BLANK);
    k.cursor[3 - half] = TILE_CURSOR_TOP_END;
    k.cursor[4 - half + S] = TILE_CURSOR_BOTTOM_END;
    k.cursor[4 - half] = c == 0 ? TILE_CURSOR_FIRST_SELECTED : TILE_CURSOR_FIRST;
    k.cursor[4 - half + S - 1] = c == S - 1 ? TILE_CURSOR_LAST_SELECTED : TILE_CURSOR_LAST;
    for (int s = 1; s <= S - 2; ++s) {
        int t;
        if (c < half)
            t = s == c ? TILE_CURSOR_UPPER_SELECTED : (c < s && s < half ? TILE_CURSOR_PASSING : TILE_CURSOR_STACK);
        else
            t = s == c ? TILE_CURSOR_LOWER_SELECTED : (half < s && s < c ? TILE_CURSOR_PASSING : TILE_CURSOR_STACK);
        k.cursor[4 - half + s] = t;
    }
    k.cursor[4] =
        c == half ? TILE_CURSOR_CENTRE_SELECTED : (c < half ? TILE_CURSOR_CENTRE_UP : TILE_CURSOR_CENTRE_DOWN);
    for (int r = 0; r <= 10; ++r) {
        int t;
        if (r == 0)
            t = EMPTY_CELL;
        else if (r < 5 - half)
            t = TILE_BLANK;
        else if (r == 5 - half)
            t = c == 0 ? TILE_WALL_TOP_CORNER_OPEN : TILE_WALL_TOP_CORNER;
        else if (r < c + 5 - half)
            t = TILE_WALL;
        else if (r == c + 5 - half)
            t = TILE_WALL_END_ABOVE;
        else if (r == c + 6 - half)
            t = EMPTY_CELL;
        else if (r == c + 7 - half)
            t = c == S - 1 ? TILE_WALL_BOTTOM_CORNER_OPEN : TILE_WALL_END_BELOW;
        else if (r < 6 - half + S)
            t = TILE_WALL;
        else if (r == 6 - half + S)
            t = TILE_WALL_BOTTOM_CORNER;
        else
            t = TILE_BLANK;
        k.wall[r] = t;
        k.path[r] = r < c + 7 - half ? EMPTY_CELL : TILE_BLANK;
    }
    return k;
}

bool is_path_colour(std::uint8_t c) {
    return c == art::AMBER || c == art::YELLOW || c == art::BROWN || c == art::WHITE;
}

TEST_F(AssetsTest, CursorPathAndStackWallJoinAcrossCellsForEveryLayout) {
    const std::set<int> wall_pieces = {
        TILE_WALL_TOP_CORNER,      TILE_WALL_END_ABOVE,          TILE_WALL_END_BELOW,    TILE_WALL,
        TILE_WALL_TOP_CORNER_OPEN, TILE_WALL_BOTTOM_CORNER_OPEN, TILE_WALL_BOTTOM_CORNER};
    for (int S = 3; S <= 7; ++S)
        for (int c = 0; c < S; ++c) {
            SCOPED_TRACE("S=" + std::to_string(S) + " c=" + std::to_string(c));
            const Columns k = board_columns(S, c);
            for (int j = 0; j + 1 < 9; ++j) {
                const IndexedImage &up = sprites()[k.cursor[j]], &down = sprites()[k.cursor[j + 1]];
                for (int x = 0; x < 26; ++x)
                    ASSERT_EQ(is_path_colour(up.at(x, 19)), is_path_colour(down.at(x, 0)))
                        << "cursor column between " << k.cursor[j] << " and " << k.cursor[j + 1] << " at x " << x;
            }
            // The path leaves the buffer at the left edge of the line's row.
            const IndexedImage& entry = sprites()[k.cursor[4]];
            int lit = 0;
            for (int y = 0; y < 20; ++y) lit += is_path_colour(entry.at(0, y));
            EXPECT_GE(lit, 4);
            for (int r = 0; r + 1 <= 10; ++r) {
                if (!wall_pieces.count(k.wall[r]) || !wall_pieces.count(k.wall[r + 1])) continue;
                const IndexedImage &up = sprites()[k.wall[r]], &down = sprites()[k.wall[r + 1]];
                for (int x = 0; x < 26; ++x)
                    ASSERT_EQ(up.at(x, 19) != 0, down.at(x, 0) != 0)
                        << "wall between " << k.wall[r] << " and " << k.wall[r + 1] << " at x " << x;
            }
        }
}

TEST_F(AssetsTest, BordersMeetTheirCornersAndMultiCellPicturesHaveNoSeams) {
    auto joins_sideways = [&](int left, int right) {
        for (int y = 0; y < 20; ++y)
            if ((sprites()[left].at(25, y) != 0) != (sprites()[right].at(0, y) != 0)) return false;
        return true;
    };
    // Border above the stacks: cursor column end, border, border, corner.
    EXPECT_TRUE(joins_sideways(TILE_CURSOR_TOP_END, TILE_BORDER_ABOVE));
    EXPECT_TRUE(joins_sideways(TILE_BORDER_ABOVE, TILE_BORDER_ABOVE));
    EXPECT_TRUE(joins_sideways(TILE_BORDER_ABOVE, TILE_WALL_TOP_CORNER));
    EXPECT_TRUE(joins_sideways(TILE_BORDER_ABOVE, TILE_WALL_TOP_CORNER_OPEN));
    EXPECT_TRUE(joins_sideways(TILE_CURSOR_BOTTOM_END, TILE_BORDER_BELOW));
    EXPECT_TRUE(joins_sideways(TILE_BORDER_BELOW, TILE_WALL_BOTTOM_CORNER));
    EXPECT_TRUE(joins_sideways(TILE_BORDER_BELOW, TILE_WALL_BOTTOM_CORNER_OPEN));
    // The line: cap, sockets, end piece, buffer sockets.
    EXPECT_TRUE(joins_sideways(TILE_LINE_CAP_MIDDLE, EMPTY_CELL));
    EXPECT_TRUE(joins_sideways(EMPTY_CELL, TILE_LINE_END));
    EXPECT_TRUE(joins_sideways(TILE_LINE_END, EMPTY_CELL));
    EXPECT_TRUE(joins_sideways(TILE_LINE_CAP_TOP, TILE_PROGRESS_OFF));
    EXPECT_TRUE(joins_sideways(TILE_LINE_CAP_BOTTOM, TILE_PROGRESS_OFF));
    EXPECT_TRUE(joins_sideways(TILE_PROGRESS_OFF, TILE_PROGRESS_END_OFF));
    EXPECT_TRUE(joins_sideways(TILE_PROGRESS_ON, TILE_PROGRESS_END_ON));
    EXPECT_TRUE(joins_sideways(TILE_PROGRESS_OFF, TILE_PROGRESS_ON));
    // Labels and indicator pictures: each cell's right edge runs on into the
    // next cell's left edge (no frame or gap drawn at the cut).
    const std::vector<std::vector<int>> runs = {
        {213, 214, 215, 216}, {241, 242, 243, 244}, {220, 221, 222, 223}, {248, 249, 250, 251},
        {227, 228, 229, 230}, {255, 256, 257, 258}, {217, 218, 219},      {245, 246, 247},
        {224, 225, 226},      {252, 253, 254},      {231, 232, 233},      {259, 260, 261},
        {238, 239, 240},      {266, 267, 268},      {105, 106},           {107, 108}};
    for (const auto& run : runs)
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const IndexedImage &a = sprites()[run[i]], &b = sprites()[run[i + 1]];
            // The plate's edges above and below the lettering run straight on.
            for (int y : {0, 1, 2, 3, 4, 18, 19})
                EXPECT_EQ(a.at(25, y), b.at(0, y)) << run[i] << " | " << run[i + 1] << " row " << y;
        }
    // Normal and highlighted labels are different pictures of one layout.
    for (int k = 213; k <= 240; ++k)
        if (k < 234 || k > 237) {
            EXPECT_NE(sprites()[k].pixels, sprites()[k + 28].pixels) << k;
        }
}

// ---------------------------------------------------------------------------
// Screenshots from the headless back end, written to screens/ in the build
// folder: every picture, the whole sprite sheet, the menu and a board with
// a round under way.

class AssetScreens : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        fs::create_directories("screens");
        PaletteRecord palette{};
        ASSERT_EQ(read_library_palette(library().c_str(), "sort.pcx", palette), PICTURE_OK);
        apply_palette(palette);
        ASSERT_EQ(load_sprite_sheet(sheet().c_str()), std::nullopt);
        ASSERT_EQ(sprite_table().count, art::SPRITE_COUNT);
    }
    void save(const std::string& name) {
        ASSERT_TRUE(write_page_png(display(), 0, "screens/" + name));
        // The file read back shows the page, pixel for pixel in its colours.
        std::ifstream in("screens/" + name, std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgb = png_pixels(png, width, height);
        ASSERT_EQ(width, SCREEN_WIDTH);
        ASSERT_EQ(height, SCREEN_HEIGHT);
        int wrong = 0;
        std::set<int> colours;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const Rgb c = display().colour_of(display().pixel(0, x, y));
                const std::size_t at = (static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x)) * 3;
                wrong += rgb[at] != c.r || rgb[at + 1] != c.g || rgb[at + 2] != c.b;
                colours.insert(display().pixel(0, x, y));
            }
        EXPECT_EQ(wrong, 0) << name;
        EXPECT_GT(colours.size(), 2u) << name << " shows next to nothing";
    }
    void tile(int col, int row, int t) {
        draw_tile(col, row, t);
        EXPECT_TRUE(shows(col * 26, row * 20, sprites()[t])) << col << "," << row;
    }
    void digits(int col, int cells, unsigned value) {
        for (int i = cells - 1; i >= 0; --i) {
            tile(col + i, 2, 200 + static_cast<int>(value % 10));
            value /= 10;
            if (value == 0) {
                for (int j = i - 1; j >= 0; --j) tile(col + j, 2, 210);
                break;
            }
        }
    }
    void level(int shown) {
        fill_box(6, 36, 42, 60, 60);
        draw_text(52, 48, 14, "%d", shown);
    }
};

TEST_F(AssetScreens, EveryPicture) {
    for (const char* name : PICTURES) {
        ASSERT_EQ(show_library_picture(library().c_str(), name, 0, 0, 0), PICTURE_OK);
        save(std::string(name, std::strchr(name, '.')) + ".png");
    }
}

TEST_F(AssetScreens, SpriteSheet) {
    cleardevice();
    // 23 tiles a row with a pixel between them, sprite 1 at the top left.
    for (int k = 1; k <= art::SPRITE_COUNT; ++k) {
        const int i = (k - 1) % 23, j = (k - 1) / 23;
        putimage(2 + i * 27, 4 + j * 21, sprite_table().entry(k).block.get(), COPY_PUT);
    }
    save("sprites.png");
    // Enlarged twice, 96 to a page: sprites_1.png to sprites_3.png.
    for (int page = 0; page * 96 < art::SPRITE_COUNT; ++page) {
        cleardevice();
        for (int n = 0; n < 96 && page * 96 + n < art::SPRITE_COUNT; ++n) {
            const IndexedImage& t = sprites()[page * 96 + n + 1];
            const int x0 = 2 + (n % 12) * 53, y0 = 2 + (n / 12) * 43;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 52; ++x) display().set_pixel(0, x0 + x, y0 + y, t.at(x / 2, y / 2));
        }
        save("sprites_" + std::to_string(page + 1) + ".png");
    }
}

TEST_F(AssetScreens, MenuWithTheStacksPreview) {
    ASSERT_EQ(show_library_picture(library().c_str(), "menu.pcx", 0, 0, 0), PICTURE_OK);
    level(3);
    digits(11, 5, 4);
    digits(17, 3, 130);
    const int play[] = {213, 214, 215, 216}, scores[] = {248, 249, 250, 251}, lvl[] = {259, 260, 261, 202},
              sound[] = {266, 267, 268, 211}, objects[] = {245, 246, 247, 206}, stacks[] = {252, 253, 254, 205},
              save_[] = {255, 256, 257, 258};
    for (int i = 0; i < 4; ++i) {
        tile(4 + i, 4, play[i]), tile(4 + i, 6, scores[i]), tile(4 + i, 8, lvl[i]), tile(4 + i, 10, sound[i]);
        tile(9 + i, 6, objects[i]), tile(9 + i, 8, stacks[i]), tile(9 + i, 10, save_[i]);
    }
    // Preview of 5 empty stacks of 7 and the cursor on the middle one.
    const int S = 5, H = 7, G = 15, half = S / 2;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) {
            int t = 199;
            if (r == 3 - half) t = 111;
            if (r >= 4 - half && r < 4 - half + S) t = 135;
            if (r == 4 - half + S) t = 115;
            tile(G + c, 4 + r, t);
        }
    const Columns k = board_columns(S, half);
    for (int j = 0; j < 9; ++j) tile(G - 1, 4 + j, k.cursor[j]);
    for (int r = 0; r <= 10; ++r) tile(G + H, 2 + r, k.wall[r]), tile(G + H + 1, 2 + r, k.path[r]);
    save("menu_screen.png");
}

TEST_F(AssetScreens, BoardOfARoundUnderWay) {
    ASSERT_EQ(show_library_picture(library().c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);
    level(2);
    const int L = 7, H = 7, S = 5, c = 1, half = S / 2, G = L + 5 + 3;
    auto kind = [](int row, int column) { return 9 + 8 * row + column; };
    // Kinds of the round: rows 11 and 10 always, then random rows; each its
    // own column.
    const int kinds[5] = {kind(11, 4), kind(10, 1), kind(3, 6), kind(7, 0), kind(2, 2)};
    const int line[L] = {135, 135, 135, kinds[2], kinds[0], kinds[4], kinds[1]};
    for (int i = 0; i < L; ++i) tile(1 + i, 8, line[i]);
    for (int i = 0; i < L; ++i) {
        const int from_right = L - 1 - i;
        const int t = from_right == 0 ? 152 : (from_right < 3 ? 151 : 148);
        tile(1 + i, 7, t), tile(1 + i, 9, t);
    }
    tile(0, 7, 153), tile(0, 8, 155), tile(0, 9, 157), tile(L + 1, 8, 134);
    const int buffer[5] = {135, 135, kinds[3], kinds[0], kinds[2]};
    for (int i = 0; i < 5; ++i) {
        tile(L + 2 + i, 8, buffer[i]);
        tile(L + 2 + i, 6, 179 + i), tile(L + 2 + i, 7, 189 + i);
        tile(L + 2 + i, 9, 159 + i), tile(L + 2 + i, 10, 169 + i);
    }
    // Stack contents, open end first; the rest of a started stack shows the
    // marker of the kind that began it.
    const std::vector<std::vector<int>> stacks = {{kinds[1], kinds[1], kinds[1]},
                                                  {kinds[0], kinds[0], kinds[0], kinds[0], kinds[0]},
                                                  {},
                                                  {kinds[4], kinds[3]},
                                                  {kinds[2], kinds[2], kinds[2], kinds[2], kinds[2], kinds[2]}};
    for (int s = 0; s < S; ++s)
        for (int h = 0; h < H; ++h) {
            const std::vector<int>& stack = stacks[static_cast<std::size_t>(s)];
            int t = 135;
            if (!stack.empty()) {
                const int first = stack.back();
                t = h < static_cast<int>(stack.size()) ? stack[static_cast<std::size_t>(h)] : 1 + (first - 9) % 8;
            }
            tile(G + h, 8 - half + s, t);
        }
    for (int h = 0; h < H; ++h) tile(G + h, 7 - half, 111), tile(G + h, 8 - half + S, 115);
    const Columns k = board_columns(S, c);
    for (int j = 0; j < 9; ++j) tile(G - 1, 4 + j, k.cursor[j]);
    for (int r = 0; r <= 10; ++r) tile(G + H, 2 + r, k.wall[r]), tile(G + H + 1, 2 + r, k.path[r]);
    digits(7, 3, 4);
    digits(11, 5, 1234);
    digits(17, 3, 200);
    tile(12, 15, 139), tile(16, 15, 138), tile(14, 16, 145), tile(14, 14, 143), tile(11, 12, 141);
    tile(5, 12, 105), tile(6, 12, 106);
    save("board.png");
}

TEST_F(AssetScreens, GameOverAndScoreTable) {
    ASSERT_EQ(show_library_picture(library().c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);
    const int codes[] = {270, 271, 272, 273, 274, 275, 276};
    for (int i = 0; i < 7; ++i) tile(1 + i, 8, codes[i]);
    save("game_over.png");
    ASSERT_EQ(show_library_picture(library().c_str(), "hs.pcx", 0, 0, 0), PICTURE_OK);
    draw_text(376, 57, 12, "%d", 5);
    draw_text(510, 57, 12, "%d", 3);
    const char* names[] = {"Ada", "PC Demo", "Tomas", "Mirja"};
    for (int i = 0; i < 4; ++i) {
        const int y = 115 + i * 170 / 9, colour = i == 2 ? 14 : 12;
        draw_text(122, y, colour, "%-8s", names[i]);
        draw_text(230, y, colour, "%2d.%2d.%2d", 3 + i, 15 - i, 92);
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        draw_text(380, y, colour, "%-2d", 9 - 2 * i);
        draw_text(500, y, colour, "%7lu", 4210ul - 900ul * static_cast<unsigned long>(i));
        settextjustify(LEFT_TEXT, TOP_TEXT);
    }
    save("scores.png");
}

}  // namespace
