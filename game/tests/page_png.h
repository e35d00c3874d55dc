// Reads back the page PNGs the game writes, so tests can compare what a
// screenshot shows with what the page holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The page PNGs the game writes: 8-bit RGB, unfiltered rows, stored
// deflate blocks. Returns the RGB rows, or nothing for another PNG.
std::vector<std::uint8_t> png_pixels(const std::string& png, int& width, int& height) {
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(
            static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
            static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
    };
    std::string zlib;
    width = height = 0;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            width = static_cast<int>(be32(at + 8));
            height = static_cast<int>(be32(at + 12));
        }
        if (type == "IDAT") zlib += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string raw;
    for (std::size_t at = 2; at + 5 <= zlib.size();) {
        const bool last = zlib[at] & 1;
        const std::size_t n = std::size_t{static_cast<unsigned char>(zlib[at + 1])} |
                              std::size_t{static_cast<unsigned char>(zlib[at + 2])} << 8;
        raw += zlib.substr(at + 5, n);
        at += 5 + n;
        if (last) break;
    }
    std::vector<std::uint8_t> rgb;
    const std::size_t row = static_cast<std::size_t>(width) * 3, rows = static_cast<std::size_t>(height);
    if (raw.size() != (row + 1) * rows) return {};
    for (std::size_t y = 0; y < rows; ++y)
        rgb.insert(rgb.end(), raw.data() + y * (row + 1) + 1, raw.data() + (y + 1) * (row + 1));
    return rgb;
}

}  // namespace
