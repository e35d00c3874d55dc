// The main window's menu positions and counters; the command numbers of
// every action are in resources/command_numbers.h.
#pragma once

#include "resources/command_numbers.h"

namespace belvane::window {

// Positions of the popups on the menu bar.
enum MenuPosition : int { MENU_FILE = 0, MENU_EDIT = 1, MENU_RECORDS = 2, MENU_CHARACTER = 3, MENU_HELP = 4 };

// Identifiers of the main window's counters.
inline constexpr int COUNTER_NUMBER = 87;
inline constexpr int COUNTER_FOUND = 88;
inline constexpr int COUNTER_TOTAL = 89;

}  // namespace belvane::window
