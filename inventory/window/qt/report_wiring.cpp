/*
 * Connects the list, printing, font and About commands to a main window. The report code sees the
 * window only through a host object that forwards each call to the window or to its current
 * session, and that also owns the print settings. Seven of the handlers share that one host, so
 * they work on the same settings; About needs only the window.
 */
#include "window/qt/report_wiring.h"

#include <memory>

#include "report/qt/insurance_printing.h"
#include "report/qt/print_settings.h"
#include "report/qt/report_commands.h"
#include "report/qt/report_host.h"
#include "window/qt/main_window.h"

namespace belvane::window {

namespace {

class MainWindowReportHost final : public report::ReportHost {
public:
    explicit MainWindowReportHost(MainWindow& window) : window_(window) {}

    // The session is asked for again on every call and nothing from it is kept here, so a command
    // works on what the session holds when it runs.
    QWidget* owner() override { return &window_; }
    Services& services() override { return window_.session().services; }
    InventoryFile& file() override { return window_.session().file; }
    FormDefinition& definition() override { return window_.session().definition; }
    RecordValues& shown_values() override { return window_.session().values; }
    report::PrintSettings& print_settings() override { return settings_; }
    QString window_title() const override { return window_.windowTitle(); }

    QFont form_font() const override { return window_.form_font(); }
    int description_wrap_width() const override { return window_.description_wrap_width(); }
    bool check_and_write() override { return window_.check_and_write(); }
    // The qualified name is needed: a plain `mark_changed` would find this member and not the free
    // function.
    void mark_changed() override { belvane::mark_changed(window_.session(), true); }
    void show_current_record() override { window_.show_current_record(); }
    void apply_form_font() override { window_.apply_form_font(); }
    void show_help(int context) override { window_.show_help(context); }
    void restore_focus() override { window_.restore_focus(); }

private:
    // A plain reference: the window has to outlive the host, and so the handlers that hold it.
    MainWindow& window_;
    report::PrintSettings settings_;
};

}  // namespace

report::PrintSettings& install_report_commands(MainWindow& window) {
    // Each lambda below copies this pointer, so the host, and the settings whose reference is
    // returned, outlive this function.
    auto host = std::make_shared<MainWindowReportHost>(window);
    window.set_command_handler(CMD_VIEW_LIST, [host] { report::view_list_command(*host); });
    window.set_command_handler(CMD_PRINT_LIST, [host] { report::print_list_command(*host); });
    window.set_command_handler(CMD_PRINT_PREVIEW, [host] { report::print_preview_command(*host); });
    window.set_command_handler(CMD_PRINT_INSURANCE_REPORT, [host] { report::insurance_report_command(*host); });
    window.set_command_handler(CMD_PRINTER_SETUP, [host] { report::printer_setup_command(*host); });
    window.set_command_handler(CMD_PRINT_RECORD, [host] { report::print_record_command(*host); });
    window.set_command_handler(CMD_FONT, [host] { report::font_command(*host); });
    window.set_command_handler(CMD_ABOUT, [&window] { report::about_command(&window); });
    return host->print_settings();
}

}  // namespace belvane::window
