// tarvik: the graphics, the board picture's colours, the sprite sheet and the
// tune player, then rounds one after the other in the window until Esc.
// A round that ends or is left with F10 is followed by a new one.
#include "core/play_loop.h"
#include "core/round_state.h"
#include "platform/display.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/graphics_start.h"
#include "screen/image_library.h"
#include "screen/sprite_sheet.h"
#include "sound/idle_handlers.h"
#include "sound/speaker.h"
#include "sound/timing.h"
#include "sound/tunes.h"

namespace {

constexpr const char* LIBRARY = "tarvik.dat";
constexpr const char* BOARD_PICTURE = "sort.pcx";
constexpr const char* SPRITE_SHEET = "particle.bin";
// A short pause on the full line before the next round.
constexpr int GAME_OVER_PAUSE_TICKS = 82;

IdleHandler tune_player_record{tune_player, 0, 0, 0};

}  // namespace

int main() {
    SdlPlatform sdl;
    sdl.install();
    graphics_start();
    PaletteRecord palette{};
    if (read_library_palette(LIBRARY, BOARD_PICTURE, palette) == PICTURE_OK) apply_palette(palette);
    add_idle_handler(&tune_player_record);
    load_sprite_sheet(SPRITE_SHEET);
    calibrate_delay();

    for (;;) {
        setup_round(1);
        const int result = play_round();
        if (result == ROUND_LEAVE) break;
        if (result == ROUND_OVER) {
            sound_game_over();
            wait_key_or_ticks(GAME_OVER_PAUSE_TICKS);
        }
        demo_mode = 0;
    }

    tune_player(SHUTDOWN_KEY);
    run_idle_handlers(SHUTDOWN_KEY);
    graphics_stop();
    return 0;
}
