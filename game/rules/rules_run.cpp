#include "rules/rules_run.h"

#include <memory>

#include "rules/play_loop.h"

namespace {
constinit RulesRun run;
}  // namespace

RulesRun& rules_run() { return run; }

void reset_rules_run() {
    std::destroy_at(&run);
    std::construct_at(&run);
}

AutoplayState& autoplay() { return run.autoplay; }
StackClearState& stack_clear() { return run.stack_clear; }
BoardClearState& board_clear() { return run.board_clear; }
IdleHandler& stack_clear_record() { return run.stack_clear_record; }
IdleHandler& board_clear_record() { return run.board_clear_record; }
std::uint8_t& demo_mode() { return run.demo_mode; }
