// The main menu between rounds: seven options drawn as tile blocks over
// "menu.pcx", moved between with the arrow keys by their places on the
// screen, with the counters showing the points the chosen settings give and
// a preview of the stacks. Twenty seconds without a key start a round that
// the computer plays.
#pragma once

#include <array>
#include <cstdint>

#include "screen/tile_grid.h"

// What run_menu ends with.
inline constexpr int MENU_LEAVE = -1;    // Esc
inline constexpr int MENU_PLAYER = 0;    // Play: the player's round
inline constexpr int MENU_COMPUTER = 1;  // the computer's round

// Commands the options get besides real keys.
inline constexpr int MENU_DRAW = 255;  // draw normal, as the whole menu is drawn
inline constexpr int MENU_DRAW_HIGHLIGHTED = 254;
inline constexpr int MENU_DRAW_NORMAL = 253;

inline constexpr int MENU_OPTION_COUNT = 7;
inline constexpr int MENU_TIMEOUT_TICKS = 360;  // about 20 seconds
inline constexpr int MENU_TITLE_TICKS = 82;

struct MenuOption;
using MenuHandler = void (*)(MenuOption& option, int key);

struct MenuOption {
    MenuHandler handler = nullptr;
    std::int16_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    std::uint16_t normal_tiles[4] = {};
    std::uint16_t highlighted_tiles[4] = {};
    TileBlock block;
};

// The options in list order: Level, Sound, Play, Stacks, Objects, Scores, Save.
enum MenuOptionIndex {
    OPTION_LEVEL,
    OPTION_SOUND,
    OPTION_PLAY,
    OPTION_STACKS,
    OPTION_OBJECTS,
    OPTION_SCORES,
    OPTION_SAVE
};

// The options as a run starts with them.
std::array<MenuOption, MENU_OPTION_COUNT> initial_menu_options();

struct MenuState {
    int current = OPTION_PLAY;
    int running = 0;
    int highlight = MENU_DRAW_HIGHLIGHTED;  // flips between 254 and 253 after each use
    // Their fourth tiles show the settings.
    std::array<MenuOption, MENU_OPTION_COUNT> options = initial_menu_options();
};
// The menu's state for the run (in FlowRun).
MenuState& menu_state();

MenuOption* menu_options();
int run_menu();
void draw_menu();
// The option reached from `from` by an arrow key (KEY_UP ... KEY_RIGHT).
int nearest_option(int from, int arrow);
