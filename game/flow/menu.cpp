/*
 * Runs the main menu as a loop over a table of options: an arrow key moves the highlight, and
 * other keys go to the current option's handler. Handlers receive real keys and drawing commands
 * through the same argument, change the shared game settings directly and redraw what depends on
 * them. The current option, the running flag and the next highlight command live in menu_state(),
 * and draw_menu must set them before the loop in run_menu reads them. The loop ends when Play
 * clears the running flag, on Esc, or when a wait passes without a key.
 */
#include "flow/menu.h"

#include <cstdlib>

#include "files/score_table.h"
#include "files/settings_file.h"
#include "flow/scores.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "rules/moves.h"
#include "rules/play_loop.h"
#include "rules/round_setup.h"
#include "screen/board.h"
#include "screen/image_library.h"
#include "sound/speaker.h"
#include "state/round_state.h"
#include "timing/timing.h"

namespace {

// Navigation costs past the screen's edge, so that moving wraps round.
constexpr int WRAP_ROWS = 17;
constexpr int WRAP_COLUMNS = 24;
// One cell off the arrow's axis weighs as much as ten along it. Down from Play at column 4, row 4
// costs 2 for Scores (4, 6) but 2 + 50 = 52 for Objects (9, 6).
constexpr int CROSS_COST = 10;

// A range test is enough because the three commands are consecutive, 253 to 255. A handler asked
// with a key code in that range would take it for a command.
bool is_command(int key) { return key >= MENU_DRAW_NORMAL && key <= MENU_DRAW; }
bool is_plus(int key) { return key == '+' || key == '='; }
bool is_minus(int key) { return key == '-' || key == '_'; }
bool is_select(int key) { return key == KEY_ENTER || key == KEY_SPACE; }

// Both tile sets get the value, so it stays right when the highlight moves on or off. The screen
// changes only once the caller refreshes the block.
void set_fourth_tile(MenuOption& o, std::uint16_t tile) {
    o.normal_tiles[3] = tile;
    o.highlighted_tiles[3] = tile;
}

// The block shows the option normal or highlighted.
void place_option(MenuOption& o, int command) {
    // The block points into the option's own arrays, so a copy of a placed option would still
    // refer to the tiles of the first one until it is placed itself.
    o.block.tiles = command == MENU_DRAW_HIGHLIGHTED ? o.highlighted_tiles : o.normal_tiles;
    place_block(o.col1, o.row1, o.block);
}

// Writes the points over the round's own score, keeping the low 16 bits; the score that stood
// there is lost.
void points_preview() {
    check_stack(1);
    round_state().score = static_cast<std::uint16_t>(compute_move_value());
    draw_score();
}

void level_option(MenuOption& o, int key) {
    GameSettings& s = game_settings();
    if (is_plus(key) || is_minus(key)) {
        const bool up = is_plus(key);
        // At either limit the level stays and the error sounds, but the code below still redraws
        // the option and the counters.
        if (up ? s.level < MAX_LEVEL : s.level > 0)
            s.level = static_cast<std::int16_t>(s.level + (up ? 1 : -1));
        else
            sound_error();
        // The menu puts the level back to this one whenever it is drawn
        // afresh: a level chosen here must survive a look at the scores.
        round_state().level_at_start = s.level;
    } else if (is_command(key)) {
        // Only the full draw restores the level; moving the highlight uses the other two commands
        // and leaves it alone. With -1 no level has been kept, and the setting stands.
        if (key == MENU_DRAW && round_state().level_at_start != -1) s.level = round_state().level_at_start;
        place_option(o, key);
    } else {
        sound_error();
        return;
    }
    // Levels count from 0 but are shown from 1: level 0 uses the tile TILE_DIGIT_0 + 1.
    set_fourth_tile(o, static_cast<std::uint16_t>(TILE_DIGIT_0 + s.level + 1));
    refresh_block(o.block);
    draw_level();
    points_preview();
}

void sound_option(MenuOption& o, int key) {
    GameSettings& s = game_settings();
    if (is_select(key)) {
        // Any nonzero value from the settings file counts as on.
        s.sound = s.sound ? 0 : 1;
    } else if (is_command(key)) {
        place_option(o, key);
    } else {
        sound_error();
        return;
    }
    set_fourth_tile(o, s.sound ? TILE_SOUND_ON : TILE_SOUND_OFF);
    refresh_block(o.block);
}

void play_option(MenuOption& o, int key) {
    if (is_command(key)) {
        place_option(o, key);
        return;
    }
    if (is_select(key)) {
        // The loop in run_menu ends when this handler returns, and the cleared demo mode makes it
        // answer MENU_PLAYER.
        menu_state().running = 0;
        demo_mode() = 0;
    } else {
        sound_error();
    }
    draw_level();
    draw_bonus();
}

void stacks_option(MenuOption& o, int key) {
    GameSettings& s = game_settings();
    if (is_plus(key)) {
        // Keeps the stacks at least one below the objects: with 5 objects, 3 stacks may become 4,
        // but 4 may not become 5.
        if (s.n_stacks < MAX_STACKS && s.n_stacks < s.n_objects - 1)
            ++s.n_stacks;
        else
            sound_error();
    } else if (is_minus(key)) {
        if (s.n_stacks > MIN_STACKS)
            --s.n_stacks;
        else
            sound_error();
    } else if (is_command(key)) {
        if (key == MENU_DRAW) {
            board().preview_flag = 1;
            board().cursor_marker = -1;
        }
        place_option(o, key);
    } else {
        sound_error();
        return;
    }
    set_fourth_tile(o, static_cast<std::uint16_t>(TILE_DIGIT_0 + s.n_stacks));
    refresh_block(o.block);
    // Reached after a highlight command and a refused key too, so merely moving on or off this
    // option sets the round up again.
    setup_round(0);
    points_preview();
}

void objects_option(MenuOption& o, int key) {
    GameSettings& s = game_settings();
    if (is_plus(key)) {
        if (s.n_objects < MAX_KINDS)
            ++s.n_objects;
        else
            sound_error();
    } else if (is_minus(key)) {
        // The other side of the limit in stacks_option: with 4 stacks, 5 objects is the least,
        // since 5 > 4 + 1 fails. There are never fewer than 3 by this key.
        if (s.n_objects > 3 && s.n_objects > s.n_stacks + 1)
            --s.n_objects;
        else
            sound_error();
    } else if (is_command(key)) {
        place_option(o, key);
    } else {
        sound_error();
        return;
    }
    set_fourth_tile(o, static_cast<std::uint16_t>(TILE_DIGIT_0 + s.n_objects));
    refresh_block(o.block);
    points_preview();
}

void scores_option(MenuOption& o, int key) {
    if (is_command(key)) {
        place_option(o, key);
        return;
    }
    if (is_select(key)) {
        // Without the name entry the score screen never ends the program.
        static_cast<void>(show_scores(load_scores(), 0));
        // The score screen has covered the menu. The full redraw also makes Play the current
        // option again.
        draw_menu();
        return;
    }
    sound_error();
    draw_level();
}

void save_option(MenuOption& o, int key) {
    if (is_command(key))
        place_option(o, key);
    else if (is_select(key))
        write_settings();
    else
        sound_error();
}

// An option of `cells` sprites from `first_highlighted` (menu sprites lie
// in sequence, the normal ones MENU_NORMAL_OFFSET after the highlighted).
MenuOption make_option(MenuHandler handler, int col, int row, std::uint16_t first_highlighted, int cells) {
    MenuOption o;
    o.handler = handler;
    o.col1 = o.col2 = static_cast<std::int16_t>(col);
    o.row1 = o.row2 = static_cast<std::int16_t>(row);
    // With three cells the fourth tile stays 0 until the handler puts its setting there; the block
    // is four wide either way.
    for (int i = 0; i < cells; ++i) {
        o.highlighted_tiles[i] = static_cast<std::uint16_t>(first_highlighted + i);
        o.normal_tiles[i] = static_cast<std::uint16_t>(first_highlighted + MENU_NORMAL_OFFSET + i);
    }
    o.block.width = 4;
    o.block.height = 1;
    return o;  // the block is pointed at its tiles when the menu is drawn
}

MenuOption* options() { return menu_state().options.data(); }

// Calls the option with the highlight command, which then flips.
void highlight_command(int option) {
    // Calls must alternate between switching off and switching on. After draw_menu has highlighted
    // Play, the next command is 253 for the option being left, then 254 for the one reached.
    const int command = menu_state().highlight;
    menu_state().highlight = command == MENU_DRAW_HIGHLIGHTED ? MENU_DRAW_NORMAL : MENU_DRAW_HIGHLIGHTED;
    options()[option].handler(options()[option], command);
}

bool is_arrow(int key) { return key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT; }

}  // namespace

