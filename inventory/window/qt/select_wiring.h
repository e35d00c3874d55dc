// Connects the select-records, select-all and sort commands to the main window.
#pragma once

namespace belvane::window {

class MainWindow;

// Installs commands 4014, 4015 and 4029 on `window`.
void install_select_commands(MainWindow& window);

}  // namespace belvane::window
