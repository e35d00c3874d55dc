/*
 * Turns an insurance report into pages on a paint device, and can write those pages to a PDF.
 * Fonts are first derived from the form font for the device's resolution, then shrunk until the
 * table fits the page width or a limit is reached. The layout is computed with the same fonts and
 * measurements that drawing uses, so text lands where it was measured. The PDF is built under a
 * temporary name and renamed only once it is complete.
 */
#include "report/qt/paint/insurance_painter.h"

#include <QFile>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

#include "report/page_layout.h"
#include "store/text_encoding.h"

namespace belvane::report {

ReportFonts report_fonts(const FormFont& font, int dpi) {
    QFont regular{report_qstring(windows1252_to_utf8(font.face_name()))};
    // The form font's height is that of the character cell; Qt sizes the em,
    // smaller by the internal leading, so the em is scaled to give the cell.
    int cell = std::max(1, printer_font_height(dpi, font.height));
    regular.setPixelSize(cell);
    int measured = QFontMetrics(regular).height();
    // A cell of 40 that measures 46 gives 40 * 40 / 46 = 34 pixels. The floor of 1 is there
    // because Qt takes no pixel size of zero.
    if (measured > cell) regular.setPixelSize(std::max(1, cell * cell / measured));
    regular.setItalic(font.italic != 0);
    // A table of Latin text needs no shaping: the plain advances measure and
    // draw it several times faster, and alike on every device.
    regular.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferOutline | QFont::PreferNoShaping));
    // The body is set in the regular weight whatever the form uses, so
    // that the headings and totals in bold stand out from the rows.
    regular.setWeight(QFont::Normal);
    // Bold and title are copied only now, so they inherit the size, slant and style strategy set
    // above. A regular size of 34 gives a title of 51.
    ReportFonts fonts{regular, regular, regular};
    fonts.bold.setWeight(QFont::Bold);
    fonts.title.setWeight(QFont::Bold);
    fonts.title.setPixelSize(std::max(1, regular.pixelSize() * 3 / 2));
    return fonts;
}

// The metrics are fixed here from the fonts as they are now. A later size change in the fonts does
// not reach them, so each size needs a new DeviceMeasure.
DeviceMeasure::DeviceMeasure(const ReportFonts& fonts, QPaintDevice* device)
    : regular_(fonts.regular, device), bold_(fonts.bold, device), title_(fonts.title, device) {}

const QFontMetrics& DeviceMeasure::metrics(ReportStyle style) const {
    switch (style) {
    case ReportStyle::bold: return bold_;
    case ReportStyle::title: return title_;
    case ReportStyle::regular: break;
    }
    return regular_;
}

// Widths are remembered per style, so a text that recurs in the table is measured once. The
// remembered values hold only for this object's fonts and device.
int DeviceMeasure::width(std::string_view text, ReportStyle style) const {
    auto& known = widths_[static_cast<std::size_t>(style)];
    auto [at, added] = known.try_emplace(std::string(text), 0);
    if (added) at->second = metrics(style).horizontalAdvance(report_qstring(text));
    return at->second;
}

int DeviceMeasure::line_height(ReportStyle style) const { return metrics(style).lineSpacing(); }

int DeviceMeasure::ascent(ReportStyle style) const { return metrics(style).ascent(); }

// Returns the fonts together with the measure built from them, which must be used as a pair. If
// the limits are reached first, the table may still be wider than the device.
FittedFonts fitting_fonts(QPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                          const FormFont& font) {
    FittedFonts fitted{report_fonts(font, device.logicalDpiY()), nullptr};
    ReportFonts& fonts = fitted.fonts;
    // Six points is as small as the table goes.
    const int smallest = std::max(1, device.logicalDpiY() * 6 / 72);
    for (int attempt = 0; attempt < 6; ++attempt) {
        fitted.measure = std::make_unique<DeviceMeasure>(fonts, &device);
        int need = insurance_report_least_width(report, options, *fitted.measure);
        int size = fonts.regular.pixelSize();
        if (need <= device.width() || size <= smallest) break;
        // The size shrinks in proportion to the excess: 50 pixels needing 2500 on a width of 2000
        // becomes 40. Widths do not scale exactly with size, so the result is measured again, and
        // size - 1 makes each round smaller.
        int smaller = std::max(
            smallest, std::min(size - 1, static_cast<int>(static_cast<long long>(size) * device.width() / need)));
        fonts.regular.setPixelSize(smaller);
        fonts.bold.setPixelSize(smaller);
        fonts.title.setPixelSize(std::max(1, smaller * 3 / 2));
        // This measure belongs to the old size. After the last round none is left, and the line
        // below the loop builds one for the final size.
        fitted.measure.reset();
    }
    if (!fitted.measure) fitted.measure = std::make_unique<DeviceMeasure>(fonts, &device);
    return fitted;
}

