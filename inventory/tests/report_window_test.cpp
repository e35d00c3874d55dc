// The report commands wired into the real main window.
#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "report/qt/about_box.h"
#include "report/qt/font_dialog.h"
#include "report/qt/insurance_report_dialog.h"
#include "report/qt/list_layout_dialog.h"
#include "report/qt/list_view_dialog.h"
#include "report/qt/print_settings.h"
#include "window/qt/report_wiring.h"
#include "report_qt_helpers.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

// Runs the report commands through the real window's menus and keys, with just the print dialog
// replaced: it accepts at once and sends the output to out.pdf.
class ReportWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The window must exist before the commands can be installed in it, so the base SetUp runs
        // first. The settings are returned by reference; the fixture keeps a pointer and does not
        // own them.
        settings_ = &install_report_commands(w());
        settings_->set_dialog_runner([this](QPrinter& printer, report::PrintDialogKind, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path("out.pdf")));
            return true;
        });
    }
    report::PrintSettings* settings_ = nullptr;
};

using belvane::test_support::when_modal;

TEST_F(ReportWindowTest, FontMarksTheFileAndIsKeptThroughSaveAndReopen) {
    make_inventory("HOME.BVN", 3);
    open("HOME.BVN");
    ASSERT_TRUE(form());
    // The watcher has to be started before the command, because run does not return until the
    // modal dialog is closed.
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<report::FontDialog*>(w);
        ASSERT_TRUE(d);
        d->size_box()->setCurrentIndex(2);  // 8 points
        d->bold_box()->setChecked(false);
        d->accept();
    });
    run(CMD_FONT);
    EXPECT_TRUE(title().endsWith('*'));
    EXPECT_FALSE(form()->description_box()->font().bold());
    run(CMD_SAVE);
    EXPECT_FALSE(title().endsWith('*'));
    // Closing and opening again makes the values below come from the file and not from what was
    // left in memory.
    run(CMD_CLOSE);
    open("HOME.BVN");
    ASSERT_TRUE(form());
    // 8 points at 96 dots an inch are 8 * 96 / 72 = 10.67, rounded to 11 and stored as a negative
    // height.
    EXPECT_EQ(s().definition.font.height, -11);
    EXPECT_EQ(s().definition.font.weight, 400);
    EXPECT_FALSE(form()->description_box()->font().bold());
}

TEST_F(ReportWindowTest, ViewListJumpsToTheChosenRecord) {
    make_inventory("HOME.BVN", 6);
    open("HOME.BVN");
    go_to(2);
    when_modal([](QWidget* layout) {
        ASSERT_TRUE(qobject_cast<report::ListLayoutDialog*>(layout));
        // Accepting hides the layout dialog before the second watcher starts, so the next modal
        // widget that one meets is the list.
        static_cast<QDialog*>(layout)->accept();
        when_modal([](QWidget* view) {
            auto* d = qobject_cast<report::ListViewDialog*>(view);
            ASSERT_TRUE(d);
            // go_to counts records from 1 and the list counts rows from 0, so record 2 is row 1.
            // In the same way, row 4 chosen below becomes current 4, counter "5" and "Item 5".
            EXPECT_EQ(d->selected_row(), 1);
            d->list()->setCurrentIndex(d->list()->model()->index(4, 0));
            d->accept();
        });
    });
    run(CMD_VIEW_LIST);
    EXPECT_EQ(s().file.current, 4);
    EXPECT_EQ(counter(COUNTER_NUMBER), "5");
    EXPECT_EQ(form()->field_text(2), "Item 5");
}

TEST_F(ReportWindowTest, PrintRecordAndAboutFromTheMenu) {
    make_inventory("HOME.BVN", 2);
    open("HOME.BVN");
    go_to(2);
    run(CMD_PRINT_RECORD);
    // The full name is needed because run inside the fixture means its own function for menu
    // commands, not the shell helper.
    std::string text = belvane::test_support::run("pdftotext -layout '" + path("out.pdf") + "' -");
    EXPECT_NE(text.find("Item 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Belvane - HOME.BVN"), std::string::npos);

    // The handler notes the dialog's type and closes it whichever it is, so a wrong box fails the
    // check below instead of blocking the test.
    bool full_box = false;
    when_modal([&full_box](QWidget* w) {
        full_box = qobject_cast<report::AboutBox*>(w) != nullptr;
        static_cast<QDialog*>(w)->accept();
    });
    run(CMD_ABOUT);
    EXPECT_TRUE(full_box);
}

