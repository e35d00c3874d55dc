// Printing: the row reader and text measure shared with the list view, the
// list row painter, the printer font, Print Record and Print List over Qt's
// printing.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/list_row.h"
#include "resources/message_numbers.h"
#include "store/data_file.h"
#include "store/form_definition.h"
#include "store/messages.h"
#include "store/qt/shown_text.h"
#include "store/record_pass.h"

class QPainter;
class QPaintDevice;

class QPrintPreviewDialog;

namespace belvane::report {

class ReportHost;

class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(const QFontMetrics& metrics) : metrics_(metrics) {}
    int text_width(std::string_view text) const override { return metrics_.horizontalAdvance(from_windows1252(text)); }
    const QFontMetrics& metrics() const { return metrics_; }

private:
    QFontMetrics metrics_;
};

// Reads the records of the selection for drawing. A record that cannot be
// read is drawn empty; its message is held and shown once, by
// report_failure(), outside any painting, so a damaged file cannot raise a
// box for every row of every repaint.
class ListRowReader {
public:
    explicit ListRowReader(ReportHost& host);

    // The values of selection position k, by field number. The first read
    // opens the data file for a pass that lasts until end_pass(). With
    // `only_first`, only the values of the fields before that number are
    // read (the rest are empty): for the totals of a few amount fields.
    const std::vector<std::string>& read(int k, int only_first = -1);
    void end_pass() { pass_.close(); }
    bool in_pass() const { return pass_.is_open(); }
    // A failure is waiting to be shown.
    bool has_unreported() const { return held_.held && !reported_; }
    void report_failure();

private:
    class HeldMessage final : public MessageSink {
    public:
        Button show(int number, BoxStyle style, std::string_view title, std::string_view text) override;
        bool held = false;
        int number = 0;
        BoxStyle style = BoxStyle::error;
        std::string title, text;
    };

    ReportHost& host_;
    HeldMessage held_;
    Services quiet_;
    // One open of the file and one read-ahead cache for all rows of a pass.
    RecordPass pass_;
    bool reported_ = false;
    RecordValues buffer_;
    std::vector<std::string> values_;
};

// Draws the texts of selection position k in one line from (x0, y0), the
// values cut to their columns and the amounts right-aligned.
void draw_list_row(QPainter& painter, const FontMeasure& measure, ListRowReader& reader, const RowGeometry& geometry,
                   int k, int x0, int y0, int offset);

// Draws placed texts with their tops at y.
void draw_texts(QPainter& painter, const QFontMetrics& metrics, const std::vector<PlacedText>& texts, int y);

// The font the reports print in: the form font with its height read as
// points on a device of `dpi_y` dots per inch.
QFont printer_font(const FormFont& font, int dpi_y);

// The record shown, once per copy asked for. False when nothing was printed.
bool print_record(ReportHost& host);

// The selection as a paged table of the list layout's fields.
bool print_list(ReportHost& host);

// The list's pages as they will print, on the printer of the print
// settings, in Qt's print preview, whose Print button prints them. A list
// wider than the paper asks first (message 46); false when the user stops
// there. `run` shows the dialog (exec() when empty); tests pass their own.
bool preview_list(ReportHost& host, const std::function<void(QPrintPreviewDialog&)>& run = {});

// Tells the user that a print job could not be started.
void report_job_not_started(ReportHost& host);

}  // namespace belvane::report
