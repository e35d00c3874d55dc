/*
 * Turns a display page into a PNG in memory and, on request, writes it to a file. The pixels
 * become rows of RGB bytes, zlib_stored wraps them in a zlib stream, and chunk frames each part
 * with its length and checksum.
 */
#include "platform/png_writer.h"

#include <array>
#include <cstdio>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets an earlier result be passed as `crc` to continue over more
    // data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Highest byte first, as PNG lengths and checksums and the zlib checksum require.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so it starts after the length
    // field.
    put32(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes zlib_stored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    do {
        // A stored block's length has 16 bits. A page of 350 x (1 + 1920) = 672350 bytes takes ten
        // full blocks and one of 17000.
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // Each length is followed by its complement, low byte first: 17000 is 0x68, 0x42, then
        // 0x97, 0xBD.
        out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; b sums the running values of a, so the order of bytes
    // counts.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_page_png(const Display& display, int page) {
    page &= 1;
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(SCREEN_HEIGHT) * (1 + SCREEN_WIDTH * 3));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const Rgb c = display.colour_of(display.pixel(page, x, y));
            raw.insert(raw.end(), {c.r, c.g, c.b});
        }
    }
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    put32(header, SCREEN_WIDTH);
    put32(header, SCREEN_HEIGHT);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    return png;
}

bool write_page_png(const Display& display, int page, const std::string& path) {
    const Bytes png = encode_page_png(display, page);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its own failure counts because buffered data may be written only then.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
