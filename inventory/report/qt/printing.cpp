/*
 * Turns records into text drawn at device positions, for list rows and for printed pages. Print
 * List and the preview both end in paint_list, which derives font and column geometry from the
 * target printer, counts the pages, then fetches each row through ListRowReader and draws it.
 * Print Record lays out one page from the values the host holds and repeats it per copy. Questions
 * to the user come before the painter begins, and a held read failure is shown after it ends, so
 * neither opens a box in the middle of a page.
 */
#include "report/qt/printing.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

#include "report/page_layout.h"
#include "report/qt/print_settings.h"
#include "report/qt/report_host.h"
#include "resources/resources.h"
#include "store/text_encoding.h"

namespace belvane::report {

std::vector<ListField> list_fields(const FormDefinition& definition) {
    std::vector<ListField> fields;
    // The smaller count bounds both lookups: with 12 fields in the definition and 10 in the
    // resource table, 10 are listed.
    int count = std::min<int>(definition.field_count, resources::FIELD_COUNT);
    for (int i = 0; i < count; ++i)
        fields.push_back(
            {std::string(resources::field_resource(i).label), definition.field(i).kind() == FieldKind::amount});
    return fields;
}

// ---- Reading rows ----------------------------------------------------------

Button ListRowReader::HeldMessage::show(int shown_number, BoxStyle shown_style, std::string_view shown_title,
                                        std::string_view shown_text) {
    // The first message of the reader is kept and later ones are dropped; each is answered ok at
    // once, so reading goes on without waiting for the user.
    if (!held) {
        held = true;
        number = shown_number;
        style = shown_style;
        title = shown_title;
        text = shown_text;
    }
    return Button::ok;
}

// Members are initialised in the order of their declaration, which has to stay held_, quiet_,
// pass_: the pass is built on quiet_, whose message sink is held_.
ListRowReader::ListRowReader(ReportHost& host)
    : host_(host), quiet_{host.services().files, held_, host.services().memory}, pass_(quiet_, host.file()) {}

// The result refers to values_, which the next read overwrites, so a caller finishes with one row
// before asking for another.
const std::vector<std::string>& ListRowReader::read(int k, int only_first) {
    const InventoryFile& file = host_.file();
    const FormDefinition& definition = host_.definition();
    // The strings of the last row are reused: a pass reads thousands of rows.
    values_.resize(static_cast<std::size_t>(std::max(definition.field_count, 0)));
    // A position outside the selection or the index becomes EMPTY_ENTRY before the array is
    // touched, and its row comes out blank without a message.
    std::int32_t offset = k < 0 || k >= file.selected_count || k >= INDEX_SIZE ? EMPTY_ENTRY : file.index[k];
    // With 10 fields, `only_first` 3 takes the short read, while -1 and 10 both take the full one.
    const bool read =
        offset != EMPTY_ENTRY && offset != NEW_RECORD &&
        (only_first < 0 || only_first >= definition.field_count ? pass_.read(offset, definition, buffer_)
                                                                : pass_.read_fields(offset, only_first, buffer_));
    // The strings still hold the previous row, so a failed read has to clear them or that row
    // would be drawn twice.
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (read)
            values_[i].assign(buffer_.field(static_cast<int>(i)));
        else
            values_[i].clear();
    }
    return values_;
}

void ListRowReader::report_failure() {
    if (!held_.held || reported_) return;
    // Set before the message is shown, so a call that arrives while it is up returns at once.
    // Nothing resets it: a reader reports one failure in its life.
    reported_ = true;
    host_.services().messages.show(held_.number, held_.style, held_.title, held_.text);
}

// ---- Drawing -----------------------------------------------------------------

void draw_texts(QPainter& painter, const QFontMetrics& metrics, const std::vector<PlacedText>& texts, int y) {
    // drawText places the baseline, so the ascent is added to the top: y 100 with an ascent of 12
    // draws at 112.
    for (const PlacedText& t : texts) painter.drawText(QPoint(t.x, y + metrics.ascent()), from_windows1252(t.text));
}

