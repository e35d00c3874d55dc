#include "state/state_run.h"

#include <memory>

namespace {
// Constant-initialised, so that other parts may read the settings while
// they are built.
constinit StateRun run;
}  // namespace

StateRun& state_run() { return run; }

void reset_state_run() {
    std::destroy_at(&run);
    std::construct_at(&run);
}

GameSettings& game_settings() { return run.settings; }
TuningTables& tuning_tables() { return run.tuning; }
RoundState& round_state() { return run.round; }
std::uint32_t& random_seed() { return run.random_seed; }
ScoreTable& score_table() { return run.scores; }
