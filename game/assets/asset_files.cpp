/*
 * Draws the sprites once and encodes them into two containers, a library of PCX pictures and a
 * sheet of image blocks. The pictures are built from the same sprite set that fills the sheet, so
 * one drawing serves both files. The library is written first, then the sheet, and the first
 * failure ends the work.
 */
#include "assets/asset_files.h"

#include <cstdio>

#include "assets/art_palette.h"
#include "assets/pictures.h"
#include "assets/sprites.h"

namespace art {

ByteVector build_game_library(const SpriteImages& sprites) {
    std::vector<LibraryEntry> entries;
    for (const Picture& p : draw_pictures(sprites)) entries.push_back({p.name, encode_pcx(p.image, GAME_PALETTE)});
    return build_image_library(entries);
}

ByteVector build_game_sprite_sheet(const SpriteImages& sprites) {
    std::vector<ByteVector> blocks;
    // Sprites count from 1, so sprite k becomes block k - 1 of the sheet.
    for (int k = 1; k <= SPRITE_COUNT; ++k) blocks.push_back(encode_image_block(sprites[k]));
    return build_sprite_sheet(blocks);
}

bool write_game_assets(const std::string& dir) {
    std::string prefix = dir;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    const SpriteImages sprites = draw_sprites();
    const std::string library = prefix + LIBRARY_FILE, sheet = prefix + SPRITE_SHEET_FILE;
    if (!write_bytes_to_file(library, build_game_library(sprites))) {
        std::fprintf(stderr, "tarvik-assets: cannot write %s\n", library.c_str());
        return false;
    }
    // A failure here leaves the new library already on disk.
    if (!write_bytes_to_file(sheet, build_game_sprite_sheet(sprites))) {
        std::fprintf(stderr, "tarvik-assets: cannot write %s\n", sheet.c_str());
        return false;
    }
    return true;
}

}  // namespace art
