// Printing through Qt's real printing path into a PDF file, read back with
// pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cctype>
#include <QPageLayout>
#include <QPageSize>

#include "report/core/page_layout.h"
#include "report/printing.h"
#include "report/report_commands.h"
#include "report_fixture.h"

namespace belvane {
namespace {

using test_support::ReportTest;

// Rows of the test file: "Item " and a number.
int rows_in(const std::string& text)
{
    int n = 0;
    for (std::size_t at = text.find("Item "); at != std::string::npos; at = text.find("Item ", at + 1))
        n += at + 5 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 5]));
    return n;
}

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class PrintTest : public ReportTest {
protected:
    // Rows a page holds on the printer as set up now, from its real metrics.
    int rows_per_page()
    {
        QPrinter& printer = host.settings.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        QFont font = report::printer_font(built_in_definition().font, printer.resolution());
        QFontMetrics metrics(font, &printer);
        return list_pages(printer.resolution(), printer.width(), printer.height(),
                          metrics.lineSpacing(), 0, 1)
            .rows_per_page;
    }
};

TEST_F(PrintTest, ListOfThreePagesCountsItsPagesAndPrintsEveryRecordOnce)
{
    int rows = rows_per_page();
    ASSERT_GT(rows, 10);
    ASSERT_LT(rows, 100);
    open_records(2 * rows + 5);
    host.title = QStringLiteral("Belvane - HOME.BVN*");
    ASSERT_TRUE(report::print_list(host));
    ASSERT_EQ(pdf_pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        std::string text = pdf_text(page);
        std::string heading = "Belvane - HOME.BVN    (" + std::to_string(page) + " of 3)";
        EXPECT_NE(text.find(heading), std::string::npos) << text;
        EXPECT_EQ(text.find('*'), std::string::npos) << "page " << page;
        EXPECT_EQ(rows_in(text), page < 3 ? rows : 5) << "page " << page;
    }
    std::string all = pdf_text();
    for (int i = 1; i <= 2 * rows + 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %03d", i);
        EXPECT_EQ(count_of(all, name), 1) << name;
    }
    // The first page ends with the last row that fits, the second starts after it.
    char last_of_first[16];
    std::snprintf(last_of_first, sizeof last_of_first, "Item %03d", rows);
    EXPECT_NE(pdf_text(1).find(last_of_first), std::string::npos);
}

TEST_F(PrintTest, OnePageListHasTitlesOnTwoLinesAndNoPageCount)
{
    open_records(4);
    ASSERT_TRUE(report::print_list(host));
    ASSERT_EQ(pdf_pages(), 1);
    std::string text = pdf_text();
    EXPECT_NE(text.find("Belvane - HOME.BVN"), std::string::npos);
    EXPECT_EQ(text.find(" of 1)"), std::string::npos);
    // Layout 2 3 4 10 9: the cut titles on one line, the rests below them.
    std::istringstream lines(text);
    std::vector<std::string> non_empty;
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \f") != std::string::npos)
            non_empty.push_back(line);
    ASSERT_GE(non_empty.size(), 7u);
    EXPECT_THAT(non_empty[1], ::testing::ContainsRegex("Item +Manufacturer +Model # +Purchase +Purchase"));
    EXPECT_THAT(non_empty[2], ::testing::ContainsRegex("Name +Date +Price"));
    EXPECT_THAT(non_empty[3], ::testing::ContainsRegex("Item 001 +Maker +M-1 +02/02/95 +7.01"));
}

TEST_F(PrintTest, CopiesOfAListInOneJobWithAndWithoutCollation)
{
    int rows = rows_per_page();
    open_records(rows + 1);
    copies = 3;
    for (bool collated : {true, false}) {
        collate = collated;
        ASSERT_TRUE(report::print_list(host));
        ASSERT_EQ(pdf_pages(), 6);
        std::string order;
        for (int page = 1; page <= 6; ++page)
            order += pdf_text(page).find("(1 of 2)") != std::string::npos ? '1' : '2';
        EXPECT_EQ(order, collated ? "121212" : "111222");
        // The copies asked for stay in the settings for the next command.
        EXPECT_EQ(host.settings.printer().copyCount(), 3);
    }
}

