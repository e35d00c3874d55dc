/*
 * Brackets the selecting commands: the shown record is checked and written first, since
 * show_selection later reads another record into the same session values.
 */
#include "select/select_commands.h"

#include "select/selection.h"

namespace belvane {

bool prepare_command(FileSession& session) { return session.window.check_record() && write_record(session); }

void show_selection(FileSession& session) {
    InventoryFile& file = session.file;
    session.window.show_counters(file.current + 1, file.selected_count, file.total_count);
    session.window.redraw_pad();
    // By now the counters and pad are up to date; an empty entry has no record to read, so the
    // form stays.
    if (file.index[file.current] == EMPTY_ENTRY) return;
    if (read_record(session.services, file, file.index[file.current], session.definition, session.values))
        session.window.show_record(session.values);
}

bool select_all_command(FileSession& session) {
    if (!prepare_command(session)) return false;
    if (!select_all(session.services, session.file)) return false;
    show_selection(session);
    return true;
}

}  // namespace belvane
