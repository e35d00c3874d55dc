// The one print settings record of the run: the printer, its settings and
// the copies chosen in any print dialog stay here for the next command.
#pragma once

#include <QPrinter>

#include <functional>
#include <memory>

class QWidget;

namespace belvane::report {

enum class PrintDialogKind {
    setup,  // Printer Setup: chooses the printer and its settings only
    print,  // Print Record, Print List: also the copies, no page range
};

class PrintSettings {
public:
    // Asks the user for the printer; false when cancelled. The real one is a
    // QPrintDialog; tests put one in its place that answers at once.
    using DialogRunner = std::function<bool(QPrinter&, PrintDialogKind, QWidget* owner)>;

    // Starts on the system's default printer, as a print dialog that
    // returned its defaults would.
    PrintSettings();
    ~PrintSettings();

    QPrinter& printer() { return *printer_; }

    bool ask(PrintDialogKind kind, QWidget* owner);
    void set_dialog_runner(DialogRunner runner) { runner_ = std::move(runner); }

    static bool run_print_dialog(QPrinter& printer, PrintDialogKind kind, QWidget* owner);

private:
    std::unique_ptr<QPrinter> printer_;
    DialogRunner runner_;
};

}  // namespace belvane::report
