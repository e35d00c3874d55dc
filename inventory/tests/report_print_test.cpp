// Printing through Qt's real printing path into a PDF file, read back with
// pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cctype>
#include <cstdlib>
#include <QPageLayout>
#include <QPageSize>

#include "report/page_layout.h"
#include "report/qt/printing.h"
#include "report/qt/report_commands.h"
#include "report_fixture.h"

namespace belvane {
namespace {

using test_support::ReportTest;

// Rows of the test file: "Item " and a number.
int rows_in(const std::string& text) {
    int n = 0;
    // A row counts when a digit follows "Item ", so "Item 001" adds one while the column title
    // "Item" and the label "Item Name:" add nothing. The length test comes first so that a match
    // at the very end of the text is not read past.
    for (std::size_t at = text.find("Item "); at != std::string::npos; at = text.find("Item ", at + 1))
        n += at + 5 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 5]));
    return n;
}

// Plain substring count. It suits the three-digit item names, where no name is the beginning of
// another.
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The tests set what the dialog will answer (print_answer, copies, collate, pdf) in the fixture's
// members, call a print function on the host, then read the PDF back as text. The dialog runner
// looks at those members when it is called, so changing them between two prints in one test takes
// effect.
class PrintTest : public ReportTest {
protected:
    // Rows a page holds on the printer as set up now, from its real metrics.
    int rows_per_page() {
        // This is the same QPrinter the print functions get through the host. The format is set
        // before anything is measured, because resolution and page size belong to the output
        // format, and the dialog runner will choose PDF too.
        QPrinter& printer = host.settings.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        QFont font = report::printer_font(built_in_definition().font, printer.resolution());
        QFontMetrics metrics(font, &printer);
        // The page arithmetic comes from list_pages itself, so the tests follow the fonts and
        // paper of the machine instead of fixing a row count.
        return list_pages(printer.resolution(), printer.width(), printer.height(), metrics.lineSpacing(), 0, 1)
            .rows_per_page;
    }
};

TEST_F(PrintTest, ListOfThreePagesCountsItsPagesAndPrintsEveryRecordOnce) {
    int rows = rows_per_page();
    // The limits guard the numbers below: the five extra rows must fit on one page, and 2 * rows +
    // 5 must stay within three digits so that the "%03d" names keep one length.
    ASSERT_GT(rows, 10);
    ASSERT_LT(rows, 100);
    // Two full pages and a short third. With 40 rows to a page this is 85 records, printed as 40,
    // 40 and 5.
    open_records(2 * rows + 5);
    // The title carries the mark of a changed file, which the heading must leave out; the search
    // for '*' on each page below checks that.
    host.title = QStringLiteral("Belvane - HOME.BVN*");
    ASSERT_TRUE(report::print_list(host));
    ASSERT_EQ(pdf_pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        std::string text = pdf_text(page);
        // The gap before the page count depends on the substitute font's
        // metrics, so the words and their order are what is compared.
        std::string heading = "Belvane - HOME.BVN (" + std::to_string(page) + " of 3)";
        EXPECT_NE(single_spaced(text).find(heading), std::string::npos) << text;
        EXPECT_EQ(text.find('*'), std::string::npos) << "page " << page;
        EXPECT_EQ(rows_in(text), page < 3 ? rows : 5) << "page " << page;
    }
    std::string all = pdf_text();
    // A row repeated at a page break would be counted twice here, and a skipped one not at all,
    // which the row totals alone could hide if both happened.
    for (int i = 1; i <= 2 * rows + 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %03d", i);
        EXPECT_EQ(count_of(all, name), 1) << name;
    }
    // The first page ends with the last row that fits, the second starts after it.
    char last_of_first[16];
    std::snprintf(last_of_first, sizeof last_of_first, "Item %03d", rows);
    // With 40 rows this looks for "Item 040" on page 1. As every name occurs once in the whole
    // job, "Item 041" cannot be there as well without breaking the row count above.
    EXPECT_NE(pdf_text(1).find(last_of_first), std::string::npos);
}

