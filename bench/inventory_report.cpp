// The list of a 5000-record inventory. The list view keeps no record data:
// each row is read from the file when it is drawn. Here a screenful of rows
// drawn that way, and the whole list printed to a PDF file, each against
// drawing the same texts from values held in memory. Prints the ratio of
// each (from the file / from memory; at most 2 is the target: reading the
// rows must not cost more than drawing them).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "report/page_layout.h"
#include "report/qt/print_settings.h"
#include "report/qt/printing.h"
#include "report/qt/report_host.h"
#include "resources/resources.h"
#include "store/data_file.h"
#include "store/field_values.h"
#include "store/file_operations.h"
#include "store/form_definition.h"

namespace {

using namespace belvane;

constexpr int RECORDS = 5000;
constexpr int SCREEN_ROWS = 25;

// Answers yes to every message without showing it, so a run never waits for a user.
class SilentMessages final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

// Stands in for the main window: it gives the report code its file, form and settings, and the
// calls that would change a window do nothing.
class Host final : public report::ReportHost {
public:
    QWidget* owner() override { return nullptr; }
    Services& services() override { return services_; }
    InventoryFile& file() override { return file_; }
    FormDefinition& definition() override { return definition_; }
    RecordValues& shown_values() override { return shown_; }
    report::PrintSettings& print_settings() override { return settings_; }
    QString window_title() const override { return QStringLiteral("Belvane - BENCH.BVN"); }
    QFont form_font() const override {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        font.setBold(true);
        return font;
    }
    int description_wrap_width() const override { return 455; }
    bool check_and_write() override { return true; }
    void mark_changed() override {}
    void show_current_record() override {}
    void apply_form_font() override {}
    void show_help(int) override {}
    void restore_focus() override {}

    PosixFileSystem files_;
    SilentMessages messages_;
    HeapMemory memory_;
    // Built from the three members above, so it must stay declared after them.
    Services services_{files_, messages_, memory_};
    InventoryFile file_;
    FormDefinition definition_;
    RecordValues shown_;
    report::PrintSettings settings_;
};

// values[k] holds the texts of list row k, as ListRowReader returned them, so both sides of each
// comparison draw the same strings.
struct Bench {
    std::filesystem::path dir;
    Host host;
    std::vector<std::vector<std::string>> values;  // the same records, in memory
    std::string pdf;
};

// Global because the benchmark functions receive only their State. Set by set_up and valid until
// tear_down.
Bench* bench = nullptr;

// Writes the records to a new file, then opens that file through the host and copies every row
// into memory. The order matters: the index is built once all records are on disk, and the copy
// relies on the index and the form definition.
void set_up() {
    char pattern[] = "/tmp/bench-report-XXXXXX";
    bench = new Bench;
    bench->dir = ::mkdtemp(pattern);
    Host& host = bench->host;
    host.file_.path = (bench->dir / "BENCH.BVN").string();
    create_file_at(host.services_, host.file_.path);
    FormDefinition definition = built_in_definition();
    const char* words[] = {"Oak", "Table", "Brass", "Lamp", "Walnut", "Chair", "Silver", "Clock"};
    // A fixed seed gives the same records on every run, so results can be compared.
    std::mt19937 random(1995);
    InventoryFile writer;
    writer.path = host.file_.path;
    for (int r = 0; r < RECORDS; ++r) {
        RecordValues v;
        blank_values(definition, v);
        v.set_field(0, "Furniture");
        // The record number at the end keeps the names distinct, as in "Oak Lamp 17".
        v.set_field(2, std::string(words[random() % 8]) + " " + words[random() % 8] + " " + std::to_string(r));
        v.set_field(3, "Hartwell & Sons");
        // The remainder is 0 to 8999, so the number has four digits, from M-1000 to M-9999.
        v.set_field(4, "M-" + std::to_string(random() % 9000 + 1000));
        char price[32];
        std::snprintf(price, sizeof price, "%u.%02u", static_cast<unsigned>(random() % 9000),
                      static_cast<unsigned>(random() % 100));
        v.set_field(9, normalize_amount(price).view());
        v.set_field(10, "06/21/80");
        append_record(host.services_, writer, 0, definition, v);
    }
    load_form_definition(host.services_, host.file_, host.definition_);
    build_index(host.services_, host.file_);
    report::ListRowReader reader(host);
    // Read with the same reader the file benchmarks use, in list order, so the row numbers match
    // on both sides.
    for (int k = 0; k < host.file_.selected_count; ++k) bench->values.push_back(reader.read(k));
    bench->pdf = (bench->dir / "list.pdf").string();
    // Takes the place of the print dialog: it points the printer at the PDF file and returns true,
    // as if the user had accepted, so print_list runs unattended.
    host.settings_.set_dialog_runner([](QPrinter& printer, report::PrintDialogKind, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(bench->pdf));
        return true;
    });
}

void tear_down() {
    std::filesystem::remove_all(bench->dir);
    delete bench;
}

// Serves paper as well as the screen: the widths scale with the average character width of the
// metrics passed in, which for a printer are in its own dots.
RowGeometry screen_geometry(const QFontMetrics& metrics) {
    return row_geometry(bench->host.definition_.layout.entry, report::list_fields(bench->host.definition_),
                        read_column_widths(resources::string_text(resources::STR_COLUMN_WIDTHS)),
                        metrics.averageCharWidth());
}