void draw_list_row(QPainter& painter, const FontMeasure& measure, ListRowReader& reader, const RowGeometry& geometry,
                   int k, int x0, int y0, int offset) {
    const std::vector<std::string>& values = reader.read(k);
    draw_texts(painter, measure.metrics(), lay_out_list_row(geometry, values, measure, x0, offset), y0);
}

QFont printer_font(const FormFont& font, int dpi_y) {
    QFont result{from_windows1252(font.face_name())};
    // The height is that of the character cell; Qt sizes the em, which is
    // smaller by the internal leading, so the em is scaled to give the cell.
    int cell = printer_font_height(dpi_y, font.height);
    result.setPixelSize(cell);
    int measured = QFontMetrics(result).height();
    // For a cell of 100 that measures 125, the size becomes 100 * 100 / 125 = 80, whose height is
    // again about 100. The lower bound of 1 is there because Qt rejects a pixel size of 0.
    if (measured > cell) result.setPixelSize(std::max(1, cell * cell / measured));
    // Weights share one scale: 400 normal, 700 bold; 0 means "any".
    int weight = font.weight == 0 ? 400 : std::clamp<int>(font.weight, 100, 900);
    result.setWeight(static_cast<QFont::Weight>(weight));
    result.setItalic(font.italic != 0);
    result.setUnderline(false);
    result.setStrikeOut(false);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

namespace {

// The job's name from the window title, in UTF-8 as the title carries the
// file's name; cut to `max_length` bytes at a whole character.
std::string job_name(const QString& window_title, std::size_t max_length) {
    const QByteArray title = window_title.toUtf8();
    std::string name =
        document_name(std::string_view(title.constData(), static_cast<std::size_t>(title.size())), max_length);
    // Walks back over continuation bytes (10xxxxxx) so that name[lead - 1] is the first byte of
    // the last character. That character stays if decoding it uses up exactly the bytes left: a
    // name ending in C3 A9 stops at C3 with 2 bytes left, and 2 are used.
    std::size_t lead = name.size();
    while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0 && static_cast<unsigned char>(name[lead - 1]) >= 0x80) {
        char32_t c = 0;
        if (decode_utf8(std::string_view(name).substr(lead - 1), c) != name.size() - (lead - 1)) name.erase(lead - 1);
    }
    return name;
}

// The heading of a page, centred across its top: the job's name (UTF-8).
void draw_heading(QPainter& painter, const QFontMetrics& metrics, int page_width, const std::string& heading) {
    QString text = from_program_text(heading);
    int x = (page_width - metrics.horizontalAdvance(text)) / 2;
    painter.drawText(QPoint(x, metrics.ascent()), text);
}

bool ask_yes(ReportHost& host, int number) {
    return show_message(host.services().messages, number, BoxStyle::question) == Button::yes;
}

// Copies are laid out here, not by the printer driver, so that the page
// order is ours; the count the user chose stays in the settings afterwards.
class CopiesKept {
public:
    explicit CopiesKept(QPrinter& printer)
        : printer_(printer), copies_(std::max(printer.copyCount(), 1)), collate_(printer.collateCopies()) {
        // The callers repeat the pages themselves; with the count left at 3, the 6 pages drawn for
        // 3 copies of 2 could come out as 18.
        printer_.setCopyCount(1);
    }
    // Runs on every way out of the caller, a failed start included. The callers declare this
    // object before their QPainter, so the painter is destroyed first.
    ~CopiesKept() { printer_.setCopyCount(copies_); }
    int copies() const { return copies_; }
    bool collate() const { return collate_; }

private:
    QPrinter& printer_;
    int copies_;
    bool collate_;
};

std::string shown_value(const FormDefinition& definition, const RecordValues& values, int field) {
    std::string_view value = values.field(field);
    // A check box prints as a word; an empty value counts as No.
    if (definition.field(field).kind() == FieldKind::check_box)
        return !value.empty() && (value[0] == 'y' || value[0] == 'Y') ? "Yes" : "No";
    return std::string(value);
}

}  // namespace

