/*
 * Encodes indexed images as 16-colour planar data in two forms: run-length coded PCX files, which
 * are gathered in a library, and raw image blocks, which are joined into a sprite sheet. Both
 * forms cut their rows into bit planes with pack_plane_row but differ in padding and plane order.
 * A library starts from new_image_library and grows by appending; it keeps no entry count, and
 * each entry's record carries the length of the data behind it.
 */
#include "assets/library_writer.h"

#include "platform/display.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr std::size_t PCX_HEADER_SIZE = 128;
constexpr std::size_t LIBRARY_HEADER_SIZE = 122;
constexpr std::size_t ENTRY_RECORD_SIZE = 84;
constexpr int PCX_MAX_RUN = 63;

// Stores the low byte first and overwrites in place, so out must already reach past at + 1. Bits
// above 16 are dropped.
void put16(ByteVector& out, std::size_t at, unsigned value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// One plane slice of a row: bit 7 of the first byte is the leftmost pixel.
void pack_plane_row(const IndexedImage& image, int y, std::size_t plane, std::size_t slice_bytes, std::uint8_t* out) {
    // The slice is cleared first because the pixels are ORed in. Pixel 10, for example, sets bit
    // 0x20 of byte 1.
    for (std::size_t k = 0; k < slice_bytes; ++k) out[k] = 0;
    for (int x = 0; x < image.width; ++x) {
        if ((image.at(x, y) >> plane) & 1) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
}

void rle_encode(const std::uint8_t* data, std::size_t size, ByteVector& out) {
    std::size_t i = 0;
    while (i < size) {
        std::uint8_t value = data[i];
        // A run stops at 63 because its length shares a byte with the two marker bits. A hundred
        // equal bytes become runs of 63 and 37, with count bytes 0xFF and 0xE5.
        std::size_t run = 1;
        while (i + run < size && run < PCX_MAX_RUN && data[i + run] == value) ++run;
        // A single byte with both top bits set would read as a count, so it gets a count of one:
        // 0xC5 is written as 0xC1 0xC5.
        if (run > 1 || (value & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

}  // namespace

std::array<std::uint8_t, 3> ega_register_to_rgb(std::uint8_t reg) {
    const Rgb c = ega_register_colour(reg);
    return {c.r, c.g, c.b};
}

ByteVector encode_pcx(const IndexedImage& image, const EgaPalette& palette) {
    // Each plane slice is rounded up to an even number of bytes: a width of 40 gives 6, not 5.
    const std::size_t bytes_per_line = ((static_cast<std::size_t>(image.width) + 15) / 16) * 2;
    ByteVector out(PCX_HEADER_SIZE, 0);
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version
    out[2] = 1;     // run-length encoding
    out[3] = 1;     // bits per pixel per plane
    put16(out, 4, 0);
    put16(out, 6, 0);
    // The header holds the last column and row, both inclusive, hence the minus one.
    put16(out, 8, static_cast<unsigned>(image.width - 1));
    put16(out, 10, static_cast<unsigned>(image.height - 1));
    put16(out, 12, 640);
    put16(out, 14, 350);
    for (std::size_t i = 0; i < 16; ++i) {
        auto rgb = ega_register_to_rgb(palette[i]);
        for (std::size_t c = 0; c < 3; ++c) out[16 + 3 * i + c] = rgb[c];
    }
    out[65] = 4;  // colour planes
    put16(out, 66, static_cast<unsigned>(bytes_per_line));
    put16(out, 68, 1);  // colour palette
    ByteVector line(bytes_per_line * 4);
    for (int y = 0; y < image.height; ++y) {
        // Planes 0 to 3 of a row are coded as one stretch, so a run may cross from plane to plane
        // but not into the next row.
        for (std::size_t p = 0; p < 4; ++p) pack_plane_row(image, y, p, bytes_per_line, &line[p * bytes_per_line]);
        rle_encode(line.data(), line.size(), out);
    }
    return out;
}

std::string library_entry_name(std::string_view name) {
    std::string base(name), ext;
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
        base = std::string(name.substr(0, dot));
        ext = std::string(name.substr(dot + 1));
    }
    // Name and extension are padded with blanks or cut to 8 and 3 characters, so the key is always
    // 12 long: "sort.pcx" becomes "SORT    .PCX".
    base.resize(8, ' ');
    ext.resize(3, ' ');
    std::string key = base + "." + ext;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

ByteVector new_image_library() {
    ByteVector library(LIBRARY_HEADER_SIZE, 0);
    library[0] = 0x70;
    return library;
}

void append_library_entry(ByteVector& library, std::string_view key, const ByteVector& data) {
    const std::size_t at = library.size();
    library.resize(at + ENTRY_RECORD_SIZE, 0);
    library[at] = 0x01;
    for (std::size_t i = 0; i < 12; ++i) library[at + 1 + i] = i < key.size() ? static_cast<std::uint8_t>(key[i]) : ' ';
    const auto length = static_cast<std::uint32_t>(data.size());
    // The 32-bit length goes in as two words, low word first.
    put16(library, at + 14, length & 0xFFFF);
    put16(library, at + 16, length >> 16);
    library.insert(library.end(), data.begin(), data.end());
}

ByteVector build_image_library(const std::vector<LibraryEntry>& entries) {
    ByteVector library = new_image_library();
    for (const auto& entry : entries) append_library_entry(library, library_entry_name(entry.name), entry.data);
    return library;
}

// Four bytes of dimensions, four plane slices per row, and two closing bytes. Slices round up to
// whole bytes only, so 40 by 24 pixels take 4 + 24 * 4 * 5 + 2 = 486.
std::size_t image_block_size(int width, int height) {
    return 4 + static_cast<std::size_t>(height) * 4 * ((static_cast<std::size_t>(width) + 7) / 8) + 2;
}

ByteVector encode_image_block(const IndexedImage& image) {
    const std::size_t slice = (static_cast<std::size_t>(image.width) + 7) / 8;
    ByteVector out(image_block_size(image.width, image.height), 0);
    put16(out, 0, static_cast<unsigned>(image.width - 1));
    put16(out, 2, static_cast<unsigned>(image.height - 1));
    std::size_t at = 4;
    for (int y = 0; y < image.height; ++y) {
        // The index is unsigned, so it is tested before the decrement; a test for p >= 0 would
        // never end the loop.
        for (std::size_t p = 4; p-- > 0;) {  // planes 3 to 0
            pack_plane_row(image, y, p, slice, &out[at]);
            at += slice;
        }
    }
    return out;
}

ByteVector build_sprite_sheet(const std::vector<ByteVector>& blocks) {
    ByteVector sheet;
    for (const auto& block : blocks) sheet.insert(sheet.end(), block.begin(), block.end());
    return sheet;
}

bool write_bytes_to_file(const std::string& path, const ByteVector& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write, and an error while
    // flushing still counts as failure.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
