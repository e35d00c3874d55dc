// What inventory users asked for: the value totals under the list view, the
// print preview of the list, and Duplicate Record; in the real main window
// on the offscreen platform.
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "report/qt/list_layout_dialog.h"
#include "report/qt/list_view_dialog.h"
#include "report/qt/print_settings.h"
#include "report/qt/printing.h"
#include "report_qt_helpers.h"
#include "select/selection_totals.h"
#include "window/record_commands.h"
#include "window/qt/report_wiring.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

using belvane::test_support::when_modal;

// Field numbers as set_field, box, field_text and the layout entries take them, so one constant
// serves to fill a record, reach its input box and choose a list column.
constexpr int CATEGORY = 0, ITEM = 2, PURCHASE_PRICE = 9, PURCHASE_DATE = 10, APPRAISED = 14, INSURED = 15;

TEST(AmountSum, AddsAmountsByTheAmountRule) {
    const struct {
        std::vector<const char*> values;
        const char* total;
    } cases[] = {
        {{}, "0.00"},
        {{"", "0.00", "0"}, "0.00"},
        {{"1234.5", "1,234.50", "$1234.50"}, "3,703.50"},
        {{"0.99", "0.01"}, "1.00"},
        {{".5", "7"}, "7.50"},
        {{"12.345"}, "12,345.00"},  // three decimals: no decimal point
        {{"-7", "abc"}, "7.00"},    // amounts have no sign; no digits is nothing
        {{"999999999.99", "0.01"}, "1,000,000,000.00"},
        // Beyond any machine integer: the sum stays exact.
        {{"99999999999999999999999.99", "0.01"}, "100,000,000,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh sum, so no total carries over into the next row.
        AmountSum sum;
        for (const char* v : c.values) sum.add(v);
        // The first value labels a failing row. The empty case is tested first because front() on
        // an empty vector is undefined.
        EXPECT_EQ(sum.text(), c.total) << (c.values.empty() ? "" : c.values.front());
    }
}

TEST(SelectionTotals, CountsAndTotalsTheAskedFields) {
    const std::vector<std::vector<std::string>> records = {
        {"a", "10.00", "1.50"}, {"b", "", "2"}, {"c", "5.25"}};  // the last lacks field 2
    // The fields are asked for out of number order on purpose: the totals must come back in the
    // order asked, not in the order of the record. Field 2 gives 1.50 + 2 = 3.50, with nothing
    // from the short record, and field 1 gives 10.00 + 5.25 = 15.25.
    const std::vector<TotalledField> fields = {{2, "Insured Amount"}, {1, "Purchase Price"}};
    SelectionTotals totals = total_selection(
        3, fields, [&](int k) -> const std::vector<std::string>& { return records[static_cast<std::size_t>(k)]; });
    EXPECT_EQ(totals.count, 3);
    ASSERT_EQ(totals.fields.size(), 2u);
    EXPECT_EQ(totals.fields[0].total, "3.50");
    EXPECT_EQ(totals.fields[1].total, "15.25");
    EXPECT_EQ(totals_line(totals), "3 records   Insured Amount 3.50   Purchase Price 15.25");
    // With no fields asked for, the line is the count alone, and a count of one takes the
    // singular.
    totals = total_selection(
        1, {}, [&](int k) -> const std::vector<std::string>& { return records[static_cast<std::size_t>(k)]; });
    EXPECT_EQ(totals_line(totals), "1 record");
}

class FeaturesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        settings_ = &install_report_commands(w());
        // The runner stands in for the print dialog: it points the printer at a PDF file and
        // returns true as if the user had accepted, so printing neither waits for a person nor
        // needs a real printer.
        settings_->set_dialog_runner([this](QPrinter& printer, report::PrintDialogKind, QWidget*) {
            to_pdf(printer);
            return true;
        });
    }

    // The output name is the same every time, so a test that prints twice has to remove the first
    // file before it can trust what it reads from the second.
    void to_pdf(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path("out.pdf")));
    }

    // Records with an item name and the three amounts: record k (from 1)
    // costs k * 10.25, is appraised at k * 100 and insured for 50.
    std::string make_priced(const std::string& name, int count) {
        return make_inventory(name, count, [](int k, RecordValues& v) {
            char price[32];
            // The price is worked out in whole cents to keep floating point out of the expected
            // totals. For k = 3, 3075 gives 30 and 75, so "30.75"; for k = 4, the two-digit format
            // keeps the zeros of "41.00".
            std::snprintf(price, sizeof price, "%d.%02d", k * 1025 / 100, k * 1025 % 100);
            v.set_field(PURCHASE_PRICE, price);
            v.set_field(APPRAISED, std::to_string(k * 100) + ".00");
            v.set_field(INSURED, "50.00");
        });
    }

    // Replaces the list layout of the open file's definition in memory. Every entry is first set
    // to the end mark, so a shorter layout leaves nothing of a longer one behind it. The number of
    // fields is not checked against the size of the layout.
    void set_layout(std::initializer_list<int> fields) {
        auto& entry = s().definition.layout.entry;
        std::fill(entry.begin(), entry.end(), LIST_LAYOUT_END);
        int i = 0;
        for (int f : fields) entry[static_cast<std::size_t>(i++)] = static_cast<std::int16_t>(f);
    }

    // The totals line of the List View, opened through View List.
    QString totals_shown() {
        // Stays empty if a handler's ASSERT fails, because ASSERT returns from that handler only.
        // The caller's comparison then fails too.
        QString shown;
        // The handlers are set before the command runs, since the command does not return until
        // its dialogs are closed. The inner one is set only after the layout is accepted, so that
        // it meets the List View and not the layout dialog again.
        when_modal([&shown](QWidget* layout) {
            ASSERT_TRUE(qobject_cast<report::ListLayoutDialog*>(layout));
            static_cast<QDialog*>(layout)->accept();
            when_modal([&shown](QWidget* view) {
                auto* d = qobject_cast<report::ListViewDialog*>(view);
                ASSERT_TRUE(d);
                shown = d->totals_label()->text();
                d->reject();
            });
        });
        run(CMD_VIEW_LIST);
        return shown;
    }

    report::PrintSettings* settings_ = nullptr;
};