TEST_F(PrintTest, CancelledDialogPrintsNothing)
{
    open_records(3);
    print_answer = false;
    EXPECT_FALSE(report::print_list(host));
    EXPECT_FALSE(report::print_record(host));
    EXPECT_FALSE(test_support::file_exists(pdf));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PrintTest, ListWiderThanThePageAsksAndStopsOnNo)
{
    open_records(3);
    for (int i = 0; i < 17; ++i)
        definition.layout.entry[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    messages.answer(Button::no);
    EXPECT_FALSE(report::print_list(host));
    EXPECT_EQ(messages.numbers(), std::vector<int>{report::MSG_LIST_TOO_WIDE});
    EXPECT_FALSE(test_support::file_exists(pdf));
    messages.answer(Button::yes);
    EXPECT_TRUE(report::print_list(host));
    EXPECT_EQ(pdf_pages(), 1);
}

TEST_F(PrintTest, RecordPageLabelsValuesAndWrappedDescription)
{
    open_records(0);
    shown = values({"Clocks", "Hall Closets", "Grandfather clock", "Ansonia", "", "", "", "1901",
                    "", "1,250.00", "04/12/88"},
                   "Oak case, brass dial.\r\nWinds weekly; chimes on the hour and the half hour "
                   "with a deep bell.");
    host.title = QStringLiteral("Belvane - HOME.BVN*");
    host.wrap_width = 200;
    copies = 2;
    ASSERT_TRUE(report::print_record(host));
    // A file takes one job, so the two copies are two pages of it.
    ASSERT_EQ(pdf_pages(), 2);
    std::string text = pdf_text(1);
    EXPECT_EQ(text.find('*'), std::string::npos);
    EXPECT_THAT(text, ::testing::ContainsRegex("Item Name: +Grandfather clock"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Purchase Price: +1,250.00"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Insurer:"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Description: +Oak case, brass dial."));
    // The second line of the description is wrapped as the box wraps it.
    QFontMetrics box(host.form_font());
    report::FontMeasure measure(box);
    auto lines = wrap_text(shown.description_text(), measure, host.wrap_width);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(pdf_text(2), text);
}

TEST_F(PrintTest, RecordWiderThanThePageAsksAndPrintsOnlyAfterYes)
{
    open_records(0);
    shown = values({"Clocks", "Den", std::string(59, 'W')});
    host.settings.printer().setPageSize(QPageSize(QSizeF(4, 6), QPageSize::Inch));
    messages.answer(Button::no);
    EXPECT_FALSE(report::print_record(host));
    EXPECT_EQ(messages.numbers(), std::vector<int>{report::MSG_RECORD_TOO_WIDE});
    EXPECT_FALSE(test_support::file_exists(pdf));
    messages.answer(Button::yes);
    EXPECT_TRUE(report::print_record(host));
    EXPECT_EQ(pdf_pages(), 1);
}

TEST_F(PrintTest, PrintRecordCommandPrintsWhatTheFileHolds)
{
    open_records(3);
    file.current = 1;
    shown = values({"stale"});
    report::print_record_command(host);
    EXPECT_EQ(host.checks, 1);
    EXPECT_THAT(pdf_text(), ::testing::ContainsRegex("Item Name: +Item 002"));
    // A failed record check prints nothing.
    std::remove(pdf.c_str());
    host.check_passes = false;
    report::print_record_command(host);
    EXPECT_FALSE(test_support::file_exists(pdf));
}

TEST_F(PrintTest, UnreadableRecordsPrintEmptyRowsAndOneMessage)
{
    open_records(5);
    std::remove(file.path.c_str());
    ASSERT_TRUE(report::print_list(host));
    EXPECT_EQ(messages.numbers(), std::vector<int>{MSG_READ_RECORD});
    EXPECT_EQ(pdf_pages(), 1);
}

TEST_F(PrintTest, UnwritableOutputStartsNoJob)
{
    open_records(2);
    pdf = path_of("missing/dir/out.pdf");
    test_support::when_modal([](QWidget* box) { box->close(); });
    EXPECT_FALSE(report::print_list(host));
    EXPECT_FALSE(test_support::file_exists(pdf));
}

}  // namespace
}  // namespace belvane
