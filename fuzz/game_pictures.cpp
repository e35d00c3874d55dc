// Fuzz target of the image library reader and the PCX decoder: the input is
// either a whole library or, to reach the decoder quickly, the data of one
// entry in a well-formed library. Drawing into page 0 must never touch page 1.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "game_fuzz_host.h"
#include "screen/image_library.h"

namespace {

std::string scratch_path() { return fuzz_scratch_directory("tarvik-fuzz-pictures") + "/picture.dat"; }

void put(std::FILE* f, const std::uint8_t* data, std::size_t size) {
    if (size) std::fwrite(data, 1, size, f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HeadlessPlatform* host = &fuzz_host();
    if (size < 3) return 0;
    const bool whole_library = data[0] & 1;
    const int x = data[1] * 3, y = data[2] * 2;
    data += 3;
    size -= 3;

    static const std::string path = scratch_path();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (whole_library) {
        put(f, data, size);
    } else {
        std::uint8_t header[122] = {0x70};
        std::uint8_t record[84] = {0x01, 'S', 'O', 'R', 'T', ' ', ' ', ' ', ' ', '.', 'P', 'C', 'X'};
        record[14] = static_cast<std::uint8_t>(size);
        record[15] = static_cast<std::uint8_t>(size >> 8);
        record[16] = static_cast<std::uint8_t>(size >> 16);
        record[17] = static_cast<std::uint8_t>(size >> 24);
        put(f, header, sizeof header);
        put(f, record, sizeof record);
        put(f, data, size);
    }
    std::fclose(f);

    for (auto& plane : host->display.planes)
        for (std::size_t i = PAGE_SIZE; i < PLANE_SIZE; ++i) plane[i] = 0xA5;
    show_library_picture(path.c_str(), "sort.pcx", x, y, 0);
    for (const auto& plane : host->display.planes)
        for (std::size_t i = PAGE_SIZE; i < PLANE_SIZE; ++i)
            if (plane[i] != 0xA5) std::abort();
    PaletteRecord palette{};
    read_library_palette(path.c_str(), "sort.pcx", palette);
    for (std::uint8_t reg : palette)
        if (reg > 0x3F) std::abort();
    return 0;
}
