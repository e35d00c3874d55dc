/*
 * Keeps the one ScreenRun and hands out its parts; a reset rebuilds it at the same address, so
 * references survive but pointers into owned buffers do not.
 */
#include "screen/screen_run.h"

#include <memory>

namespace {
ScreenRun run;
}  // namespace

ScreenRun& screen_run() { return run; }

void reset_screen_run() {
    std::destroy_at(&run);
    std::construct_at(&run);
}

Board& board() { return run.board; }
GridCache& grid_cache() { return run.grid; }
SpriteTable& sprite_table() { return run.sprites; }
PictureReader& picture_reader() { return run.pictures; }
SparkleState& sparkle_state() { return run.sparkles; }
IdleHandler& sparkle_record() { return run.sparkle_record; }
