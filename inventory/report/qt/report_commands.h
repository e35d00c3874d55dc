// The commands of the list, printing, font and About box, one entry point
// each, for the main window's command dispatch.
#pragma once

#include "resources/command_numbers.h"

class QWidget;

namespace belvane::report {

class ReportHost;

// 4044: check and write the record, the List Layout dialog, then on OK the
// List View dialog; the focus goes back to the field.
void view_list_command(ReportHost& host);
// 4006: the same, printing the list instead of showing it.
void print_list_command(ReportHost& host);
// 4007: the same, showing the printed pages in the print preview first,
// from which they can be printed.
void print_preview_command(ReportHost& host);
// 4046: the printer setup dialog, nothing printed.
void printer_setup_command(ReportHost& host);
// 4005: check and write the record, read it back from the file, print it.
void print_record_command(ReportHost& host);
// 40012: the font dialog; on OK the form takes the font and the file is
// marked changed, so the next save keeps it.
void font_command(ReportHost& host);
// 40013, and once at start: the About box.
void about_command(QWidget* owner);

// The List Layout dialog over the host's definition; true after OK, with the
// layout stored and, if it changed, the file marked changed.
bool edit_list_layout(ReportHost& host);

}  // namespace belvane::report
