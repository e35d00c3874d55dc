// Writers for the game's data file formats: PCX pictures of the game's
// variant, the "tarvik.dat" image library, 26 x 20 image blocks and the
// "particle.bin" sprite sheet. Used by the art generator and by tests that
// need small libraries and sheets of their own. No window system involved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using ByteVector = std::vector<std::uint8_t>;

// An image as one colour index (0..15) per pixel, row by row, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height entries

    IndexedImage() = default;
    IndexedImage(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(index(0, h), fill) {}
    // Where pixel (x, y) of the image stands in `pixels`; x and y on the image.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
    std::uint8_t& at(int x, int y) { return pixels[index(x, y)]; }
    std::uint8_t at(int x, int y) const { return pixels[index(x, y)]; }
};

// The 16 EGA palette register values (6 bits each) of a picture.
using EgaPalette = std::array<std::uint8_t, 16>;

// The default EGA colours, register values 0..5, 20, 7, 56..63.
constexpr EgaPalette DEFAULT_EGA_PALETTE = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 8-bit component a header palette stores for one colour component of an
// EGA register value: (2 x primary + secondary) x 0x55, which the picture
// reader maps back to exactly those two bits.
std::array<std::uint8_t, 3> ega_register_to_rgb(std::uint8_t reg);

// A complete PCX file: manufacturer 0x0A, version 5, RLE, 1 bit per pixel,
// 4 planes, window 0,0..width-1,height-1, bytes per plane line the even
// number that holds the width (80 for 640), the header palette from `palette`.
// Colour indices are taken modulo 16. Each scan line is encoded on its own.
ByteVector encode_pcx(const IndexedImage& image, const EgaPalette& palette = DEFAULT_EGA_PALETTE);

// The 12-byte directory key of a picture name: base name upper-cased and
// padded with spaces to 8, ".", extension upper-cased ("sort.pcx" ->
// "SORT    .PCX"). Longer parts are cut, shorter extensions space-padded.
std::string library_entry_name(std::string_view name);

// A new, empty library: the 0x70 tag and 121 zero bytes.
ByteVector new_image_library();

// Appends one 84-byte entry record and its data. `key` is stored exactly as
// given (cut or space-padded to 12 bytes), so a test can store odd names.
void append_library_entry(ByteVector& library, std::string_view key, const ByteVector& data);

struct LibraryEntry {
    std::string name;  // a file name such as "sort.pcx"
    ByteVector data;
};

// A whole library, entries in the given order, names through library_entry_name.
ByteVector build_image_library(const std::vector<LibraryEntry>& entries);

// The size of an image block for a width x height area:
// 4 + height x 4 x ceil(width / 8) + 2 (326 for 26 x 20, 38 for 8 x 8).
std::size_t image_block_size(int width, int height);

// An image block in the getimage/putimage format: width-1 and height-1 as
// 16-bit little-endian, then per row four plane slices in the order 3, 2, 1, 0
// (leftmost pixel in the top bit), then 2 unused zero bytes.
ByteVector encode_image_block(const IndexedImage& image);

// A sprite sheet: the blocks one after the other, nothing between.
ByteVector build_sprite_sheet(const std::vector<ByteVector>& blocks);

// Writes the bytes to a file, replacing it. Returns false on any failure.
bool write_bytes_to_file(const std::string& path, const ByteVector& bytes);
