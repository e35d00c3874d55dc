// tarvik-assets: draws the game's pictures and tiles and writes them in the
// formats the game reads, "tarvik.dat" and "particle.bin".
//
//   tarvik-assets [OUTPUT_DIR]      (default: the current directory)
#include <cstdio>
#include <string>

#include "assets/art_palette.h"
#include "assets/library_writer.h"
#include "assets/pictures.h"
#include "assets/sprites.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output directory]\n", argv[0]);
        return 2;
    }
    std::string dir = argc == 2 ? argv[1] : ".";
    if (!dir.empty() && dir.back() != '/') dir += '/';

    std::vector<IndexedImage> sprites = art::draw_sprites();
    std::vector<ByteVector> blocks;
    for (int k = 1; k <= art::SPRITE_COUNT; ++k) blocks.push_back(encode_image_block(sprites[k]));

    std::vector<LibraryEntry> entries;
    for (const art::Picture& p : art::draw_pictures(sprites))
        entries.push_back({p.name, encode_pcx(p.image, art::GAME_PALETTE)});

    const std::string library = dir + "tarvik.dat", sheet = dir + "particle.bin";
    if (!write_bytes_to_file(library, build_image_library(entries))) {
        std::fprintf(stderr, "tarvik-assets: cannot write %s\n", library.c_str());
        return 1;
    }
    if (!write_bytes_to_file(sheet, build_sprite_sheet(blocks))) {
        std::fprintf(stderr, "tarvik-assets: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
