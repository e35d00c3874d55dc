#include "rules/round_setup.h"

#include "platform/platform.h"
#include "screen/board.h"
#include "screen/image_library.h"
#include "sound/speaker.h"
#include "state/round_state.h"

int new_arrival() {
    RoundState& r = round_state();
    const GameSettings& s = game_settings();
    if (r.line_count >= s.line_length) return 0;
    ++r.line_count;
    // At higher levels a kind that lies open on a stack is more often drawn
    // only once, which makes it likelier to arrive.
    int tries = game_rand() % 100 < 5 * s.level ? 1 : 3;
    std::uint16_t kind;
    bool found;
    do {
        kind = r.kind_code[game_rand() % s.n_objects];
        found = false;
        for (int k = 0; k < s.n_stacks; ++k)
            if (stack_cell(k, 0) == kind) found = true;
        ++tries;
    } while (tries < 3 && found);
    r.line[s.line_length - r.line_count] = kind;
    refresh_line();
    sound_arrival();
    return 1;
}

void setup_round(int full) {
    RoundState& r = round_state();
    const GameSettings& s = game_settings();
    r.level_step = 0;
    r.stacks_done = 0;
    r.completion_bonus = 0;
    r.score = 0;
    r.board_cleared = 0;
    if (full) {
        board().cursor_marker = -1;
        r.direction_flag = 0;
    }
    r.level_at_start = s.level;
    draw_level();
    draw_bonus();
    r.cursor = static_cast<std::int16_t>(s.n_stacks / 2);
    if (full) {
        show_library_picture("tarvik.dat", "sort.pcx", 0, 0, 0);
        // A digit or key hint left in the cache from before would not be
        // drawn again and the picture's own pixels would stand in for it.
        forget_counter_cells();
        forget_key_hint_cells();
    }
    set_board_geometry();
    clear_line();
    clear_buffer();
    clear_stacks();
    draw_direction_indicator(1);
    draw_board_frame(full);
    if (full) {
        draw_score();
        draw_stacks_done();
        r.completion_bonus = tuning_entry(tuning_tables().stack_bonus, s.level);
        draw_bonus();
    }
    draw_stacks_and_cursor();
    if (full) {
        show_key_hint(ALL_KEY_HINTS);
        const DateTime t = platform().clock ? platform().clock->now() : DateTime{};
        seed_random(static_cast<std::uint32_t>(t.hour * 3600 + t.minute * 60 + t.second) & 0xFFFFu);
        choose_kinds();
        new_arrival();
    }
}
