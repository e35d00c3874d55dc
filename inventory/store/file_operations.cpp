#include "store/file_operations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "resources/resources.h"
#include "store/field_values.h"

namespace belvane {

namespace {

std::string string_entry(int number) { return std::string(resources::string_text(number)); }

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The extension test of the file dialogs: the letters after the last "."
// of the name, compared as the desktop's dialogs do, without regard to case.
bool has_default_extension(std::string_view title) {
    std::size_t dot = title.rfind('.');
    if (dot == std::string_view::npos) return false;
    return same_text_ignoring_case(title.substr(dot + 1), default_extension());
}

// Whether two paths name one file, through links and "..": the real path of
// each, as far as it exists.
bool same_path(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    auto ca = std::filesystem::weakly_canonical(a, ea);
    auto cb = std::filesystem::weakly_canonical(b, eb);
    if (ea || eb) return a == b;
    return ca == cb;
}

bool is_untitled(std::string_view title) { return title == string_entry(resources::STR_UNTITLED_NAME); }

// The hourglass for the length of an operation, whichever way it ends.
class WaitCursor {
public:
    explicit WaitCursor(FormWindow& window) : window_(window) { window_.set_wait_cursor(true); }
    ~WaitCursor() { window_.set_wait_cursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    FormWindow& window_;
};

// The record at `entry` of the index, or an empty one where the file holds
// none, so a file without records opens on an empty form.
bool read_entry(FileSession& s, int entry) {
    std::int32_t offset = s.file.index[entry];
    if (offset <= NEW_RECORD) {
        blank_values(s.definition, s.values);
        return true;
    }
    return read_record(s.services, s.file, offset, s.definition, s.values);
}

// What Close leaves once the form is down: no file in the title, an empty
// index, the pad and the menus of no file.
void forget_file(FileSession& s) {
    release_file(s.services, s.file);
    set_window_title(s, program_name());
    s.file.current = 0;
    s.file.selected_count = 0;
    s.file.total_count = 0;
    s.file.record_changed = false;
    s.file.index.clear();
    s.window.redraw_pad();
    s.window.enable_menus(false, false, false);
}

// A file that cannot be indexed or shown is closed at once, without a
// question, so the window never shows a file it cannot work on.
bool give_up_file(FileSession& s) {
    s.file.file_changed = false;
    close_form(s);
    forget_file(s);
    return false;
}

// Loads and indexes the file at file.path and reads entry current: the end
// that Save and Save As share. False when a step failed.
bool reload(FileSession& s) {
    if (!load_form(s)) return false;
    if (!build_index(s.services, s.file)) return give_up_file(s);
    if (s.file.current >= s.file.selected_count) s.file.current = 0;
    if (!read_entry(s, s.file.current)) return give_up_file(s);
    return true;
}

// Writes the compact copy of the open file, with the form's record and pick
// lists, over `target`. A target that is a link keeps its link: the copy
// replaces the file it names.
bool write_compact_copy(FileSession& s, const std::string& target) {
    s.window.read_form(s.values);
    s.window.read_pick_lists(s.definition);
    return save_compact(s.services, s.file, s.definition, s.values, target);
}

// Opens the file at `path` in the window: the end of Open, and of reopening
// a file that another program changed. False when it cannot be shown.
bool open_path(FileSession& s, const std::string& path, const std::string& title) {
    WaitCursor wait(s.window);
    s.file.path = path;
    s.file.title = title;
    if (!load_form(s)) return false;
    if (!build_index(s.services, s.file)) return give_up_file(s);
    const bool has_records = s.file.index[0] > 0;
    s.window.enable_menus(true, has_records, true);
    set_window_title(s, file_window_title(s));
    s.file.current = 0;
    s.window.show_counters(1, s.file.selected_count, s.file.total_count);
    s.window.redraw_pad();
    if (!read_entry(s, 0)) return give_up_file(s);
    s.window.show_record(s.values);
    return true;
}

// After a write refused because another program changed the file, and the
// user chose to open it again: the window's unsaved changes are given up
// (the file is not cut back: it is the other program's version now) and the
// file as it is on disk is shown.
bool reopen_if_wanted(FileSession& s) {
    if (!s.file.reopen_wanted) return false;
    s.file.reopen_wanted = false;
    const std::string path = s.file.path;
    const std::string title = s.file.title;
    s.file.record_changed = false;
    s.file.file_changed = false;
    close_form(s);
    forget_file(s);
    if (!check_file(s.services, path)) {
        show_message(s.services.messages, MSG_NOT_A_DATA_FILE, BoxStyle::information);
        return true;
    }
    open_path(s, path, title);
    return true;
}

}  // namespace

std::string program_name() { return string_entry(resources::STR_PROGRAM_NAME); }
std::string default_extension() { return string_entry(resources::STR_DEFAULT_EXTENSION); }

// String 2 ends in its separator; every occurrence of it splits the text.
std::string filter_description() {
    std::string f = string_entry(resources::STR_FILE_FILTER);
    if (f.empty()) return {};
    return f.substr(0, f.find(f.back()));
}

std::string filter_pattern() {
    std::string f = string_entry(resources::STR_FILE_FILTER);
    if (f.empty()) return {};
    std::size_t first = f.find(f.back());
    std::size_t second = f.find(f.back(), first + 1);
    return f.substr(first + 1, second - first - 1);
}

void blank_values(const FormDefinition& definition, RecordValues& values) {
    values.clear();
    for (int i = 0; i < definition.field_count; ++i) {
        FieldKind k = definition.field(i).kind();
        if (k == FieldKind::amount) values.set_field(i, ZERO_AMOUNT);
        if (k == FieldKind::date) values.set_field(i, EMPTY_DATE);
    }
}

void set_window_title(FileSession& s, std::string title) {
    s.window_title = std::move(title);
    s.window.set_title(s.window_title);
}

std::string file_window_title(const FileSession& s) { return program_name() + " - " + s.file.title; }

void mark_changed(FileSession& s, bool on) {
    const bool starred = !s.window_title.empty() && s.window_title.back() == '*';
    if (on) {
        s.file.record_changed = true;
        if (!starred) {
            set_window_title(s, s.window_title + "*");
            s.file.file_changed = true;
        }
    } else {
        s.file.record_changed = false;
        if (starred) {
            std::string t = s.window_title;
            t.pop_back();
            set_window_title(s, std::move(t));
            s.file.file_changed = false;
        }
    }
}

bool write_record(FileSession& s) {
    if (!s.file.record_changed) return true;
    s.window.read_form(s.values);
    if (append_record(s.services, s.file, s.file.current, s.definition, s.values)) return true;
    reopen_if_wanted(s);
    return false;
}

bool check_file_unchanged(FileSession& s) {
    if (check_unchanged(s.services, s.file)) return true;
    reopen_if_wanted(s);
    return false;
}

bool load_form(FileSession& s) {
    s.window.build_form();
    if (!load_form_definition(s.services, s.file, s.definition)) return false;
    s.window.fill_form(s.definition);
    s.file.appended_count = 0;
    return true;
}

bool close_form(FileSession& s) {
    if (s.window.form_exists()) s.window.focus_first_field();
    s.close_ok = true;
    if (s.file.file_changed) {
        Button answer = show_message(s.services.messages, MSG_SAVE_CHANGES, BoxStyle::question);
        if (answer == Button::yes) {
            if (s.window.check_record()) {
                // A save that fails keeps the file open and changed, so the
                // user can try again or save it elsewhere.
                if (!write_record(s) || !save_file(s)) s.close_ok = false;
            } else {
                show_message(s.services.messages, MSG_SAVE_ABORTED, BoxStyle::error);
                s.close_ok = false;
            }
        } else {
            restore_file(s.services, s.file);
        }
    }
    if (!s.close_ok) return false;
    s.file.file_changed = false;
    s.window.take_down_form();
    return true;
}

bool close_file(FileSession& s) {
    close_form(s);
    if (!s.close_ok) return false;
    forget_file(s);
    return true;
}

namespace {

// New and Open first close the file that is open, once the user agrees.
bool close_open_file_first(FileSession& s, int question) {
    if (!s.window.form_exists()) return true;
    if (show_message(s.services.messages, question, BoxStyle::question) != Button::yes) return false;
    return close_file(s);
}

}  // namespace

bool new_file(FileSession& s) {
    if (!close_open_file_first(s, MSG_CLOSE_FOR_NEW)) return false;
    if (!create_file(s.services, s.file)) return false;
    if (!load_form(s)) return false;
    set_window_title(s, file_window_title(s));
    s.file.index.clear();
    s.file.current = 0;
    s.file.selected_count = 0;
    s.file.total_count = 0;
    s.file.record_changed = false;
    s.window.add_record();
    s.window.enable_menus(true, true, true);
    s.file.current = 0;
    s.file.selected_count = 1;
    s.window.show_counters(1, 1, s.file.total_count);
    return true;
}

bool open_file(FileSession& s) {
    if (!close_open_file_first(s, MSG_CLOSE_FOR_OPEN)) return false;
    s.file.record_changed = false;
    s.file.file_changed = false;

    std::optional<ChosenFile> chosen =
        s.dialogs.choose_file_to_open(filter_description(), filter_pattern(), default_extension());
    if (!chosen) return false;
    if (!has_default_extension(chosen->title)) {
        show_message(s.services.messages, MSG_WRONG_EXTENSION, BoxStyle::information);
        return false;
    }
    if (!check_file(s.services, chosen->path)) {
        // A file that cannot be opened at all is told as such, not as a
        // file of the wrong kind.
        File probe(s.services.files);
        IoStatus status = probe.try_open(chosen->path, OpenMode::read);
        probe.close();
        return report_open_failure(s.services, chosen->path, status == IoStatus::ok ? IoStatus::error : status,
                                   MSG_NOT_A_DATA_FILE);
    }
    if (is_untitled(chosen->title)) {
        show_message(s.services.messages, MSG_UNTITLED_CHOSEN, BoxStyle::information);
        return false;
    }

    return open_path(s, chosen->path, chosen->title);
}

bool save_file(FileSession& s) {
    if (s.file.index[s.file.current] == NEW_RECORD) s.file.record_changed = true;
    if (is_untitled(s.file.title)) return save_file_as(s);

    {
        WaitCursor wait(s.window);
        if (!write_compact_copy(s, s.file.path)) {
            reopen_if_wanted(s);
            return false;
        }
    }
    WaitCursor wait(s.window);
    mark_changed(s, false);
    close_form(s);
    if (!reload(s)) return false;
    s.window.show_counters(s.file.current + 1, s.file.selected_count, s.file.total_count);
    s.window.enable_menus(true, s.file.index[0] > 0, true);
    s.window.redraw_pad();
    s.window.show_record(s.values);
    return true;
}

bool save_file_as(FileSession& s) {
    std::optional<ChosenFile> chosen;
    for (;;) {
        s.close_ok = false;
        chosen = s.dialogs.choose_file_to_save(filter_description(), filter_pattern(), default_extension());
        if (!chosen) return false;
        if (!is_untitled(chosen->title)) break;
        show_message(s.services.messages, MSG_UNTITLED_CHOSEN, BoxStyle::information);
    }
    if (!has_default_extension(chosen->title)) {
        show_message(s.services.messages, MSG_WRONG_EXTENSION, BoxStyle::information);
        return false;
    }

    {
        WaitCursor wait(s.window);
        if (!write_compact_copy(s, chosen->path)) {
            reopen_if_wanted(s);
            return false;
        }
    }
    WaitCursor wait(s.window);
    mark_changed(s, false);
    // Saved over itself, the file now is the compact copy: cutting it back
    // to the old saved length would destroy it.
    const bool same_file = same_path(chosen->path, s.file.path);
    if (!same_file && !restore_file(s.services, s.file)) return false;
    close_form(s);
    s.close_ok = false;

    // The untitled work file is kept under a name the dialogs do not list.
    if (is_untitled(s.file.title) && !same_file) {
        std::string kept = s.file.path.substr(0, s.file.path.size() - 1);
        s.services.files.remove(kept);
        s.services.files.rename(s.file.path, kept);
    }
    s.file.path = chosen->path;
    s.file.title = chosen->title;
    if (!reload(s)) return false;
    s.window.show_record(s.values);
    // The "*" stays the mark of unsaved changes, whatever the new name.
    set_window_title(s, file_window_title(s) + (s.file.file_changed ? "*" : ""));
    s.close_ok = true;
    s.window.show_counters(s.file.current + 1, s.file.selected_count, s.file.total_count);
    s.window.enable_menus(true, s.file.index[0] > 0, true);
    s.window.redraw_pad();
    return true;
}

}  // namespace belvane