TEST_F(ReportWindowTest, InsuranceReportFromTheFileMenuAndItsKey) {
    // Preparing the popup is what brings the items' enabled state up to date, so later calls are
    // made for that effect and ignore the texts. Separators are listed as "-" and count as
    // positions.
    auto file_items = [this] {
        w().prepare_popup(MENU_FILE);
        std::vector<std::string> texts;
        for (QAction* a : w().popup(MENU_FILE)->actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    };
    std::vector<std::string> items = file_items();
    auto at = std::find(items.begin(), items.end(), "&Print List...");
    ASSERT_NE(at, items.end());
    // Makes sure that at[2] below, two places after Print List, is still inside the list.
    ASSERT_GE(items.end() - at, 3);
    EXPECT_EQ(at[2], "Print Ins&urance Report...\tAlt+I");
    QAction* item = w().action(CMD_PRINT_INSURANCE_REPORT);
    EXPECT_FALSE(item->isEnabled());

    // A file without records has nothing to report: grayed, and its key
    // does nothing.
    make_inventory("EMPTY.BVN", 0);
    open("EMPTY.BVN");
    ASSERT_TRUE(form());
    file_items();
    EXPECT_FALSE(item->isEnabled());
    run(CMD_CLOSE);

    // Records 1 to 3 get the purchase prices 100.00, 200.00 and 300.00, which add up to the 600.00
    // looked for in the report.
    const std::string data =
        make_inventory("HOME.BVN", 3, [](int k, RecordValues& v) { v.set_field(9, std::to_string(k) + "00.00"); });
    const std::string before = read_bytes(data);
    open("HOME.BVN");
    file_items();
    EXPECT_TRUE(item->isEnabled());
    go_to(2);
    focus_field(2);
    bool shown = false;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<report::InsuranceReportDialog*>(w);
        ASSERT_TRUE(d);
        shown = true;
        // Purchase Price only has values.
        EXPECT_TRUE(d->amount_box(0)->isChecked());
        EXPECT_FALSE(d->amount_box(1)->isChecked());
        EXPECT_FALSE(d->amount_box(2)->isChecked());
        EXPECT_TRUE(d->title_box()->text().startsWith("HOME.BVN, "));
        QPushButton* help = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "&Help") help = b;
        ASSERT_TRUE(help);
        // Help is pressed while the dialog is still open, and must leave it open for the accept
        // that follows.
        help->click();
        d->accept();
    });
    // The key goes to the field that has the focus, and the call returns after the dialog has
    // closed. The flag then shows that the key really opened it.
    key(box(2), Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(opened_urls_.empty());
    EXPECT_EQ(opened_urls_.back().fragment(), "9110");
    // A right fragment is not enough: the help file must exist and contain the anchor that the
    // address points to.
    QFile help(opened_urls_.back().toLocalFile());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_TRUE(help.readAll().contains("id=\"9110\""));
    // The field the user was in takes the focus back (once the window is active again).
    EXPECT_EQ(w().focusWidget(), box(2));

    std::string text = belvane::test_support::run("pdftotext '" + path("out.pdf") + "' -");
    for (const char* word :
         {"HOME.BVN, ", "Total Purchase Price:", "600.00", "Item 1", "Item 2", "Item 3", "Page 1 of 1"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    // The appraised amount was not ticked in the dialog, so its name may not appear at all.
    EXPECT_EQ(text.find("Appraised"), std::string::npos);
    // Reporting changes nothing in the file.
    EXPECT_FALSE(title().endsWith('*'));
    // Compares the data file byte for byte with its state before it was opened, which would catch
    // a silent write that the title does not show.
    EXPECT_EQ(read_bytes(data), before);
}

// The window's services the report and selection commands use. Where two
// copies of them once differed, these pin the behaviour that was kept.
TEST_F(ReportWindowTest, WrapWidthIsTheDescriptionsTextWidth) {
    // No form: the description box's width at the form's design size.
    EXPECT_EQ(w().description_wrap_width(), 455);
    make_inventory("HOME.BVN", 1);
    open("HOME.BVN");
    ASSERT_TRUE(form());
    DescriptionBox* box = form()->description_box();
    // The document keeps its margin on both sides, so it counts twice.
    const int margins = 2 * static_cast<int>(box->document()->documentMargin());
    ASSERT_GT(margins, 0);
    // The viewport already leaves out the frame and any scroll bar, so taking off the margins
    // gives the width the text really wraps in.
    EXPECT_EQ(w().description_wrap_width(), box->viewport()->width() - margins);
}

TEST_F(ReportWindowTest, FocusGoesBackToTheFieldEvenWhileTheWindowIsHidden) {
    make_inventory("HOME.BVN", 1);
    open("HOME.BVN");
    ASSERT_TRUE(form());
    focus_field(2);
    // The remembered field is made different from the one that last had the focus. If
    // restore_focus did nothing, box 2 would still be the answer and the test would fail.
    form()->navigation().set_focused_field(box(3));
    w().hide();
    w().restore_focus();
    // Qt keeps it as the field to have the focus when the window shows.
    EXPECT_EQ(w().focusWidget(), box(3));
}

}  // namespace
}  // namespace belvane::window::test
