// The insurance report from the window: the records of the selection (or
// of the whole file) read once, the Print Insurance Report dialog, and the
// pages through the print settings' printer, as Print List prints, or in
// the print preview first.
#pragma once

#include <functional>
#include <vector>

#include "report/insurance_layout.h"
#include "report/insurance_report.h"

class QPrintPreviewDialog;
class QPrinter;

namespace belvane::report {

class ReportHost;

// A report ready to print: the records it points into come with it.
struct InsuranceJob {
    std::vector<ReportRecord> records;
    InsuranceReport report;
    ReportOptions options;
};

// The records of the host's file for the report: the whole file, or the
// selection in its order. False after read_record's message.
bool read_insurance_records(ReportHost& host, bool whole_file, std::vector<ReportRecord>& records);

// Groups `job.records` by `job.options`; the options' columns stay as chosen.
void build_insurance_job(ReportHost& host, InsuranceJob& job);

// The job's pages on `printer`, in the order its copies and collation ask,
// the copies drawn here as Print List draws them. False when the job could
// not be started (the user is told).
bool paint_insurance_job(ReportHost& host, const InsuranceJob& job, QPrinter& printer);

// The print dialog, then the pages. False when cancelled or not printed.
bool print_insurance_report(ReportHost& host, const InsuranceJob& job);

// The pages in Qt's print preview on the printer of the print settings,
// whose Print button prints them. `run` shows the dialog (exec() when
// empty); tests pass their own.
void preview_insurance_report(ReportHost& host, const InsuranceJob& job,
                              const std::function<void(QPrintPreviewDialog&)>& run = {});

// File > Print Insurance Report: check and write the record, the dialog,
// then printing or the preview; the focus goes back to the field. Does
// nothing in a file without records.
void insurance_report_command(ReportHost& host);

}  // namespace belvane::report