TEST_F(FeaturesTest, TheListViewTotalsTheListedAmountFieldsOfTheSelection) {
    make_priced("HOME.BVN", 4);  // prices 10.25 + 20.50 + 30.75 + 41.00
    open("HOME.BVN");
    // The form's own layout lists Purchase Price only.
    EXPECT_EQ(totals_shown(), QStringLiteral("4 records   Purchase Price 102.50"));

    // The totals must follow the column order of the layout, here Insured Amount before Purchase
    // Price. The item name and the date are listed but are not amounts, so they add no total. The
    // figures are 4 * 50, the four prices, and 100 + 200 + 300 + 400.
    set_layout({ITEM, INSURED, PURCHASE_PRICE, PURCHASE_DATE, APPRAISED});
    EXPECT_EQ(totals_shown(),
              QStringLiteral("4 records   Insured Amount 200.00   Purchase Price 102.50   Appraised Value 1,000.00"));

    // A selection of the first two records counts those only.
    s().file.selected_count = 2;
    // Records 1 and 2 give 2 * 50, 10.25 + 20.50 and 100 + 200.
    EXPECT_EQ(totals_shown(),
              QStringLiteral("2 records   Insured Amount 100.00   Purchase Price 30.75   Appraised Value 300.00"));

    // Without an amount column only the count is left, still 2 from the narrowed selection above.
    set_layout({ITEM, PURCHASE_DATE});
    EXPECT_EQ(totals_shown(), QStringLiteral("2 records"));
}

TEST_F(FeaturesTest, TotalsIncludeAnEditOfTheShownRecordNotYetSaved) {
    make_priced("HOME.BVN", 2);
    open("HOME.BVN");
    focus_field(PURCHASE_PRICE);
    // Selecting the old text first makes the typed digits replace "10.25" instead of joining it.
    qobject_cast<QLineEdit*>(box(PURCHASE_PRICE))->selectAll();
    QTest::keyClicks(box(PURCHASE_PRICE), "1000");
    // Leaving the box formats the entry, which the next check relies on: "1000" has become
    // "1,000.00".
    key(box(PURCHASE_PRICE), Qt::Key_Tab);
    ASSERT_EQ(form()->field_text(PURCHASE_PRICE), "1,000.00");
    // The edited 1,000.00 of record 1 plus the stored 20.50 of record 2.
    EXPECT_EQ(totals_shown(), QStringLiteral("2 records   Purchase Price 1,020.50"));
    // Nothing of the format changed: the edit is appended as any write.
    EXPECT_TRUE(title().endsWith('*'));
}

