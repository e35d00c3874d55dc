// The program's top level: start-up with the title pictures, the menu and
// the rounds one after the other, the game-over sequence, and shutdown.
#pragma once

#include <cstdint>

#include "state/sprite_numbers.h"
#include "timing/idle_handlers.h"
#include "timing/timing.h"
#include "platform/platform.h"

inline constexpr int GAME_OVER_CODE_COUNT = 10;
// Sprites that scroll through the line while the game-over tune plays.
// "GAME OVER", then its space once more.
inline constexpr std::uint16_t GAME_OVER_CODES[GAME_OVER_CODE_COUNT] = {
    TILE_GAME_OVER_FIRST,     TILE_GAME_OVER_FIRST + 1, TILE_GAME_OVER_FIRST + 2, TILE_GAME_OVER_FIRST + 3,
    TILE_GAME_OVER_FIRST + 4, TILE_GAME_OVER_FIRST + 5, TILE_GAME_OVER_FIRST + 6, TILE_GAME_OVER_FIRST + 7,
    TILE_GAME_OVER_FIRST + 8, TILE_GAME_OVER_FIRST + 4};
inline constexpr int GAME_OVER_STEP_TICKS = 4;
inline constexpr int GAME_OVER_WAIT_TICKS = 396;
inline constexpr int PAUSE_TICKS = 82;  // the title pictures, and after the game-over tune

struct GameOverState {
    int index = 0;
    TickTimer timer{};
};
// The game-over line's state for the run (in FlowRun).
GameOverState& game_over();

int game_over_handler(GameOverState& g, int key);
// The run's record over game_over(): Space ends it; it holds the keys while
// it runs.
IdleHandler& game_over_record();

// Start-up, the menu loop and shutdown; the exit code: 0, or the code of a
// step that ended the program, after closing the graphics.
int run_program();
// Start-up up to the menu: graphics, title pictures, idle handlers, sprite
// sheet, delay calibration, settings. Ends the program when the graphics or
// the sprite sheet fail.
[[nodiscard]] Ending start_up();
// The menu and the rounds until Esc; Esc in the name entry ends the program.
[[nodiscard]] Ending menu_loop();
void shut_down();
// A quit request from the window system or a signal (request_quit): the
// speaker off, the graphics closed, exit code 0; nothing is recorded.
[[noreturn]] void leave_at_once();
// The game-over sequence and the recording of the result.
[[nodiscard]] Ending end_round();
