/*
 * Installs the handlers for selecting and sorting records. The two that open a dialog pass it the
 * session, the number of the focused field and a help callback, then give the focus back to the
 * form; selecting all works on the session alone.
 */
#include "window/qt/select_wiring.h"

#include "select/qt/dialog_commands.h"
#include "select/select_commands.h"
#include "select/selection.h"
#include "window/qt/main_window.h"

namespace belvane::window {

// The handlers keep a reference to `window`, so it must outlive them.
void install_select_commands(MainWindow& window) {
    // Dialogs without a help topic of their own open the contents.
    const dialogs::HelpOpener help = [&window](int context) { window.show_help(context); };
    window.set_command_handler(CMD_SELECT_RECORDS, [&window, help] {
        dialogs::select_records_command(window.session(), window.focused_field_number(), &window, help);
        window.restore_focus();
    });
    window.set_command_handler(CMD_SELECT_ALL, [&window] { select_all_command(window.session()); });
    window.set_command_handler(CMD_SORT, [&window, help] {
        dialogs::sort_command(window.session(), window.focused_field_number(), &window, help,
                              dialogs::program_sort_counter());
        window.restore_focus();
    });
}

}  // namespace belvane::window
