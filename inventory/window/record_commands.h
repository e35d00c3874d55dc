// The record commands: moving between the records of the selection, adding
// and deleting a record. Plain procedures over the open file's session; the
// form and the main window are reached through FormWindow.
#pragma once

#include "resources/message_numbers.h"
#include "store/file_operations.h"

namespace belvane {

inline constexpr int MAX_RECORDS = 4999;  // the index keeps one entry free

// Whether there is a record before or after the one shown in the selection.
bool has_previous_record(const InventoryFile& file);
bool has_next_record(const InventoryFile& file);

// Reads and shows the record at entry current, its number and the pad.
bool show_current_record(FileSession& session);

bool view_previous_record(FileSession& session);  // command 4020
bool view_next_record(FileSession& session);      // command 4021
bool add_record(FileSession& session);            // command 4022
bool delete_record(FileSession& session);         // command 4023
// Adds a copy of the record shown (as the form holds it) the way Add Record
// adds an empty one: before the record shown, new and not yet written, so
// it passes the record check before it is written.
bool duplicate_record(FileSession& session);  // command 4026

}  // namespace belvane
