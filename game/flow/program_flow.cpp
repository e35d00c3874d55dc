/*
 * Drives a whole run: start-up, then menu and rounds in turn until the player leaves, then
 * shutdown. A step that must end the program returns a filled Ending, which its callers pass up to
 * run_program; an empty one means go on, or leave in the normal way. The demo mode is set from the
 * menu's choice before a round and cleared once a finished round has been recorded.
 */
#include "flow/program_flow.h"

#include "files/score_table.h"
#include "files/settings_file.h"
#include "flow/menu.h"
#include "flow/scores.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "rules/play_loop.h"
#include "rules/round_setup.h"
#include "screen/board.h"
#include "screen/graphics_start.h"
#include "screen/image_library.h"
#include "screen/sparkles.h"
#include "screen/sprite_sheet.h"
#include "sound/speaker.h"
#include "sound/tunes.h"
#include "state/round_state.h"

namespace {

constexpr const char* LIBRARY = "tarvik.dat";
constexpr const char* SPRITE_SHEET = "particle.bin";

}  // namespace

int game_over_handler(GameOverState& g, int key) {
    RoundState& r = round_state();
    const int length = game_settings().line_length;
    // A key or the end of the tune finishes the sequence: the line is emptied, the index goes back
    // to the first sprite, and 1 is returned instead of 0.
    if (key != 0 || tune_index(shared_tune()) < 0) {
        g.index = 0;
        clear_line();
        refresh_line();
        return 1;
    }
    if (!timer_expired(g.timer)) return 0;
    // Every sprite moves one place left and the next code enters at the right end; a line of
    // length 0 is left untouched.
    for (int c = 0; c + 1 < length; ++c) r.line[c] = r.line[c + 1];
    if (length > 0) r.line[length - 1] = GAME_OVER_CODES[g.index];
    refresh_line();
    g.index = (g.index + 1) % GAME_OVER_CODE_COUNT;
    start_timer(g.timer, GAME_OVER_STEP_TICKS);
    return 0;
}

Ending end_round() {
    sound_game_over();
    game_over() = GameOverState{};
    add_idle_handler(&game_over_record());
    start_tune(shared_tune());
    wait_key_or_ticks(GAME_OVER_WAIT_TICKS);
    stop_tune(shared_tune());
    remove_idle_handler(&game_over_record());
    wait_key_or_ticks(PAUSE_TICKS);
    const Ending end = record_result();
    // Cleared only now, because record_result reads it to enter the demo name and to keep the
    // demo's score out of the file.
    demo_mode() = 0;
    return end;
}

Ending start_up() {
    if (!graphics_start()) return ProgramEnd{GRAPHICS_FAILED_EXIT};
    PaletteRecord palette{};
    if (read_library_palette(LIBRARY, "sort.pcx", palette) == PICTURE_OK) apply_palette(palette);
    setvisualpage(1);
    show_library_picture(LIBRARY, "label.pcx", 0, 0, 0);
    setvisualpage(0);
    show_library_picture(LIBRARY, "tarvik.pcx", 0, 0, 1);
    add_idle_handler(&sparkle_record());
    add_idle_handler(&tune_player_record());
    if (Ending end = load_sprite_sheet(SPRITE_SHEET)) return end;
    calibrate_delay();
    read_settings();
    wait_key_or_ticks(PAUSE_TICKS);
    setvisualpage(1);
    show_library_picture(LIBRARY, "menu.pcx", 0, 0, 0);
    wait_key_or_ticks(PAUSE_TICKS);
    setvisualpage(0);
    return std::nullopt;
}

Ending menu_loop() {
    for (;;) {
        const int choice = run_menu();
        if (choice == MENU_LEAVE) return std::nullopt;
        demo_mode() = choice == MENU_COMPUTER ? 1 : 0;
        setup_round(1);
        const int result = play_round();
        if (result == ROUND_LEAVE) return std::nullopt;
        // Any other result goes back to the menu with nothing recorded.
        if (result == ROUND_OVER)
            if (Ending end = end_round()) return end;
    }
}

void shut_down() {
    tune_player(tune_list(), SHUTDOWN_KEY);
    run_idle_handlers(SHUTDOWN_KEY);
    graphics_stop();
}

void leave_at_once() {
    speaker_off();
    graphics_stop();
    end_program(0);
}

int run_program() {
    // Set before start-up, so a quit request during the title pictures already has its handler.
    set_quit_handler(&leave_at_once);
    Ending end = start_up();
    if (!end) end = menu_loop();
    if (end) {
        // Straight out, as a step asked: no shutdown tune, nothing more drawn.
        graphics_stop();
        return end->exit_code;
    }
    shut_down();
    return 0;
}
