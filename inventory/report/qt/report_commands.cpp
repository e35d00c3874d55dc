/*
 * Runs each command as a chain of steps over ReportHost, where a failed check or a cancelled
 * dialog stops the steps after it. The list commands share one chain and differ in the action at
 * its end; dialogs work on their own values, which are stored in the definition after OK.
 */
#include "report/qt/report_commands.h"

#include "report/qt/about_box.h"
#include "report/qt/font_dialog.h"
#include "report/qt/list_layout_dialog.h"
#include "report/qt/list_view_dialog.h"
#include "report/qt/print_settings.h"
#include "report/qt/printing.h"
#include "report/qt/report_host.h"

namespace belvane::report {

bool edit_list_layout(ReportHost& host) {
    FormDefinition& definition = host.definition();
    std::vector<ListField> fields = list_fields(definition);
    ListLayoutDialog dialog(
        fields, definition.layout, host.services().messages, [&host](int context) { host.show_help(context); },
        host.owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    definition.layout = dialog.layout();
    // OK without a change still stores the layout but leaves the file unmarked.
    if (dialog.layout_changed()) host.mark_changed();
    return true;
}

namespace {

// The list commands: check and write the record, the List Layout dialog,
// then on OK `then`; the focus goes back to the field.
template <typename Then>
void after_list_layout(ReportHost& host, Then then) {
    // A failed check leaves the focus alone; after the dialog it is given back even on cancel.
    if (!host.check_and_write()) return;
    if (edit_list_layout(host)) then();
    host.restore_focus();
}

}  // namespace

void view_list_command(ReportHost& host) {
    after_list_layout(host, [&host] {
        ListViewDialog view(host);
        view.exec();
    });
}

void print_list_command(ReportHost& host) {
    after_list_layout(host, [&host] { print_list(host); });
}

void print_preview_command(ReportHost& host) {
    after_list_layout(host, [&host] { preview_list(host); });
}

void printer_setup_command(ReportHost& host) { host.print_settings().ask(PrintDialogKind::setup, host.owner()); }

void print_record_command(ReportHost& host) {
    if (!host.check_and_write()) return;
    InventoryFile& file = host.file();
    // Looked up after check_and_write, which may have appended the record. An empty or new entry
    // has nothing to read back, so the form's values are printed as they stand.
    std::int32_t offset = file.index[file.current];
    // What is printed is what the file holds for the record.
    if (offset != EMPTY_ENTRY && offset != NEW_RECORD &&
        !read_record(host.services(), file, offset, host.definition(), host.shown_values()))
        return;
    print_record(host);
}

void font_command(ReportHost& host) {
    FontDialog dialog(host.definition().font, host.owner());
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored first, since apply_form_font puts the definition's font into use.
    host.definition().font = dialog.chosen();
    host.apply_form_font();
    host.mark_changed();
}

void about_command(QWidget* owner) { show_about_box(owner); }

}  // namespace belvane::report
