// File > Print Insurance Report over a plain data file: the dialog's
// choices, the records of the selection in its order or of the whole file,
// printing through the print settings into a PDF read back with pdftotext
// (words and their order, not spacing), copies, the preview, and cancels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "insurance_fixture.h"
#include "report/qt/insurance_printing.h"
#include "report/qt/insurance_report_dialog.h"
#include "report/qt/paint/insurance_painter.h"
#include "report_fixture.h"

namespace belvane {
namespace {

using report::InsuranceReportDialog;
using test_support::ReportTest;

// Runs `act` on each modal dialog shown while it lives, in turn; unlike
// when_modal it goes away with its scope, so a dialog that never comes
// leaves nothing behind for the next test.
class ModalAnswers {
public:
    // Polls every 5 ms, because the command under test blocks inside a dialog's own event loop,
    // where a timer still fires. Acts are used strictly in the order given, one for each new
    // dialog. The connection has timer_ as its context, so the captured `this` is not used once
    // timer_ is gone.
    explicit ModalAnswers(std::vector<std::function<void(QWidget*)>> acts) : acts_(std::move(acts)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Three cases do nothing: no dialog is up, the dialog already answered is still up at
            // a later tick, or the acts are used up. Once the acts are used up, a further dialog
            // gets no answer from this object.
            if (!modal || modal == last_ || next_ >= acts_.size()) return;
            // The dialog is noted and next_ moved on before the act's body runs, so one dialog
            // gets one act whatever that act does.
            last_ = modal;
            acts_[next_++](modal);
        });
        timer_.start();
    }
    // Counts acts started, not acts finished: an ASSERT_ that fails inside an act returns from
    // that act alone and still counts here.
    std::size_t answered() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> acts_;
    std::size_t next_ = 0;
    // A QPointer turns null when its dialog is destroyed. A plain pointer could match a later
    // dialog built at the same address, which would then go unanswered.
    QPointer<QWidget> last_;
    QTimer timer_;
};

class InsurancePrintTest : public ReportTest {
protected:
    void open_fixture() { ASSERT_TRUE(open_bytes(test_support::insurance_fixture_bytes())); }

    // The PDF's words, every run of blanks and line ends as one blank.
    std::string words(int page = 0) const {
        std::string out;
        for (char c : pdf_text(page)) {
            // pdftotext ends a page with a form feed, so that counts as a blank too and a phrase
            // can be searched across pages. Blanks at the start are dropped, but one at the end
            // can stay.
            char d = c == '\n' || c == '\f' ? ' ' : c;
            if (d == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += d;
        }
        return out;
    }
    // Each search starts where the last match ended, so an item listed twice has to occur twice in
    // the text. Other words may stand between two items. The failure message gives the item and
    // the position reached.
    static ::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& items) {
        std::size_t at = 0;
        for (const std::string& w : items) {
            std::size_t found = text.find(w, at);
            if (found == std::string::npos)
                return ::testing::AssertionFailure() << "\"" << w << "\" not found after " << at << " in: " << text;
            at = found + w.size();
        }
        return ::testing::AssertionSuccess();
    }
    static InsuranceReportDialog* dialog_of(QWidget* w) { return qobject_cast<InsuranceReportDialog*>(w); }
    // The boxes are in the order Purchase Price, Appraised Value, Insured Amount, the same order
    // as the amount columns.
    static std::vector<bool> amounts(InsuranceReportDialog* d) {
        return {d->amount_box(0)->isChecked(), d->amount_box(1)->isChecked(), d->amount_box(2)->isChecked()};
    }
    static std::string today_title() { return "HOME.BVN, " + long_date(today_local()); }
};

