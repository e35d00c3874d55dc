#include "report/qt/insurance_printing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

#include "report/qt/insurance_report_dialog.h"
#include "report/qt/paint/insurance_painter.h"
#include "report/qt/print_settings.h"
#include "report/qt/printing.h"
#include "report/qt/report_host.h"

namespace belvane::report {

namespace {

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A name of the file system (bytes) as UTF-8 text for the report.
std::string file_system_text(const std::string& name) {
    return utf8(QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size()))));
}

// Laying out thousands of records takes a moment: the cursor says so.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

bool read_insurance_records(ReportHost& host, bool whole_file, std::vector<ReportRecord>& records) {
    const InventoryFile& file = host.file();
    return read_report_records(host.services(), file, host.definition(),
                               whole_file ? file.total_count : file.selected_count, records);
}

void build_insurance_job(ReportHost& host, InsuranceJob& job) {
    job.report = build_insurance_report(job.records, host.definition(), job.options.grouping, job.options.printed);
}

bool paint_insurance_job(ReportHost& host, const InsuranceJob& job, QPrinter& printer) {
    WaitCursor wait;
    // Copies are laid out here, as Print List lays out its own, so that the
    // page order is ours; the count chosen stays in the settings afterwards.
    const int copies = std::max(printer.copyCount(), 1);
    const bool collate = printer.collateCopies();
    printer.setCopyCount(1);
    printer.setDocName(report_qstring(job.options.title));
    // The report keeps margins a reader can hold the page by, as its PDF
    // from belvane-tool does, however near the edge the printer could
    // print; the printer's own margins come back for the next job.
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF own = layout.margins(QPageLayout::Millimeter);
    const QMarginsF wanted(std::max(own.left(), REPORT_MARGIN_MM), std::max(own.top(), REPORT_MARGIN_MM),
                           std::max(own.right(), REPORT_MARGIN_MM), std::max(own.bottom(), REPORT_MARGIN_MM));
    printer.setPageMargins(wanted, QPageLayout::Millimeter);
    bool painted =
        paint_insurance_report(printer, job.report, job.options, host.definition().font, nullptr, copies, collate);
    printer.setPageLayout(layout);
    printer.setCopyCount(copies);
    if (!painted) report_job_not_started(host);
    return painted;
}

bool print_insurance_report(ReportHost& host, const InsuranceJob& job) {
    PrintSettings& settings = host.print_settings();
    if (!settings.ask(PrintDialogKind::print, host.owner())) return false;
    return paint_insurance_job(host, job, settings.printer());
}

void preview_insurance_report(ReportHost& host, const InsuranceJob& job,
                              const std::function<void(QPrintPreviewDialog&)>& run) {
    QPrinter& printer = host.print_settings().printer();
    QPrintPreviewDialog preview(&printer, host.owner());
    preview.setWindowTitle(QObject::tr("Print Preview"));
    // The preview draws, and its Print button prints, through the same pages.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&host, &job](QPrinter* target) { paint_insurance_job(host, job, *target); });
    if (run)
        run(preview);
    else
        preview.exec();
}

void insurance_report_command(ReportHost& host) {
    if (!host.check_and_write()) return;
    InventoryFile& file = host.file();
    if (file.total_count <= 0 || file.selected_count <= 0) {
        host.restore_focus();
        return;
    }
    InsuranceJob job;
    std::vector<ReportRecord> selection;
    {
        WaitCursor wait;
        if (!read_insurance_records(host, true, job.records)) {
            host.restore_focus();
            return;
        }
        // The selection is the first entries of the index, so its records are
        // the first of the whole file's.
        for (const ReportRecord& r : job.records)
            if (r.number <= file.selected_count) selection.push_back(r);
    }
    const CalendarDate today = today_local();
    InsuranceReportChoices choices;
    choices.selected_count = file.selected_count;
    choices.total_count = file.total_count;
    choices.selection_amounts =
        build_insurance_report(selection, host.definition(), ReportGrouping::none, today).amounts_in_use;
    choices.file_amounts =
        build_insurance_report(job.records, host.definition(), ReportGrouping::none, today).amounts_in_use;
    choices.default_title = report_qstring(default_report_title(file_system_text(file.title), today));

    InsuranceReportDialog dialog(
        choices, [&host](int context) { host.show_help(context); }, host.owner());
    if (dialog.exec() != QDialog::Accepted) {
        host.restore_focus();
        return;
    }
    if (!dialog.whole_file()) job.records = std::move(selection);
    ReportOptions& o = job.options;
    o.grouping = dialog.grouping();
    o.columns = dialog.columns();
    o.descriptions = dialog.descriptions();
    o.title = utf8(dialog.title());
    o.file_path =
        utf8(QFileInfo(QFile::decodeName(QByteArray(file.path.data(), static_cast<qsizetype>(file.path.size()))))
                 .absoluteFilePath());
    o.printed = today;
    o.whole_file = dialog.whole_file();
    build_insurance_job(host, job);
    if (dialog.preview_chosen())
        preview_insurance_report(host, job);
    else
        print_insurance_report(host, job);
    host.restore_focus();
}

}  // namespace belvane::report