void report_job_not_started(ReportHost& host) {
    QMessageBox::warning(host.owner(), from_windows1252(resources::string_text(resources::STR_PROGRAM_NAME)),
                         QObject::tr("The print job could not be started, so nothing was "
                                     "printed. Check the printer (or the file name) chosen in "
                                     "the print dialog."));
}

// ---- Print Record ------------------------------------------------------------

bool print_record(ReportHost& host) {
    PrintSettings& settings = host.print_settings();
    if (!settings.ask(PrintDialogKind::print, host.owner())) return false;
    QPrinter& printer = settings.printer();
    const FormDefinition& definition = host.definition();
    const RecordValues& record = host.shown_values();

    // Font, metrics and page size are taken after the dialog, because they depend on the printer
    // and paper chosen in it.
    QFont font = printer_font(definition.font, printer.resolution());
    QFontMetrics metrics(font, &printer);
    FontMeasure measure(metrics);
    int page_width = printer.width();
    int page_height = printer.height();

    std::vector<std::string> labels;
    std::vector<std::string> values;
    for (const ListField& field : list_fields(definition)) {
        // labels.size() is the number of the current field as long as its label is not yet added;
        // swapping these two lines would shift each value by one field.
        values.push_back(shown_value(definition, record, static_cast<int>(labels.size())));
        labels.push_back(field.label);
    }
    QFontMetrics screen_metrics(host.form_font());
    FontMeasure screen_measure(screen_metrics);
    // Wrapped with the form's font and box width, not the printer's, so the printed description
    // breaks its lines where the form does.
    std::vector<std::string> description =
        wrap_text(record.description_text(), screen_measure, host.description_wrap_width());

    RecordPage page =
        lay_out_record_page(labels, values, description, measure, metrics.height(), page_width, page_height);
    if (page.too_wide && !ask_yes(host, MSG_RECORD_TOO_WIDE)) return false;

    CopiesKept copies(printer);
    std::string name = job_name(host.window_title(), RECORD_DOCUMENT_NAME_MAX);
    printer.setDocName(from_program_text(name));
    // Each copy is its own job, but a file takes one job only: there the
    // copies go one after the other into the same document.
    bool to_file = !printer.outputFileName().isEmpty();
    QPainter painter;
    bool printed = false;
    for (int copy = 0; copy < copies.copies(); ++copy) {
        // For a printer the painter was ended after the last copy, so each turn begins a new job;
        // for a file it is still active and the copy gets a new page. Three copies make three
        // jobs, or one document of three pages.
        if (!painter.isActive()) {
            if (!painter.begin(&printer)) {
                report_job_not_started(host);
                // True when an earlier copy has already been drawn, false when the first could not
                // start.
                return printed;
            }
            // begin() resets the painter's state, so the font is set again for each job.
            painter.setFont(font);
        } else {
            printer.newPage();
        }
        draw_heading(painter, metrics, page_width, name);
        for (const PlacedLine& line : page.lines)
            painter.drawText(QPoint(line.x, line.y + metrics.ascent()), from_windows1252(line.text));
        printed = true;
        if (!to_file) painter.end();
    }
    if (painter.isActive()) painter.end();
    return printed;
}

// ---- Print List ----------------------------------------------------------------

