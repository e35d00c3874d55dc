// The insurance report's content and pages: grouping, order, exact totals,
// amounts that do not read, the CSV rows, and the page layout measured by a
// fixed-width stand-in for a font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "insurance_fixture.h"
#include "report/insurance_layout.h"

namespace belvane::test_support {
namespace {

using ::testing::ElementsAre;

// Reads the fixture's nine records once for each test, through the store as the program would, and
// leaves building the report to the test, which may change the records first.
class InsuranceReportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A failed ASSERT_ in SetUp keeps the test body from running, so the tests can index
        // `records` and the groups without checking that the file was read.
        ASSERT_TRUE(open_bytes(insurance_fixture_bytes()));
        ASSERT_TRUE(read_report_records(services, file, definition, file.total_count, records));
        ASSERT_EQ(records.size(), 9u);
    }

    // Builds afresh from `records` at each call, so edits made to them beforehand show in the
    // result. The fixed day keeps the warranty count the same whenever the tests are run.
    InsuranceReport report(ReportGrouping grouping = ReportGrouping::location) {
        return build_insurance_report(records, definition, grouping, FIXTURE_TODAY);
    }

    static std::vector<std::string> names(const InsuranceReport& r) {
        std::vector<std::string> out;
        for (const ReportGroup& g : r.groups) out.push_back(g.name);
        return out;
    }
    static std::vector<int> numbers(const ReportGroup& g) {
        std::vector<int> out;
        for (const ReportRecord* r : g.rows) out.push_back(r->number);
        return out;
    }

    // A group's rows are pointers to records, not copies. Holding the records in the fixture keeps
    // them in place for the whole test.
    std::vector<ReportRecord> records;
};

