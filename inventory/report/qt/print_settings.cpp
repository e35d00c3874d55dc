/*
 * Builds the QPrinter that outlives each command and lets a dialog write the user's choices
 * straight into it, so callers read printer, paper and copies back from that object.
 */
#include "report/qt/print_settings.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QPrintDialog>

namespace belvane::report {

PrintSettings::PrintSettings()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), runner_(&run_print_dialog) {}

PrintSettings::~PrintSettings() = default;

// An empty runner counts as a cancelled dialog; calling an empty std::function would throw.
bool PrintSettings::ask(PrintDialogKind kind, QWidget* owner) { return runner_ && runner_(*printer_, kind, owner); }

bool PrintSettings::run_print_dialog(QPrinter& printer, PrintDialogKind kind, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    // Neither report prints a page range or a selection.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (kind == PrintDialogKind::setup) {
        dialog.setWindowTitle(QObject::tr("Printer Setup"));
        // Setup only chooses; it prints nothing, so its button says so.
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QObject::tr("OK"));
    }
    // On acceptance the dialog has already stored its choices in `printer`; a cancel gives false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace belvane::report
