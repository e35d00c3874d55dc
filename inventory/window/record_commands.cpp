/*
 * Moves through, adds and deletes records by working on the file's index, whose entries are
 * offsets of records on disk or markers for new and empty places. `current` is the place shown,
 * counted from 0. Moving and adding first check the form and write the record shown, and only then
 * change the index or `current`, so a refusal leaves the position as it was.
 */
#include "window/record_commands.h"

namespace belvane {

// If the read fails, the form and the record number are not updated.
bool show_current_record(FileSession& s) {
    s.window.redraw_pad();
    const std::int32_t offset = s.file.index[s.file.current];
    // A record not yet written has nothing on disk: it is the empty record.
    if (offset <= NEW_RECORD)
        blank_values(s.definition, s.values);
    else if (!read_record(s.services, s.file, offset, s.definition, s.values))
        return false;
    s.window.show_record(s.values);
    s.window.show_record_number(s.file.current + 1);
    return true;
}

bool has_previous_record(const InventoryFile& f) { return f.current > 0; }

bool has_next_record(const InventoryFile& f) {
    // The first test keeps `current + 1` inside the index and must stay in front of the read.
    return f.current < INDEX_SIZE - 1 && f.current + 1 < f.selected_count && f.index[f.current + 1] != EMPTY_ENTRY;
}

bool view_previous_record(FileSession& s) {
    if (!s.window.check_record()) return false;
    if (!has_previous_record(s.file)) return false;
    // Written while `current` still names this record; if that fails, the move is given up.
    if (!write_record(s)) return false;
    --s.file.current;
    return show_current_record(s);
}

bool view_next_record(FileSession& s) {
    if (!s.window.check_record()) return false;
    if (!has_next_record(s.file)) return false;
    if (!write_record(s)) return false;
    ++s.file.current;
    return show_current_record(s);
}

namespace {

// Add Record and Duplicate Record: a new record, not yet written, takes the
// place of the one shown, which now follows it; it shows `values` (taken
// after the record shown was written).
bool insert_new_record(FileSession& s, bool copy) {
    InventoryFile& f = s.file;
    if (f.total_count > 0 && !s.window.check_record()) return false;
    if (f.total_count >= MAX_RECORDS) {
        show_message(s.services.messages, MSG_FILE_FULL, BoxStyle::error);
        return false;
    }
    if (!write_record(s)) return false;
    // Runs from the top down so that no entry is overwritten before it is copied: 10, 20, 30 with
    // `current` 1 becomes 10, NEW_RECORD, 20, 30.
    for (int i = INDEX_SIZE - 1; i > f.current; --i) f.index[i] = f.index[i - 1];
    f.index[f.current] = NEW_RECORD;
    // The form still shows the old record here, so reading it yields the copy.
    if (copy)
        s.window.read_form(s.values);
    else
        blank_values(s.definition, s.values);
    s.window.show_record(s.values);
    ++f.selected_count;
    ++f.total_count;
    s.window.show_counters(f.current + 1, f.selected_count, f.total_count);
    mark_changed(s, true);
    s.window.enable_menus(true, true, true);
    s.window.redraw_pad();
    s.window.focus_first_field();
    return true;
}

}  // namespace

bool add_record(FileSession& s) { return insert_new_record(s, false); }

bool duplicate_record(FileSession& s) {
    if (s.file.total_count <= 0) return false;
    return insert_new_record(s, true);
}

bool delete_record(FileSession& s) {
    InventoryFile& f = s.file;
    if (f.total_count <= 0) return false;
    if (show_message(s.services.messages, MSG_DELETE_RECORD, BoxStyle::question) != Button::yes) return false;
    // True when unselected records follow. With 5 records, 3 selected and `current` 2, closing the
    // gap moves an unselected one into place 2, so `current` steps back to 1. At place 0 there is
    // none to step back to, and the deletion is refused.
    const bool last_of_selection = f.current == f.selected_count - 1 && f.total_count > f.selected_count;
    if (last_of_selection && f.current == 0) {
        show_message(s.services.messages, MSG_ONLY_SELECTED, BoxStyle::error);
        return false;
    }
    for (int i = f.current; i < INDEX_SIZE - 1; ++i) f.index[i] = f.index[i + 1];
    f.index[INDEX_SIZE - 1] = EMPTY_ENTRY;
    if (last_of_selection || (f.index[f.current] == EMPTY_ENTRY && f.current > 0)) --f.current;
    --f.selected_count;
    --f.total_count;
    s.window.show_counters(f.current + 1, f.selected_count, f.total_count);
    // The last record is gone: a new empty one takes its place, so the form has one to show.
    if (f.index[0] == EMPTY_ENTRY) {
        f.record_changed = false;
        add_record(s);
    } else {
        f.record_changed = false;
        if (!show_current_record(s)) {
            // The index and counters have already changed, so the file is marked even though the
            // next record could not be read.
            mark_changed(s, true);
            f.record_changed = false;
            return false;
        }
    }
    mark_changed(s, true);
    f.record_changed = false;
    return true;
}

}  // namespace belvane