TEST_F(PrintTest, OnePageListHasTitlesOnTwoLinesAndNoPageCount) {
    open_records(4);
    ASSERT_TRUE(report::print_list(host));
    ASSERT_EQ(pdf_pages(), 1);
    std::string text = pdf_text();
    EXPECT_NE(text.find("Belvane - HOME.BVN"), std::string::npos);
    // The page count belongs to lists of several pages; a single page has the bare title as its
    // heading.
    EXPECT_EQ(text.find(" of 1)"), std::string::npos);
    // Layout 2 3 4 10 9: the cut titles on one line, the rests below them.
    std::istringstream lines(text);
    // Blank lines and the form feed that pdftotext puts after a page are dropped, so the indexes
    // below mean printed lines: 0 is the heading, 1 and 2 the column titles, 3 the first record.
    std::vector<std::string> non_empty;
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \f") != std::string::npos) non_empty.push_back(line);
    // One heading, two title lines and four records make seven.
    ASSERT_GE(non_empty.size(), 7u);
    EXPECT_THAT(non_empty[1], ::testing::ContainsRegex("Item +Manufacturer +Model # +Purchase +Purchase"));
    EXPECT_THAT(non_empty[2], ::testing::ContainsRegex("Name +Date +Price"));
    // open_records(4) gives record 1 the date 1 % 12 + 1 and 1 % 28 + 1, so 02/02/95, and the
    // price 1 * 7 with 01 cents. The date column stands before the price although the record
    // stores the price first.
    EXPECT_THAT(non_empty[3], ::testing::ContainsRegex("Item 001 +Maker +M-1 +02/02/95 +7.01"));
}

TEST_F(PrintTest, CopiesOfAListInOneJobWithAndWithoutCollation) {
    int rows = rows_per_page();
    // One row more than a page holds gives two pages, so three copies make the six pages expected
    // below.
    open_records(rows + 1);
    copies = 3;
    // Both passes print to the same path, and the second job replaces the first one's file.
    for (bool collated : {true, false}) {
        collate = collated;
        ASSERT_TRUE(report::print_list(host));
        ASSERT_EQ(pdf_pages(), 6);
        std::string order;
        // Writes one digit for each page of the PDF: '1' if its heading says "(1 of 2)", otherwise
        // '2'. Collated copies repeat the whole list, 121212; uncollated ones repeat each page in
        // turn, 111222.
        for (int page = 1; page <= 6; ++page) order += pdf_text(page).find("(1 of 2)") != std::string::npos ? '1' : '2';
        EXPECT_EQ(order, collated ? "121212" : "111222");
        // The copies asked for stay in the settings for the next command.
        EXPECT_EQ(host.settings.printer().copyCount(), 3);
    }
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
    open_records(3);
    // The runner now returns false before it touches the printer, as a user pressing Cancel would.
    print_answer = false;
    EXPECT_FALSE(report::print_list(host));
    EXPECT_FALSE(report::print_record(host));
    EXPECT_FALSE(test_support::file_exists(pdf));
    // Cancelling is the user's choice and not an error, so no message box may appear either.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PrintTest, PrinterSetupOnlyChoosesAndTheChoiceStaysForPrinting) {
    open_records(3);
    copies = 2;
    report::printer_setup_command(host);
    // Exactly one dialog was asked for, and of the setup kind; a print dialog in addition would
    // make the list longer.
    EXPECT_EQ(dialog_kinds, std::vector<report::PrintDialogKind>{report::PrintDialogKind::setup});
    EXPECT_FALSE(test_support::file_exists(pdf));
    // The runner wrote its choices into the QPrinter that the settings own. Finding them there
    // after the command shows that the next print would start from them.
    EXPECT_EQ(host.settings.printer().outputFileName().toStdString(), pdf);
    EXPECT_EQ(host.settings.printer().copyCount(), 2);
}

TEST_F(PrintTest, HeadingKeepsAccentedLettersOfTheTitle) {
    open_records(1);
    // Byte C2 in Latin-1 is the letter U+00C2. The expected text below holds the same letter as
    // UTF-8, the encoding pdftotext writes.
    host.title = QString::fromLatin1("Belvane - CH\xC2TEAU.BVN*");
    ASSERT_TRUE(report::print_list(host));
    EXPECT_NE(pdf_text().find("Belvane - CH\u00C2TEAU.BVN"), std::string::npos) << pdf_text();
}

