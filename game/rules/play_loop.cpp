#include "rules/play_loop.h"

#include "platform/keyboard.h"
#include "rules/autoplay.h"
#include "rules/moves.h"
#include "rules/round_setup.h"
#include "screen/board.h"
#include "sound/speaker.h"
#include "state/round_state.h"
#include "timing/keys.h"

namespace {

constexpr int KEY_H = 'H';
constexpr int KEY_SMALL_H = 'h';
// level_interval counts units of 30 seconds: 546 ticks, kept as the
// halved 16-bit product the timer compares with.
constexpr int LEVEL_UNIT_DOUBLE_TICKS = 1092;

}  // namespace

int arrival_due(int restart) {
    RoundState& r = round_state();
    const GameSettings& g = game_settings();
    const int interval = static_cast<std::int16_t>(tuning_entry(tuning_tables().arrival_base, g.level) *
                                                   tuning_entry(tuning_tables().arrival_factor, r.line_count));
    const std::uint32_t now = current_ticks();
    if (!r.arrival.running || restart) {
        r.arrival.start = now;
        r.arrival.running = 1;
    }
    if (interval == 0) return 1;
    const int elapsed = static_cast<std::int16_t>(now - r.arrival.start);
    const int progress = elapsed * g.line_length / interval;
    std::uint16_t* tiles = board().progress_tiles;
    for (int i = 0; i < g.line_length; ++i) {
        const bool on = i < progress;
        tiles[g.line_length - 1 - i] =
            i == 0 ? (on ? TILE_PROGRESS_END_ON : TILE_PROGRESS_END_OFF) : (on ? TILE_PROGRESS_ON : TILE_PROGRESS_OFF);
    }
    draw_progress_bar();
    if (elapsed >= interval) {
        r.arrival.running = 0;
        return 1;
    }
    return 0;
}

int level_timer_due() {
    RoundState& r = round_state();
    const std::uint32_t now = current_ticks();
    const auto elapsed = static_cast<std::uint16_t>(now - r.last_level_up);
    const int limit = static_cast<std::uint16_t>(tuning_entry(tuning_tables().level_interval, r.level_step) *
                                                 LEVEL_UNIT_DOUBLE_TICKS) /
                      2;
    if (elapsed <= limit) return 0;
    if (r.level_step < MAX_LEVEL) ++r.level_step;
    r.last_level_up = now;
    return 1;
}

void raise_level() {
    if (game_settings().level < MAX_LEVEL) {
        ++game_settings().level;
        draw_level();
    }
    draw_bonus();
}

int play_round() {
    RoundState& r = round_state();
    const GameSettings& g = game_settings();
    r.move_value = compute_move_value();
    r.last_level_up = current_ticks();
    r.arrival.running = 0;
    int restart = 0;
    reset_park_counts();
    draw_level();

    for (;;) {
        int key = poll_key();
        if (demo_mode()) {
            // Any key takes the round back and counts as the player's move.
            if (key != 0)
                demo_mode() = 0;
            else
                key = autoplay_next_key(0);
        } else if (key == KEY_H || key == KEY_SMALL_H) {
            demo_mode() = 1;
            reset_park_counts();
            key = 0;
        }
        show_key_hint(key);
        switch (key) {
        case KEY_TAB: reverse_buffer(); break;
        case KEY_ESC: speaker_off(); return ROUND_LEAVE;
        case KEY_SPACE: move_line_to_buffer(); break;
        case KEY_F10: speaker_off(); return ROUND_TO_MENU;
        case KEY_UP:
            r.cursor = static_cast<std::int16_t>(r.cursor == 0 ? g.n_stacks - 1 : r.cursor - 1);
            draw_stacks_and_cursor();
            break;
        case KEY_DOWN:
            r.cursor = static_cast<std::int16_t>(r.cursor == g.n_stacks - 1 ? 0 : r.cursor + 1);
            draw_stacks_and_cursor();
            break;
        case KEY_LEFT: take_from_stack(); break;
        case KEY_RIGHT:
            if (put_on_stack()) restart = 1;
            break;
        default: break;
        }
        // While an animation runs there are no level rises and no arrivals.
        if (r.busy) continue;
        if (level_timer_due()) {
            raise_level();
            r.move_value = compute_move_value();
        }
        if (arrival_due(restart) && !new_arrival()) return ROUND_OVER;
        restart = 0;
    }
}
