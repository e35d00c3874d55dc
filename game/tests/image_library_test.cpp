// The image library reader: result codes, name keys, decoding into the
// display pages with clipping, chunked reading and the palette.
#include <random>

#include "platform_fixture.h"

namespace {

// Builds small image libraries in memory, writes them to files and has the reader decode them into
// the two display pages, where pixels, raw plane bytes or result codes are compared with what went
// in. The same pattern_image call gives the same picture again, so a test can rebuild its
// expectation; another last argument gives a picture that can be told apart. Decoding needs the
// graphics mode, which the fixture starts before each test. Tests of failures first put a known
// picture or zeros where a stray write would show.
class ImageLibraryTest : public HeadlessTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without the
    // graphics mode.
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(graphics_start());
    }
    // The page's pixels agree with the image at (x0, y0) where the image lies.
    ::testing::AssertionResult page_shows(int page, const IndexedImage& image, int x0 = 0, int y0 = 0) {
        // Both loops stop at the screen's edge, so an image that hangs over it is compared only
        // where it can be seen. Pixels outside the image are not looked at.
        for (int y = 0; y < image.height && y0 + y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < image.width && x0 + x < SCREEN_WIDTH; ++x)
                if (display().pixel(page, x0 + x, y0 + y) != image.at(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x0 + x << "," << y0 + y;
        return ::testing::AssertionSuccess();
    }
    // The file name is the same for each call, so a test that needs several libraries side by side
    // gives the others names of their own.
    std::string one_picture_library(const IndexedImage& image, const std::string& name = "sort.pcx") {
        return file("tarvik.dat", build_image_library({{name, encode_pcx(image)}}));
    }
};

TEST_F(ImageLibraryTest, EntryKeyPadsTheBaseNameAndUpperCases) {
    // A key is 12 bytes: the base name filled with spaces to 8, then the dot and extension, filled
    // with zero bytes. The last case passes its length because a string made from the bare literal
    // would end at the first zero.
    const std::pair<const char*, std::string> cases[] = {
        {"sort.pcx", "SORT    .PCX"},
        {"Sort.PCX", "SORT    .PCX"},
        {"hs.pcx", "HS      .PCX"},
        {"abcdefgh.xyz", "ABCDEFGH.XYZ"},
        {"menu.p", std::string("MENU    .P\0\0", 12)},
    };
    for (const auto& [name, expected] : cases) {
        char key[LIBRARY_KEY_SIZE];
        library_key(name, key);
        // The key has no terminating zero, so the length must be given.
        EXPECT_EQ(std::string(key, LIBRARY_KEY_SIZE), expected) << name;
    }
}

TEST_F(ImageLibraryTest, FindsAnEntryWhateverTheCaseOfTheRequestedName) {
    const IndexedImage image = pattern_image(640, 350);
    const std::string lib = one_picture_library(image);
    for (const char* name : {"Sort.PCX", "sort.pcx", "SORT.PCX"}) {
        // Without this, the second and third names could pass on the pixels the first one left.
        display().clear_page(0);
        EXPECT_EQ(show_library_picture(lib.c_str(), name, 0, 0, 0), PICTURE_OK) << name;
        EXPECT_TRUE(page_shows(0, image)) << name;
    }
}

TEST_F(ImageLibraryTest, LowerCaseStoredNamesAreNeverFound) {
    ByteVector bytes = new_image_library();
    // The entry is appended with its name as given. The requested name becomes "SORT    .PCX" and
    // is compared byte for byte, so the lower-case entry does not match.
    append_library_entry(bytes, "sort    .pcx", encode_pcx(pattern_image(16, 4)));
    const std::string lib = file("tarvik.dat", bytes);
    EXPECT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 0), LIBRARY_NOT_FOUND);
}

TEST_F(ImageLibraryTest, TheFirstOfTwoEntriesWithTheSameNameIsTaken) {
    // Two different patterns, so the page tells which entry was decoded. The label entry in front
    // makes the search pass over a name that does not match.
    const IndexedImage first = pattern_image(64, 8, 1), second = pattern_image(64, 8, 5);
    const std::string lib = file("tarvik.dat", build_image_library({{"label.pcx", encode_pcx(pattern_image(8, 8))},
                                                                    {"sort.pcx", encode_pcx(first)},
                                                                    {"sort.pcx", encode_pcx(second)}}));
    ASSERT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);
    EXPECT_TRUE(page_shows(0, first));
}