TEST_F(InsurancePrintTest, DialogPreselectsWhatIsInUseAndPrintsTheSelectionInItsOrder) {
    open_fixture();
    // A selection of records 5, 7 and 3 of the file, in that order (as a
    // sort leaves it); none of them has an insured amount.
    const auto offsets = file.index;
    // Positions counted from 0: 4, 6 and 2 are records 5, 7 and 3. The first selected_count
    // entries of file.index are the selection, and the other six follow so that the whole file
    // still has nine.
    int order[] = {4, 6, 2, 0, 1, 3, 5, 7, 8};
    // Reads from the copy in `offsets`. Permuting file.index from itself would overwrite entries
    // that are still needed.
    for (int k = 0; k < 9; ++k) file.index[static_cast<std::size_t>(k)] = offsets[static_cast<std::size_t>(order[k])];
    file.selected_count = 3;

    bool checked = false;
    ModalAnswers answers({[&](QWidget* w) {
        InsuranceReportDialog* d = dialog_of(w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->selection_button()->isChecked());
        EXPECT_TRUE(d->selection_button()->text().contains("3"));
        EXPECT_TRUE(d->whole_file_button()->text().contains("9 records"));
        EXPECT_TRUE(d->grouping_button(ReportGrouping::location)->isChecked());
        // Records 5, 7 and 3 have prices and an appraisal of 300.00, but each has 0.00 insured, so
        // the third box starts off.
        EXPECT_EQ(amounts(d), (std::vector<bool>{true, true, false}));
        EXPECT_FALSE(d->descriptions_box()->isChecked());
        EXPECT_EQ(d->title_box()->text().toStdString(), today_title());
        // The columns follow the records chosen until the user picks them.
        d->whole_file_button()->click();
        // Record 1 is now among the records, and its 1,500.00 insured brings the third column in.
        EXPECT_EQ(amounts(d), (std::vector<bool>{true, true, true}));
        d->selection_button()->click();
        EXPECT_EQ(amounts(d), (std::vector<bool>{true, true, false}));
        // From {true, true, false} these two clicks give {true, false, true}. Going to the whole
        // file and back would restore {true, true, false} if the boxes still followed the records,
        // so the next check shows that the user's choice holds.
        d->amount_box(1)->click();
        d->amount_box(2)->click();
        d->whole_file_button()->click();
        d->selection_button()->click();
        EXPECT_EQ(amounts(d), (std::vector<bool>{true, false, true}));
        d->grouping_button(ReportGrouping::none)->click();
        d->title_box()->setText("Claim 2026-117");
        // Set only once the act has got through its ASSERT_ lines, so the check after the command
        // shows that it ran to its end.
        checked = true;
        d->accept();
    }});
    report::insurance_report_command(host);
    ASSERT_TRUE(checked);
    EXPECT_EQ(host.checks, 1);
    EXPECT_EQ(host.focus_restored, 1);
    ASSERT_EQ(dialog_kinds, std::vector<report::PrintDialogKind>{report::PrintDialogKind::print});
    ASSERT_EQ(pdf_pages(), 1);
    std::string text = words();
    // Records are numbered by their place in the report, so record 5 of the file is Record 1 here.
    // The Insured Amount total is printed as 0.00 because the user ticked that column, and "-7" is
    // named as left out instead of being added.
    EXPECT_TRUE(in_order(text, {"Claim 2026-117", "Claim 2026-117", "Records: 3, the current selection",
                                "Grouped by: not grouped", "Total Purchase Price:", "Total Insured Amount: 0.00",
                                "Left out of the totals:", "Record 1, Mantel clock: Purchase Price \"-7\"", "Insured",
                                "1 Mantel clock", "2 Drill", "3 Ring", "Grand total, 3 records", "Page 1 of 1"}));
    // The unticked column must leave no trace, not even in the totals. Oak table and Basement
    // belong to records 1 and 8, which are outside the selection.
    EXPECT_EQ(text.find("Appraised"), std::string::npos) << text;
    EXPECT_EQ(text.find("Oak table"), std::string::npos) << text;
    EXPECT_EQ(text.find("Basement"), std::string::npos) << text;
}

