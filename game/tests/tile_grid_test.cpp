// Graphics start-up, the sprite sheet, the tile grid with its cache and the
// text and box operations.
#include <gmock/gmock.h>

#include <cstring>

#include "platform_fixture.h"

namespace {

// Sprite k is a 26 x 20 block filled with colour k % 16 and a frame of
// colour (k + 1) % 16, so a cell shows which sprite it holds.
IndexedImage sprite_image(int k) {
    // Colours repeat after 16 sprites, so sprites 4 and 20 look alike.
    IndexedImage image(SPRITE_WIDTH, SPRITE_HEIGHT, static_cast<std::uint8_t>(k % 16));
    // Only the top and bottom rows get the second colour, which is why shown_at() samples the top
    // row and not a side.
    for (int x = 0; x < SPRITE_WIDTH; ++x)
        image.at(x, 0) = image.at(x, SPRITE_HEIGHT - 1) = static_cast<std::uint8_t>((k + 1) % 16);
    return image;
}

// Starts the graphics before each test and gives the tests a sheet of recognisable sprites, loaded
// from a real file, with ways to read a cell back from the screen or paint over it.
class TileGridTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(graphics_start());
    }
    // Sprites are numbered from 1, as tile 0 stands for nothing, so sprite k is block k - 1 of the
    // file. The extra bytes at the end make a file whose length is not a whole number of records.
    void load_sheet(int count, std::size_t extra_bytes = 0) {
        std::vector<ByteVector> blocks;
        for (int k = 1; k <= count; ++k) blocks.push_back(encode_image_block(sprite_image(k)));
        ByteVector sheet = build_sprite_sheet(blocks);
        sheet.insert(sheet.end(), extra_bytes, 0x55);
        ASSERT_EQ(load_sprite_sheet(file("particle.bin", sheet).c_str()), std::nullopt);
    }
    // Which sprite a cell shows, judged by its centre and top row; -1 if none.
    int shown_at(int column, int row) {
        const int x = column * CELL_WIDTH, y = row * CELL_HEIGHT;
        const int fill = display().pixel(0, x + 13, y + 10), frame = display().pixel(0, x + 13, y);
        // An empty cell has 0 in both places and gives -1, as does a cell painted in one colour.
        // The answer is the sprite number modulo 16, so it names a sprite only below 16.
        return frame == (fill + 1) % 16 ? fill : -1;
    }
    // Covers the whole cell without touching the grid cache. The cache goes on naming the old
    // tile, and a test can tell from the paint whether the cell was drawn again.
    void paint_cell(int column, int row, int colour) {
        fill_box(colour, column * CELL_WIDTH, row * CELL_HEIGHT, column * CELL_WIDTH + 25, row * CELL_HEIGHT + 19);
    }
};

TEST_F(TileGridTest, SpriteCountIsTheFileLengthOver326) {
    // Six bytes of header plus 4 bytes x 4 planes x 20 rows make 326; an 8 x 8 image needs 6 + 1 x
    // 4 x 8 = 38.
    EXPECT_EQ(imagesize(0, 0, 25, 19), 326u);
    EXPECT_EQ(imagesize(0, 0, 7, 7), 38u);
    load_sheet(268, 100);
    EXPECT_EQ(sprite_table().count, 268);
    // One byte short of a fourth record: the division drops the remainder, and the count stays at
    // 3.
    load_sheet(3, 325);
    EXPECT_EQ(sprite_table().count, 3);
    load_sheet(0, 200);
    EXPECT_EQ(sprite_table().count, 0);
}

TEST_F(TileGridTest, TileNumbersAboveTheCountDrawAndCacheAsTheLastSprite) {
    load_sheet(12);
    std::uint16_t tiles[] = {300, 5};
    TileBlock block{2, 1, tiles};
    EXPECT_EQ(place_block(3, 4, block), 1);
    EXPECT_EQ(grid_cache().cells[4][3], 12);
    EXPECT_EQ(grid_cache().cells[4][4], 5);
    EXPECT_EQ(shown_at(3, 4), 12);
    EXPECT_EQ(shown_at(4, 4), 5);
    // place_block writes the position into the block, and refresh_block later draws from there
    // without being given one.
    EXPECT_EQ(block.col, 3);
    EXPECT_EQ(block.row, 4);
}

