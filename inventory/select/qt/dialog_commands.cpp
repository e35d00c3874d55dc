/*
 * Connects the open file's session to the selection and sort dialogs. Each command first turns
 * down an empty file or an unusable field, then lets prepare_command stop it, and only then builds
 * a dialog. The work itself sits in a runner set before exec(); it can hold the command's locals
 * by reference because exec() returns before they go. show_selection then brings the window up to
 * date.
 */
#include "select/qt/dialog_commands.h"

#include <memory>

#include "select/qt/sort_dialog.h"
#include "select/select_commands.h"
#include "store/qt/shown_text.h"

namespace belvane::dialogs {

namespace {

// The number must lie within both the session's definition and the built-in table, since each is
// indexed with it.
bool is_field(const FileSession& session, int field) {
    return field >= 0 && field < session.definition.field_count && field < resources::FIELD_COUNT;
}

}  // namespace

QString field_label(int field) {
    if (field < 0 || field >= resources::FIELD_COUNT) return QStringLiteral("Description");
    return from_windows1252(resources::FIELDS[static_cast<std::size_t>(field)].label);
}

std::unique_ptr<SelectionDialog> make_selection_dialog(FileSession& session, int field, QWidget* parent) {
    const InventoryFile& file = session.file;
    const bool all_selected = file.selected_count == file.total_count;
    const QString label = field_label(field);
    // A number that is_field turns down counts as edit, so definition.field() is not called with
    // it and the plain key dialog results.
    const FieldKind kind = is_field(session, field) ? session.definition.field(field).kind() : FieldKind::edit;
    switch (kind) {
    case FieldKind::amount:
    case FieldKind::date: return std::make_unique<RangeSelectDialog>(parent, label, field, all_selected);
    case FieldKind::check_box: return std::make_unique<CheckSelectDialog>(parent, label, field, all_selected);
    case FieldKind::pick_list: {
        // The choices as the field's list holds them now, added ones included.
        FormDefinition lists = session.definition;
        // Filled into a copy, which leaves session.definition alone. The copy may end here because
        // the combo box keeps its own copy of each choice.
        session.window.read_pick_lists(lists);
        return std::make_unique<KeySelectDialog>(parent, label, field, all_selected, true, lists.field(field).choices);
    }
    case FieldKind::edit: break;
    }
    return std::make_unique<KeySelectDialog>(parent, label, field, all_selected, false, std::vector<std::string>{});
}

void select_records_command(FileSession& session, int field, QWidget* parent, const HelpOpener& help) {
    if (session.file.total_count == 0 || (field != DESCRIPTION_FIELD && !is_field(session, field))) return;
    if (!prepare_command(session)) return;
    std::unique_ptr<SelectionDialog> dialog = make_selection_dialog(session, field, parent);
    dialog->set_help(help);
    // The dialog ends as Accepted even when the pass could not open the file, so this flag tells
    // the two apart.
    bool opened = false;
    dialog->set_runner([&](const SelectionRequest& request, const PassProgress& progress) {
        opened = run_selection(session.services, session.file, session.definition, request, progress) !=
                 SelectionOutcome::not_opened;
    });
    if (dialog->exec() == QDialog::Accepted && opened) show_selection(session);
}

void sort_command(FileSession& session, int field, QWidget* parent, const HelpOpener& help, SortCounter& counter) {
    if (session.file.total_count == 0 || !is_field(session, field)) return;
    if (!prepare_command(session)) return;
    const FieldKind kind = session.definition.field(field).kind();
    SortDialog dialog(parent, field_label(field), kind == FieldKind::edit || kind == FieldKind::pick_list);
    dialog.set_help(help);
    dialog.set_runner([&](const SortOptions& options, SortDisplay& display) {
        sort_selection(session.services, session.file, session.definition, field, options, counter, &display);
        // Whatever the outcome, the first selected record is shown.
        session.file.current = 0;
        show_selection(session);
    });
    dialog.exec();
}

SortCounter& program_sort_counter() {
    // Built on the first call and kept until the program ends, so callers share one count.
    static SortCounter counter;
    return counter;
}

}  // namespace belvane::dialogs
