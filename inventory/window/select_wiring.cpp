/*
 * Ties the main window's selection and sort commands to the procedures that carry them out. Each
 * handler asks for the session when its command runs, not when it is installed. The two that open
 * dialogs also pass the number of the focused field and give the focus back to that box
 * afterwards.
 */
#include "window/select_wiring.h"


#include "select/dialogs/dialog_commands.h"
#include "select/select_commands.h"
#include "select/selection.h"
#include "window/main_window.h"

namespace belvane::window {

namespace {

// The field the commands work on: the box that has, or last had, the focus.
int focused_field_number(const MainWindow& window) {
    // Gives 0 when there is no form, no focused box, or field_of answers below zero, so callers
    // get no negative number.
    const RecordForm* form = window.form();
    if (!form || !form->focused_field()) return 0;
    if (form->focused_field() == form->description_box()) return DESCRIPTION_FIELD;
    return std::max(form->field_of(form->focused_field()), 0);
}

void give_focus_back(MainWindow& window) {
    RecordForm* form = window.form();
    if (form && form->focused_field()) form->focused_field()->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// The handlers keep a reference to the window, so it must outlive them.
void install_select_commands(MainWindow& window) {
    // Dialogs without a help topic of their own open the contents.
    const dialogs::HelpOpener help = [&window](int context) {
        window.show_help(context);
    };
    window.set_command_handler(CMD_SELECT_RECORDS, [&window, help] {
        dialogs::select_records_command(window.session(), focused_field_number(window), &window,
                                        help);
        give_focus_back(window);
    });
    window.set_command_handler(CMD_SELECT_ALL, [&window] { select_all_command(window.session()); });
    window.set_command_handler(CMD_SORT, [&window, help] {
        dialogs::sort_command(window.session(), focused_field_number(window), &window, help,
                              dialogs::program_sort_counter());
        give_focus_back(window);
    });
}

}  // namespace belvane::window