TEST_F(ImageLibraryTest, ResultCodesLeaveThePageAsItWas) {
    const ByteVector good = build_image_library({{"sort.pcx", encode_pcx(pattern_image(32, 4))}});
    // Each copy differs from the good library in one byte: the tag at the start, the marker of the
    // first directory entry, or the first byte of the picture data behind the single entry.
    ByteVector bad_tag = good, bad_marker = good, not_pcx = good;
    bad_tag[0] = 0x71;
    bad_marker[LIBRARY_HEADER_SIZE] = 0x02;
    not_pcx[LIBRARY_HEADER_SIZE + LIBRARY_ENTRY_SIZE] = 0x0B;
    ByteVector short_data = new_image_library();
    // The 100 bytes begin with PCX's 0x0A but are fewer than its 128-byte header, so the reader
    // gets past the signature and fails on the length.
    append_library_entry(short_data, "SORT    .PCX", ByteVector(100, 0x0A));
    const struct {
        const char* what;
        std::string library;
        const char* picture;
        int expected;
    } cases[] = {
        {"missing file", path("none.dat"), "sort.pcx", PICTURE_CANNOT_OPEN},
        {"tag not 0x70", file("tag.dat", bad_tag), "sort.pcx", LIBRARY_BAD_HEADER},
        {"shorter than its header", file("short.dat", ByteVector(121, 0x70)), "sort.pcx", LIBRARY_BAD_HEADER},
        {"entry marker not 0x01", file("marker.dat", bad_marker), "sort.pcx", LIBRARY_BAD_ENTRY},
        {"name not there", file("good.dat", good), "menu.pcx", LIBRARY_NOT_FOUND},
        {"empty directory", file("empty.dat", new_image_library()), "sort.pcx", LIBRARY_NOT_FOUND},
        {"data not PCX", file("notpcx.dat", not_pcx), "sort.pcx", PICTURE_NOT_PCX},
        {"data shorter than a header", file("shortdata.dat", short_data), "sort.pcx", PICTURE_READ_FAILED},
    };
    // The page starts out full of a known picture, so a failing call that cleared or drew anything
    // would be noticed.
    const IndexedImage before = pattern_image(640, 350, 3);
    ASSERT_EQ(show_library_picture(one_picture_library(before).c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);
    for (const auto& c : cases) {
        EXPECT_EQ(show_library_picture(c.library.c_str(), c.picture, 0, 0, 0), c.expected) << c.what;
        EXPECT_TRUE(page_shows(0, before)) << c.what;
        PaletteRecord palette{};
        // The palette reader has to return the same code for failures in the file, its header or
        // its directory; the two cases with faulty picture data are not compared.
        if (c.expected != PICTURE_NOT_PCX && c.expected != PICTURE_READ_FAILED) {
            EXPECT_EQ(read_library_palette(c.library.c_str(), c.picture, palette), c.expected) << c.what;
        }
    }
}

TEST_F(ImageLibraryTest, PicturesNeedTheGraphicsMode) {
    const std::string lib = one_picture_library(pattern_image(16, 16));
    graphics_stop();
    EXPECT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 0), PICTURE_WRONG_MODE);
    ASSERT_TRUE(graphics_start());
    // There are only pages 0 and 1; asking for page 2 gives the same code as a missing graphics
    // mode.
    EXPECT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 2), PICTURE_WRONG_MODE);
    EXPECT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 1), PICTURE_OK);
}

TEST_F(ImageLibraryTest, AFullPictureDecodesTheSameThroughEitherBuffer) {
    // Noisy enough that runs are short and the data spans several chunks.
    IndexedImage image(640, 350);
    std::mt19937 random(7);
    // One pixel in three is a random colour, the others are 4. The fixed seed gives the same
    // picture on each run.
    for (auto& p : image.pixels) p = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 16 : 4);
    const ByteVector pcx = encode_pcx(image);
    // More than two buffers of data need at least three reads, so runs and lines get split at
    // chunk borders.
    ASSERT_GT(pcx.size(), 2 * PICTURE_BUFFER_SIZE);
    const std::string lib = one_picture_library(image);
    ASSERT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 0), PICTURE_OK);
    EXPECT_TRUE(page_shows(0, image));

    // Takes the picture buffer away; decoding has to work without it and give the same pixels.
    picture_reader_set_buffer(nullptr, 0);
    display().clear_page(1);
    ASSERT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 1), PICTURE_OK);
    EXPECT_TRUE(page_shows(1, image));
}

