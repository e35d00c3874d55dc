// What the list, printing, font and About commands need of the main window.
// The main window implements it; tests implement it over a plain data file.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <vector>

#include "report/list_row.h"
#include "store/data_file.h"
#include "store/form_definition.h"

class QWidget;

namespace belvane::report {

class PrintSettings;

class ReportHost {
public:
    virtual ~ReportHost() = default;

    // Owner of every dialog and message box: the main window.
    virtual QWidget* owner() = 0;
    virtual Services& services() = 0;
    virtual InventoryFile& file() = 0;
    virtual FormDefinition& definition() = 0;
    // The record shown, as the form holds it.
    virtual RecordValues& shown_values() = 0;
    // The one print settings record of the run.
    virtual PrintSettings& print_settings() = 0;

    // The main window's title, "*" and all.
    virtual QString window_title() const = 0;
    // The font object of the record form, also the list view's font.
    virtual QFont form_font() const = 0;
    // Width in pixels at which the description box wraps its lines.
    virtual int description_wrap_width() const = 0;

    // The record check, then append_record when record_changed is set;
    // false when the command must stop.
    virtual bool check_and_write() = 0;
    // mark_changed with on: the shown record and the file are changed.
    virtual void mark_changed() = 0;
    // Shows the record at `current`: redraws the pad, reads and shows the
    // record and its number.
    virtual void show_current_record() = 0;
    // Puts the FormFont into use on the form (apply_form_font).
    virtual void apply_form_font() = 0;
    // Opens the help document at a dialog's context.
    virtual void show_help(int context) = 0;
    // Gives the keyboard focus back to the field the user was in.
    virtual void restore_focus() = 0;
};

// The fields of the form as the list needs them: labels from the form's
// field table, amounts marked by their kind in the file's definition.
std::vector<ListField> list_fields(const FormDefinition& definition);

}  // namespace belvane::report