// The order must match MenuOptionIndex, since the current option is kept as an index into this
// array.
std::array<MenuOption, MENU_OPTION_COUNT> initial_menu_options() {
    return {
        make_option(level_option, 4, 8, TILE_MENU_LEVEL, 3),     make_option(sound_option, 4, 10, TILE_MENU_SOUND, 3),
        make_option(play_option, 4, 4, TILE_MENU_PLAY, 4),       make_option(stacks_option, 9, 8, TILE_MENU_STACKS, 3),
        make_option(objects_option, 9, 6, TILE_MENU_OBJECTS, 3), make_option(scores_option, 4, 6, TILE_MENU_SCORES, 4),
        make_option(save_option, 9, 10, TILE_MENU_SAVE, 4),
    };
}

MenuOption* menu_options() { return options(); }

// Picks the option with the lowest cost: the distance in the arrow's direction plus a penalty for
// being off its axis. On equal costs the earlier option in the list wins.
int nearest_option(int from, int arrow) {
    const MenuOption& c = options()[from];
    const int cx = (c.col1 + c.col2) / 2, cy = (c.row1 + c.row2) / 2;
    int best = from;
    int best_cost = 0;
    for (int i = 0; i < MENU_OPTION_COUNT; ++i) {
        if (i == from) continue;
        const MenuOption& o = options()[i];
        const int ox = (o.col1 + o.col2) / 2, oy = (o.row1 + o.row2) / 2;
        int cost;
        if (arrow == KEY_UP || arrow == KEY_DOWN) {
            int dy = arrow == KEY_UP ? cy - oy : oy - cy;
            // An option behind the arrow is reached round the edge. Up from Play in row 4 gives
            // Sound in row 10 a distance of -6 + 17 = 11, less than Level's 13 or Scores' 15, so
            // the highlight lands at the bottom.
            if (dy < 0) dy += WRAP_ROWS;
            cost = dy + CROSS_COST * std::abs(cx - ox);
        } else {
            int dx = arrow == KEY_LEFT ? cx - ox : ox - cx;
            if (dx < 0) dx += WRAP_COLUMNS;
            // An option in the same column has distance 0 and still competes: Right from Play,
            // alone in its row, costs 20 for Scores and 25 for Objects, so Scores is chosen.
            cost = dx + CROSS_COST * std::abs(cy - oy);
        }
        // While best is still the starting option, no candidate has been seen and best_cost means
        // nothing yet.
        if (best == from || cost < best_cost) {
            best = i;
            best_cost = cost;
        }
    }
    return best;
}