// Uses the same fitting and layout as paint_insurance_report, so a device with the same size and
// resolution gets the same page breaks.
std::vector<ReportPage> lay_out_on(QPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                                   const FormFont& font) {
    FittedFonts fitted = fitting_fonts(device, report, options, font);
    return lay_out_insurance_report(report, options, *fitted.measure, device.width(), device.height());
}

// page_count receives the number of pages laid out, not multiplied by copies, and is set even when
// painting cannot begin. Fewer than one copy counts as one.
bool paint_insurance_report(QPagedPaintDevice& device, const InsuranceReport& report, const ReportOptions& options,
                            const FormFont& font, int* page_count, int copies, bool collate) {
    FittedFonts fitted = fitting_fonts(device, report, options, font);
    const ReportFonts& fonts = fitted.fonts;
    const DeviceMeasure& measure = *fitted.measure;
    std::vector<ReportPage> pages = lay_out_insurance_report(report, options, measure, device.width(), device.height());
    if (page_count) *page_count = static_cast<int>(pages.size());
    const std::vector<int> sequence = page_order(static_cast<int>(pages.size()), std::max(1, copies), collate);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Widths follow the resolution: at 300 dots per inch the thin rule is 2 pixels and the heavy
    // one 5.
    QPen thin(Qt::black, std::max(1, device.logicalDpiY() / 150));
    QPen heavy(Qt::black, std::max(2, device.logicalDpiY() / 60));
    bool first = true;
    for (int p : sequence) {
        if (p < 0 || static_cast<std::size_t>(p) >= pages.size()) continue;
        // The painter starts on a first page already, so a new one is asked for only before the
        // later pages.
        if (!first) device.newPage();
        first = false;
        const ReportPage& page = pages[static_cast<std::size_t>(p)];
        for (const ReportRule& rule : page.rules) {
            painter.setPen(rule.heavy ? heavy : thin);
            painter.drawLine(rule.x1, rule.y, rule.x2, rule.y);
        }
        painter.setPen(Qt::black);
        // The font changes only between styles: a change of state costs the
        // PDF engine more than the text.
        bool font_set = false;
        ReportStyle current = ReportStyle::regular;
        for (const ReportText& text : page.texts) {
            if (!font_set || text.style != current) {
                painter.setFont(text.style == ReportStyle::bold    ? fonts.bold
                                : text.style == ReportStyle::title ? fonts.title
                                                                   : fonts.regular);
                current = text.style;
                font_set = true;
            }
            // The layout gives the top of the line, but drawText takes the baseline, so the ascent
            // of the text's own style is added.
            painter.drawText(QPoint(text.x, text.y + measure.ascent(text.style)), report_qstring(text.text));
        }
    }
    return painter.end();
}

bool write_report_pdf(const std::string& path, const InsuranceReport& report, const ReportOptions& options,
                      const FormFont& font, const QPageSize& size, int& pages, std::string& error) {
    const QString target = QString::fromLocal8Bit(path.c_str());
    // Beside the target, so the rename stays within one directory.
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        // Resolution, page size and margins come before painting, because the fonts and the layout
        // are computed from the device's dimensions.
        writer.setResolution(300);
        writer.setPageSize(size);
        const double m = REPORT_MARGIN_MM;
        writer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
        writer.setTitle(report_qstring(options.title));
        writer.setCreator(QStringLiteral("belvane-tool"));
        if (!paint_insurance_report(writer, report, options, font, &pages)) {
            QFile::remove(partial);
            error = "cannot write " + path + ".";
            return false;
        }
    }
    // The writer went out of scope above, so its file is closed before the size is checked. A
    // missing or empty file counts as a failure.
    QFile written(partial);
    if (!written.exists() || written.size() == 0) {
        QFile::remove(partial);
        error = "cannot write " + path + ".";
        return false;
    }
    // Until this step nothing at path has been touched, so an earlier failure leaves a report
    // already there as it was.
    if (std::rename(partial.toLocal8Bit().constData(), path.c_str()) != 0) {
        QFile::remove(partial);
        error = "cannot put the report in place at " + path + ".";
        return false;
    }
    return true;
}

}  // namespace belvane::report
