// Any bytes as "system.srt", whose values are taken unchecked: reading it
// never fails badly, and everything that paces and scores a round then
// works with the tables at every level, line fill and stack count.
#include "files/settings_file.h"
#include "game_files.h"
#include "game_fuzz_host.h"
#include "rules/moves.h"
#include "rules/play_loop.h"
#include "rules/round_setup.h"
#include "state/round_state.h"
#include "state/settings.h"
#include "state/tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_host();
    const std::string path = fuzz_put_file(TUNING_FILE, data, size);
    tuning_tables() = TuningTables{};
    fuzz_require(read_tuning_file(path));

    game_settings() = GameSettings{};
    RoundState& r = round_state();
    for (std::int16_t stacks = 3; stacks <= 7; stacks += 2) {
        game_settings().n_stacks = stacks;
        game_settings().n_objects = static_cast<std::int16_t>(stacks + 1);
        setup_round(1);
        for (std::int16_t level = 0; level <= MAX_LEVEL; ++level) {
            game_settings().level = level;
            compute_move_value();
            check_stack(1);
            r.level_step = level;
            level_timer_due();
            for (std::int16_t fill = 0; fill < LINE_COUNT_ENTRIES; ++fill) {
                r.line_count = fill;
                arrival_due(1);
                arrival_due(0);
            }
        }
    }
    return 0;
}
