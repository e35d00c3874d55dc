// The selection and sort dialogs on the offscreen platform: their controls
// as opened, the switching texts, the progress they show while a request
// runs, and the commands that open them over a small data file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "select/qt/dialog_commands.h"
#include "select/qt/selection_dialogs.h"
#include "select/qt/sort_dialog.h"
#include "select/select_commands.h"
#include "select/selection.h"
#include "select_fixture.h"

namespace belvane::dialogs {
namespace {

using belvane::testing::CATEGORY;
using belvane::testing::ITEM;
using belvane::testing::PRICE;

// The first caller builds the one QApplication of the process and later callers get the same
// object back. The runtime folder has to be in the environment before that first construction,
// because the platform plugin starts up inside it.
QApplication& application() {
    // CTest hands on only the first variable of a test's environment, so the
    // private runtime folder the build made is set here when it is missing.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", SELECT_RUNTIME_DIR);
    // QApplication keeps references to argc and argv for as long as it lives, so all three
    // variables are static rather than locals of the first call.
    static int argc = 1;
    static char name[] = "select_dialog_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt objects must not outlive the platform at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class Dialogs : public ::testing::Test {
protected:
    // Widgets cannot be constructed without a QApplication, so it is made here, before the body of
    // a test builds its dialog.
    void SetUp() override { application(); }
};

// Looks a control up by id and reports a missing one with its number. The expectation does not end
// the test, since a fatal one cannot be used in a function that returns a value, so a null pointer
// still reaches the caller. Where a control is expected to be absent, call control() directly, as
// the edit box test does.
template <typename T>
T* find(const QWidget* dialog, int id) {
    T* w = control<T>(dialog, id);
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

// Clicks a radio button on its indicator, which a click in the middle of a
// wide button would miss.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2)); }

// The text must match exactly, mnemonic included: the help button is found as "&Help", not "Help".
// A miss is recorded as a failure and gives null.
QPushButton* button(const QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST_F(Dialogs, KeyDialogOpensOnTheCurrentSelectionWithAComboForPickLists) {
    // The second choice has 25 characters and the last has 24, so the pair sits on either side of
    // the longest choice the combo takes.
    const std::vector<std::string> choices{"Books", "A choice of twenty-five c", "China", "Twenty-four characters.."};
    KeySelectDialog dialog(nullptr, "Category", CATEGORY, false, true, choices);
    EXPECT_EQ(dialog.windowTitle(), "Select Records according to Category");
    EXPECT_TRUE(find<QRadioButton>(&dialog, ID_CURRENT_SELECTION)->isChecked());
    EXPECT_TRUE(find<QRadioButton>(&dialog, ID_REPLACE)->isChecked());
    EXPECT_EQ(find<QRadioButton>(&dialog, ID_WHOLE_FILE)->text(), "All Records in currently &Open File");
    EXPECT_EQ(find<QRadioButton>(&dialog, ID_REMOVE_OR_ADD)->text(), "Remove from &Currently Selected Records");
    EXPECT_EQ(find<QGroupBox>(&dialog, ID_SOURCE_GROUP)->title(), "Choose Records From");
    // The dialog has not been shown, so isVisible() would be false for every control. isHidden()
    // tells apart the controls that were hidden individually and would stay hidden once the dialog
    // opens.
    EXPECT_TRUE(find<QLabel>(&dialog, ID_ALL_SELECTED)->isHidden());
    EXPECT_TRUE(find<QLabel>(&dialog, ID_PROGRESS_LABEL)->isHidden());
    EXPECT_EQ(find<QLabel>(&dialog, ID_PROGRESS_LABEL)->text(), "% complete");
    EXPECT_TRUE(find<ProgressFrame>(&dialog, ID_PROGRESS_FRAME)->isHidden());
    EXPECT_TRUE(find<QLineEdit>(&dialog, ID_KEY_EDIT)->isHidden());
    QComboBox* combo = find<QComboBox>(&dialog, ID_KEY_COMBO);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isHidden());
    ASSERT_EQ(combo->count(), 3);  // the 25-character choice is left out
    EXPECT_EQ(combo->itemText(0), "Books");
    EXPECT_EQ(combo->itemText(2), "Twenty-four characters..");
    // The combo is editable and opens with empty text although it holds choices, so the first
    // choice is not taken as a key by accident.
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(combo->lineEdit()->maxLength(), KEY_MAX_LENGTH);
    QCheckBox* case_box = find<QCheckBox>(&dialog, ID_CASE_SENSITIVE);
    EXPECT_EQ(case_box->text(), "C&ase Sensitive");
    EXPECT_FALSE(case_box->isChecked());

    // "Chi" is only the beginning of the choice "China". The request must carry the text as typed,
    // not the choice it could be completed to.
    combo->lineEdit()->setText("Chi");
    case_box->setChecked(true);
    const SelectionRequest request = dialog.request();
    EXPECT_EQ(request.source, SelectionSource::current_selection);
    EXPECT_EQ(request.result_mode, ResultMode::replace);
    EXPECT_EQ(request.field, CATEGORY);
    // std::get throws when the variant holds another kind of test, which fails this one. The
    // reference points into the request, so the request is kept in a named variable.
    const auto& key = std::get<KeyValueTest>(request.test);
    EXPECT_EQ(key.key, "Chi");
    EXPECT_TRUE(key.case_sensitive);
}

TEST_F(Dialogs, KeyDialogForTextUsesTheEditBox) {
    KeySelectDialog dialog(nullptr, "Description", DESCRIPTION_FIELD, false, false, {});
    EXPECT_EQ(dialog.windowTitle(), "Select Records according to Description");
    // For a text field the combo is not created at all, whereas a pick list dialog does have the
    // edit box and merely hides it.
    EXPECT_EQ(control<QComboBox>(&dialog, ID_KEY_COMBO), nullptr);
    QLineEdit* edit = find<QLineEdit>(&dialog, ID_KEY_EDIT);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->maxLength(), KEY_MAX_LENGTH);
    QTest::keyClicks(edit, "lamp");
    EXPECT_EQ(std::get<KeyValueTest>(dialog.request().test).key, "lamp");
}

TEST_F(Dialogs, WithEveryRecordSelectedTheSourceButtonsGiveWayToALabel) {
    // The last argument says that every record is already selected. Choosing between the whole
    // file and the current selection then makes no difference, so the dialog offers no choice.
    RangeSelectDialog dialog(nullptr, "Purchase Price", PRICE, true);
    // isVisible() is true only when the parents are shown too, so the dialog must be open before
    // the checks below mean anything.
    dialog.show();
    EXPECT_FALSE(find<QRadioButton>(&dialog, ID_WHOLE_FILE)->isVisible());
    EXPECT_FALSE(find<QRadioButton>(&dialog, ID_CURRENT_SELECTION)->isVisible());
    EXPECT_TRUE(find<QLabel>(&dialog, ID_ALL_SELECTED)->isVisible());
    EXPECT_EQ(find<QLabel>(&dialog, ID_ALL_SELECTED)->text(), "All records are currently selected");
    EXPECT_FALSE(find<QGroupBox>(&dialog, ID_SOURCE_GROUP)->isEnabled());
    // Although its buttons are hidden, the source still has a definite value that a request can
    // carry.
    EXPECT_EQ(dialog.source(), SelectionSource::current_selection);
}

TEST_F(Dialogs, TheSecondResultButtonFollowsTheSource) {
    CheckSelectDialog dialog(nullptr, "Insured", 7, false);
    dialog.show();
    // One button serves two modes, and result_mode() combines its state with the source: remove
    // with the current selection, add with the whole file. Nothing can be added from records that
    // are already selected, nor is removal offered for the whole file.
    QRadioButton* second = find<QRadioButton>(&dialog, ID_REMOVE_OR_ADD);
    click(second);
    EXPECT_EQ(dialog.result_mode(), ResultMode::remove);
    click(find<QRadioButton>(&dialog, ID_WHOLE_FILE));
    EXPECT_EQ(second->text(), "Add to &Currently Selected Records");
    // Changing the source changes the button's text and meaning but leaves it checked, so the mode
    // goes from remove to add without another click on it.
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(dialog.source(), SelectionSource::whole_file);
    EXPECT_EQ(dialog.result_mode(), ResultMode::add);
    click(find<QRadioButton>(&dialog, ID_CURRENT_SELECTION));
    EXPECT_EQ(second->text(), "Remove from &Currently Selected Records");
    EXPECT_EQ(dialog.result_mode(), ResultMode::remove);
    click(find<QRadioButton>(&dialog, ID_REPLACE));
    EXPECT_EQ(dialog.result_mode(), ResultMode::replace);
}

TEST_F(Dialogs, RangeAndCheckDialogsReadTheirOperands) {
    RangeSelectDialog range(nullptr, "Purchase Date", 10, false);
    QLineEdit* lower = find<QLineEdit>(&range, ID_LOWER_BOUND);
    QLineEdit* upper = find<QLineEdit>(&range, ID_UPPER_BOUND);
    EXPECT_EQ(lower->maxLength(), BOUND_MAX_LENGTH);
    EXPECT_EQ(upper->maxLength(), BOUND_MAX_LENGTH);
    // Typing stops at the length limit. The text that remains, "12/31/95 and far t", has 18
    // characters, and the other keystrokes are dropped without changing what was already entered.
    QTest::keyClicks(upper, "12/31/95 and far too long");
    // The request is a temporary here, so the bounds are copied out of it instead of being held by
    // reference.
    const RangeTest bounds = std::get<RangeTest>(range.request().test);
    // A bound that was never filled in arrives as an empty string; the dialog does not refuse it
    // or put in a value.
    EXPECT_EQ(bounds.lower, "");
    EXPECT_EQ(bounds.upper, "12/31/95 and far t");

    CheckSelectDialog check(nullptr, "Insured", 7, false);
    QCheckBox* only = find<QCheckBox>(&check, ID_ONLY_CHECKED);
    EXPECT_EQ(only->text(), "Only &those that are checked");
    EXPECT_FALSE(std::get<CheckMarkTest>(check.request().test).checked);
    only->setChecked(true);
    EXPECT_TRUE(std::get<CheckMarkTest>(check.request().test).checked);
}

TEST_F(Dialogs, HelpOpensTheDialogsContext) {
    std::vector<int> opened;
    const auto help = [&](int context) { opened.push_back(context); };
    KeySelectDialog key(nullptr, "Item Name", ITEM, false, false, {});
    RangeSelectDialog range(nullptr, "Purchase Price", PRICE, false);
    SortDialog sort(nullptr, "Item Name", true);
    key.set_help(help);
    range.set_help(help);
    sort.set_help(help);
    QTest::mouseClick(button(&key, "&Help"), Qt::LeftButton);
    QTest::mouseClick(button(&range, "&Help"), Qt::LeftButton);
    QTest::mouseClick(button(&sort, "&Help"), Qt::LeftButton);
    // Comparing the whole list checks the contexts, their order, and that each click opened help
    // exactly once.
    EXPECT_EQ(opened, (std::vector<int>{HELP_SELECT_BY_KEY, HELP_SELECT_BY_RANGE, HELP_SORT}));
}

TEST_F(Dialogs, OkShowsTheProgressBarWhileTheRequestRuns) {
    KeySelectDialog dialog(nullptr, "Item Name", ITEM, false, false, {});
    dialog.show();
    ProgressFrame* frame = dialog.progress_frame();
    // The width is read after show(), when the layout has given the frame its size; the expected
    // fills below are computed from it.
    const int width = frame->contentsRect().width();
    std::vector<int> filled;
    bool waited = false;
    // The runner is called inside the click on OK, before mouseClick returns. Capturing locals by
    // reference therefore works, and the results can be checked directly after the click.
    dialog.set_runner([&](const SelectionRequest&, const PassProgress& progress) {
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(find<QLabel>(&dialog, ID_PROGRESS_LABEL)->isVisible());
        // overrideCursor() is null when no override is set, so it is tested before its shape is
        // read.
        waited = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        for (int done : {10, 30, 40}) {
            progress(done, 40);
            filled.push_back(frame->filled_width());
        }
    });
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    EXPECT_TRUE(waited);
    // The override cursor belongs to the application, not to the dialog. One left behind would
    // still be there in the next test.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The fill is done * width / total in whole pixels, multiplied before dividing. With a width
    // of 150, the steps 10, 30 and 40 of 40 would give 37, 112 and 150.
    EXPECT_EQ(filled, (std::vector<int>{width / 4, 30 * width / 40, width}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Records what a widget holds each time it is painted.
template <typename Read>
class PaintLog final : public QObject {
public:
    // The widget does not own the log. Declare the log after the dialog it watches, so that it
    // goes first; Qt drops a filter when its object is destroyed.
    PaintLog(QWidget* widget, Read read) : read_(read) { widget->installEventFilter(this); }
    std::vector<decltype(std::declval<Read>()())> seen;

protected:
    // A filter sees the paint event before the widget does, so read_ gives the value about to be
    // drawn. Returning false passes the event on; true would swallow it and the widget would not
    // paint.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen.push_back(read_());
        return false;
    }

private:
    Read read_;
};

TEST_F(Dialogs, TheFramesOfAHundredRecordSelectionStayTheSame) {
    KeySelectDialog dialog(nullptr, "Item Name", ITEM, false, false, {});
    dialog.show();
    ProgressFrame* frame = dialog.progress_frame();
    std::vector<QImage> frames;
    auto keep_frame = [&] {
        // grab() renders the frame on demand, whether or not the screen was due for a repaint, so
        // the images do not depend on timing. Equal neighbours are stored once, which leaves one
        // image for each distinct fill.
        QImage image = frame->grab().toImage();
        if (frames.empty() || frames.back() != image) frames.push_back(image);
    };
    dialog.set_runner([&](const SelectionRequest&, const PassProgress& progress) {
        keep_frame();
        // The values of the entries do not matter, because the verdict below ignores them and
        // keeps each one. Only their number drives the progress.
        std::vector<std::int32_t> entries(100, 42);
        selection_pass(
            entries, 0, 100, [](std::int32_t) { return Verdict::keep; },
            [&](int done, int total) {
                progress(done, total);
                keep_frame();
            });
    });
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    // The empty frame, then one frame a tenth of the records, each filled
    // done * width / total pixels: a black outline round the highlight.
    ASSERT_EQ(frames.size(), 11u);
    const QRect inside = frame->contentsRect();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = frame->palette().color(QPalette::Highlight).rgb();
    for (int step = 0; step <= 10; ++step) {
        const QImage& image = frames[static_cast<std::size_t>(step)];
        const int filled = step * 10 * inside.width() / 100;
        const int y = inside.center().y();
        EXPECT_EQ(image.pixel(0, y), black) << "the frame's own border, step " << step;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int within = x - inside.left();
            // With an inner width of 150, step 3 fills 45 pixels: 0 and 44 are black, 1 to 43 have
            // the highlight colour, and 45 onwards show the window colour. At step 0 nothing is
            // filled, so the first case covers the whole row.
            const QRgb want = within >= filled                      ? frame->palette().color(QPalette::Window).rgb()
                              : within == 0 || within == filled - 1 ? black
                                                                    : fill;
            // A fatal check stops at the first wrong pixel; otherwise one shifted edge could
            // produce a failure for each column and step.
            ASSERT_EQ(image.pixel(x, y), want) << "step " << step << " x " << x;
        }
    }
}

TEST_F(Dialogs, ASlowPassPaintsEachNewWidthOnceAndAFastOneItsLast) {
    KeySelectDialog dialog(nullptr, "Item Name", ITEM, false, false, {});
    dialog.show();
    ProgressFrame* frame = dialog.progress_frame();
    const int width = frame->contentsRect().width();
    PaintLog log(frame, [frame] { return frame->filled_width(); });
    dialog.set_runner([&](const SelectionRequest&, const PassProgress& progress) {
        // Slower than a frame a step: every step gets its turn, but a width
        // that did not move is not painted again.
        for (int done : {10, 10, 10, 20, 30, 30, 40}) {
            // Waiting longer than a frame lets the pacer paint on each call, so a repeat that
            // stays unpainted is due to the unchanged width, not to the time limit.
            QTest::qSleep(PassPacer::FRAME_MS + 4);
            progress(done, 80);
        }
        // Then far faster than frames: the rest at once.
        for (int done = 41; done <= 80; ++done) progress(done, 80);
    });
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    // Paints of the empty frame are left out, as their number depends on how the window opens.
    std::vector<int> painted;
    for (int w : log.seen)
        if (w != 0) painted.push_back(w);
    // This must be fatal, because the next check takes the first four elements. Five is the least
    // possible: the four slow widths and the full one.
    ASSERT_GE(painted.size(), 5u);
    // Out of 80, the steps 10, 20, 30 and 40 fill an eighth, a quarter, three eighths and a half.
    // The repeated 10 and 30 add no entries.
    EXPECT_EQ(std::vector<int>(painted.begin(), painted.begin() + 4),
              (std::vector<int>{width / 8, width / 4, 3 * width / 8, width / 2}));
    EXPECT_LE(painted.size(), 6u);
    EXPECT_EQ(painted.back(), width);
}

TEST_F(Dialogs, SortDotsArePaintedAtMostOnceAFrameAndTheLastBeforeTheEnd) {
    SortDialog dialog(nullptr, "Item Name", true);
    dialog.show();
    QLabel* dots = find<QLabel>(&dialog, ID_PROGRESS_DOTS);
    PaintLog log(dots, [dots] { return dots->text().toStdString(); });
    std::string last;
    dialog.set_runner([&](const SortOptions&, SortDisplay& display) {
        display.initializing();
        for (int i = 0; i < 3; ++i) {
            QTest::qSleep(PassPacer::FRAME_MS + 4);
            display.advance();
        }
        for (int i = 0; i < 500; ++i) display.advance();
        // The text is taken before finished(), so it is what the last advance left, and the final
        // paint has to show it.
        last = dialog.progress_dots().toStdString();
        display.finished();
    });
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.back(), last);
    for (const char* d : {".", "..", "..."})
        EXPECT_NE(std::find(log.seen.begin(), log.seen.end(), d), log.seen.end()) << d;
    // There are 503 advances in all, yet they may cause no more than eight paints.
    EXPECT_LE(log.seen.size(), 8u);
}

TEST_F(Dialogs, CancelRunsNothing) {
    CheckSelectDialog dialog(nullptr, "Insured", 7, false);
    dialog.show();
    bool ran = false;
    dialog.set_runner([&](const SelectionRequest&, const PassProgress&) { ran = true; });
    QTest::mouseClick(button(&dialog, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(ran);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(Dialogs, SortDialogOpensAscendingWithCaseOnlyForText) {
    SortDialog text(nullptr, "Color", true);
    EXPECT_EQ(text.windowTitle(), "Sort Records by Color");
    EXPECT_TRUE(find<QRadioButton>(&text, ID_ASCENDING)->isChecked());
    EXPECT_EQ(find<QRadioButton>(&text, ID_DESCENDING)->text(), "&Descending");
    EXPECT_FALSE(find<QCheckBox>(&text, ID_CASE_SENSITIVE)->isHidden());
    EXPECT_EQ(find<QCheckBox>(&text, ID_CASE_SENSITIVE)->text(), "&Case Sensitive");
    EXPECT_TRUE(find<QLabel>(&text, ID_PROGRESS_LABEL)->isHidden());
    EXPECT_EQ(text.progress_dots(), "");
    EXPECT_FALSE(text.options().descending);

    SortDialog amount(nullptr, "Purchase Price", false);
    // A hidden box can still be checked from code. The options must ignore it for a field that is
    // not text, so the state of the box alone does not decide case_sensitive.
    find<QCheckBox>(&amount, ID_CASE_SENSITIVE)->setChecked(true);
    EXPECT_TRUE(find<QCheckBox>(&amount, ID_CASE_SENSITIVE)->isHidden());
    EXPECT_FALSE(amount.options().case_sensitive);
}

TEST_F(Dialogs, SortDialogShowsItsLabelAndDotsWhileSorting) {
    SortDialog dialog(nullptr, "Item Name", true);
    dialog.show();
    click(find<QRadioButton>(&dialog, ID_DESCENDING));
    std::vector<std::string> seen;
    dialog.set_runner([&](const SortOptions& options, SortDisplay& display) {
        EXPECT_TRUE(options.descending);
        display.initializing();
        seen.push_back(dialog.progress_label().toStdString());
        display.advance();
        display.advance();
        // The text has both dots at once, with no wait between the advances: only painting is
        // paced, not the label's content.
        seen.push_back(dialog.progress_dots().toStdString());
        display.sorting();
        seen.push_back(dialog.progress_label().toStdString());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        display.finished();
    });
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"Initializing", "..", "Sorting"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- The commands over a data file ------------------------------------------------

class RecordingWindow final : public FormWindow {
public:
    // The answer of check_record(). Setting it to false makes the commands stop before they open a
    // dialog.
    bool check = true;
    std::vector<std::string> shown_items;
    // Each entry holds the record number, the number of records found and the total, in that
    // order.
    std::vector<std::array<int, 3>> counters;
    std::vector<std::string> added_choices;  // extra choices of field 0's list
    int pad_redraws = 0;

    bool form_exists() const override { return true; }
    void build_form() override {}
    void fill_form(const FormDefinition&) override {}
    void take_down_form() override {}
    void focus_first_field() override {}
    bool check_record() override { return check; }
    void show_record(const RecordValues& values) override { shown_items.emplace_back(values.field(ITEM)); }
    void read_form(RecordValues&) const override {}
    // Adds to the definition it is handed, so a dialog can offer choices that exist only in the
    // window's list.
    void read_pick_lists(FormDefinition& definition) const override {
        for (const std::string& c : added_choices) definition.fields[CATEGORY].add_choice(c);
    }
    void set_title(const std::string&) override {}
    void show_counters(int number, int found, int total) override { counters.push_back({number, found, total}); }
    void show_record_number(int) override {}
    void enable_menus(bool, bool, bool) override {}
    void redraw_pad() override { ++pad_redraws; }
    void set_wait_cursor(bool) override {}
    void add_record() override {}
};

class NoFileDialogs final : public FileDialogs {
public:
    std::optional<ChosenFile> choose_file_to_open(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<ChosenFile> choose_file_to_save(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
};

class Commands : public belvane::testing::DataFileFixture {
protected:
    // Records 0 to 4 are indexed in order and the first three are selected, which leaves "Mirror"
    // and "Floor LAMP" outside the selection. The session gets the file only after write() has
    // filled in the index and the counts.
    void SetUp() override {
        application();
        add_values(ITEM, {"Brass lamp", "Oak chair", "Desk lamp", "Mirror"});
        add({{CATEGORY, "Lighting Fixtures"}, {ITEM, "Floor LAMP"}});
        write({0, 1, 2, 3, 4}, 3);
        session.file = file;
        session.definition = definition;
    }

    // Answers the dialog that the command opens with `answer`, then runs it.
    template <typename Dialog>
    void answering(const std::function<void(Dialog&)>& answer, const std::function<void()>& command) {
        bool answered = false;
        // The timer is set before the command because the command blocks in the dialog's own event
        // loop, and that loop is what fires it. The answer has to close the dialog, or the command
        // does not return.
        QTimer::singleShot(0, [&] {
            // The cast gives null when the command opened a different kind of dialog, and the
            // check below reports that.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        command();
        EXPECT_TRUE(answered);
    }

    // Gives the raw offsets of all entries, not just the selected ones, so any reordering of the
    // index shows up in a comparison.
    std::vector<int> session_order() const {
        std::vector<int> offsets;
        for (int k = 0; k < session.file.total_count; ++k) offsets.push_back(session.file.index[k]);
        return offsets;
    }

    RecordingWindow window;
    NoFileDialogs file_dialogs;
    // The session is built from the window and the file dialogs, so both must be declared above
    // it; services comes from the base class and already exists.
    FileSession session{services, file_dialogs, window};
    std::vector<int> help_opened;
    HelpOpener help = [this](int context) { help_opened.push_back(context); };
};

TEST_F(Commands, SelectRecordsRunsTheDialogsRequestAndShowsTheLastRecord) {
    answering<KeySelectDialog>(
        [](KeySelectDialog& d) {
            // The box for case is left unchecked, so "LAMP" finds "Brass lamp", "Desk lamp" and
            // "Floor LAMP". The last of these is outside the selection and is reached only by
            // searching the whole file.
            QTest::keyClicks(find<QLineEdit>(&d, ID_KEY_EDIT), "LAMP");
            click(find<QRadioButton>(&d, ID_WHOLE_FILE));
            QTest::mouseClick(button(&d, "OK"), Qt::LeftButton);
            // The pass drove the bar to its end.
            EXPECT_EQ(d.progress_frame()->filled_width(), d.progress_frame()->contentsRect().width());
        },
        [&] { select_records_command(session, ITEM, nullptr, help); });
    EXPECT_EQ(session.file.selected_count, 3);
    EXPECT_EQ(window.shown_items, (std::vector<std::string>{"Floor LAMP"}));
    // Record 3 of 3 found, out of 5: after a selection the last match is the one shown.
    EXPECT_EQ(window.counters, (std::vector<std::array<int, 3>>{{3, 3, 5}}));
    EXPECT_EQ(window.pad_redraws, 1);
}

TEST_F(Commands, PickListDialogOffersTheChoicesTheListHoldsNow) {
    // The fixture gives the definition no choices of its own, so the two entries in the combo can
    // only have come from the window's list.
    window.added_choices = {"Attic finds", "Lighting Fixtures"};
    answering<KeySelectDialog>(
        [](KeySelectDialog& d) {
            QComboBox* combo = find<QComboBox>(&d, ID_KEY_COMBO);
            EXPECT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->itemText(0), "Attic finds");
            combo->setCurrentIndex(1);
            click(find<QRadioButton>(&d, ID_WHOLE_FILE));
            QTest::mouseClick(button(&d, "OK"), Qt::LeftButton);
        },
        [&] { select_records_command(session, CATEGORY, nullptr, help); });
    EXPECT_EQ(session.file.selected_count, 1);
    EXPECT_EQ(window.shown_items, (std::vector<std::string>{"Floor LAMP"}));
}

TEST_F(Commands, CancelOrAFailedCheckChangesNothing) {
    const std::vector<int> before = session_order();
    answering<RangeSelectDialog>([](RangeSelectDialog& d) { d.reject(); },
                                 [&] { select_records_command(session, PRICE, nullptr, help); });
    window.check = false;
    // Called directly, not through answering(), which would report a failure when no dialog
    // appears.
    select_records_command(session, ITEM, nullptr, help);  // no dialog opens
    sort_command(session, ITEM, nullptr, help, program_sort_counter());
    EXPECT_EQ(session_order(), before);
    EXPECT_TRUE(window.shown_items.empty());
    EXPECT_TRUE(window.counters.empty());
}

TEST_F(Commands, SortShowsTheFirstSelectedRecordAfterwards) {
    // The command counts into this object, so the test can see that comparisons were made without
    // relying on the program's own counter.
    SortCounter counter;
    answering<SortDialog>(
        [](SortDialog& d) {
            click(find<QRadioButton>(&d, ID_DESCENDING));
            QTest::mouseClick(button(&d, "OK"), Qt::LeftButton);
        },
        [&] { sort_command(session, ITEM, nullptr, help, counter); });
    // Descending: "Oak chair", "Desk lamp", "Brass lamp"; the rest untouched.
    EXPECT_EQ(window.shown_items, (std::vector<std::string>{"Oak chair"}));
    EXPECT_EQ(window.counters, (std::vector<std::array<int, 3>>{{1, 3, 5}}));
    EXPECT_EQ(session.file.current, 0);
    EXPECT_GT(counter.comparisons, 0);
    // The command returns without opening a dialog, so it needs no answer, and the list of shown
    // records stays at one.
    sort_command(session, DESCRIPTION_FIELD, nullptr, help, counter);  // never a sort field
    EXPECT_EQ(window.shown_items.size(), 1u);
}

TEST_F(Commands, SelectAllAsksAndShowsTheFirstRecord) {
    // The question goes through the message service, so its answer is scripted before the command
    // runs.
    messages.answer(Button::yes);
    EXPECT_TRUE(select_all_command(session));
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_SELECT_ALL}));
    EXPECT_EQ(session.file.selected_count, 5);
    EXPECT_EQ(window.counters, (std::vector<std::array<int, 3>>{{1, 5, 5}}));
    // The selection grows from three to five records with the index still in its original order,
    // so record 0 comes first.
    EXPECT_EQ(window.shown_items, (std::vector<std::string>{"Brass lamp"}));
}

}  // namespace
}  // namespace belvane::dialogs
