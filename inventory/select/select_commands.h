// The window-free ends of the select-records, select-all and sort commands:
// what runs before a dialog opens and what is shown after it closes. The
// dialogs themselves are in select/qt/.
#pragma once

#include "store/file_operations.h"

namespace belvane {

// The record check, then the record shown written when it is changed; false
// when either stops the command.
bool prepare_command(FileSession& session);

// Shows the record at index[current] with the counters as a selection or a
// sort left them, and redraws the pad. A record that cannot be read (message
// 55) leaves the form as it was.
void show_selection(FileSession& session);

// Select All (command 4015): check, write, ask message 35; on Yes every
// record becomes selected and record 0 is shown. True when it was done.
bool select_all_command(FileSession& session);

}  // namespace belvane
