// Every sprite number the screens draw, by name: the art generator draws
// each picture under its name, and the board, the menu, the game-over line
// and the tests place them by it. A cell code of the round is also the
// sprite that draws it (markers, kinds, EMPTY_CELL). Numbers between the
// named ones are blank records of the sprite sheet.
#pragma once

#include <cstdint>

// Markers 1..8: a free cell of a started stack, 1 + the starting kind's column.
inline constexpr std::uint16_t FIRST_MARKER = 1;
// Kinds 9..104: 9 + 8 x row + column, row 0..11, column 0..7.
inline constexpr std::uint16_t FIRST_KIND_CODE = 9;

// The Space key hint, two cells wide, normal and lit.
inline constexpr std::uint16_t TILE_SPACE_LEFT = 105;
inline constexpr std::uint16_t TILE_SPACE_RIGHT = 106;
inline constexpr std::uint16_t TILE_SPACE_LIT_LEFT = 107;
inline constexpr std::uint16_t TILE_SPACE_LIT_RIGHT = 108;

// The cursor column beside the stacks: its two ends, the first and last
// stack's cell (selected or not), a cell of the upper half and of the lower
// half when selected, a stack's cell the cursor's line passes by, one it
// does not, and the centre cell by where the cursor is.
inline constexpr std::uint16_t TILE_CURSOR_TOP_END = 109;
inline constexpr std::uint16_t TILE_CURSOR_BOTTOM_END = 133;
inline constexpr std::uint16_t TILE_CURSOR_FIRST_SELECTED = 113;
inline constexpr std::uint16_t TILE_CURSOR_FIRST = 114;
inline constexpr std::uint16_t TILE_CURSOR_LAST = 129;
inline constexpr std::uint16_t TILE_CURSOR_LAST_SELECTED = 130;
inline constexpr std::uint16_t TILE_CURSOR_UPPER_SELECTED = 118;
inline constexpr std::uint16_t TILE_CURSOR_LOWER_SELECTED = 126;
inline constexpr std::uint16_t TILE_CURSOR_PASSING = 117;
inline constexpr std::uint16_t TILE_CURSOR_STACK = 125;
inline constexpr std::uint16_t TILE_CURSOR_CENTRE_UP = 121;
inline constexpr std::uint16_t TILE_CURSOR_CENTRE_SELECTED = 122;
inline constexpr std::uint16_t TILE_CURSOR_CENTRE_DOWN = 123;

// Borders above and below the line, the buffer and the stacks.
inline constexpr std::uint16_t TILE_BORDER_ABOVE = 111;
inline constexpr std::uint16_t TILE_BORDER_BELOW = 115;

// The wall at the stacks' closed ends, with the exit path's opening: its
// top and bottom corners (closed, or open next to the path), a straight
// piece, and its ends above and below the opening.
inline constexpr std::uint16_t TILE_WALL_TOP_CORNER = 110;
inline constexpr std::uint16_t TILE_WALL_TOP_CORNER_OPEN = 131;
inline constexpr std::uint16_t TILE_WALL_BOTTOM_CORNER = 136;
inline constexpr std::uint16_t TILE_WALL_BOTTOM_CORNER_OPEN = 132;
inline constexpr std::uint16_t TILE_WALL = 128;
inline constexpr std::uint16_t TILE_WALL_END_ABOVE = 116;
inline constexpr std::uint16_t TILE_WALL_END_BELOW = 124;

inline constexpr std::uint16_t TILE_LINE_END = 134;
// An empty cell of the line, the buffer, a stack or the exit path.
inline constexpr std::uint16_t EMPTY_CELL = 135;

// Key hints, normal and lit.
inline constexpr std::uint16_t TILE_KEY_LEFT = 139;
inline constexpr std::uint16_t TILE_KEY_LEFT_LIT = 137;
inline constexpr std::uint16_t TILE_KEY_RIGHT = 140;
inline constexpr std::uint16_t TILE_KEY_RIGHT_LIT = 138;
inline constexpr std::uint16_t TILE_KEY_UP = 143;
inline constexpr std::uint16_t TILE_KEY_UP_LIT = 144;
inline constexpr std::uint16_t TILE_KEY_DOWN = 145;
inline constexpr std::uint16_t TILE_KEY_DOWN_LIT = 146;
inline constexpr std::uint16_t TILE_KEY_TAB = 141;
inline constexpr std::uint16_t TILE_KEY_TAB_LIT = 142;

// Progress bar cells; the one next to the buffer has its own pictures.
inline constexpr std::uint16_t TILE_PROGRESS_OFF = 148;
inline constexpr std::uint16_t TILE_PROGRESS_END_OFF = 149;
inline constexpr std::uint16_t TILE_PROGRESS_ON = 151;
inline constexpr std::uint16_t TILE_PROGRESS_END_ON = 152;

// The line's left cap: above the progress bar, at the line, below it.
inline constexpr std::uint16_t TILE_LINE_CAP_TOP = 153;
inline constexpr std::uint16_t TILE_LINE_CAP_MIDDLE = 155;
inline constexpr std::uint16_t TILE_LINE_CAP_BOTTOM = 157;

// The direction indicator above and below the buffer, in two variants. Each
// picture is two rows of five tiles: the first row at FIRST..FIRST+4, the
// second at FIRST+10..FIRST+14 (the other variant's row lies between).
inline constexpr std::uint16_t TILE_INDICATOR_UPPER_1 = 179;
inline constexpr std::uint16_t TILE_INDICATOR_LOWER_1 = 159;
inline constexpr std::uint16_t TILE_INDICATOR_UPPER_0 = 184;
inline constexpr std::uint16_t TILE_INDICATOR_LOWER_0 = 164;
inline constexpr int INDICATOR_SECOND_ROW = 10;

inline constexpr std::uint16_t TILE_BLANK = 199;
inline constexpr std::uint16_t TILE_DIGIT_0 = 200;  // 200..209
inline constexpr std::uint16_t TILE_DIGIT_BLANK = 210;
inline constexpr std::uint16_t TILE_SOUND_ON = 211;
inline constexpr std::uint16_t TILE_SOUND_OFF = 212;

// Menu options: the highlighted cells of each option from its first number,
// the normal ones MENU_NORMAL_OFFSET further on.
inline constexpr std::uint16_t TILE_MENU_PLAY = 213;     // 4 cells
inline constexpr std::uint16_t TILE_MENU_OBJECTS = 217;  // 3 cells
inline constexpr std::uint16_t TILE_MENU_SCORES = 220;   // 4 cells
inline constexpr std::uint16_t TILE_MENU_STACKS = 224;   // 3 cells
inline constexpr std::uint16_t TILE_MENU_SAVE = 227;     // 4 cells
inline constexpr std::uint16_t TILE_MENU_LEVEL = 231;    // 3 cells
inline constexpr std::uint16_t TILE_MENU_SOUND = 238;    // 3 cells
inline constexpr int MENU_NORMAL_OFFSET = 28;

// The letters of "GAME OVER", one sprite each, 269..277 (273 the space).
inline constexpr std::uint16_t TILE_GAME_OVER_FIRST = 269;
inline constexpr int GAME_OVER_LETTERS = 9;

// The highest sprite number the game draws.
inline constexpr int LAST_SPRITE = TILE_GAME_OVER_FIRST + GAME_OVER_LETTERS - 1;
