// Fuzz target of the sprite sheet reader and of drawing its sprites on the
// tile grid: any sheet bytes, every tile number up to past the sprite count.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "game_fuzz_host.h"
#include "screen/sprite_sheet.h"
#include "screen/tile_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_host();
    static const std::string path = fuzz_scratch_directory("tarvik-fuzz-sprites") + "/sprites.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (load_sprite_sheet(path.c_str())) return 0;

    const int count = sprite_table().count;
    std::vector<std::uint16_t> tiles(static_cast<std::size_t>(count) + 2);
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<std::uint16_t>(i);
    TileBlock block{static_cast<std::int16_t>(std::min<std::size_t>(tiles.size(), 30)), 1, tiles.data()};
    for (int row = 15; row < 18; ++row) place_block(0, row, block);
    refresh_block(block);
    for (int k = 0; k <= count + 1; ++k) draw_tile(k % 25, 17, k);
    return 0;
}
