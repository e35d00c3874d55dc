// belvane-tool report: the insurance report of a data file, as the grouped
// totals in CSV (here, without Qt) or as a PDF file (in the PDF writer
// beside belvane-tool, the one part of the tool that uses Qt's painting).
#pragma once

#include <string>
#include <vector>

#include "report/insurance_layout.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace belvane {

enum class ReportOutput { csv, pdf };
enum class ReportPaper { by_locale, a4, letter };

struct ReportCommandLine {
    std::string path;
    ReportGrouping grouping = ReportGrouping::location;
    ReportOutput output = ReportOutput::csv;
    std::string pdf_path;
    std::string title;  // empty: the file's name and today's date
    bool descriptions = false;
    ReportPaper paper = ReportPaper::by_locale;
};

// The operands after "report" (argv[first] on). Empty when they are
// fine, else what is wrong with them.
std::string parse_report_command(int argc, char** argv, int first, ReportCommandLine& line);

// A report read from a data file, with what the drawing needs.
struct LoadedReport {
    InventoryFile file;
    FormDefinition definition;
    std::vector<ReportRecord> records;
    InsuranceReport report;
    ReportOptions options;
};

// Opens the data file as Open does, reads every record and groups them.
// False after the messages of the primitives.
bool load_report(Services services, const ReportCommandLine& line, CalendarDate today, LoadedReport& loaded);

// The grouped totals as CSV, CR LF line ends.
std::string report_csv(const InsuranceReport& report);

// `report` of belvane-tool: CSV on standard output, or the PDF writer run
// in this process's place with the same command line. Exit status as
// run_tool's.
int command_report(Services services, int argc, char** argv);

// Where the PDF writer lies for a belvane-tool at `tool_path`: beside it
// (the build tree), else in the installed tree's folder of helpers.
std::string pdf_writer_path(const std::string& tool_path);

inline constexpr const char* PDF_WRITER_NAME = "belvane-report-pdf";

}  // namespace belvane
