/*
 * Checks the layout arithmetic of lists and record pages with plain numbers, so no window, printer
 * or real font is needed. The list tests follow one path: a string of widths is read into
 * ColumnWidths, these with a layout and the form's fields give a RowGeometry, and from that the
 * values of a row and the titles above it are placed. Later tests cover paging, copies, headings,
 * font heights, the single-record page and text wrapping, which take their sizes as arguments. The
 * helpers at the top build the same fields, widths and padded layouts afresh for each caller, so
 * the tests do not depend on one another's order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/column_widths.h"
#include "report/list_row.h"
#include "report/page_layout.h"
#include "resources/resources.h"

namespace belvane {
namespace {

// Entry n starts at character 3n: two digits and a blank. The blank that ends the first literal
// keeps this spacing across the join; without it the entries after the join would be read one
// character off.
constexpr std::string_view STRING_5 =
    "16 14 19 16 12 12 11 08 16 16 12 16 16 12 16 16 14 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00";

// Ten units a character, but "i" takes four and "W" sixteen, so a test
// notices where real widths and not character counts are needed.
class FakeMeasure : public TextMeasure {
public:
    int text_width(std::string_view text) const override {
        int width = 0;
        for (char ch : text) width += ch == 'i' ? 4 : ch == 'W' ? 16 : 10;
        return width;
    }
};

// The form's own seventeen fields, its amount boxes the amounts.
std::vector<ListField> form_fields() {
    // A field's place in this vector is its field number, the one used in layouts and in the list
    // of values, so the order of the resource table has to be kept.
    std::vector<ListField> fields;
    for (const resources::FieldResource& f : resources::FIELDS)
        fields.push_back({std::string(f.label), f.control == resources::ControlType::amount});
    return fields;
}

// Pads to forty entries with 41, which ends a layout just as 40 does, so a test need write only
// the columns it wants. More than forty entries would be cut off by the resize.
std::vector<int16_t> layout_of(std::initializer_list<int16_t> entries) {
    std::vector<int16_t> layout(entries);
    layout.resize(40, 41);
    return layout;
}

// The columns of `entries` over the form's fields with string 5's widths.
RowGeometry geometry_of(std::initializer_list<int16_t> entries, int char_width) {
    auto fields = form_fields();
    return row_geometry(layout_of(entries), fields, read_column_widths(STRING_5), char_width);
}

TEST(ColumnWidths, ReadFromStringFiveAtEveryThirdCharacter) {
    ColumnWidths widths = read_column_widths(STRING_5);
    const int expected[17] = {16, 14, 19, 16, 12, 12, 11, 8, 16, 16, 12, 16, 16, 12, 16, 16, 14};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(widths.of(i), expected[i]) << "field " << i;
    for (int i = 17; i < 40; ++i) EXPECT_EQ(widths.of(i), 0) << "field " << i;
    EXPECT_EQ(widths.of(41), 0);
    EXPECT_EQ(widths.of(-1), 0);
}

TEST(ColumnWidths, ShortOrDamagedTextReadsZeroWhereNothingStands) {
    // Entry 1 starts at character 3, on the "x", and reads as 0 although a digit follows. Entry 2
    // starts at character 6 and takes the lone "7". Entry 3 would start at character 9, past the
    // end.
    ColumnWidths widths = read_column_widths("20 x5 7");
    EXPECT_EQ(widths.of(0), 20);
    EXPECT_EQ(widths.of(1), 0);
    EXPECT_EQ(widths.of(2), 7);
    EXPECT_EQ(widths.of(3), 0);
    // Runs of digits cannot overflow the entry.
    EXPECT_EQ(read_column_widths("99999999999").of(0), 9999);
}

TEST(ColumnTitle, CutAtTheLastBlankWhenTwoCharactersFollow) {
    // The rest keeps its leading blank, so the two parts joined give the label again. "Model #"
    // has a single character after its blank and stays whole, while "Ab cd" has two and is cut.
    struct Case {
        const char* label;
        const char* first;
        const char* rest;
    } cases[] = {
        {"Purchase Price", "Purchase", " Price"},
        {"Proof of Purchase", "Proof of", " Purchase"},
        {"Warranty Expiration", "Warranty", " Expiration"},
        {"Model #", "Model #", ""},
        {"Serial #", "Serial #", ""},
        {"Category", "Category", ""},
        {"Ab cd", "Ab", " cd"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ColumnTitle title = split_column_title(c.label);
        EXPECT_EQ(title.first, c.first) << c.label;
        EXPECT_EQ(title.rest, c.rest) << c.label;
        EXPECT_EQ(column_title(c.label), c.first);
    }
}

TEST(RowGeometry, ColumnsFollowTheLayoutWithWidthsInCharacters) {
    RowGeometry g = geometry_of({2, 3, 4, 10, 9}, 7);
    ASSERT_EQ(g.columns.size(), 5u);
    const int fields_expected[] = {2, 3, 4, 10, 9};
    // Each left edge is the sum of the widths before it: fields 2, 3, 4 and 10 are 19, 16, 12 and
    // 12 characters wide, giving 19, 35, 47 and 59. Field 9 adds 16 more for a row of 75.
    const int lefts[] = {0, 19 * 7, 35 * 7, 47 * 7, 59 * 7};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g.columns[i].field, fields_expected[i]);
        EXPECT_EQ(g.columns[i].left, lefts[i]);
    }
    EXPECT_EQ(g.columns[4].width, 16 * 7);
    // The room for a value is two characters less than the column, which keeps neighbouring values
    // apart.
    EXPECT_EQ(g.columns[4].room, 14 * 7);
    EXPECT_TRUE(g.columns[4].amount);
    EXPECT_FALSE(g.columns[0].amount);
    EXPECT_EQ(g.row_width, 75 * 7);
    EXPECT_EQ(g.scroll_range(), 75);
}

TEST(RowGeometry, LayoutEndsAtFortyAndSkipsFieldsTheFormLacks) {
    auto fields = form_fields();
    // 25 names no field and takes up no width, so field 1 starts at 160, right after field 0. The
    // 40 ends the layout, so the 2 behind it is not reached and the row is 160 + 140 units wide.
    std::vector<int16_t> layout = {0, 25, 1, 40, 2};
    RowGeometry g = row_geometry(layout, fields, read_column_widths(STRING_5), 10);
    ASSERT_EQ(g.columns.size(), 2u);
    EXPECT_EQ(g.columns[1].field, 1);
    EXPECT_EQ(g.columns[1].left, 160);
    EXPECT_EQ(g.row_width, 300);
    // The scroll range counts characters, the row width divided by the character width, so a
    // character width of 0 needs an answer of its own: 0.
    EXPECT_EQ(row_geometry(layout, fields, read_column_widths(STRING_5), 0).scroll_range(), 0);
}

TEST(ListRow, ValueWiderThanItsColumnDrawsItsLongestFittingBeginning) {
    FakeMeasure measure;
    // Year (8 wide) then Make: Year's value may use 6 characters.
    RowGeometry g = geometry_of({7, 5}, 10);
    std::vector<std::string> values(17);
    values[7] = "19951996";
    values[5] = "Oak";
    auto placed = lay_out_list_row(g, values, measure, 100, 0);
    ASSERT_EQ(placed.size(), 2u);
    // The room is 60 units: six digits of ten fit. Further down the same 60 units hold fifteen "i"
    // of four, but three "W" of sixteen, since a fourth would reach 64.
    EXPECT_EQ(placed[0].text, "199519");
    EXPECT_EQ(placed[0].x, 100);
    EXPECT_EQ(placed[1].text, "Oak");
    EXPECT_EQ(placed[1].x, 180);
    // Narrow letters fit more of a value than their count suggests.
    values[7] = "iiiiiiiiiiiiiiiiiiii";
    placed = lay_out_list_row(g, values, measure, 0, 0);
    EXPECT_EQ(placed[0].text.size(), 15u);
    values[7] = "WWWWW";
    placed = lay_out_list_row(g, values, measure, 0, 0);
    EXPECT_EQ(placed[0].text, "WWW");
}

TEST(ListRow, AmountsEndTwoCharactersBeforeTheColumnEnd) {
    FakeMeasure measure;
    RowGeometry g = geometry_of({2, 9}, 10);
    std::vector<std::string> values(17);
    values[2] = "Lamp";
    for (const char* amount : {"0.00", "1,234.50", "999,999.00"}) {
        values[9] = amount;
        auto placed = lay_out_list_row(g, values, measure, 20, 0);
        ASSERT_EQ(placed.size(), 2u);
        // Amounts are aligned by their right end: 20 for the origin, 190 for the first column and
        // 140 of room in the second make 350. "0.00" is 40 wide and so starts at 310, "999,999.00"
        // is 100 wide and starts at 250.
        EXPECT_EQ(placed[1].x + measure.text_width(placed[1].text), 20 + 190 + 140) << amount;
    }
    // Scrolled by three characters, everything moves thirty units left.
    values[9] = "12.00";
    auto placed = lay_out_list_row(g, values, measure, 20, 3);
    EXPECT_EQ(placed[0].x, 20 - 30);
    EXPECT_EQ(placed[1].x + 50, 20 + 190 + 140 - 30);
}

TEST(ListRow, EmptyAndMissingValuesDrawNothing) {
    FakeMeasure measure;
    auto fields = form_fields();
    RowGeometry g = geometry_of({2, 3}, 10);
    // Three values reach up to field 2, so the column of field 3 has no value at all. It must be
    // passed over like an empty one, not read beyond the end of the vector.
    std::vector<std::string> values(3);
    values[3 - 1] = "";
    EXPECT_TRUE(lay_out_list_row(g, values, measure, 0, 0).empty());
    // A zero-width column leaves its value out rather than drawing it.
    ColumnWidths narrow = read_column_widths("00 01 02");
    RowGeometry tiny = row_geometry(layout_of({0, 1, 2}), fields, narrow, 10);
    std::vector<std::string> three = {"a", "b", "c"};
    // Less the two characters kept free, widths of 0, 1 and 2 leave no room, so not even a single
    // letter is placed.
    EXPECT_TRUE(lay_out_list_row(tiny, three, measure, 0, 0).empty());
}

TEST(ListTitles, CentredOverTheirColumnsOnTwoLines) {
    FakeMeasure measure;
    auto fields = form_fields();
    RowGeometry g = geometry_of({4, 9}, 10);
    auto first = lay_out_titles(g, fields, measure, 5, TitleLine::First);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, "Model #");
    // Titles are centred on the full column width, not on the smaller room for values: column 4 is
    // 120 wide, its middle is 60, and "Model #" takes half of its 70 units off that.
    EXPECT_EQ(first[0].x, 5 + 60 - 35);
    EXPECT_EQ(first[1].text, "Purchase");
    EXPECT_EQ(first[1].x, 5 + 120 + 80 - 40);
    auto rest = lay_out_titles(g, fields, measure, 5, TitleLine::Rest);
    // "Model #" was not split, so the second line has no entry for its column and the sole entry
    // belongs to field 9.
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].text, " Price");
    EXPECT_EQ(rest[0].x, 5 + 120 + 80 - 27);  // " Price" is 54 wide
    // The list view's band moves with the scroll position.
    EXPECT_EQ(title_band_left(10, 0), 5);
    EXPECT_EQ(title_band_left(10, 4), -35);
}

TEST(ListPages, RowsPerPageAndPageCount) {
    struct Case {
        int height, line, selected, rows, pages;
    } cases[] = {
        {3300, 50, 120, 59, 3}, {3300, 50, 59, 59, 1}, {3300, 50, 60, 59, 2}, {3300, 50, 1, 59, 1},
        {3300, 50, 0, 59, 1},   {300, 50, 4, 1, 4},  // too short for the titles: still one row a page
        {3300, 0, 3, 3293, 1},
    };
    // A page gives up seven lines: 3300 / 50 is 66, which leaves 59 rows. Pages are rounded up, so
    // 60 rows need a second page, yet no rows at all still count as one page. A line height of 0
    // is taken as 1, hence 3300 - 7 = 3293 rows.
    for (const Case& c : cases) {
        ListPages p = list_pages(300, 2550, c.height, c.line, 1000, c.selected);
        EXPECT_EQ(p.rows_per_page, c.rows) << c.height << "/" << c.line;
        EXPECT_EQ(p.page_count, c.pages) << c.selected;
    }
}

TEST(ListPages, QuarterInchMarginAndWidthCheck) {
    ListPages p = list_pages(300, 2550, 3300, 50, 2475, 10);
    EXPECT_EQ(p.margin, 75);
    // The row width reported includes the margin: 2475 + 75 just fills the 2550 of the page and
    // still fits, and one unit more is too wide.
    EXPECT_EQ(p.row_width, 2550);
    EXPECT_FALSE(p.too_wide);
    EXPECT_TRUE(list_pages(300, 2550, 3300, 50, 2476, 10).too_wide);
}

TEST(ListPages, RowsStartOnTheSixthLineBelowTwoTitleLines) {
    EXPECT_EQ(list_row_top(0, 50), 250);
    // Row 58 is the last of the 59 on a page 66 lines high. It takes the line from 3150 to 3200,
    // which leaves two lines free below it.
    EXPECT_EQ(list_row_top(58, 50), 63 * 50);
    EXPECT_EQ(list_title_top(TitleLine::First, 50), 100);
    EXPECT_EQ(list_title_top(TitleLine::Rest, 50), 150);
}

TEST(PageOrder, CopiesWithAndWithoutCollation) {
    // The pages come first in the arguments, then the copies. Collated copies repeat the whole run
    // of pages; otherwise each page is repeated before the next one.
    EXPECT_EQ(page_order(2, 3, true), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(page_order(2, 3, false), (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(page_order(3, 1, true), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(page_order(3, 1, false), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(page_order(2, 0, true).empty());
}

TEST(PageHeading, TitleWithoutItsStarAndACountOnlyForSeveralPages) {
    EXPECT_EQ(document_name("Belvane - HOUSE.BVN*", LIST_DOCUMENT_NAME_MAX), "Belvane - HOUSE.BVN");
    EXPECT_EQ(document_name("Belvane - HOUSE.BVN", LIST_DOCUMENT_NAME_MAX), "Belvane - HOUSE.BVN");
    std::string long_title(100, 'x');
    // The star is taken off before the length is cut. The record limit shows it: 100 letters and a
    // star come back as the 100 letters.
    EXPECT_EQ(document_name(long_title + "*", LIST_DOCUMENT_NAME_MAX).size(), 79u);
    EXPECT_EQ(document_name(long_title + "*", RECORD_DOCUMENT_NAME_MAX).size(), 100u);
    // Pages are numbered from 0 in the call and from 1 in the heading.
    EXPECT_EQ(page_heading("Belvane - HOUSE.BVN", 0, 3), "Belvane - HOUSE.BVN    (1 of 3)");
    EXPECT_EQ(page_heading("Belvane - HOUSE.BVN", 2, 3), "Belvane - HOUSE.BVN    (3 of 3)");
    EXPECT_EQ(page_heading("Belvane - HOUSE.BVN", 0, 1), "Belvane - HOUSE.BVN");
}

TEST(PrinterFont, FormHeightReadAsPoints) {
    EXPECT_EQ(printer_font_height(72, -13), 13);
    // The height is points times resolution over 72, with the fraction dropped: 300 * 13 / 72 is
    // 54.2 and gives 54, 600 * 8 / 72 is 66.7 and gives 66. The sign does not matter, and the
    // result is at least 1.
    EXPECT_EQ(printer_font_height(300, -13), 54);
    EXPECT_EQ(printer_font_height(600, -8), 66);
    EXPECT_EQ(printer_font_height(300, 13), 54);
    EXPECT_EQ(printer_font_height(300, 0), 1);
}

TEST(RecordPage, LabelsEndAtTheWidestLabelAndDescriptionLinesUp) {
    FakeMeasure measure;
    std::vector<std::string> labels = {"Year", "Model #"};
    std::vector<std::string> values = {"1995", ""};
    std::vector<std::string> description = {"first line", "", "third"};
    RecordPage page = lay_out_record_page(labels, values, description, measure, 20, 1000, 2000);
    // "Description:   " (138 units) is wider, but L comes from the labels alone.
    EXPECT_EQ(page.label_end, 110);
    EXPECT_EQ(page.widest_value, 40);
    EXPECT_FALSE(page.too_wide);
    // The first row stands three lines down, at 3 * 20. The empty value of "Model #" places
    // nothing though its label stays, and the empty description line places nothing but still uses
    // up the row at 120.
    std::vector<PlacedLine> expected = {
        {110 - 80, 60, "Year:   "},       {110, 60, "1995"},        {0, 80, "Model #:   "},
        {110 - 138, 100, "Description:"}, {110, 100, "first line"}, {110, 140, "third"},
    };
    ASSERT_EQ(page.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page.lines[i].x, expected[i].x) << i;
        EXPECT_EQ(page.lines[i].y, expected[i].y) << i;
        EXPECT_EQ(page.lines[i].text, expected[i].text) << i;
    }
    // The colons line up: every label line and "Description:" end 30 units
    // (the three blanks) before L.
    EXPECT_EQ(page.lines[3].x + measure.text_width("Description:"), 110 - 30);
}

TEST(RecordPage, TooWideAndLinesBelowThePageAreLost) {
    FakeMeasure measure;
    std::vector<std::string> labels = {"Item Name"};
    std::vector<std::string> values = {std::string(50, 'x')};
    RecordPage page = lay_out_record_page(labels, values, {}, measure, 20, 630, 80);
    // The label takes 130 units with its colon and blanks, the value 500. Reaching the page width
    // exactly already counts as too wide here, unlike in the list, so a page of 631 is the first
    // that fits.
    EXPECT_EQ(page.label_end + page.widest_value, 630);
    EXPECT_TRUE(page.too_wide);
    // Row 3 ends at 80 and fits; the description's row 4 does not.
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[1].y, 60);
    EXPECT_FALSE(lay_out_record_page(labels, values, {}, measure, 20, 631, 80).too_wide);
}

TEST(WrapText, BreaksAtBlanksLineEndsAndInsideLongWords) {
    FakeMeasure measure;
    // The blank at a break is dropped, and a line may fill the width exactly, as "one two" does
    // with 70. A carriage return and line feed together end one line. A line end at the very end
    // opens one more, empty line, while an empty text has none.
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, {}},
        {"short", 100, {"short"}},
        {"one two three", 70, {"one two", "three"}},
        {"one\r\ntwo\nthree\rfour", 100, {"one", "two", "three", "four"}},
        {"a\r\n\r\nb", 100, {"a", "", "b"}},
        {"abcdefghjk", 40, {"abcd", "efgh", "jk"}},
        {"ab cdefghjklm", 50, {"ab", "cdefg", "hjklm"}},
        {"ends\r\n", 100, {"ends", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, measure, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace belvane
