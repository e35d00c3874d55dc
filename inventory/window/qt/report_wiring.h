// Connects the list, printing, font and About commands to the main window.
#pragma once

namespace belvane::report {
class PrintSettings;
}

namespace belvane::window {

class MainWindow;

// Installs commands 4044, 4006, 4007, 4008, 4046, 4005, 40012 and 40013 on `window`,
// with the one print settings record of the run, made here at start and
// returned; it lives as long as the window's commands.
report::PrintSettings& install_report_commands(MainWindow& window);

}  // namespace belvane::window