TEST_F(InsuranceReportTest, GroupsFollowThePickListThenOtherValuesThenNone) {
    InsuranceReport r = report();
    // Choices without records (Attic, Bathroom, ...) have no section; case
    // and blanks round a value do not make a group of their own.
    EXPECT_THAT(names(r), ElementsAre("Basement", "Kitchen", "Living Room", "Attic Nook", "Zebra Room", "(none)"));
    // Record 9 has "kitchen " with a blank after it and still joins record 1. Within a group the
    // rows keep the file's order.
    EXPECT_THAT(numbers(r.groups[1]), ElementsAre(1, 9));
    // Record 2 has "living room" and joins record 5 under the pick list's spelling.
    EXPECT_THAT(numbers(r.groups[2]), ElementsAre(2, 5));
    // Record 3 has an empty location and record 6 has three blanks; both count as having none.
    EXPECT_THAT(numbers(r.groups[5]), ElementsAre(3, 6));
    EXPECT_TRUE(r.groups[5].none);

    InsuranceReport by_category = report(ReportGrouping::category);
    EXPECT_THAT(names(by_category), ElementsAre("Books", "Clocks", "Electronics", "Furniture", "Jewelry",
                                                "Lawn Equipment", "Tools/Supplies"));
    InsuranceReport flat = report(ReportGrouping::none);
    // An ungrouped report still has one group with the rows in it, so code that walks the groups
    // needs no special case.
    ASSERT_EQ(flat.groups.size(), 1u);
    EXPECT_THAT(numbers(flat.groups[0]), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

TEST_F(InsuranceReportTest, TotalsAreExactAndLeaveOutOnlyWhatDoesNotRead) {
    InsuranceReport r = report();
    // 1,234.50 from record 1 and 1,000,000.01 from record 9.
    EXPECT_EQ(r.groups[1].subtotals[0], "1,001,234.51");
    EXPECT_EQ(r.groups[2].subtotals[0], "899.99");  // "-7" left out
    EXPECT_EQ(r.groups[2].subtotals[1], "300.00");  // "about 300" left out
    EXPECT_EQ(r.groups[0].subtotals[0], "250.00");  // "$250" reads
    // Records 3 and 6 both hold the longest amount, 54 digits before the point, which is one cent
    // under a round number; twice that ends in .98. A double keeps about 16 digits, so a sum in
    // floating point would fail here.
    EXPECT_EQ(r.groups[5].subtotals[0], "1,999,999,999,999,999,999,999,999,999,999,999,999,999,999,999,999,999,999.98");
    // The other prices that read are 1,234.50, 1,000,000.01, 899.99, 12, 45.00 and 250, together
    // 1,002,441.50. The two longest amounts fall two cents short of their round sum, which leaves
    // .48.
    EXPECT_EQ(r.totals[0], "2,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,001,002,441.48");
    EXPECT_EQ(r.totals[1], "2,300.00");
    EXPECT_EQ(r.totals[2], "1,500.00");
    EXPECT_EQ(r.record_count, 9);
    // Records 2, 6, 7 and 9 have an empty proof, and record 4 has one of blanks only, which counts
    // as empty.
    EXPECT_EQ(r.no_proof, 5);
    // Record 1 ends on 12/31/27 and record 4 some time in 2027. Record 7 ends in December 2026 on
    // no stated day, perhaps before the 21st, so it is not counted.
    EXPECT_EQ(r.warranty_after_today, 2);
    EXPECT_EQ(r.records_with_unreadable, 4);
    // By column: "-7" among the prices, "about 300" and "12.345" among the appraisals, "n/a" among
    // the insured amounts.
    EXPECT_EQ((r.unreadable_counts), (std::array<int, 3>{1, 2, 1}));
    // Named in report order: by group, then row, then column.
    std::vector<std::string> named;
    // Basement comes first with record 8, then Living Room with 2 and 5, then the group without a
    // location with 6. File order would have put 8 last.
    for (const UnreadableAmount& u : r.unreadable)
        named.push_back(std::to_string(u.record) + " " + u.item + " " + report_field_label(u.field) + " " + u.value);
    EXPECT_THAT(named, ElementsAre("8 Mower Appraised Value 12.345", "2 Television Appraised Value about 300",
                                   "5 Mantel clock Purchase Price -7", "6 Necklace Insured Amount n/a"));
    EXPECT_EQ(r.amounts_in_use, (AmountFlags{true, true, true}));
}

TEST_F(InsuranceReportTest, TotalRowsForASpreadsheet) {
    auto rows = report_total_rows(report());
    // One row of column titles, six groups and the total, so rows[3] is the third group, Living
    // Room.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_THAT(rows[0], ElementsAre("Location", "Records", "Purchase Price", "Appraised Value", "Insured Amount",
                                     "Unreadable amounts"));
    EXPECT_THAT(rows[3], ElementsAre("Living Room", "2", "899.99", "300.00", "0.00", "2"));
    EXPECT_THAT(rows[7][0], "Total");
    // The same total as in the report but without commas, and still with every digit.
    EXPECT_EQ(rows[7][2], "2000000000000000000000000000000000000000000000001002441.48");
    auto flat = report_total_rows(report(ReportGrouping::none));
    // Without grouping there is no group row, since it would only repeat the total.
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0][0], "Group");
    // The long purchase total is compared with itself, which leaves that cell open; its digits are
    // checked above.
    EXPECT_THAT(flat[1], ElementsAre("Total", "9", flat[1][2], "2300.00", "1500.00", "4"));
}

TEST(InsuranceValues, WhatReadsAsAnAmount) {
    // Empty and blank fields read, so they are not listed as left out. The digits before the first
    // comma may be more than three, as in "1234,567,890.00", and the longest amount in the fixture
    // relies on that.
    for (const char* yes :
         {"", "  ", "0.00", "1,234.50", "1234.5", "12", "5.", ".5", "$250", " $ 1,000 ", "1234,567,890.00", "1,000."})
        EXPECT_TRUE(amount_reads(yes)) << yes;
    // At least one digit is needed, so "." and "$" alone fail. So do three decimals, a sign, a
    // comma with no digits before or after it, and words.
    for (const char* no : {"about 300", "-7", "12.345", "n/a", ".", "$", "1,,000", ",100", "100,", "1.2.3", "10%"})
        EXPECT_FALSE(amount_reads(no)) << no;
}

