// belvane's commands as a person waits for them: the real main window in a
// real X server (Xvfb), a 4999-record inventory of realistic records open in
// it, and each command timed from the moment it is given (OK pressed in its
// dialog; for the list commands OK in the List Layout dialog they open with)
// to the last paint it causes, each paired in the same run with its peer:
//   Select by key ("lamp" in Item Name)  its core selection pass
//   Sort by Item Name                    its core sort
//   Open the list view                   one pass reading its rows; and the
//                                        bytes the process reads meanwhile
//                                        (rchar) against the file's size
//   Print List to PDF                    the same PDF written from rows in memory
// A paint is timed when the event that did it (a widget's paint, a window's
// update or expose, which flushes to the X server) has been delivered; a
// command has shown all it will once nothing is painted for QUIET_MS.
// Without a display it runs itself again under xvfb-run; without xvfb-run it
// says so and stops. Runs alternate with their peers; medians are printed
// with their goals.
//   BENCH_TRACE=1     every event and paint to standard error, timed
//   BENCH_NO_PRINT=1  leaves Print List out (it takes most of the time)
//   BENCH_KEEP=1      keeps the inventory and the PDF files
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "realistic_inventory.h"
#include "report/page_layout.h"
#include "report/qt/print_settings.h"
#include "report/qt/printing.h"
#include "report/qt/report_host.h"
#include "resources/resources.h"
#include "select/qt/selection_dialogs.h"
#include "select/selection.h"
#include "select/sorting.h"
#include "store/file_operations.h"
#include "store/record_pass.h"
#include "window/commands.h"
#include "window/qt/main_window.h"
#include "window/qt/record_form.h"
#include "window/qt/report_wiring.h"
#include "window/qt/select_wiring.h"

namespace {

using namespace belvane;
using belvane::window::MainWindow;
using namespace belvane::window;
namespace dialogs = belvane::dialogs;

constexpr int RUNS = 11;
constexpr int ITEM = 2;
constexpr qint64 QUIET_MS = 250;  // no paint for so long: the command has shown all it will

double mono_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec % 1000) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every paint the program does, timed at its end: a top-level window's
// repaint and its flush to the X server happen inside the event's delivery.
class TimedApplication final : public QApplication {
public:
    TimedApplication(int& argc, char** argv) : QApplication(argc, argv) { clock.start(); }
    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (trace && receiver->isWidgetType() && type != QEvent::Paint && type != QEvent::UpdateRequest &&
            type != QEvent::Timer && type != QEvent::MouseMove)
            std::fprintf(stderr, "%9.3f ms   (event %d to %s %s)\n", mono_ms(), int(type),
                         receiver->metaObject()->className(), qPrintable(receiver->objectName()));
        const bool result = QApplication::notify(receiver, event);
        if (type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::Expose) {
            last_paint = clock.nsecsElapsed();
            if (trace)
                std::fprintf(stderr, "%9.3f ms %d %s %s\n", mono_ms(), int(type), receiver->metaObject()->className(),
                             qPrintable(receiver->objectName()));
        }
        return result;
    }
    qint64 now() const { return clock.nsecsElapsed(); }

    QElapsedTimer clock;
    qint64 last_paint = 0;
    bool trace = std::getenv("BENCH_TRACE") != nullptr;
};

TimedApplication* app = nullptr;

double ms(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

// Lets events run until nothing has been painted for QUIET_MS; the time of
// the last paint.
qint64 settle() {
    const qint64 start = app->now();
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = app->now();
        if (now - std::max(app->last_paint, start) > QUIET_MS * 1000000) return app->last_paint;
        ::usleep(1000);
    }
}

long long rchar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

class SilentMessages final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

