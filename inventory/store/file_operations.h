// The file commands: New, Open, Save, Save As and Close, and the closing of
// the file when the program ends.
//
// Each is a fixed sequence of the data file primitives and the form loading,
// with questions to the user before anything is given up. The commands need
// no window system: the file dialogs and the record form with its main
// window are reached through the two small interfaces below, which the Qt
// program implements and tests script.
//
// The open file's state lives in one FileSession. The existence of the
// record form is the test of whether a file is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "resources/message_numbers.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace belvane {

struct ChosenFile {
    std::string path;   // full path
    std::string title;  // the name without its directory
};

// The file dialogs: a filter of one description and one pattern, the
// default extension; nothing when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The file must exist.
    virtual std::optional<ChosenFile> choose_file_to_open(std::string_view description, std::string_view pattern,
                                                          std::string_view extension) = 0;
    // The directory must exist; replacing an existing file is asked first.
    virtual std::optional<ChosenFile> choose_file_to_save(std::string_view description, std::string_view pattern,
                                                          std::string_view extension) = 0;
};

// What the file commands need of the record form and the main window.
class FormWindow {
public:
    virtual ~FormWindow() = default;

    virtual bool form_exists() const = 0;
    // Creates the form's panels (empty until fill_form); they stay in place
    // when loading fails afterwards, until take_down_form.
    virtual void build_form() = 0;
    // Builds the field controls from the definition, applies its font,
    // shows the form, enables the buttons that need a file and puts the
    // focus in field 0.
    virtual void fill_form(const FormDefinition& definition) = 0;
    // Takes the form and its panels down, disables the seven buttons and
    // empties the counters.
    virtual void take_down_form() = 0;
    // Puts the focus in field 0; a date or amount box left is normalised.
    virtual void focus_first_field() = 0;
    // The record check (messages 44 and 42); true when the record may be
    // left or saved.
    virtual bool check_record() = 0;
    virtual void show_record(const RecordValues& values) = 0;
    // The values of the record shown as the form holds them.
    virtual void read_form(RecordValues& values) const = 0;
    // Copies the pick lists as the form's lists hold them into `definition`.
    virtual void read_pick_lists(FormDefinition& definition) const = 0;

    virtual void set_title(const std::string& title) = 0;
    virtual void show_counters(int number, int found, int total) = 0;
    virtual void show_record_number(int number) = 0;
    virtual void enable_menus(bool edit, bool records, bool character) = 0;
    virtual void redraw_pad() = 0;
    virtual void set_wait_cursor(bool on) = 0;
    // Add Record (command 4022).
    virtual void add_record() = 0;
};

struct FileSession {
    Services services;
    FileDialogs& dialogs;
    FormWindow& window;

    InventoryFile file;
    FormDefinition definition;
    RecordValues values;       // the record last read or written
    bool close_ok = true;      // cleared when the user or a failure stops a close
    std::string window_title;  // as the main window shows it

    FileSession(Services s, FileDialogs& d, FormWindow& w) : services(s), dialogs(d), window(w) {
        // The window keeps other programs out while it has unsaved changes.
        file.hold_while_changed = true;
    }
};

// Program-wide texts of the string table.
std::string program_name();
std::string default_extension();
// String 2 split at its last character: the description and the pattern.
std::string filter_description();
std::string filter_pattern();

// Sets the title shown, and file_changed as the "*" at its end says.
void set_window_title(FileSession& session, std::string title);
// The title for the open file: the program name, " - " and the file title.
std::string file_window_title(const FileSession& session);

// The one way to mark the record and the file changed, or both unchanged.
void mark_changed(FileSession& session, bool on);

// The values of a new record: "0.00" in amounts, "00/00/00" in dates.
void blank_values(const FormDefinition& definition, RecordValues& values);

// Writes the record shown when it is changed (append_record of entry
// current); false when that write failed.
bool write_record(FileSession& session);

// Before a command works on the open file through its index: false when
// another program changed the file since this window last read or wrote it
// (message 58, and the file opened again when the user wants).
bool check_file_unchanged(FileSession& session);

// Loads the form of the data file at file.path: builds the form's panels,
// reads the header, fills the form; false on failure (message 49).
bool load_form(FileSession& session);

bool close_form(FileSession& session);
bool close_file(FileSession& session);
bool new_file(FileSession& session);
bool open_file(FileSession& session);
bool save_file(FileSession& session);
bool save_file_as(FileSession& session);

}  // namespace belvane