TEST(InsuranceValues, WarrantyAfterTodayOnlyWhenCertainlyLater) {
    const CalendarDate today{2026, 12, 21};
    // The day itself is not after today. A date without a day or month counts only if its whole
    // period lies ahead: 00/00/27 does, 12/00/26 does not. For two-digit years, 75 is 49 years
    // ahead as 2075 but 51 back as 1975, so it is taken as 2075. A month of 13 is no date, however
    // late its year.
    struct Case {
        const char* date;
        bool after;
    } cases[] = {
        {"12/22/26", true},  {"12/21/26", false}, {"01/01/27", true},  {"12/31/95", false}, {"00/00/27", true},
        {"12/00/26", false}, {"00/00/00", false}, {"13/01/30", false}, {"06/01/75", true},  // nearer 2075 than 1975
        {"06/01/76", false},                                                                // nearer 1976
        {"1/5/30", true},                                                                   // not yet normalised
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(warranty_after(c.date, today), c.after) << c.date;
}

TEST(InsuranceValues, StoredTextIsWindows1252) {
    // 0x80, 0x93 and 0x94 are the euro sign and curly quotes in Windows-1252 but control codes in
    // Latin-1, so this tells the two apart.
    EXPECT_EQ(report_text("Caf\xe9 \x80 5 \x93ok\x94"), "Caf\xc3\xa9 \xe2\x82\xac 5 \xe2\x80\x9cok\xe2\x80\x9d");
    EXPECT_EQ(report_text("plain"), "plain");
    // 0x81 has no character in Windows-1252 and becomes U+FFFD, the replacement character. The
    // literal is split because "b" would otherwise be read as one more hex digit of the escape.
    EXPECT_EQ(report_text("a\x81"
                          "b"),
              "a\xef\xbf\xbd"
              "b");
}

// ---- Pages -----------------------------------------------------------------

// Every character 10 units wide, lines 20 units apart (title 30).
class FixedMeasure final : public ReportMeasure {
public:
    int width(std::string_view text, ReportStyle style) const override {
        int chars = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so an
        // accented letter of two bytes is 10 units wide, not 20.
        for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return chars * (style == ReportStyle::title ? 15 : 10);
    }
    int line_height(ReportStyle style) const override { return style == ReportStyle::title ? 30 : 20; }
};

TEST(InsuranceLayout, WrapBreaksAtBlanksThenBetweenCharacters) {
    FixedMeasure m;
    // "Oak dining" is ten characters, exactly 100 units, so a line may fill the width completely.
    // The blank at the break is dropped.
    EXPECT_THAT(wrap_report_text("Oak dining table", 100, ReportStyle::regular, m), ElementsAre("Oak dining", "table"));
    // 50 units hold five characters. With no blank to break at, the text is cut every five, and
    // the hyphen is not used as a place to break.
    EXPECT_THAT(wrap_report_text("SN-1234567890", 50, ReportStyle::regular, m), ElementsAre("SN-12", "34567", "890"));
    // A character of two bytes is never cut in half.
    EXPECT_THAT(wrap_report_text("\xc3\xa9\xc3\xa9\xc3\xa9", 20, ReportStyle::regular, m),
                ElementsAre("\xc3\xa9\xc3\xa9", "\xc3\xa9"));
    // A carriage return with its line feed is one line end, so no empty line appears between "one"
    // and "two".
    EXPECT_THAT(wrap_report_text("one\r\ntwo\nthree", 1000, ReportStyle::regular, m),
                ElementsAre("one", "two", "three"));
    EXPECT_TRUE(wrap_report_text("", 100, ReportStyle::regular, m).empty());
    // Narrower than one character: one character a line, nothing lost.
    EXPECT_THAT(wrap_report_text("ab", 3, ReportStyle::regular, m), ElementsAre("a", "b"));
}

class InsuranceLayoutTest : public InsuranceReportTest {
protected:
    // The grouping goes into both the report and the options, and the two have to agree. Both are
    // left in members so that a test can change an option and lay out again.
    std::vector<ReportPage> pages(int width, int height, ReportGrouping grouping = ReportGrouping::location) {
        laid_out = report(grouping);
        options.grouping = grouping;
        options.title = "HOME.BVN, December 21, 2026";
        options.file_path = "/home/me/HOME.BVN";
        options.printed = FIXTURE_TODAY;
        return lay_out_insurance_report(laid_out, options, measure, width, height);
    }
    static std::vector<std::string> texts(const ReportPage& page) {
        std::vector<ReportText> sorted = page.texts;
        // Puts the texts in reading order, top to bottom and then left to right, since the order
        // in which the layout adds them is not relied on. The tests count on the title coming
        // first and the page number last.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ReportText& a, const ReportText& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::vector<std::string> out;
        for (const ReportText& t : sorted) out.push_back(t.text);
        return out;
    }
    // Matches a whole text, not a part of one, so a value that was wrapped over several lines is
    // not found.
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    FixedMeasure measure;
    ReportOptions options;
    InsuranceReport laid_out;
};

TEST_F(InsuranceLayoutTest, EveryPageHasTheTitleAndItsNumberAndEveryValueIsWhole) {
    std::vector<ReportPage> result = pages(1600, 700);
    ASSERT_GT(result.size(), 2u);
    std::vector<ReportText> all;
    for (std::size_t p = 0; p < result.size(); ++p) {
        std::vector<std::string> t = texts(result[p]);
        EXPECT_EQ(t.front(), options.title) << "page " << p + 1;
        EXPECT_EQ(t.back(), "Page " + std::to_string(p + 1) + " of " + std::to_string(result.size()));
        for (const ReportText& text : result[p].texts) {
            EXPECT_GE(text.x, 0);
            EXPECT_LE(text.x + measure.width(text.text, text.style), 1600) << text.text;
            EXPECT_LT(text.y, 700);
            ReportText on_page = text;
            // Moves page p down by p page heights, so that y keeps rising from page to page and a
            // column can be followed across a page break.
            on_page.y += static_cast<int>(p) * 700;
            all.push_back(on_page);
        }
    }
    // The longest amount wraps in its column, right-aligned, rather than
    // being cut: its lines, read down the column, give it whole.
    auto first = std::find_if(all.begin(), all.end(), [](const ReportText& t) {
        // Looks for a piece of more than four characters that begins the longest amount; shorter
        // pieces could come from somewhere else.
        return t.text.size() > 4 && LONGEST_AMOUNT.starts_with(t.text);
    });
    ASSERT_NE(first, all.end());
    // Right-aligned lines share their right edge while their left edges differ with their length,
    // so the right edge identifies the column.
    const int right = first->x + measure.width(first->text, first->style);
    std::vector<ReportText> column;
    for (const ReportText& t : all)
        if (t.x + measure.width(t.text, t.style) == right && t.y >= first->y && t.style == ReportStyle::regular)
            column.push_back(t);
    std::sort(column.begin(), column.end(), [](const ReportText& a, const ReportText& b) { return a.y < b.y; });
    std::string joined;
    for (const ReportText& t : column) joined += t.text;
    // Amounts of later rows end at the same edge and are joined on as well, so only the start of
    // the text is compared.
    EXPECT_TRUE(joined.starts_with(LONGEST_AMOUNT)) << joined;
    EXPECT_GT(column.size(), 1u);
    // Each record's row comes once.
    for (const char* item :
         {"Oak table", "Television", "Ring", "Old books", "Mantel clock", "Necklace", "Drill", "Mower", "Cuckoo clock"})
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [item](const ReportText& t) { return t.text == item; }), 1)
            << item;
}

