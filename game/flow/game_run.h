// The state of one run of the game. Each layer keeps its part in one object
// of its own, reached through its accessors (the layers below cannot see
// this one):
//   StateRun   state/state_run.h    settings, tuning tables, round, random
//                                   seed, score table
//   TimingRun  timing/timing_run.h  idle chain, delay calibration
//   ScreenRun  screen/screen_run.h  board, tile grid cache, sprites, picture
//                                   reader and its buffer, sparkles and
//                                   their idle record
//   SoundRun   sound/sound_run.h    tunes playing, shared tune, stack tune
//                                   cycle, tune player's idle record
//   RulesRun   rules/rules_run.h    computer player, clearing animations and
//                                   their idle records, demonstration flag
//   FlowRun    here                 game-over line and its idle record, the
//                                   menu and its options
// The graphics layer's state (platform/graphics.h: colours, text style,
// pages) is reset with them.
// The installed platform services (the back end) and the file interface
// are not run state: whoever runs the game installs them.
#pragma once

#include "flow/menu.h"
#include "flow/program_flow.h"
#include "timing/idle_handlers.h"

struct FlowRun {
    GameOverState game_over{};
    // Space ends it; it holds the keys while it runs.
    IdleHandler game_over_record = idle_record<game_over_handler>(game_over, 1, 32);
    MenuState menu{};

    FlowRun() = default;
    FlowRun(const FlowRun&) = delete;
    FlowRun& operator=(const FlowRun&) = delete;
};

FlowRun& flow_run();

// A fresh run: every layer's part as at program start, and the graphics
// layer's state and the quit handler cleared; the installed platform stays.
// Tests start each case with it.
void reset_game_run();