// Stored text is Windows-1252: an old file's quotes, dashes and euro sign
// print as themselves in the list and on a record's page.
TEST_F(PrintTest, StoredTextPrintsAsWindows1252) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\x93Caf"
    // would be read as one oversized escape, and "\x805" likewise.
    const std::string item =
        "\x93"
        "Caf\xE9\x94 \x96 \x80"
        "5";
    // The same text in Unicode: 93 and 94 become the curly double quotes, 96 the en dash, 80 the
    // euro sign. Read as Latin-1 those four bytes would be control characters, and only E9 would
    // come out right.
    const std::string printed =
        "\u201C"
        "Caf\u00E9\u201D \u2013 \u20AC"
        "5";
    ASSERT_TRUE(open_bytes(test_support::new_file_bytes() + test_support::record({"Furniture", "Den", item})));
    ASSERT_TRUE(report::print_list(host));
    EXPECT_NE(pdf_text().find(printed), std::string::npos) << pdf_text();
    // The list's PDF contains the same item text, so it must be gone before the record is printed
    // or it could satisfy the next search.
    std::remove(pdf.c_str());
    // print_record takes its values from the host's shown record, so they are set here directly.
    // The description has its own codes to convert: 84 is the low quote and 85 the ellipsis.
    shown = values({"Furniture", "Den", item}, "\x84low\x93 \x85");
    ASSERT_TRUE(report::print_record(host));
    EXPECT_NE(pdf_text().find(printed), std::string::npos) << pdf_text();
    EXPECT_NE(pdf_text().find("\u201Elow\u201C \u2026"), std::string::npos) << pdf_text();
}

TEST_F(PrintTest, RecordPageLabelsValuesAndWrappedDescription) {
    // The file is open but empty, which shows that print_record needs just the values on the form
    // and no stored record.
    open_records(0);
    shown = values(
        {"Clocks", "Hall Closets", "Grandfather clock", "Ansonia", "", "", "", "1901", "", "1,250.00", "04/12/88"},
        "Oak case, brass dial.\r\nWinds weekly; chimes on the hour and the half hour "
        "with a deep bell.");
    host.title = QStringLiteral("Belvane - HOME.BVN*");
    // Much narrower than the fixture's usual 455, so that the second sentence has to wrap.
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
    // The description is measured with the form's screen font, not the printer's, because the
    // printed lines are to break where the box on the form breaks them.
    report::FontMeasure measure(box);
    auto lines = wrap_text(shown.description_text(), measure, host.wrap_width);
    // The text has one line break of its own, which accounts for two lines; a third proves that
    // wrapping took place.
    ASSERT_GE(lines.size(), 3u);
    // Looking for whole lines catches a page that breaks earlier than the box does, since such a
    // line would be split in the text.
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(pdf_text(2), text);
}

TEST_F(PrintTest, TooWideForThePageAsksAndPrintsOnlyAfterYes) {
    open_records(3);
    // All seventeen columns are wider than any paper; a record of long
    // values is wider than a small card.
    list_all_fields();
    // The list takes its width from the columns set above, the record page from this value; 59 of
    // the widest letter overrun the card used in the second case.
    shown = values({"Clocks", "Den", std::string(59, 'W')});
    struct Case {
        bool (*print)(report::ReportHost&);
        int message;
        QPageSize page;
    } cases[] = {
        {report::print_list, MSG_LIST_TOO_WIDE, QPageSize(QPageSize::Letter)},
        {report::print_record, MSG_RECORD_TOO_WIDE, QPageSize(QSizeF(4, 6), QPageSize::Inch)},
    };
    // Each case runs twice, first answered No and then Yes. The file and the messages of the case
    // before are cleared first, so that what is found belongs to this one.
    for (const Case& c : cases) {
        std::remove(pdf.c_str());
        messages.clear();
        // The page size stays on the shared printer, so each case has to set its own.
        host.settings.printer().setPageSize(c.page);
        messages.answer(Button::no);
        EXPECT_FALSE(c.print(host));
        EXPECT_EQ(messages.numbers(), std::vector<int>{c.message});
        EXPECT_EQ(messages.shown()[0].style, BoxStyle::question);
        EXPECT_FALSE(test_support::file_exists(pdf));
        messages.answer(Button::yes);
        EXPECT_TRUE(c.print(host));
        // After Yes the overflow does not move to a second page.
        EXPECT_EQ(pdf_pages(), 1) << c.message;
    }
}