TEST_F(InsuranceLayoutTest, HeadingsStayWithTheirRowsAndRepeatOnTheNextPage) {
    std::vector<ReportPage> result = pages(1600, 420);
    ASSERT_GT(result.size(), 3u);
    for (std::size_t p = 0; p < result.size(); ++p) {
        std::vector<std::string> t = texts(result[p]);
        // A group heading is followed on its page by the column titles and a row.
        for (std::size_t i = 0; i < t.size(); ++i) {
            bool heading = t[i].ends_with(" record)") || t[i].ends_with(" records)");
            if (heading && p > 0) {
                // The last text is the page number, so at least three texts must stand between the
                // heading and it. A heading at index 1 needs texts at 2, 3 and 4 and the page
                // number at 5 or later.
                EXPECT_LT(i + 3, t.size() - 1) << "heading " << t[i] << " ends page " << p + 1;
            }
        }
    }
    // A group that goes on to the next page says so there.
    bool continued = false;
    for (const ReportPage& page : result)
        for (const std::string& s : texts(page)) continued = continued || s.find("(continued)") != std::string::npos;
    EXPECT_TRUE(continued);
    std::vector<std::string> last = texts(result.back());
    EXPECT_TRUE(has(last, "Grand total, 9 records"));
}

TEST_F(InsuranceLayoutTest, CoverBlockNamesWhatIsLeftOutOfTheTotals) {
    // Large enough for the whole report on one page with these lines unwrapped, so each can be
    // looked up as a single text.
    std::vector<ReportPage> result = pages(2400, 3000);
    ASSERT_EQ(result.size(), 1u);
    std::vector<std::string> t = texts(result[0]);
    EXPECT_TRUE(has(t, "4 amounts in 4 records do not read as amounts:"));
    EXPECT_TRUE(has(t, "Record 2, Television: Appraised Value \"about 300\""));
    EXPECT_TRUE(has(t, "Record 6, Necklace: Insured Amount \"n/a\""));
    EXPECT_TRUE(has(t, "5 records"));  // no proof of purchase
    EXPECT_TRUE(has(t, "2 records"));  // warranty after today
    EXPECT_TRUE(has(t, "2,300.00"));
    // Without the Appraised Value column its totals and names are gone.
    options.columns = {true, false, true};
    // The same report is laid out again: columns are chosen at layout, not when the report is
    // built. "about 300" and "12.345" go with their column, which leaves "-7" and "n/a", two
    // amounts in two records.
    result = lay_out_insurance_report(laid_out, options, measure, 2400, 3000);
    t = texts(result[0]);
    EXPECT_TRUE(has(t, "2 amounts in 2 records do not read as amounts:"));
    EXPECT_FALSE(has(t, "Appraised Value"));
    EXPECT_FALSE(has(t, "2,300.00"));
}

