// The screen layer's part of the run: the board, the tile grid's cache, the
// sprites, the picture reader with its buffer and the sparkles, in one
// object reset with the rest of the run (see flow/game_run.h). The board's
// blocks point into the board and the sparkles' record at the sparkles, so
// the part is reset in place and never copied.
#pragma once

#include <cstdint>
#include <memory>

#include "screen/board.h"
#include "screen/image_library.h"
#include "screen/sparkles.h"
#include "screen/sprite_sheet.h"
#include "screen/tile_grid.h"
#include "timing/idle_handlers.h"

struct ScreenRun {
    Board board;
    GridCache grid{};
    SpriteTable sprites{};
    PictureReader pictures{};
    std::unique_ptr<std::uint8_t[]> picture_buffer;  // the reader's buffer, from graphics_start
    SparkleState sparkles{};
    IdleHandler sparkle_record = idle_record<sparkle_handler>(sparkles, 0, SPARKLE_STOP_KEY);

    ScreenRun() = default;
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;
};

ScreenRun& screen_run();
// A fresh part in the same place; the board takes its geometry from the
// settings as they are.
void reset_screen_run();