TEST_F(InsurancePrintTest, WholeFileByCategoryWithDescriptions) {
    open_fixture();
    // With a selection in place, the nine records in the report can come only from the click on
    // the whole file button.
    file.selected_count = 2;
    ModalAnswers answers({[&](QWidget* w) {
        InsuranceReportDialog* d = dialog_of(w);
        ASSERT_TRUE(d);
        d->whole_file_button()->click();
        d->grouping_button(ReportGrouping::category)->click();
        d->descriptions_box()->click();
        d->title_box()->clear();  // an empty title line is the default one
        d->accept();
    }});
    report::insurance_report_command(host);
    ASSERT_EQ(answers.answered(), 1u);
    ASSERT_GE(pdf_pages(), 1);
    EXPECT_TRUE(in_order(
        words(), {today_title(), today_title(), "Records: 9, the whole file", "Grouped by: Category",
                  "Books (1 record)", "Old books", "Subtotal Books, 1 record", "Furniture (1 record)", "1 Oak table",
                  "Solid oak, seats six", "Subtotal Furniture, 1 record", "Grand total, 9 records"}));
}

TEST_F(InsurancePrintTest, CopiesPrintInTheOrderThePrintDialogAsks) {
    // Enough records for at least two pages a copy. With one page a copy, collated and uncollated
    // output would look the same.
    open_records(150);
    copies = 2;
    collate = false;
    ModalAnswers answers({[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
    report::insurance_report_command(host);
    const int pages = pdf_pages();
    ASSERT_GE(pages, 4);
    ASSERT_EQ(pages % 2, 0);
    const int one_copy = pages / 2;
    for (int p = 1; p <= pages; ++p) {
        // Uncopied pages 1, 2, 3 come out as 1, 1, 2, 2, 3, 3, so sheet p holds page (p + 1) / 2:
        // sheets 1 and 2 give 1, sheets 3 and 4 give 2. The "of" number counts the pages of one
        // copy, not all the sheets.
        std::string page = "Page " + std::to_string((p + 1) / 2) + " of " + std::to_string(one_copy);
        EXPECT_NE(words(p).find(page), std::string::npos) << "page " << p;
    }
    // The printer keeps the copies chosen for the next job.
    EXPECT_EQ(host.settings.printer().copyCount(), 2);
}

TEST_F(InsurancePrintTest, PagesKeepTheirMarginsOnAPrinterThatPrintsToTheEdge) {
    open_records(80);
    QPrinter& printer = host.settings.printer();
    // With no margin from the printer, the white edge has to come from the report itself.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    ModalAnswers answers({[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
    report::insurance_report_command(host);
    ASSERT_GE(pdf_pages(), 2);
    // Every word of every page, by its box in points, lies inside margins
    // of 15 mm (42.5 points).
    std::string boxes = test_support::run("pdftotext -bbox '" + pdf + "' -");
    // 15 mm is 15 * 72 / 25.4, about 42.52 points. The half point taken off leaves room for
    // rounding in the boxes.
    const double margin = report::REPORT_MARGIN_MM * 72 / 25.4 - 0.5;
    double page_width = 0, page_height = 0;
    int words = 0;
    // Finds the first such attribute at or after `from`; atof stops at the closing quote. A
    // missing attribute gives -1, which fails the xMin and yMin checks.
    auto number = [&boxes](std::size_t from, const char* name) {
        std::size_t at = boxes.find(name, from);
        return at == std::string::npos ? -1.0 : std::atof(boxes.c_str() + at + std::strlen(name));
    };
    // Goes from tag to tag. A page tag comes before the words on it, so the width and height last
    // read are those of the current word's page.
    for (std::size_t at = boxes.find('<'); at != std::string::npos; at = boxes.find('<', at + 1)) {
        if (boxes.compare(at, 6, "<page ") == 0) {
            page_width = number(at, "width=\"");
            page_height = number(at, "height=\"");
        } else if (boxes.compare(at, 6, "<word ") == 0) {
            ++words;
            EXPECT_GE(number(at, "xMin=\""), margin);
            EXPECT_GE(number(at, "yMin=\""), margin);
            EXPECT_LE(number(at, "xMax=\""), page_width - margin);
            EXPECT_LE(number(at, "yMax=\""), page_height - margin);
        }
    }
    // Without this the test would pass on output with no words in it. 80 records at five words
    // each make 400.
    EXPECT_GT(words, 80 * 5);
    // The printer's own margins are back for the next job.
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
}

TEST_F(InsurancePrintTest, TheReportIsSetInTheFormFont) {
    open_records(150);
    QPrinter& printer = host.settings.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    report::InsuranceJob job;
    ASSERT_TRUE(report::read_insurance_records(host, true, job.records));
    job.options.title = "Home";
    report::build_insurance_job(host, job);
    auto pages_at = [&](int height) {
        // Only the font height changes between the two calls, so a different page count comes from
        // the font alone. The size goes by the magnitude: -16 is the larger font.
        definition.font.height = static_cast<std::int16_t>(height);
        return report::lay_out_on(printer, job.report, job.options, definition.font).size();
    };
    const std::size_t small = pages_at(-8), large = pages_at(-16);
    EXPECT_LT(small, large);
    // Whole-number arithmetic: 3 small pages ask for at least 4 large ones. For a single small
    // page this bound is 1, and it is the check above that rules out an equal count.
    EXPECT_GE(large, small * 3 / 2);
}

TEST_F(InsurancePrintTest, PreviewShowsThePagesAndPrintsNothingByItself) {
    open_records(150);
    int shown_pages = 0;
    ModalAnswers answers({[](QWidget* w) {
                              InsuranceReportDialog* d = dialog_of(w);
                              ASSERT_TRUE(d);
                              d->preview_button()->click();
                          },
                          [&](QWidget* w) {
                              auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
                              ASSERT_TRUE(preview);
                              auto* widget = preview->findChild<QPrintPreviewWidget*>();
                              ASSERT_TRUE(widget);
                              // Read while the preview is still open, since the widget belongs to
                              // that dialog.
                              shown_pages = widget->pageCount();
                              preview->reject();
                          }});
    report::insurance_report_command(host);
    EXPECT_EQ(answers.answered(), 2u);
    EXPECT_GE(shown_pages, 2);
    EXPECT_TRUE(dialog_kinds.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // Printing it gives the pages the preview showed.
    ModalAnswers print({[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
    // `answers` is still alive, but both its acts are used up, so only `print` responds to this
    // dialog.
    report::insurance_report_command(host);
    EXPECT_EQ(pdf_pages(), shown_pages);
}

TEST_F(InsurancePrintTest, CancelsAndAFileWithoutRecordsPrintNothing) {
    open_fixture();
    {
        ModalAnswers answers({[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        report::insurance_report_command(host);
        EXPECT_EQ(answers.answered(), 1u);
    }
    EXPECT_TRUE(dialog_kinds.empty());
    // From here the report dialog is accepted and the print dialog that follows it is cancelled,
    // the second place where the user can back out.
    print_answer = false;
    {
        ModalAnswers answers({[](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
        report::insurance_report_command(host);
    }
    EXPECT_EQ(dialog_kinds.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // One for each cancelled command: the focus must go back even when nothing is printed.
    EXPECT_EQ(host.focus_restored, 2);

    // A failed record check stops the command before anything is read.
    host.check_passes = false;
    // No acts are set up, because no dialog may open here. The count of print dialogs stays at 1.
    report::insurance_report_command(host);
    EXPECT_EQ(dialog_kinds.size(), 1u);

    host.check_passes = true;
    ASSERT_TRUE(open_bytes(test_support::new_file_bytes()));
    ASSERT_EQ(file.total_count, 0);
    {
        ModalAnswers answers({[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        report::insurance_report_command(host);
        // Gives a dialog opened without blocking a chance to appear before the count is read.
        QApplication::processEvents();
        EXPECT_EQ(answers.answered(), 0u);
    }
    EXPECT_TRUE(messages.numbers().empty());
}

}  // namespace
}  // namespace belvane
