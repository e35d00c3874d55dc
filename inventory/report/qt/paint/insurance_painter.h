// Draws the insurance report, as laid out by report/insurance_layout.h,
// on a paged device: the printer of the window's print path or a PDF file
// of belvane-tool. Qt Gui only.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/insurance_layout.h"
#include "store/form_definition.h"

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

namespace belvane::report {

// A UTF-8 text of the report as a QString.
inline QString report_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The fonts of the report, made from the form font as the printed reports
// make theirs: its height read as points on a device of `dpi` dots per inch.
struct ReportFonts {
    QFont regular, bold, title;
};
ReportFonts report_fonts(const FormFont& font, int dpi);

// Measures in the report's fonts on `device`. Each text is measured once:
// the same values are measured for the columns, then for wrapping.
class DeviceMeasure final : public ReportMeasure {
public:
    DeviceMeasure(const ReportFonts& fonts, QPaintDevice* device);
    int width(std::string_view text, ReportStyle style) const override;
    int line_height(ReportStyle style) const override;
    int ascent(ReportStyle style) const;

private:
    const QFontMetrics& metrics(ReportStyle style) const;
    QFontMetrics regular_, bold_, title_;
    mutable std::array<std::unordered_map<std::string, int>, 3> widths_;
};

// The report's fonts, made smaller when the columns would not otherwise
// fit across `device` with every title word, code and number whole (down
// to 6 points), with the measure in them.
struct FittedFonts {
    ReportFonts fonts;
    std::unique_ptr<DeviceMeasure> measure;
};
FittedFonts fitting_fonts(QPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                          const FormFont& font);

// Lays the report out on `device` and draws `copies` copies of its pages,
// the whole set once per copy when `collate`, else each page `copies` times
// before the next, starting a new page on the device between pages. False
// when the painter cannot start on the device (nothing drawn). `pages` gets
// the number of pages of one copy.
bool paint_insurance_report(QPagedPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                            const FormFont& font, int* pages = nullptr, int copies = 1, bool collate = true);

// Pages of one copy, laid out on `device` without drawing.
std::vector<ReportPage> lay_out_on(QPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                                   const FormFont& font);

// The least margin of the report's pages on every side, in millimetres:
// room to hold, punch or file the pages, whatever the printer could use.
inline constexpr double REPORT_MARGIN_MM = 15;

// The report as a PDF file at `path` on paper of `size` with margins of
// REPORT_MARGIN_MM. The file appears only when whole: it is written beside `path` and
// renamed over it. False with `error` set when it cannot be written.
bool write_report_pdf(const std::string& path, const InsuranceReport& report, const ReportOptions& options,
                      const FormFont& font, const QPageSize& size, int& pages, std::string& error);

}  // namespace belvane::report