TEST_F(FeaturesTest, PrintPreviewFollowsPrintListAndIsEnabledWithAFile) {
    auto file_items = [this] {
        // The popup is prepared before its actions are read, as the checks below look at the menu
        // in the state it has when opened.
        w().prepare_popup(MENU_FILE);
        std::vector<std::string> texts;
        for (QAction* a : w().popup(MENU_FILE)->actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    };
    std::vector<std::string> items = file_items();
    auto at = std::find(items.begin(), items.end(), "&Print List...");
    ASSERT_NE(at, items.end());
    // Print List must not be the last item, or reading the one after it would go past the end.
    ASSERT_NE(at + 1, items.end());
    EXPECT_EQ(*(at + 1), "Print Pre&view...");
    EXPECT_FALSE(w().action(CMD_PRINT_PREVIEW)->isEnabled());
    run(CMD_PRINT_PREVIEW);  // no file: nothing opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    make_priced("HOME.BVN", 1);
    open("HOME.BVN");
    // Called for its prepare_popup and not for the texts, so that the enabled state read next
    // belongs to the file now open. The same holds after the close below.
    file_items();
    EXPECT_TRUE(w().action(CMD_PRINT_PREVIEW)->isEnabled());
    run(CMD_CLOSE);
    file_items();
    EXPECT_FALSE(w().action(CMD_PRINT_PREVIEW)->isEnabled());
}

TEST_F(FeaturesTest, ThePreviewShowsThePagesThatPrintAndPrintsThem) {
    // Enough records for more than one page, which is asserted below, so that equal page counts
    // say something about the paging.
    make_priced("HOME.BVN", 150);
    open("HOME.BVN");
    // The pages Print List prints.
    when_modal([](QWidget* layout) { static_cast<QDialog*>(layout)->accept(); });
    run(CMD_PRINT_LIST);
    // The page count comes from the PDF itself through pdfinfo and awk, which the test machine
    // must have. If they print nothing, atoi gives 0 and the check below stops the test.
    const std::string pages = test_support::run("pdfinfo '" + path("out.pdf") + "' | awk '/^Pages:/ {print $2}'");
    const int printed = std::atoi(pages.c_str());
    ASSERT_GT(printed, 1);
    // With the first PDF gone, the second count can only come from what the preview prints.
    std::filesystem::remove(path("out.pdf"));

    // No page count can be -1, so the comparison fails if the preview handler never gets to run.
    int previewed = -1;
    when_modal([&previewed](QWidget* layout) {
        ASSERT_TRUE(qobject_cast<report::ListLayoutDialog*>(layout));
        static_cast<QDialog*>(layout)->accept();
        when_modal([&previewed](QWidget* modal) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
            ASSERT_TRUE(preview);
            auto* pages_widget = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(pages_widget);
            // Has the pages painted now, so that pageCount counts a finished preview.
            pages_widget->updatePreview();
            previewed = pages_widget->pageCount();
            pages_widget->print();  // what the preview's Print does once a printer is chosen
            // Closes the preview so that the command can return; the pages have already gone to
            // the PDF by then.
            preview->reject();
        });
    });
    run(CMD_PRINT_PREVIEW);
    EXPECT_EQ(previewed, printed);
    const std::string again = test_support::run("pdfinfo '" + path("out.pdf") + "' | awk '/^Pages:/ {print $2}'");
    EXPECT_EQ(std::atoi(again.c_str()), printed);
    EXPECT_FALSE(title().endsWith('*'));  // previewing changes nothing
}

TEST_F(FeaturesTest, AListWiderThanThePaperAsksBeforeThePreview) {
    make_priced("HOME.BVN", 2);
    open("HOME.BVN");
    // All the fields from 0 to 16 as columns, which is more than the paper is wide enough for.
    set_layout({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // The printer is pointed at the PDF directly, as no print dialog has run in this test to do
    // it.
    to_pdf(settings_->printer());
    // No: the command ends after the question (the scripted messages show no
    // window, so the only modal dialog is the List Layout).
    messages_.answer(Button::no);
    when_modal([](QWidget* layout) { static_cast<QDialog*>(layout)->accept(); });
    run(CMD_PRINT_PREVIEW);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_LIST_TOO_WIDE});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Yes: the preview follows.
    messages_.clear();
    // The clear before this emptied the record of messages as well, so the last check again
    // expects the question exactly once.
    messages_.answer(Button::yes);
    bool shown = false;
    when_modal([&shown](QWidget* layout) {
        static_cast<QDialog*>(layout)->accept();
        when_modal([&shown](QWidget* modal) {
            shown = qobject_cast<QPrintPreviewDialog*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
    });
    run(CMD_PRINT_PREVIEW);
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_LIST_TOO_WIDE});
}