TEST_F(InsuranceLayoutTest, SerialNumbersStayWholeWhileNamesWrapAtTheirBlanks) {
    // A serial number of 17 characters and an item name of many words.
    records[0].fields[REPORT_SERIAL] = "SN-ABCDEFGH-01234";
    records[0].fields[REPORT_ITEM_NAME] = "Oak dining table with two leaves and six matching chairs";
    // Built after the edits, so that the new serial number and name are in it.
    laid_out = report(ReportGrouping::none);
    options.grouping = ReportGrouping::none;
    options.title = "HOME";
    // The least width holds the serial number whole: a page that narrow
    // (the painter makes the font smaller to get there) breaks no code.
    const int least = insurance_report_least_width(laid_out, options, measure);
    // The great height keeps everything on one page, so only the width can force a line to wrap.
    std::vector<ReportPage> result = lay_out_insurance_report(laid_out, options, measure, least, 100000);
    ASSERT_EQ(result.size(), 1u);
    std::vector<std::string> t = texts(result[0]);
    EXPECT_TRUE(has(t, "SN-ABCDEFGH-01234"));
    // These 16 characters take 160 units and the serial number 170. Adding "with" would take 210,
    // so the name breaks before it.
    EXPECT_TRUE(has(t, "Oak dining table"));
    EXPECT_FALSE(has(t, "Oak dining table with two leaves and six matching chairs"));
}

TEST_F(InsuranceLayoutTest, EveryPageWithRowsOrTotalsHasTheColumnTitles) {
    // Whatever the page height, a page whose amounts are printed (rows,
    // subtotals, the grand total alone) has the titles that name them.
    for (ReportGrouping grouping : {ReportGrouping::location, ReportGrouping::none}) {
        // A step of 20 is one line of text, so each height moves the page breaks by about a line
        // and lets them fall at many different places among rows, subtotals and the grand total.
        for (int height = 300; height <= 1200; height += 20) {
            std::vector<ReportPage> result = pages(1600, height, grouping);
            int checked = 0;
            for (std::size_t p = 0; p < result.size(); ++p) {
                std::vector<std::string> t = texts(result[p]);
                auto starts = [&t](const char* with) {
                    return std::any_of(t.begin(), t.end(),
                                       [with](const std::string& s) { return s.starts_with(with); });
                };
                // A page counts as printing amounts if it has a subtotal, the grand total or one
                // of four item names short enough to stay on one line. Pages with none of these
                // are passed over.
                bool amounts = starts("Subtotal ") || starts("Grand total") || has(t, "Oak table") || has(t, "Mower") ||
                               has(t, "Drill") || has(t, "Ring");
                if (!amounts) continue;
                ++checked;
                EXPECT_TRUE(starts("Item")) << "height " << height << ", page " << p + 1;
            }
            // If no page were recognised, the check in the loop would not run and the test would
            // pass without testing anything.
            EXPECT_GT(checked, 0);
        }
    }
}

}  // namespace
}  // namespace belvane::test_support