void draw_menu() {
    menu_state().highlight = MENU_DRAW_HIGHLIGHTED;
    menu_state().running = 1;
    show_library_picture("tarvik.dat", "menu.pcx", 0, 0, 0);
    // The counters as the round or the score screen left them in the cache
    // would not all be drawn again over the picture.
    forget_counter_cells();
    round_state().score = 0;
    draw_score();
    draw_level();
    draw_bonus();
    for (MenuOption& o : menu_state().options) {
        o.block.tiles = o.normal_tiles;
        // Drawing also changes state: Level comes first and restores the kept level before Stacks
        // sets up the round.
        o.handler(o, MENU_DRAW);
    }
    menu_state().current = OPTION_PLAY;
    highlight_command(OPTION_PLAY);
}

int run_menu() {
    draw_menu();
    while (menu_state().running) {
        const int key = wait_key_or_ticks(MENU_TIMEOUT_TICKS);
        if (key == KEY_NONE) {
            // Nobody is there: show the title the start-up left on page 1,
            // then let the computer play.
            setvisualpage(1);
            // The result is not looked at, so a key pressed during the title does not bring the
            // menu back.
            wait_key_or_ticks(MENU_TITLE_TICKS);
            setvisualpage(0);
            return MENU_COMPUTER;
        }
        if (key == KEY_ESC) return MENU_LEAVE;
        if (is_arrow(key)) {
            const int next = nearest_option(menu_state().current, key);
            // The old option must go first, because the pending command is the one that switches
            // off.
            highlight_command(menu_state().current);
            highlight_command(next);
            menu_state().current = next;
            continue;
        }
        options()[menu_state().current].handler(options()[menu_state().current], key);
    }
    return demo_mode() ? MENU_COMPUTER : MENU_PLAYER;
}