TEST_F(PrintTest, PrintRecordCommandPrintsWhatTheFileHolds) {
    open_records(3);
    // Record positions count from 0, so this is "Item 002". The stale form values must not reach
    // the paper: the command has to load the current record itself, unlike print_record, which
    // prints what is shown.
    file.current = 1;
    shown = values({"stale"});
    report::print_record_command(host);
    EXPECT_EQ(host.checks, 1);
    EXPECT_THAT(pdf_text(), ::testing::ContainsRegex("Item Name: +Item 002"));
    // A failed record check prints nothing.
    std::remove(pdf.c_str());
    // The command returns nothing, so the absence of a file is how the test sees that it stopped.
    host.check_passes = false;
    report::print_record_command(host);
    EXPECT_FALSE(test_support::file_exists(pdf));
}

TEST_F(PrintTest, UnreadableRecordsPrintEmptyRowsAndOneMessage) {
    open_records(5);
    // The record list is already in memory, so printing still knows of five rows, but reading
    // their contents now fails. One message must stand for all five failures, and the job goes on
    // to its end.
    std::remove(file.path.c_str());
    ASSERT_TRUE(report::print_list(host));
    EXPECT_EQ(messages.numbers(), std::vector<int>{MSG_READ_RECORD});
    EXPECT_EQ(pdf_pages(), 1);
}

TEST_F(PrintTest, UnwritableOutputStartsNoJob) {
    open_records(2);
    // The directory does not exist. The dialog runner reads this member when called, so the new
    // path reaches the printer.
    pdf = path_of("missing/dir/out.pdf");
    // Set up before printing, since a modal box would hold print_list in its own event loop with
    // nobody to close it.
    test_support::when_modal([](QWidget* box) { box->close(); });
    EXPECT_FALSE(report::print_list(host));
    EXPECT_FALSE(test_support::file_exists(pdf));
}

