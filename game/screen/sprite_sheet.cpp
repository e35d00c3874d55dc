#include "screen/sprite_sheet.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "files/data_path.h"
#include "files/game_files.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

const char* const ALLOCATION_FAILED = "\n ERROR: Memory allocation failed!";

}  // namespace

int clamp_sprite(int tile) {
    const int count = sprite_table().count;
    return tile > count ? count : tile;
}

Ending load_sprite_sheet(const char* file_name) {
    GameFile file;
    std::int64_t length = 0;
    // Finding the file's place takes a little memory; none left is the
    // message of no memory for the table.
    std::string path;
    try {
        if (file_name) path = data_file_path(file_name);
    } catch (const std::exception&) {
        std::printf("%s", ALLOCATION_FAILED);
        return ProgramEnd{SHEET_NO_MEMORY_EXIT};
    }
    // A sheet that is not a regular file, or whose size cannot be told, is
    // as good as missing.
    if (!file_name || !file.open(path, GameFileMode::read) || !file.size(length)) {
        file.close();
        std::printf("\nCan't find file %s", file_name ? file_name : "");
        return ProgramEnd{SHEET_MISSING_EXIT};
    }
    const std::size_t size = imagesize(0, 0, SPRITE_WIDTH - 1, SPRITE_HEIGHT - 1);
    // Sprites past the highest tile number are never drawn: a longer file
    // is read only that far.
    const auto count = std::min(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)) / size,
                                static_cast<std::size_t>(MAX_SPRITES));

    std::unique_ptr<SpriteEntry[]> entries(new (std::nothrow) SpriteEntry[count + 1]);
    if (!entries) {
        file.close();
        std::printf("%s", ALLOCATION_FAILED);
        return ProgramEnd{SHEET_NO_MEMORY_EXIT};
    }
    std::size_t loaded = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[size]);
        if (!block) {
            std::printf("%s", ALLOCATION_FAILED);
            break;
        }
        // The length was measured above; a file that shrank since gives
        // fewer sprites, never stale bytes.
        std::size_t got = 0;
        if (!file.read_fully_at(static_cast<std::int64_t>((k - 1) * size), block.get(), size, got) || got != size)
            break;
        entries[k].block = std::move(block);
        entries[k].mode = COPY_PUT;
        loaded = k;
    }
    file.close();
    SpriteTable& table = sprite_table();
    table.count = static_cast<int>(loaded);
    table.record_size = size;
    table.entries = std::move(entries);
    return std::nullopt;
}