// One screenful of rows at a random place in the list, as the list view
// draws them: each record read from the file.
void screen_from_file(benchmark::State& state) {
    QImage image(700, SCREEN_ROWS * 20, QImage::Format_RGB32);
    QFont font = bench->host.form_font();
    QFontMetrics metrics(font);
    report::FontMeasure measure(metrics);
    RowGeometry geometry = screen_geometry(metrics);
    // Made once, outside the timed loop, so the loop times reading and drawing but not setting up
    // the reader.
    report::ListRowReader reader(bench->host);
    std::mt19937 random(7);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        // The first row is 0 to 4974, so the last one drawn is at most 4974 + 24 = 4998, inside
        // the list.
        int first = static_cast<int>(random() % (RECORDS - SCREEN_ROWS));
        for (int j = 0; j < SCREEN_ROWS; ++j)
            report::draw_list_row(painter, measure, reader, geometry, first + j, 0, j * metrics.height(), 0);
    }
}

// The same rows drawn from values held in memory.
void screen_from_memory(benchmark::State& state) {
    QImage image(700, SCREEN_ROWS * 20, QImage::Format_RGB32);
    QFont font = bench->host.form_font();
    QFontMetrics metrics(font);
    report::FontMeasure measure(metrics);
    RowGeometry geometry = screen_geometry(metrics);
    // The same seed as in screen_from_file, so the nth iteration of either starts at the same row.
    std::mt19937 random(7);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        int first = static_cast<int>(random() % (RECORDS - SCREEN_ROWS));
        for (int j = 0; j < SCREEN_ROWS; ++j)
            report::draw_texts(
                painter, metrics,
                lay_out_list_row(geometry, bench->values[static_cast<std::size_t>(first + j)], measure, 0, 0),
                j * metrics.height());
    }
}

// Times the whole print path, including the dialog runner installed by set_up.
void print_list_from_file(benchmark::State& state) {
    for (auto _ : state) report::print_list(bench->host);
}

// The same pages, headings and rows drawn straight from memory.
void print_list_from_memory(benchmark::State& state) {
    for (auto _ : state) {
        // A new printer in each iteration, so that each one produces a complete PDF, replacing the
        // last.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(bench->pdf));
        QFont font = report::printer_font(bench->host.definition_.font, printer.resolution());
        // Measured against the printer, not the screen, so that widths and heights are in the
        // units the pages are laid out in.
        QFontMetrics metrics(font, &printer);
        report::FontMeasure measure(metrics);
        RowGeometry geometry = screen_geometry(metrics);
        ListPages pages = list_pages(printer.resolution(), printer.width(), printer.height(), metrics.lineSpacing(),
                                     geometry.row_width, RECORDS);
        // Declared after the printer and so destroyed first, which finishes the document while the
        // printer still exists.
        QPainter painter(&printer);
        painter.setFont(font);
        for (int p = 0; p < pages.page_count; ++p) {
            // The painter has already opened the first page; asking for one here too would leave a
            // blank sheet in front.
            if (p > 0) printer.newPage();
            // The point given to drawText is the baseline, so a y of one ascent puts the top of
            // the heading at the top of the page.
            painter.drawText(QPoint(0, metrics.ascent()),
                             from_windows1252(page_heading("Belvane - BENCH.BVN", p, pages.page_count)));
            for (int j = 0; j < pages.rows_per_page; ++j) {
                int k = p * pages.rows_per_page + j;
                // The last page may be partly filled: with 60 rows to a page, page index 83 starts
                // at row 4980 and stops after 20.
                if (k >= RECORDS) break;
                report::draw_texts(
                    painter, metrics,
                    lay_out_list_row(geometry, bench->values[static_cast<std::size_t>(k)], measure, pages.margin, 0),
                    list_row_top(j, pages.line_height));
            }
        }
    }
}

// Prints the usual table and also keeps each benchmark's time by name, from which main works out
// the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Time per iteration in the run's own unit. A later run of the same name replaces the
        // earlier one.
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, as that is when Qt picks its platform. A value
    // already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_up();
    benchmark::RegisterBenchmark("screen_from_file", screen_from_file);
    benchmark::RegisterBenchmark("screen_from_memory", screen_from_memory);
    // Both print benchmarks use the same unit, as both screen ones do; the ratio divides the times
    // as they stand.
    benchmark::RegisterBenchmark("print_list_from_file", print_list_from_file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print_list_from_memory", print_list_from_memory)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* name : {"screen", "print_list"}) {
        auto ours = reporter.times.find(std::string(name) + "_from_file");
        auto base = reporter.times.find(std::string(name) + "_from_memory");
        // A benchmark filter on the command line can leave out either half of a pair; its ratio is
        // then not printed.
        if (ours == reporter.times.end() || base == reporter.times.end()) continue;
        // For example, 3.0 ms from the file against 2.0 ms from memory prints 1.50, within the
        // target.
        std::printf("ratio %-12s %.2f (rows read from the file / from memory, target <= 2)\n", name,
                    ours->second / base->second);
    }
    tear_down();
    benchmark::Shutdown();
    return 0;
}
