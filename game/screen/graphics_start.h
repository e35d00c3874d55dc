// Start-up and close of the game's display.
#pragma once

// Sets up the EGA 640 x 350 16-colour two-page display, hands the picture
// reader its read buffer and sets left/top text justification. When the
// display cannot be opened, prints "\nGraphic error: <message>\n" and returns
// false (the program then ends with GRAPHICS_FAILED_EXIT).
[[nodiscard]] bool graphics_start();
inline constexpr int GRAPHICS_FAILED_EXIT = 1;
// Closes the graphics layer.
void graphics_stop();