// A household's list as a user would print it: amounts end in one place,
// long values stop at their column. BELVANE_REPORT_SAMPLE names a file to
// keep the PDF in, for a look at the page.
TEST_F(PrintTest, HouseholdListAlignsAmountsAndCutsLongValues) {
    // The values vary on purpose: prices from 89.99 to 3,400.00 have different widths, some makers
    // and models are empty, and some dates are 00/00/00. All the prices differ, which the search
    // for their positions relies on.
    struct Item {
        const char *category, *location, *name, *maker, *model, *date, *price;
    } items[] = {
        {"Electronics", "Den", "Television, 27 inch stereo colour set", "Zenora", "ZT-2712", "11/24/93", "649.99"},
        {"Electronics", "Den", "Video cassette recorder", "Marlow", "VR-480", "12/20/92", "279.00"},
        {"Electronics", "Living Room", "Compact disc changer", "Tessaly", "CDX-5", "06/14/94", "219.95"},
        {"Furniture", "Living Room", "Sofa, three seat", "Hartwell & Sons", "", "03/02/90", "1,150.00"},
        {"Furniture", "Dining Room", "Dining table with six chairs", "Hartwell & Sons", "DT-6", "03/02/90", "2,480.00"},
        {"Furniture", "Bedroom", "Chest of drawers", "Oakridge", "C-104", "08/19/88", "535.00"},
        {"Clocks", "Hall Closets", "Grandfather clock", "Ansonia", "", "04/12/88", "1,250.00"},
        {"Jewelry", "Bedroom", "Wedding ring, gold", "", "", "06/21/80", "850.00"},
        {"Jewelry", "Bedroom", "Pearl necklace", "Mikado", "", "12/25/91", "1,900.00"},
        {"Tools/Supplies", "Garage", "Table saw, 10 inch", "Durand", "TS-10", "05/05/93", "399.00"},
        {"Tools/Supplies", "Garage", "Cordless drill", "Durand", "CD-12", "09/30/94", "89.99"},
        {"Lawn Equipment", "Garage", "Riding mower", "Greenfield", "RM-1238", "04/01/92", "1,399.00"},
        {"Lawn Equipment", "Yard", "Leaf blower", "Greenfield", "LB-2", "10/10/93", "119.00"},
        {"Sports Equipment", "Basement", "Exercise bicycle", "Velon", "EB-3", "01/15/94", "329.00"},
        {"Sports Equipment", "Basement", "Golf clubs, full set", "Parkline", "Pro 9", "07/04/91", "675.00"},
        {"China", "Dining Room", "Dinner service for twelve", "Ashbury", "Meadow", "06/21/80", "1,820.00"},
        {"Glassware", "Dining Room", "Crystal goblets (12)", "Vandermeer", "", "06/21/80", "480.00"},
        {"Silverware", "Dining Room", "Sterling flatware, 60 pieces", "Wellesby", "Regent", "06/21/80", "2,150.00"},
        {"Lighting Fixtures", "Dining Room", "Brass chandelier", "Lumen & Co", "BC-8", "02/11/89", "720.00"},
        {"Wall Hangings", "Living Room", "Oil painting, harbour at dusk", "", "", "09/09/87", "3,400.00"},
        {"Carpet/Rugs", "Living Room", "Wool rug, 8 x 10 feet", "Kashan House", "", "11/02/90", "1,675.00"},
        {"Books", "Den", "Encyclopaedia, 24 volumes", "Britwell", "1990", "10/01/90", "1,499.00"},
        {"Records/Tapes", "Den", "Record collection (about 300)", "", "", "00/00/00", "900.00"},
        {"Collectibles", "Den", "Stamp albums (4)", "", "", "00/00/00", "1,200.00"},
        {"Clothes", "Bedroom", "Winter coat, wool", "Aldridge", "", "11/28/93", "245.00"},
        {"Luggage/Trunks", "Attic", "Steamer trunk", "", "", "00/00/00", "310.00"},
        {"Electronics", "Kitchen", "Microwave oven", "Corvel", "MW-900", "02/14/94", "189.00"},
        {"Electronics", "Kitchen", "Refrigerator, side by side", "Corvel", "RF-2500", "07/19/92", "1,249.00"},
        {"Electronics", "Utility Room", "Washing machine", "Corvel", "WM-40", "07/19/92", "549.00"},
        {"Electronics", "Utility Room", "Clothes dryer", "Corvel", "DR-40", "07/19/92", "429.00"},
        {"Electronics", "Den", "Personal computer with colour monitor", "Altair Data", "AD-486", "08/30/94",
         "2,299.00"},
        {"Electronics", "Den", "Laser printer", "Altair Data", "LP-4", "08/30/94", "899.00"},
        {"Furniture", "Den", "Roll-top desk", "Oakridge", "RT-52", "05/17/86", "1,100.00"},
        {"Furniture", "Porch", "Wicker chairs (2)", "", "", "05/30/91", "160.00"},
        {"Lawn Items", "Yard", "Gas grill", "Emberline", "G-300", "05/27/94", "259.00"},
        {"Television", "Bedroom", "Portable television, 13 inch", "Zenora", "ZP-13", "12/12/90", "199.00"},
    };
    std::string bytes = test_support::new_file_bytes();
    // The table lists the date before the price, but a stored record has the price in field 9 and
    // the date in field 10, so the two change places here.
    for (const Item& item : items)
        bytes += test_support::record(
            {item.category, item.location, item.name, item.maker, item.model, "", "", "", "", item.price, item.date});
    ASSERT_TRUE(open_bytes(bytes));
    host.title = QStringLiteral("Belvane - HOUSE.BVN*");
    ASSERT_TRUE(report::print_list(host));
    // The copy is made before the layout checks, so a page that fails them can still be looked at.
    if (const char* keep = std::getenv("BELVANE_REPORT_SAMPLE"))
        test_support::write_bytes(keep, test_support::read_bytes(pdf));
    ASSERT_EQ(pdf_pages(), 1);

    // Every price ends at the same place; every price is on the page.
    std::string boxes = test_support::run("pdftotext -bbox '" + pdf + "' -");
    std::vector<double> ends;
    for (const Item& item : items) {
        // The brackets of the surrounding tags make the match exact; without them "480.00" would
        // also be found inside "2,480.00".
        std::string word = std::string(">") + item.price + "<";
        std::size_t at = boxes.find(word);
        ASSERT_NE(at, std::string::npos) << item.price;
        // In the -bbox output a word's position is in its opening tag. The search goes back from
        // the price to that tag and then forward to xMax, its right edge; 6 is the length of the
        // text before the number.
        std::size_t line = boxes.rfind("<word", at);
        std::size_t x = boxes.find("xMax=\"", line);
        ends.push_back(std::stod(boxes.substr(x + 6)));
    }
    for (double end : ends) EXPECT_NEAR(end, ends.front(), 0.5);
    // The longest item names are cut to their column.
    std::string text = pdf_text();
    // The full name must be missing while its beginning is present, so the value was cut and not
    // dropped.
    EXPECT_EQ(text.find("Personal computer with colour monitor"), std::string::npos);
    EXPECT_NE(text.find("Personal comp"), std::string::npos);
}

}  // namespace
}  // namespace belvane