class OpenOnly final : public FileDialogs {
public:
    std::optional<ChosenFile> open;
    std::optional<ChosenFile> choose_file_to_open(std::string_view, std::string_view, std::string_view) override {
        return open;
    }
    std::optional<ChosenFile> choose_file_to_save(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs `act` with the modal dialog of class `class_name` once it is up and
// nothing has been painted for QUIET_MS, from a timer that looks every
// millisecond, so that no event loop runs inside another's event (a nested
// loop would deliver the events of showing a window in another order than
// the program meets them). A dialog that does not come within 10 s ends the
// benchmark.
void when_quiet(const char* class_name, std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(1);
    const qint64 asked = app->now();
    auto up_since = std::make_shared<qint64>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const qint64 now = app->now();
        if (!dialog || !dialog->isVisible() || !dialog->inherits(class_name)) {
            if (now - asked > 10'000'000'000) {
                std::printf("failed: no %s came up\n", class_name);
                std::exit(1);
            }
            return;
        }
        if (*up_since == 0) *up_since = now;
        if (now - std::max(app->last_paint, *up_since) <= QUIET_MS * 1000000) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

constexpr const char* LIST_LAYOUT = "belvane::report::ListLayoutDialog";
constexpr const char* LIST_VIEW = "belvane::report::ListViewDialog";
constexpr const char* SELECT_BY_KEY = "belvane::dialogs::KeySelectDialog";
constexpr const char* SORT = "belvane::dialogs::SortDialog";

// The list's pages written from rows held in memory: the same printer,
// font, headings, titles and rows as Print List, with no file in between.
void print_from_memory(QPrinter& printer, const FormDefinition& definition, const QString& title,
                       const std::vector<std::vector<std::string>>& rows) {
    ColumnWidths widths = read_column_widths(resources::string_text(resources::STR_COLUMN_WIDTHS));
    QFont font = report::printer_font(definition.font, printer.resolution());
    QFontMetrics metrics(font, &printer);
    report::FontMeasure measure(metrics);
    std::vector<ListField> fields = report::list_fields(definition);
    RowGeometry geometry = row_geometry(definition.layout.entry, fields, widths, metrics.averageCharWidth());
    const int count = static_cast<int>(rows.size());
    ListPages pages = list_pages(printer.resolution(), printer.width(), printer.height(), metrics.lineSpacing(),
                                 geometry.row_width, count);
    const QByteArray utf8 = title.toUtf8();
    std::string name = document_name(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                     LIST_DOCUMENT_NAME_MAX);
    printer.setDocName(from_program_text(name));
    QPainter painter(&printer);
    painter.setFont(font);
    const int h = pages.line_height, m = pages.margin;
    auto first_titles = lay_out_titles(geometry, fields, measure, m, TitleLine::First);
    auto rest_titles = lay_out_titles(geometry, fields, measure, m, TitleLine::Rest);
    for (int p = 0; p < pages.page_count; ++p) {
        if (p > 0) printer.newPage();
        QString heading = from_program_text(page_heading(name, p, pages.page_count));
        painter.drawText(QPoint((printer.width() - metrics.horizontalAdvance(heading)) / 2, metrics.ascent()), heading);
        report::draw_texts(painter, metrics, first_titles, list_title_top(TitleLine::First, h));
        report::draw_texts(painter, metrics, rest_titles, list_title_top(TitleLine::Rest, h));
        for (int j = 0; j < pages.rows_per_page; ++j) {
            int k = p * pages.rows_per_page + j;
            if (k >= count) break;
            report::draw_texts(painter, metrics,
                               lay_out_list_row(geometry, rows[static_cast<std::size_t>(k)], measure, m, 0),
                               list_row_top(j, h));
        }
    }
}

void line(const char* what, double ours, const char* peer_name, double peer, const std::string& goal, bool met) {
    std::printf("%-26s %8.1f ms   %-24s %8.1f ms   ratio %5.2f   goal %-22s %s\n", what, ours, peer_name, peer,
                ours / peer, goal.c_str(), met ? "met" : "MISSED");
}

int run_in_window(int argc, char** argv) {
    char pattern[] = "/tmp/bench-window-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::filesystem::path dir = pattern;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        std::filesystem::create_directory(dir / "runtime");
        std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", (dir / "runtime").string().c_str());
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    TimedApplication application(argc, argv);
    app = &application;
    // A blinking text cursor paints twice a second; it is not the command's.
    QApplication::setCursorFlashTime(0);

    PosixFileSystem files;
    SilentMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    const std::string house = (dir / "HOUSE.BVN").string();
    if (!bench_data::write_inventory(services, house, bench_data::realistic_records())) return 1;
    const auto file_size = static_cast<long long>(std::filesystem::file_size(house));

    OpenOnly dialogs;
    dialogs.open = ChosenFile{house, "HOUSE.BVN"};
    MainWindow window(services, dialogs);
    report::PrintSettings& settings = install_report_commands(window);
    install_select_commands(window);
    const QString pdf = QString::fromStdString((dir / "list.pdf").string());
    settings.set_dialog_runner([pdf](QPrinter& printer, report::PrintDialogKind, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    window.show();
    window.move(0, 0);
    window.activateWindow();
    settle();
    window.run_command(CMD_OPEN);
    settle();
    FileSession& session = window.session();
    if (session.file.total_count != bench_data::REALISTIC_RECORDS) {
        std::printf("failed: the inventory did not open (%d records)\n", session.file.total_count);
        return 1;
    }
    const RecordIndex as_built = session.file.index;
    auto all_in_file_order = [&] {
        session.file.index = as_built;
        session.file.selected_count = session.file.total_count;
        session.file.current = 0;
        window.show_current_record();
        // The commands work on the field whose box has, or last had, the focus.
        window.form()->focus_box(ITEM)->setFocus(Qt::OtherFocusReason);
        window.form()->navigation().set_focused_field(window.form()->focus_box(ITEM));
        settle();
    };
    std::printf("%d records, %lld bytes (%.0f bytes a record), %s, medians of %d runs\n", bench_data::REALISTIC_RECORDS,
                file_size, static_cast<double>(file_size) / bench_data::REALISTIC_RECORDS,
                qgetenv("DISPLAY").isEmpty() ? "no display" : ("display " + qgetenv("DISPLAY")).constData(), RUNS);

    std::vector<double> select_ms, select_core_ms, sort_ms, sort_core_ms, view_ms, view_core_ms, view_read, print_ms,
        print_memory_ms;
    int selected = 0;
    const SelectionRequest lamp{SelectionSource::current_selection, ResultMode::replace, ITEM,
                                KeyValueTest{"lamp", false}};
    // The list commands ask for the list layout first; OK there is the
    // command. `in_list_view` runs in the list view once it has shown all.
    qint64 start = 0;
    auto list_command = [&](int command, std::function<void(QDialog&)> in_list_view) {
        when_quiet(LIST_LAYOUT, [&, in_list_view](QDialog& layout) {
            if (in_list_view) when_quiet(LIST_VIEW, in_list_view);
            start = app->now();
            if (app->trace) std::fprintf(stderr, "%9.3f ms list layout OK\n", mono_ms());
            layout.accept();
        });
        window.run_command(command);
    };
    // A first list view and print, untimed: fonts and the printer set up once.
    list_command(CMD_VIEW_LIST, [](QDialog& view) { view.close(); });
    list_command(CMD_PRINT_LIST, {});
    settle();
    // The rows of the list, held in memory for the peer of Print List.
    std::vector<std::vector<std::string>> rows;
    {
        RecordPass pass(services, session.file);
        RecordValues values;
        for (int k = 0; k < session.file.selected_count; ++k) {
            if (!pass.read(session.file.index[k], session.definition, values)) return 1;
            std::vector<std::string> row;
            for (int i = 0; i < session.definition.field_count; ++i) row.emplace_back(values.field(i));
            rows.push_back(std::move(row));
        }
    }

    for (int run = 0; run < RUNS; ++run) {
        // Select by key: OK pressed to the last paint of the window.
        all_in_file_order();
        when_quiet(SELECT_BY_KEY, [&](QDialog& dialog) {
            dialogs::control<QLineEdit>(&dialog, dialogs::ID_KEY_EDIT)->setText(QStringLiteral("lamp"));
            start = app->now();
            dialog.accept();
        });
        window.run_command(CMD_SELECT_RECORDS);
        select_ms.push_back(ms(settle() - start));
        selected = session.file.selected_count;
        {
            InventoryFile copy = session.file;
            copy.index = as_built;
            copy.selected_count = copy.total_count;
            const qint64 core = app->now();
            run_selection(services, copy, session.definition, lamp, {});
            select_core_ms.push_back(ms(app->now() - core));
            if (copy.selected_count != selected) {
                std::printf("failed: the window selected %d records, the core %d\n", selected, copy.selected_count);
                return 1;
            }
        }

        // Sort by Item Name: OK pressed to the last paint.
        all_in_file_order();
        when_quiet(SORT, [&](QDialog& dialog) {
            start = app->now();
            dialog.accept();
        });
        window.run_command(CMD_SORT);
        sort_ms.push_back(ms(settle() - start));
        {
            InventoryFile copy = session.file;
            copy.index = as_built;
            copy.selected_count = copy.total_count;
            SortCounter counter;
            const qint64 core = app->now();
            sort_selection(services, copy, session.definition, ITEM, {}, counter, nullptr);
            sort_core_ms.push_back(ms(app->now() - core));
        }

        // The list view: OK in the list layout to the list's last paint,
        // and every byte the process read meanwhile.
        all_in_file_order();
        qint64 shown = 0;
        long long read_before = 0, read_after = 0;
        read_before = rchar();
        list_command(CMD_VIEW_LIST, [&](QDialog& view) {
            shown = app->last_paint;
            read_after = rchar();
            view.close();
        });
        view_ms.push_back(ms(shown - start));
        view_read.push_back(static_cast<double>(read_after - read_before));
        settle();
        {
            const qint64 core = app->now();
            RecordPass pass(services, session.file);
            RecordValues values;
            for (int k = 0; k < session.file.selected_count; ++k)
                pass.read(session.file.index[k], session.definition, values);
            pass.close();
            view_core_ms.push_back(ms(app->now() - core));
        }

        if (std::getenv("BENCH_NO_PRINT")) continue;
        // Print List to a PDF file: OK in the list layout to the last
        // paint or the file written, whichever is later; and the same PDF
        // from rows in memory.
        list_command(CMD_PRINT_LIST, {});
        const qint64 printed = app->now();
        print_ms.push_back(ms(std::max(printed, settle()) - start));
        {
            QPrinter& printer = settings.printer();
            printer.setOutputFileName(QString::fromStdString((dir / "memory.pdf").string()));
            const qint64 core = app->now();
            print_from_memory(printer, session.definition, window.windowTitle(), rows);
            print_memory_ms.push_back(ms(app->now() - core));
            printer.setOutputFileName(pdf);
        }
    }

    std::printf("select by key found %d of %d\n", selected, bench_data::REALISTIC_RECORDS);
    const double select = median(select_ms), select_core = median(select_core_ms);
    line("Select by key, OK to paint", select, "core selection pass", select_core, "<= 10x and < 40 ms",
         select <= 10 * select_core && select < 40);
    const double sort = median(sort_ms), sort_core = median(sort_core_ms);
    line("Sort, OK to last paint", sort, "core sort", sort_core, "<= 10x and < 40 ms",
         sort <= 10 * sort_core && sort < 40);
    const double view = median(view_ms);
    line("List view, open to paint", view, "one pass over its rows", median(view_core_ms), "< 30 ms", view < 30);
    const double read = median(view_read);
    std::printf("%-26s %8.0f bytes  data file %8lld bytes      ratio %5.2f   goal %-22s %s\n", "List view data read",
                read, file_size, read / static_cast<double>(file_size), "<= 1.1",
                read <= 1.1 * static_cast<double>(file_size) ? "met" : "MISSED");
    if (print_ms.empty()) {
        std::printf("Print List to PDF          left out (BENCH_NO_PRINT)\n");
    } else {
        const double print = median(print_ms), print_memory = median(print_memory_ms);
        line("Print List to PDF", print, "same PDF from memory", print_memory, "<= 1.5x", print <= 1.5 * print_memory);
    }
    std::fflush(stdout);
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A real X server of its own, so that the paints are those of a real window.
    if (!std::getenv("BELVANE_BENCH_XVFB")) {
        const char* xvfb_run = "/usr/bin/xvfb-run";
        if (::access(xvfb_run, X_OK) != 0) {
            std::printf("skipped: xvfb-run is not installed (scripts/install-deps installs it)\n");
            return 0;
        }
        std::fflush(stdout);
        ::setenv("BELVANE_BENCH_XVFB", "1", 1);
        ::execl(xvfb_run, "xvfb-run", "-a", "-n", "190", "-s", "-screen 0 1280x1024x24", argv[0],
                static_cast<char*>(nullptr));
        std::printf("failed: xvfb-run could not be started\n");
        return 1;
    }
    return run_in_window(argc, argv);
}
