/*
 * Turns the operands after "report" into a ReportCommandLine and then produces the report in one
 * of two ways. For CSV, command_report loads the data file here and prints the grouped totals. For
 * PDF it replaces this process with the writer program before reading any data; the writer parses
 * the same arguments again and calls load_report itself. Problems with the command line travel as
 * text, so both programs can put their own name before it.
 */
#include "tool/report_command.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "store/field_values.h"
#include "store/file_system.h"
#include "tool/csv.h"

#ifndef BELVANE_LIBEXEC_FROM_BIN
// A build may define another folder. It is relative to the tool's own folder and must be a string
// literal, since pdf_writer_path joins it to its neighbours at compile time.
#define BELVANE_LIBEXEC_FROM_BIN "../libexec/belvane"
#endif

namespace belvane {

namespace {

// The PDF writer's main returns the same numbers, so a caller reads one set of statuses for both
// outputs.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Case is folded first, so "HOME.BVN" counts as a data file too. A name under four characters
// cannot hold the ending, and substr would throw on it.
bool ends_in_bvn(const std::string& path) {
    std::string name = file_name_of(path);
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    fold_case(end);
    return end == ".bvn";
}

// Links and ".." are resolved, so two spellings of one file compare equal. realpath fails for a
// file that does not exist yet, as a new PDF does not; the path then comes back as given.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

}  // namespace

// Stops at the first problem, leaving `line` partly filled, so use it only when the result is
// empty. The text carries no final period because the callers add one.
std::string parse_report_command(int argc, char** argv, int first, ReportCommandLine& line) {
    bool output_given = false;
    bool group_given = false;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` onto the value so that the loop does not read it again as an operand. The
        // value is taken even if it starts with a dash: "--title --csv" makes "--csv" the title.
        auto value = [&](const char* option) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)option;
            return argv[++i];
        };
        if (a == "--group") {
            const char* v = value("--group");
            if (!v) return "--group needs location, category or none";
            std::string g = v;
            if (group_given) return "--group is given twice";
            group_given = true;
            if (g == "location")
                line.grouping = ReportGrouping::location;
            else if (g == "category")
                line.grouping = ReportGrouping::category;
            else if (g == "none")
                line.grouping = ReportGrouping::none;
            else
                return "--group takes location, category or none, not \"" + g + "\"";
        } else if (a == "--pdf" || a == "--csv") {
            // CSV is the default, but a stated --csv still counts as a choice, so "--csv --pdf
            // a.pdf" is refused in either order.
            if (output_given) return "give one of --pdf OUT.pdf and --csv";
            output_given = true;
            if (a == "--csv") {
                line.output = ReportOutput::csv;
                continue;
            }
            const char* v = value("--pdf");
            if (!v || !*v) return "--pdf needs the name of the PDF file to write";
            line.output = ReportOutput::pdf;
            line.pdf_path = v;
        } else if (a == "--title") {
            const char* v = value("--title");
            if (!v) return "--title needs the title line";
            line.title = v;
        } else if (a == "--descriptions") {
            line.descriptions = true;
        } else if (a == "--paper") {
            const char* v = value("--paper");
            // A missing value becomes the empty string and ends in the same message as a wrong
            // one.
            std::string p = v ? v : "";
            if (p == "a4")
                line.paper = ReportPaper::a4;
            else if (p == "letter")
                line.paper = ReportPaper::letter;
            else
                return "--paper takes a4 or letter";
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here; it is taken as the data file's name.
            return "unknown option " + a;
        } else if (line.path.empty()) {
            line.path = a;
        } else {
            return "one data file only";
        }
    }
    if (line.path.empty()) return "report needs the data file";
    // Checked after the loop because the data file may be named after --pdf.
    if (line.output == ReportOutput::pdf) {
        // The report must never take the place of an inventory.
        if (ends_in_bvn(line.pdf_path) || absolute(line.pdf_path) == absolute(line.path))
            return "the PDF file must not be a data file: " + line.pdf_path;
    }
    return {};
}

bool load_report(Services services, const ReportCommandLine& line, CalendarDate today, LoadedReport& loaded) {
    if (!check_file(services, line.path)) {
        show_message(services.messages, MSG_NOT_A_DATA_FILE, BoxStyle::information);
        return false;
    }
    loaded.file = InventoryFile{};
    loaded.file.path = line.path;
    loaded.file.title = file_name_of(line.path);
    // The order matters: each step runs only if the one before succeeded, and total_count is not
    // read until build_index has returned.
    if (!load_form_definition(services, loaded.file, loaded.definition) || !build_index(services, loaded.file) ||
        !read_report_records(services, loaded.file, loaded.definition, loaded.file.total_count, loaded.records))
        return false;
    loaded.report = build_insurance_report(loaded.records, loaded.definition, line.grouping, today);
    ReportOptions& o = loaded.options;
    o.grouping = line.grouping;
    o.columns = loaded.report.amounts_in_use;
    o.descriptions = line.descriptions;
    o.title = line.title.empty() ? default_report_title(loaded.file.title, today) : line.title;
    o.file_path = absolute(line.path);
    o.printed = today;
    o.whole_file = true;
    return true;
}

std::string report_csv(const InsuranceReport& report) {
    std::string out;
    for (const std::vector<std::string>& row : report_total_rows(report)) out += csv::format_row(row);
    return out;
}

// For "/usr/bin/belvane-tool" this tries "/usr/bin/belvane-report-pdf", then gives
// "/usr/bin/../libexec/belvane/belvane-report-pdf". The second path is not tested here; if nothing
// can be run there, execv in command_report fails and names it. A tool path without a slash means
// the current folder.
std::string pdf_writer_path(const std::string& tool_path) {
    std::string dir = tool_path;
    std::size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    std::string beside = dir + "/" + PDF_WRITER_NAME;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return dir + "/" BELVANE_LIBEXEC_FROM_BIN "/" + PDF_WRITER_NAME;
}

int command_report(Services services, int argc, char** argv) {
    ReportCommandLine line;
    std::string problem = parse_report_command(argc, argv, 2, line);
    if (!problem.empty()) {
        std::cerr << "belvane-tool: " << problem << ".\n"
                  << "Usage: belvane-tool report FILE.BVN [--group location|category|none]\n"
                  << "       [--pdf OUT.pdf | --csv] [--title TEXT] [--descriptions] [--paper a4|letter]\n";
        return EXIT_USAGE;
    }
    if (line.output == ReportOutput::pdf) {
        // The PDF needs Qt's painting, which the other commands must not
        // load: the writer is a program of its own, run in this one's place.
        char self[PATH_MAX];
        // readlink writes no terminating null, so the string is built from the length `n`. If the
        // link cannot be read, argv[0] has to do.
        ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string tool_path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
        std::string writer = pdf_writer_path(tool_path);
        // The writer's path takes the place of argv[0]; "report" and all that follows pass
        // unchanged, and execv needs the null at the end.
        std::vector<char*> args{const_cast<char*>(writer.c_str())};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        // A successful execv discards this program's memory, and with it any output still
        // buffered.
        std::cout.flush();
        ::execv(writer.c_str(), args.data());
        // Reached only when execv failed, since it does not return otherwise.
        std::cerr << "belvane-tool: cannot run the PDF writer " << writer << ": " << std::strerror(errno) << ".\n";
        return EXIT_FAILED;
    }
    LoadedReport loaded;
    if (!load_report(services, line, today_local(), loaded)) return EXIT_FAILED;
    std::cout << report_csv(loaded.report);
    std::cout.flush();
    // Tested after the flush, when a full disk or other write error has shown itself, so a cut-off
    // CSV does not end with a success status.
    if (!std::cout) {
        std::cerr << "belvane-tool: the report could not be written to standard output.\n";
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

}  // namespace belvane
