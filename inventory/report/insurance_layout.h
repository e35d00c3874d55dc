// The pages of the insurance report: where each text and rule goes, in the
// device units of whatever it is drawn on. Values wrap inside their columns
// instead of being cut, so nothing is hidden; every page carries the title
// at its top and "Page N of M" at its foot. Needs only a way to measure text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/insurance_report.h"

namespace belvane {

enum class ReportStyle { regular, bold, title };

// Text measurement in the fonts the report is drawn in; texts are UTF-8.
class ReportMeasure {
public:
    virtual ~ReportMeasure() = default;
    virtual int width(std::string_view text, ReportStyle style) const = 0;
    // Distance from one line's top to the next's.
    virtual int line_height(ReportStyle style) const = 0;
};

// What the user chose besides the records.
struct ReportOptions {
    ReportGrouping grouping = ReportGrouping::location;
    AmountFlags columns{true, true, true};  // Purchase Price, Appraised Value, Insured Amount
    bool descriptions = false;
    std::string title;      // the title line, UTF-8
    std::string file_path;  // as shown in the cover block, UTF-8
    CalendarDate printed;
    bool whole_file = false;  // the records are the whole file, not the selection
};

struct ReportText {
    int x = 0;  // left edge
    int y = 0;  // top
    std::string text;
    ReportStyle style = ReportStyle::regular;
};

struct ReportRule {
    int x1 = 0, x2 = 0, y = 0;
    bool heavy = false;
};

struct ReportPage {
    std::vector<ReportText> texts;
    std::vector<ReportRule> rules;
};

// "Page 2 of 7".
std::string page_of(int page, int pages);

// Breaks `text` into lines no wider than `width`: at its line breaks, after
// the last blank that fits, or inside a word (between characters, never
// inside one) when a word alone is too wide. Empty text gives no lines.
std::vector<std::string> wrap_report_text(std::string_view text, int width, ReportStyle style,
                                          const ReportMeasure& measure);

// The width the columns need so that no title word and no number, date or
// short choice is broken. A page narrower than that breaks them; the
// painter picks a smaller font instead.
int insurance_report_least_width(const InsuranceReport& report, const ReportOptions& options,
                                 const ReportMeasure& measure);

// The whole report on pages of `page_width` by `page_height`.
std::vector<ReportPage> lay_out_insurance_report(const InsuranceReport& report, const ReportOptions& options,
                                                 const ReportMeasure& measure, int page_width, int page_height);

}  // namespace belvane
