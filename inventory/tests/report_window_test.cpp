// The report commands wired into the real main window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QListView>
#include <QPrinter>
#include <QTest>

#include "report/about_box.h"
#include "report/font_dialog.h"
#include "report/list_layout_dialog.h"
#include "report/list_view_dialog.h"
#include "report/print_settings.h"
#include "window/report_wiring.h"
#include "report_qt_helpers.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

class ReportWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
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

TEST_F(ReportWindowTest, FontMarksTheFileAndIsKeptThroughSaveAndReopen)
{
    make_inventory("HOME.BVN", 3);
    open("HOME.BVN");
    ASSERT_TRUE(form());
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
    run(CMD_CLOSE);
    open("HOME.BVN");
    ASSERT_TRUE(form());
    EXPECT_EQ(s().definition.font.height, -11);
    EXPECT_EQ(s().definition.font.weight, 400);
    EXPECT_FALSE(form()->description_box()->font().bold());
}

TEST_F(ReportWindowTest, ViewListJumpsToTheChosenRecord)
{
    make_inventory("HOME.BVN", 6);
    open("HOME.BVN");
    go_to(2);
    when_modal([](QWidget* layout) {
        ASSERT_TRUE(qobject_cast<report::ListLayoutDialog*>(layout));
        static_cast<QDialog*>(layout)->accept();
        when_modal([](QWidget* view) {
            auto* d = qobject_cast<report::ListViewDialog*>(view);
            ASSERT_TRUE(d);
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

TEST_F(ReportWindowTest, PrintRecordAndAboutFromTheMenu)
{
    make_inventory("HOME.BVN", 2);
    open("HOME.BVN");
    go_to(2);
    run(CMD_PRINT_RECORD);
    std::string text = belvane::test_support::run("pdftotext -layout '" + path("out.pdf") + "' -");
    EXPECT_NE(text.find("Item 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Belvane - HOME.BVN"), std::string::npos);

    bool full_box = false;
    when_modal([&full_box](QWidget* w) {
        full_box = qobject_cast<report::AboutBox*>(w) != nullptr;
        static_cast<QDialog*>(w)->accept();
    });
    run(CMD_ABOUT);
    EXPECT_TRUE(full_box);
}

}  // namespace
}  // namespace belvane::window::test
