/*
 * Holds the flow layer's one FlowRun and puts every layer's run state back to its starting values,
 * leaving the installed platform alone.
 */
#include "flow/game_run.h"

#include <memory>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "rules/rules_run.h"
#include "screen/screen_run.h"
#include "sound/sound_run.h"
#include "state/state_run.h"
#include "timing/timing_run.h"

namespace {
FlowRun run;
}  // namespace

FlowRun& flow_run() { return run; }

GameOverState& game_over() { return run.game_over; }
IdleHandler& game_over_record() { return run.game_over_record; }
MenuState& menu_state() { return run.menu; }

void reset_game_run() {
    graphics_state() = GraphicsState{};
    set_quit_handler(nullptr);
    // The settings first: the board takes its geometry from them.
    reset_state_run();
    reset_timing_run();
    reset_screen_run();
    reset_sound_run();
    reset_rules_run();
    // Rebuilt in place because FlowRun cannot be assigned: its idle record is made from its own
    // game_over.
    std::destroy_at(&run);
    std::construct_at(&run);
}