TEST_F(ImageLibraryTest, ASmallPictureLeavesTheRestOfThePage) {
    const IndexedImage background = pattern_image(640, 350, 2), small = pattern_image(100, 30, 9);
    const std::string lib =
        file("tarvik.dat", build_image_library({{"hs.pcx", encode_pcx(background)}, {"label.pcx", encode_pcx(small)}}));
    ASSERT_EQ(show_library_picture(lib.c_str(), "hs.pcx", 0, 0, 0), PICTURE_OK);
    ASSERT_EQ(show_library_picture(lib.c_str(), "label.pcx", 80, 40, 0), PICTURE_OK);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The picture covers whole bytes: 13 of them for its 100 pixels.
            const bool inside = x >= 80 && x < 80 + 13 * 8 && y >= 40 && y < 70;
            // 100 pixels need 13 bytes, which cover 104. Columns 180 to 183 are the filling of the
            // last byte, and their colour is left open.
            if (inside && x >= 80 + 100) continue;
            const int expected = inside ? small.at(x - 80, y - 40) : background.at(x, y);
            ASSERT_EQ(display().pixel(0, x, y), expected) << x << "," << y;
        }
}

TEST_F(ImageLibraryTest, NothingIsWrittenRightOfColumn639OrBelowLine349) {
    // From (320, 200) only 320 columns and 150 lines fit on the screen; the other 480 columns and
    // 270 lines must be dropped.
    const IndexedImage big = pattern_image(800, 420, 4);
    const std::string lib = one_picture_library(big);
    ASSERT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 320, 200, 0), PICTURE_OK);
    EXPECT_TRUE(page_shows(0, big, 320, 200));
    for (const auto& plane : display().planes) {
        for (std::size_t at = SCREEN_HEIGHT * BYTES_PER_LINE; at < PLANE_SIZE; ++at)
            ASSERT_EQ(plane[at], 0) << "byte " << at;  // the unseen rest of page 0, and page 1
        for (std::size_t y = 0; y < 200; ++y)
            for (std::size_t k = 0; k < BYTES_PER_LINE; ++k) ASSERT_EQ(plane[y * BYTES_PER_LINE + k], 0);
    }
}

TEST_F(ImageLibraryTest, DrawingIntoPageOneChangesNothingShown) {
    const std::string lib = one_picture_library(pattern_image(640, 350, 6));
    setvisualpage(0);
    // Comparing the encoded bytes covers the whole visible page at once. The last check, with page
    // 1 shown, proves that the picture did arrive there.
    const ByteVector shown = encode_page_png(display(), display().visible_page);
    ASSERT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 1), PICTURE_OK);
    EXPECT_EQ(display().visible_page, 0);
    EXPECT_EQ(encode_page_png(display(), display().visible_page), shown);
    setvisualpage(1);
    EXPECT_NE(encode_page_png(display(), display().visible_page), shown);
}

TEST_F(ImageLibraryTest, DataEndingEarlyKeepsTheLinesDecoded) {
    const IndexedImage image = pattern_image(640, 350, 8);
    ByteVector pcx = encode_pcx(image);
    // Half the file is gone, so the call reports a failed read, yet the lines decoded before that
    // point remain on the page.
    pcx.resize(pcx.size() / 2);
    const std::string lib = file("tarvik.dat", build_image_library({{"sort.pcx", pcx}}));
    EXPECT_EQ(show_library_picture(lib.c_str(), "sort.pcx", 0, 0, 0), PICTURE_READ_FAILED);
    // This relies on pattern_image giving the same top 100 lines whatever the height.
    EXPECT_TRUE(page_shows(0, pattern_image(640, 100, 8)));  // well within the first half
}