namespace {

// `go_on` is for the preview, which has put the question before its dialog opens.
enum class TooWide { ask, go_on };

// The list's pages on `printer`; with TooWide::ask a list wider than the
// paper asks first (message 46). False when nothing was printed.
bool paint_list(ReportHost& host, QPrinter& printer, TooWide too_wide) {
    const FormDefinition& definition = host.definition();
    const InventoryFile& file = host.file();

    ColumnWidths widths = read_column_widths(resources::string_text(resources::STR_COLUMN_WIDTHS));
    QFont font = printer_font(definition.font, printer.resolution());
    QFontMetrics metrics(font, &printer);
    FontMeasure measure(metrics);
    std::vector<ListField> fields = list_fields(definition);
    RowGeometry geometry = row_geometry(definition.layout.entry, fields, widths, metrics.averageCharWidth());
    int page_width = printer.width();
    ListPages pages = list_pages(printer.resolution(), page_width, printer.height(), metrics.lineSpacing(),
                                 geometry.row_width, file.selected_count);
    if (pages.too_wide && too_wide == TooWide::ask && !ask_yes(host, MSG_LIST_TOO_WIDE)) return false;

    CopiesKept copies(printer);
    std::string name = job_name(host.window_title(), LIST_DOCUMENT_NAME_MAX);
    printer.setDocName(from_program_text(name));
    QPainter painter;
    if (!painter.begin(&printer)) {
        report_job_not_started(host);
        return false;
    }
    painter.setFont(font);
    int h = pages.line_height;
    int m = pages.margin;
    auto first_titles = lay_out_titles(geometry, fields, measure, m, TitleLine::First);
    auto rest_titles = lay_out_titles(geometry, fields, measure, m, TitleLine::Rest);
    ListRowReader reader(host);
    bool first_page = true;
    for (int p : page_order(pages.page_count, copies.copies(), copies.collate())) {
        // begin() already supplies the first page; a newPage() before it would leave a blank
        // sheet.
        if (!first_page) printer.newPage();
        first_page = false;
        draw_heading(painter, metrics, page_width, page_heading(name, p, pages.page_count));
        draw_texts(painter, metrics, first_titles, list_title_top(TitleLine::First, h));
        draw_texts(painter, metrics, rest_titles, list_title_top(TitleLine::Rest, h));
        for (int j = 0; j < pages.rows_per_page; ++j) {
            // Pages count from 0: with 40 rows per page, page 2 starts at position 80, and a
            // selection of 95 ends it after 15 rows.
            int k = p * pages.rows_per_page + j;
            if (k >= file.selected_count) break;
            draw_list_row(painter, measure, reader, geometry, k, m, list_row_top(j, h), 0);
        }
    }
    painter.end();
    // The data file is closed and the painter ended before the held message is shown. Rows that
    // could not be read are drawn empty and the result is still true.
    reader.end_pass();
    reader.report_failure();
    return true;
}

// Whether the list is wider than the paper of `printer`.
bool list_too_wide(ReportHost& host, QPrinter& printer) {
    // Repeats the measuring of paint_list; the two have to stay in step, or the question would be
    // about another width than the one drawn.
    const FormDefinition& definition = host.definition();
    ColumnWidths widths = read_column_widths(resources::string_text(resources::STR_COLUMN_WIDTHS));
    QFont font = printer_font(definition.font, printer.resolution());
    QFontMetrics metrics(font, &printer);
    std::vector<ListField> fields = list_fields(definition);
    RowGeometry geometry = row_geometry(definition.layout.entry, fields, widths, metrics.averageCharWidth());
    return list_pages(printer.resolution(), printer.width(), printer.height(), metrics.lineSpacing(),
                      geometry.row_width, host.file().selected_count)
        .too_wide;
}

}  // namespace

bool print_list(ReportHost& host) {
    PrintSettings& settings = host.print_settings();
    if (!settings.ask(PrintDialogKind::print, host.owner())) return false;
    return paint_list(host, settings.printer(), TooWide::ask);
}

bool preview_list(ReportHost& host, const std::function<void(QPrintPreviewDialog&)>& run) {
    QPrinter& printer = host.print_settings().printer();
    // Asked once here, because paintRequested is emitted again whenever the preview rebuilds its
    // pages. The printer is used as the settings hold it, with no print dialog first.
    if (list_too_wide(host, printer) && !ask_yes(host, MSG_LIST_TOO_WIDE)) return false;
    QPrintPreviewDialog preview(&printer, host.owner());
    preview.setWindowTitle(QObject::tr("Print Preview"));
    // The preview draws, and its Print button prints, through the same pages.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&host](QPrinter* target) { paint_list(host, *target, TooWide::go_on); });
    if (run)
        run(preview);
    else
        preview.exec();
    // True means that the preview was shown, whether or not anything was printed from it.
    return true;
}

}  // namespace belvane::report
