// The commands that open the selection and sort dialogs, for the main
// window to call with the open file's session, the focused field and itself
// as the dialogs' parent. Each runs the record check and writes the record
// shown first, and shows the resulting record and counters through the
// session's window afterwards. Select All needs no dialog: it is
// select_all_command of select/select_commands.h.
#pragma once

#include "select/qt/selection_dialogs.h"
#include "select/sorting.h"
#include "store/file_operations.h"

class QWidget;

namespace belvane::dialogs {

// The field's name as its label shows it, or "Description".
QString field_label(int field);

// The selection dialog for the kind of `field` (109, 110 or 111), not yet
// shown: what command 4014 opens.
std::unique_ptr<SelectionDialog> make_selection_dialog(FileSession& session, int field, QWidget* parent);

// Command 4014: `field` is the focused field's number or DESCRIPTION_FIELD.
void select_records_command(FileSession& session, int field, QWidget* parent, const HelpOpener& help);

// Command 4029: does nothing for the description.
void sort_command(FileSession& session, int field, QWidget* parent, const HelpOpener& help, SortCounter& counter);

// The comparison counter of the running program.
SortCounter& program_sort_counter();

}  // namespace belvane::dialogs