TEST_F(TileGridTest, SpritesLandToThePixelAtCellPositions) {
    load_sheet(20);
    draw_tile(1, 0, 7);  // x 26: not a multiple of 8
    const IndexedImage expected = sprite_image(7);
    for (int y = 0; y < SPRITE_HEIGHT; ++y)
        for (int x = 0; x < SPRITE_WIDTH; ++x) ASSERT_EQ(display().pixel(0, 26 + x, y), expected.at(x, y));
    // The columns just left and right of the sprite, 25 and 52, must stay untouched; a sprite
    // widened to whole bytes would spill into them.
    EXPECT_EQ(display().pixel(0, 25, 5), 0);
    EXPECT_EQ(display().pixel(0, 52, 5), 0);
    EXPECT_EQ(grid_cache().cells[0][1], 0) << "draw_tile leaves the cache alone";
}

TEST_F(TileGridTest, ColumnTwentyFourIsNeverVisibleAndRowSeventeenIsCut) {
    load_sheet(4);
    // Column 24 starts at x 624 and would end at 649, beyond the last pixel at 639. Such a sprite
    // is dropped whole, not cut.
    draw_tile(24, 3, 2);
    for (int x = 624; x < SCREEN_WIDTH; ++x) EXPECT_EQ(display().pixel(0, x, 65), 0);
    // Row 17 starts at y 340, so ten of its 20 rows fit on the 350-line screen. At the bottom the
    // sprite is cut, unlike at the right edge.
    draw_tile(3, 17, 2);
    EXPECT_EQ(display().pixel(0, 78 + 13, 340), 3);  // frame, top row
    EXPECT_EQ(display().pixel(0, 78 + 13, 349), 2);  // tenth row, the last on screen
}