TEST_F(FeaturesTest, CancellingTheLayoutShowsNoPreview) {
    make_priced("HOME.BVN", 2);
    open("HOME.BVN");
    bool previewed = false;
    when_modal([&previewed](QWidget* layout) {
        static_cast<QDialog*>(layout)->reject();
        // Set only to catch a preview that should not come. It would also close it, so a failure
        // shows up as a failed check and not as a test that hangs.
        when_modal([&previewed](QWidget* modal) {
            previewed = qobject_cast<QPrintPreviewDialog*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
    });
    run(CMD_PRINT_PREVIEW);
    // Gives the event loop time to bring up a late dialog while `previewed` still exists, so the
    // check does not pass merely by being early.
    QTest::qWait(50);
    EXPECT_FALSE(previewed);
}

TEST_F(FeaturesTest, DuplicateRecordFollowsDeleteRecordInTheRecordsMenu) {
    make_priced("HOME.BVN", 2);
    open("HOME.BVN");
    // The focus is placed before the popup is prepared because the last check expects the sort
    // command to name this field.
    focus_field(ITEM);
    w().prepare_popup(MENU_RECORDS);
    std::vector<std::string> items;
    for (QAction* a : w().popup(MENU_RECORDS)->actions())
        items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    auto at = std::find(items.begin(), items.end(), "&Delete Record\tAlt+D");
    ASSERT_NE(at, items.end());
    EXPECT_EQ(*(at + 1), "D&uplicate Record");
    EXPECT_EQ(items.back(), "Sor&t by Item Name...\tAlt+T");
}

TEST_F(FeaturesTest, DuplicateAddsACopyAsAddAddsANewRecord) {
    const std::string file_path = make_priced("HOME.BVN", 3);
    open("HOME.BVN");
    go_to(2);
    type(PURCHASE_DATE, "4/5/93");  // an edit not yet written goes into the copy too
    key(box(PURCHASE_DATE), Qt::Key_Tab);
    run(CMD_DUPLICATE_RECORD);
    EXPECT_EQ(s().file.total_count, 4);
    EXPECT_EQ(s().file.selected_count, 4);
    // Positions count from 0 here and from 1 in the counter, so this is the "2" shown below. The
    // copy takes the place of the record it was made from, which moves on to third. NEW_RECORD in
    // the index marks the copy as not yet having a place in the data file.
    EXPECT_EQ(s().file.current, 1);
    EXPECT_EQ(s().file.index[1], NEW_RECORD);
    EXPECT_EQ(counter(COUNTER_NUMBER), QStringLiteral("2"));
    EXPECT_EQ(counter(COUNTER_TOTAL), QStringLiteral("4"));
    EXPECT_EQ(form()->field_text(ITEM), "Item 2");
    EXPECT_EQ(form()->field_text(PURCHASE_PRICE), "20.50");
    // The date typed as "4/5/93" appears in its formatted form, so the copy was taken after the
    // edit had been accepted.
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "04/05/93");
    EXPECT_TRUE(title().endsWith('*'));
    EXPECT_EQ(focus(), box(CATEGORY));

    // The copy is a record of its own: changing it leaves the original.
    type(ITEM, " (spare)");
    // The next record is the original. It lacks " (spare)" but has the new date, so duplicating
    // also kept the pending edit where it was made.
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(form()->field_text(ITEM), "Item 2");
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "04/05/93");
    run(CMD_SAVE);
    run(CMD_CLOSE);
    // Reading the file back shows that both the copy and its place before the original were saved.
    open("HOME.BVN");
    EXPECT_EQ(s().file.total_count, 4);
    go_to(2);
    EXPECT_EQ(form()->field_text(ITEM), "Item 2 (spare)");
    EXPECT_EQ(form()->field_text(PURCHASE_PRICE), "20.50");
    EXPECT_TRUE(messages_.numbers().empty());
    EXPECT_EQ(s().file.path, file_path);
}

TEST_F(FeaturesTest, DuplicateRunsTheRecordCheckAndTheRecordLimit) {
    make_priced("HOME.BVN", 2);
    open("HOME.BVN");
    // A record that fails the check is not copied (message 44, invalid date).
    type(PURCHASE_DATE, "13/45/99");
    key(box(PURCHASE_DATE), Qt::Key_Tab);
    // Drops whatever leaving the box may have shown, so that the check sees only the messages of
    // the duplicate command.
    messages_.clear();
    run(CMD_DUPLICATE_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{44});
    EXPECT_EQ(s().file.total_count, 2);
    // The date is made valid again so that the record no longer stands in the way of the next
    // command.
    type(PURCHASE_DATE, "1/2/93");
    key(box(PURCHASE_DATE), Qt::Key_Tab);

    // A new empty record cannot be copied before it passes the check.
    run(CMD_ADD_RECORD);
    messages_.clear();
    run(CMD_DUPLICATE_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{42});
    // The empty record from Add Record is already counted, so 3 means that the refused duplicate
    // added nothing.
    EXPECT_EQ(s().file.total_count, 3);
    // Answers the question that deleting asks, which removes the empty record and brings the count
    // back to 2.
    messages_.answer(Button::yes);
    run(CMD_DELETE_RECORD);
    EXPECT_EQ(s().file.total_count, 2);

    // The file's limit holds as for Add Record.
    messages_.clear();
    // Only the count is raised, without real records behind it. That is enough because the command
    // must refuse on the count alone and leave it unchanged.
    s().file.total_count = MAX_RECORDS;
    run(CMD_DUPLICATE_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_FILE_FULL});
    EXPECT_EQ(s().file.total_count, MAX_RECORDS);
}

}  // namespace
}  // namespace belvane::window::test
