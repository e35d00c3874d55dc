// belvane-report-pdf: the PDF writer of `belvane-tool report --pdf`, which
// runs it in its place with the same command line. It is the one part of the
// tool that uses Qt (its painting, on the offscreen platform), so the other
// commands start and run where Qt cannot.
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>

#include <cstring>
#include <iostream>

#include "report/qt/paint/insurance_painter.h"
#include "tool/commands.h"
#include "tool/report_command.h"

namespace {

// A script or a backup job reads standard error for failures only: Qt's
// notes about its environment (no runtime folder, say) are not shown.
void quiet_qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "belvane-tool: " << message.toLocal8Bit().constData() << '\n';
}

QPageSize paper_for(belvane::ReportPaper paper) {
    using belvane::ReportPaper;
    if (paper == ReportPaper::letter) return QPageSize(QPageSize::Letter);
    if (paper == ReportPaper::a4) return QPageSize(QPageSize::A4);
    switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia: return QPageSize(QPageSize::Letter);
    default: return QPageSize(QPageSize::A4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace belvane;
    ReportCommandLine line;
    bool is_report = argc > 1 && std::strcmp(argv[1], "report") == 0;
    std::string problem = is_report ? parse_report_command(argc, argv, 2, line) : "run by belvane-tool report";
    if (problem.empty() && line.output != ReportOutput::pdf) problem = "writes PDF files only (--pdf OUT.pdf)";
    if (!problem.empty()) {
        std::cerr << "belvane-report-pdf: " << problem << ".\n";
        return 2;
    }
    PosixFileSystem files;
    StderrMessages messages;
    HeapMemory memory;
    LoadedReport loaded;
    if (!load_report({files, messages, memory}, line, today_local(), loaded)) return 1;

    // No window is ever shown: the offscreen platform gives fonts and painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_qt);
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    int pages = 0;
    std::string error;
    if (!report::write_report_pdf(line.pdf_path, loaded.report, loaded.options, loaded.definition.font,
                                  paper_for(line.paper), pages, error)) {
        std::cerr << "belvane-tool: " << error << '\n';
        return 1;
    }
    std::cout << "Wrote the report of " << loaded.report.record_count
              << (loaded.report.record_count == 1 ? " record" : " records") << " on " << pages
              << (pages == 1 ? " page" : " pages") << " to " << line.pdf_path << ".\n";
    return 0;
}