TEST_F(TileGridTest, PlaceBlockGoesRowByRowAndStopsAtTheEdge) {
    load_sheet(10);
    std::uint16_t tiles[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    TileBlock block{3, 2, tiles};
    // Columns 23 and 24 take tiles 1 and 2, then column 25 is off the grid. That ends the whole
    // block, not just its first row, and the result is 0.
    EXPECT_EQ(place_block(23, 16, block), 0);
    EXPECT_EQ(grid_cache().cells[16][23], 1);
    EXPECT_EQ(grid_cache().cells[16][24], 2);
    EXPECT_EQ(grid_cache().cells[17][23], 0) << "the second row is never reached";
    EXPECT_EQ(grid_cache().cells[17][24], 0);

    EXPECT_EQ(place_block(20, 17, block), 0);  // second row would be row 18
    EXPECT_EQ(grid_cache().cells[17][20], 1);
    EXPECT_EQ(grid_cache().cells[17][22], 3);
}

TEST_F(TileGridTest, RefreshBlockGoesColumnByColumnAndStopsAtTheEdge) {
    load_sheet(10);
    std::uint16_t tiles[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    // The position is given in the block itself, as if place_block had put it there. Going down
    // column 23 first draws tiles 1 and 4, then column 24 gets 2 and 5, and column 25 ends it. The
    // same block placed row by row would lose its second row.
    TileBlock block{3, 2, tiles, nullptr, 23, 16};
    refresh_block(block);
    EXPECT_EQ(grid_cache().cells[16][23], 1);
    EXPECT_EQ(grid_cache().cells[17][23], 4);
    EXPECT_EQ(grid_cache().cells[16][24], 2);
    EXPECT_EQ(grid_cache().cells[17][24], 5);
    EXPECT_EQ(shown_at(23, 16), 1);
}

TEST_F(TileGridTest, BlocksOffTheGridToTheLeftOrTopDrawNothing) {
    load_sheet(10);
    std::uint16_t tiles[] = {1, 2, 3, 4};
    TileBlock block{2, 2, tiles};
    // The very first cell is off the grid, so the stop at the edge comes before anything is
    // stored, although column 0 would have fitted.
    EXPECT_EQ(place_block(-1, 0, block), 0);
    block.col = 0;
    block.row = -1;
    refresh_block(block);
    const GridCache empty{};
    EXPECT_EQ(std::memcmp(&grid_cache(), &empty, sizeof empty), 0);
}

TEST_F(TileGridTest, RefreshDrawsOnlyChangedCellsAndLeavesTextInPlace) {
    load_sheet(10);
    std::uint16_t tiles[] = {1, 2, 3};
    TileBlock block{3, 1, tiles};
    place_block(2, 2, block);
    // This paint and the text below cover two cells behind the cache's back. The cache still
    // matches the tiles, so a refresh must leave both alone.
    paint_cell(2, 2, 9);
    draw_text(3 * CELL_WIDTH + 2, 2 * CELL_HEIGHT + 4, 14, "%d", 42);
    const ByteVector text_shown = encode_page_png(display(), 0);
    // The version catches drawing that leaves the same pixels behind, which comparing the pictures
    // would miss.
    const auto version = display().page_version[0];
    refresh_block(block);
    EXPECT_EQ(display().page_version[0], version) << "nothing drawn";
    EXPECT_EQ(encode_page_png(display(), 0), text_shown);

    // Only the third tile now differs from the cache, so only column 4 may be drawn again.
    tiles[2] = 7;
    refresh_block(block);
    EXPECT_EQ(display().pixel(0, 2 * CELL_WIDTH + 13, 50), 9) << "unchanged cell keeps its paint";
    EXPECT_EQ(shown_at(4, 2), 7);

    place_block(2, 2, block);
    EXPECT_EQ(shown_at(2, 2), 1) << "place_block draws every cell again";
    EXPECT_EQ(shown_at(3, 2), 2);
}

TEST_F(TileGridTest, TileZeroIsStoredAndDrawsNothing) {
    load_sheet(10);
    std::uint16_t tiles[] = {4};
    TileBlock block{1, 1, tiles};
    place_block(5, 5, block);
    paint_cell(5, 5, 11);
    // The cache has to take the 0, or a later refresh would believe tile 4 is still there. The
    // screen keeps its paint, since tile 0 does not clear the cell.
    tiles[0] = 0;
    refresh_block(block);
    EXPECT_EQ(grid_cache().cells[5][5], 0);
    EXPECT_EQ(display().pixel(0, 5 * CELL_WIDTH + 13, 5 * CELL_HEIGHT + 10), 11);
    place_block(5, 5, block);
    EXPECT_EQ(display().pixel(0, 5 * CELL_WIDTH + 13, 5 * CELL_HEIGHT + 10), 11);
}

TEST_F(TileGridTest, DamagedSpriteHeadersDrawNothing) {
    ByteVector sheet = build_sprite_sheet({encode_image_block(sprite_image(1)), encode_image_block(sprite_image(2))});
    // The header holds the width less one, low byte first, so 0xFFFF stands for 65536.
    sheet[0] = 0xFF;  // sprite 1 claims to be 65536 pixels wide
    sheet[1] = 0xFF;
    // Byte 2 of the second record is the low byte of the height less one: 7 means 8 rows. Row 4 is
    // therefore drawn below and row 12 is not.
    sheet[326 + 2] = 7;  // sprite 2 claims 8 rows: it fits its record and draws them
    ASSERT_EQ(load_sprite_sheet(file("particle.bin", sheet).c_str()), std::nullopt);
    ASSERT_EQ(sprite_table().count, 2);
    draw_tile(1, 1, 1);
    for (int y = 20; y < 40; ++y)
        for (int x = 26; x < 52; ++x) ASSERT_EQ(display().pixel(0, x, y), 0);
    draw_tile(2, 2, 2);
    EXPECT_EQ(display().pixel(0, 52 + 13, 40 + 4), 2);
    EXPECT_EQ(display().pixel(0, 52 + 13, 40 + 12), 0);
}

TEST_F(TileGridTest, TextIsDrawnInItsColourWithTheCurrentJustification) {
    draw_text(100, 50, 14, "Score %d", 1234);
    const int width = textwidth("Score 1234"), height = textheight("S");
    EXPECT_GT(width, 40);
    EXPECT_GE(height, 8);
    int lit = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int c = display().pixel(0, x, y);
            if (c == 0) continue;
            ASSERT_EQ(c, 14);
            // The lit pixels must lie inside the box that textwidth and textheight report, which
            // ties the measuring functions to what is really drawn.
            ASSERT_TRUE(x >= 100 && x < 100 + width && y >= 50 && y < 50 + height) << x << "," << y;
            ++lit;
        }
    EXPECT_GT(lit, 40);

    cleardevice();
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    // Padded to seven characters with the digits at the end, so the last 9 stands against x = 500.
    draw_text(500, 100, 12, "%7lu", 99ul);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (int y = 95; y < 115; ++y)
        for (int x = 500; x < 520; ++x) ASSERT_EQ(display().pixel(0, x, y), 0) << "right-justified text ends at x";
    // The last "9" takes the 6 columns left of x, its stroke in the fifth.
    EXPECT_EQ(display().pixel(0, 498, 103), 12);
}

TEST_F(TileGridTest, TextIsCutAtFortyNineCharacters) {
    draw_text(0, 0, 15, "%s", std::string(80, 'H').c_str());
    const int limit = 49 * textwidth("H");
    for (int x = limit; x < SCREEN_WIDTH; ++x)
        for (int y = 0; y < 10; ++y) ASSERT_EQ(display().pixel(0, x, y), 0);
    // The 49th character is there, so the text is cut at exactly 49 and not earlier.
    EXPECT_EQ(display().pixel(0, limit - textwidth("H"), 3), 15);
}

TEST_F(TileGridTest, EraseCharWipesADrawnCharacter) {
    fill_box(0, 0, 0, 639, 349);
    draw_char(200, 200, 'W', 14);
    // Compares with an empty display to prove that the character was drawn; otherwise the check
    // after erase_char would pass on a screen that had been blank all along.
    EXPECT_NE(encode_page_png(display(), 0), [] {
        Display blank;
        return encode_page_png(blank, 0);
    }());
    erase_char(200, 200, 'W');
    for (int y = 190; y < 220; ++y)
        for (int x = 190; x < 220; ++x) ASSERT_EQ(display().pixel(0, x, y), 0);
}

TEST_F(TileGridTest, FillBoxIsSolidAndCutAtTheScreen) {
    // Both corners belong to the box: 36 and 60 are painted, 35 and 61 are not.
    fill_box(6, 36, 42, 60, 60);
    EXPECT_EQ(display().pixel(0, 36, 42), 6);
    EXPECT_EQ(display().pixel(0, 60, 60), 6);
    EXPECT_EQ(display().pixel(0, 35, 42), 0);
    EXPECT_EQ(display().pixel(0, 61, 60), 0);
    fill_box(3, 600, 300, 900, 900);
    EXPECT_EQ(display().pixel(0, 639, 349), 3);
    // Looks at the plane memory below the last visible line, where a box not cut at y 349 would
    // have written.
    for (const auto& plane : display().planes)
        for (std::size_t at = SCREEN_HEIGHT * BYTES_PER_LINE; at < PLANE_SIZE; ++at) ASSERT_EQ(plane[at], 0);
}

TEST_F(TileGridTest, GetimageAndPutimageRoundTripAtAnyColumn) {
    const IndexedImage image = pattern_image(30, 12);
    const ByteVector block = encode_image_block(image);
    putimage(13, 7, block.data(), COPY_PUT);
    // The image is 30 x 12, so from (13, 7) it reaches (42, 18), both included. An x of 13 is not
    // on a byte boundary, so the pixels are shifted on the way in and out.
    ByteVector read(imagesize(13, 7, 42, 18));
    getimage(13, 7, 42, 18, read.data());
    EXPECT_EQ(read, block);
    putimage(13, 7, block.data(), XOR_PUT);
    EXPECT_EQ(display().pixel(0, 20, 10), 0) << "xor with itself clears";
    // 620 + 30 is beyond 640, so nothing is drawn, not even the columns that would fit.
    putimage(620, 0, block.data(), COPY_PUT);  // would pass the right edge
    EXPECT_EQ(display().pixel(0, 625, 3), 0);
}

// Start-up failures say why on standard output and hand the program's end,
// with its exit code, back to the flow.
TEST_F(TileGridTest, AMissingSpriteSheetEndsTheProgramWithCodeZero) {
    // Only the path is made; no file is written there.
    const std::string missing = path("particle.bin");
    ::testing::internal::CaptureStdout();
    const Ending end = load_sprite_sheet(missing.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nCan't find file " + missing);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_EQ(sprite_table().count, 0);
    EXPECT_TRUE(display().graphics_mode) << "the flow closes the graphics";
}

TEST_F(TileGridTest, AGraphicsFailureEndsTheProgramWithCodeOne) {
    // SetUp has already started the graphics, so they are stopped first to let graphics_start()
    // run into the failure set below.
    graphics_stop();
    host->video_fails = true;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(graphics_start());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::MatchesRegex("\nGraphic error: .+\n"));
    EXPECT_FALSE(display().graphics_mode);
    EXPECT_EQ(GRAPHICS_FAILED_EXIT, 1);
}

TEST_F(TileGridTest, GraphicsStartSetsTheModeAndTopLeftText) {
    EXPECT_TRUE(display().graphics_mode);
    EXPECT_TRUE(host->video_open);
    EXPECT_EQ(graphics_state().justify_h, LEFT_TEXT);
    EXPECT_EQ(graphics_state().justify_v, TOP_TEXT);
    EXPECT_EQ(picture_reader().buffer_size, PICTURE_BUFFER_SIZE);
    graphics_stop();
    EXPECT_FALSE(display().graphics_mode);
    EXPECT_FALSE(host->video_open);
}

}  // namespace
