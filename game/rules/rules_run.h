// The rules layer's part of the run: the computer player, the two clearing
// animations with their idle records, and whether the computer plays, in
// one object reset with the rest of the run (see flow/game_run.h). The
// records point at the animations' state, so the part is reset in place and
// never copied.
#pragma once

#include <cstdint>

#include "rules/autoplay.h"
#include "rules/moves.h"
#include "timing/idle_handlers.h"

struct RulesRun {
    AutoplayState autoplay{};
    StackClearState stack_clear{};
    BoardClearState board_clear{};
    // They hold the keys: Space ends them, Esc still leaves.
    IdleHandler stack_clear_record = idle_record<stack_clear_handler>(stack_clear, 1, 32);
    IdleHandler board_clear_record = idle_record<board_clear_handler>(board_clear, 1, 32);
    std::uint8_t demo_mode = 0;

    constexpr RulesRun() = default;
    RulesRun(const RulesRun&) = delete;
    RulesRun& operator=(const RulesRun&) = delete;
};

RulesRun& rules_run();
void reset_rules_run();