TEST_F(ImageLibraryTest, MalformedPicturesNeverWriteOutsideThePage) {
    // Headers whose sizes lie, and random damage; the sanitizers and the
    // check on page 1 catch any stray write.
    std::mt19937 random(11);
    const ByteVector pcx = encode_pcx(pattern_image(200, 50));
    for (int round = 0; round < 300; ++round) {
        ByteVector damaged = pcx;
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int h = 0; h < hits; ++h) {
            // Odd rounds damage only the 128-byte header, where the sizes are; even rounds hit
            // anywhere, mostly the run data.
            const std::size_t at = round % 2 ? random() % 128 : random() % damaged.size();
            damaged[at] = static_cast<std::uint8_t>(random());
        }
        // Putting the signature back lets the damaged picture get past the first check. It has to
        // come before the cut, which can leave no bytes at all.
        damaged[0] = 0x0A;
        if (round % 3 == 0) damaged.resize(random() % damaged.size());
        const std::string lib = file("damaged.dat", build_image_library({{"sort.pcx", damaged}}));
        const int result = show_library_picture(lib.c_str(), "sort.pcx", static_cast<int>(random() % 700),
                                                static_cast<int>(random() % 400), 0);
        EXPECT_TRUE(result == PICTURE_OK || result == PICTURE_READ_FAILED || result == PICTURE_NOT_PCX) << result;
    }
    for (const auto& plane : display().planes)
        for (std::size_t at = PAGE_SIZE; at < PLANE_SIZE; ++at) ASSERT_EQ(plane[at], 0);
}

TEST_F(ImageLibraryTest, PaletteTriplesMapToRegisterValues) {
    ByteVector pcx = encode_pcx(pattern_image(8, 1));
    const std::uint8_t triples[][3] = {{0xAA, 0x55, 0x00}, {0xFF, 0xFF, 0xFF}, {0x55, 0x55, 0x55}, {0xAA, 0xAA, 0xAA}};
    const std::uint8_t expected[] = {0x14, 0x3F, 0x38, 0x07};
    // The header's 16 colours start at byte 16, three bytes each. 0x55 in a channel maps to its
    // high bit and 0xAA to its low one, so grey 55 55 55 becomes 0x38 and AA AA AA becomes 0x07.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t c = 0; c < 3; ++c) pcx[16 + 3 * i + c] = triples[i][c];
    const std::string lib = file("tarvik.dat", build_image_library({{"sort.pcx", pcx}}));
    PaletteRecord palette;
    // A value no register can hold, so an entry the reader failed to set would stand out. Entry
    // 16, the border, has to come back as 0.
    palette.fill(0xEE);
    ASSERT_EQ(read_library_palette(lib.c_str(), "sort.pcx", palette), PICTURE_OK);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(palette[i], expected[i]) << i;
    EXPECT_EQ(palette[16], 0);
}

TEST_F(ImageLibraryTest, EveryRegisterValueSurvivesTheWriterAndReader) {
    // A picture carries 16 colours, so the 64 register values go through in four libraries: 0 to
    // 15, 16 to 31 and so on.
    for (int base = 0; base < 64; base += 16) {
        EgaPalette registers;
        int value = base;
        for (std::uint8_t& reg : registers) reg = static_cast<std::uint8_t>(value++);
        const std::string lib =
            file("tarvik.dat", build_image_library({{"sort.pcx", encode_pcx(pattern_image(8, 1), registers)}}));
        PaletteRecord palette{};
        ASSERT_EQ(read_library_palette(lib.c_str(), "sort.pcx", palette), PICTURE_OK);
        for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(palette[i], registers[i]);
    }
}

TEST_F(ImageLibraryTest, ApplyPaletteLoadsRegistersAndBorder) {
    PaletteRecord palette{};
    for (std::size_t i = 0; i < 16; ++i) palette[i] = static_cast<std::uint8_t>(63 - i);
    palette[16] = 0;
    // The version has to rise with the load; it is compared with its earlier value, not with a
    // fixed number.
    const auto before = display().palette_version;
    apply_palette(palette);
    EXPECT_EQ(display().palette, palette);
    EXPECT_GT(display().palette_version, before);
    // colour_of goes from colour number to register to RGB: colour 0 now holds register 63, all
    // six bits set, which is white.
    const Rgb white = display().colour_of(0);  // register 63
    EXPECT_EQ(white.r, 0xFF);
    EXPECT_EQ(white.g, 0xFF);
    EXPECT_EQ(white.b, 0xFF);
    const Rgb brownish = ega_register_colour(0x14);
    EXPECT_EQ(brownish.r, 0xAA);
    EXPECT_EQ(brownish.g, 0x55);
    EXPECT_EQ(brownish.b, 0x00);
}

}  // namespace
