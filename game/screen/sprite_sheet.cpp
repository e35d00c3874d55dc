#include "screen/sprite_sheet.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "files/data_path.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "screen/graphics_start.h"

namespace {

SpriteTable table;

const char* const ALLOCATION_FAILED = "\n ERROR: Memory allocation failed!";

long file_length(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return length > 0 ? length : 0;
}

}  // namespace

SpriteTable& sprite_table() { return table; }

int clamp_sprite(int tile) { return tile > table.count ? table.count : tile; }

void load_sprite_sheet(const char* file_name) {
    std::FILE* file = file_name ? std::fopen(data_file_path(file_name).c_str(), "rb") : nullptr;
    if (!file) {
        std::printf("\nCan't find file %s", file_name ? file_name : "");
        graphics_stop();
        end_program(0);
    }
    const std::size_t size = imagesize(0, 0, SPRITE_WIDTH - 1, SPRITE_HEIGHT - 1);
    const auto count = static_cast<std::size_t>(file_length(file)) / size;

    std::unique_ptr<SpriteEntry[]> entries(new (std::nothrow) SpriteEntry[count + 1]);
    std::unique_ptr<std::uint8_t[]> transfer(new (std::nothrow) std::uint8_t[size]);
    if (!entries || !transfer) {
        std::fclose(file);
        graphics_stop();
        std::printf("%s", ALLOCATION_FAILED);
        end_program(255);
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
        if (std::fread(transfer.get(), 1, size, file) != size) break;
        std::memcpy(block.get(), transfer.get(), size);
        entries[k].block = std::move(block);
        entries[k].mode = COPY_PUT;
        loaded = k;
    }
    std::fclose(file);
    table.count = static_cast<int>(loaded);
    table.record_size = size;
    table.entries = std::move(entries);
}
