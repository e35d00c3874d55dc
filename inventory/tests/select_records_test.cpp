/*
 * Runs selections by key, range and check mark on small data files and checks the index that
 * results: selected records in front, the others behind, with a count of the selected ones and a
 * current position. The source and the result mode decide which records are judged and what
 * becomes of those that pass. Refusals and file errors are checked through the messages shown and
 * through what is left of the index. A last, randomized test compares reading single values in
 * chunks with reading the same lines one by one.
 */
#include <gtest/gtest.h>

#include <random>

#include "select/selection.h"
#include "select_fixture.h"
#include "store/read_cache.h"

namespace belvane {
namespace {

using testing::BOUGHT;
using testing::CATEGORY;
using testing::ITEM;
using testing::PRICE;
using testing::YEAR;

class Selection : public testing::DataFileFixture {
protected:
    SelectionOutcome select(SelectionSource source, ResultMode mode, int field, RecordTest test) {
        return run_selection(services, file, definition, SelectionRequest{source, mode, field, test}, {});
    }
    // Judges the whole file and replaces the selection, so the former selection has no say in the
    // range cases.
    SelectionOutcome select_range(int field, std::string lower, std::string upper) {
        return select(SelectionSource::whole_file, ResultMode::replace, field,
                      RangeTest{std::move(lower), std::move(upper)});
    }
};

TEST_F(Selection, EmptyKeyKeepsTheSelectionAndShowsItsLastRecord) {
    add_values(ITEM, {"a", "b", "c", "d", "e"});
    write({3, 1, 4, 0, 2}, 3);
    EXPECT_EQ(select(SelectionSource::current_selection, ResultMode::replace, ITEM, KeyValueTest{"", false}),
              SelectionOutcome::selected);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 4, 0, 2}));
    EXPECT_EQ(file.selected_count, 3);
    // All three selected records stay, so position 2 is the last of them.
    EXPECT_EQ(file.current, 2);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Selection, RemovingEveryRecordIsRefusedAndLeavesTheIndexAsItWas) {
    add_values(ITEM, {"Lamp", "lamp shade", "Table", "LAMP"});
    write({3, 0, 1, 2}, 3);
    file.current = 2;
    // Records 3, 0 and 1 all contain the key once case is ignored, so removing them would leave
    // nothing selected.
    EXPECT_EQ(select(SelectionSource::current_selection, ResultMode::remove, ITEM, KeyValueTest{"lamp", false}),
              SelectionOutcome::refused);
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_EMPTY_SELECTION}));
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::information);
    EXPECT_EQ(order(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(file.selected_count, 3);
    // Unlike the order and the count, the position does change on a refusal: it goes from 2 to the
    // front.
    EXPECT_EQ(file.current, 0);
}

TEST_F(Selection, RemoveKeepsTheFailingRecordsInOrder) {
    add_values(ITEM, {"Lamp", "Chair", "lamp", "Desk", "Bed"});
    write({4, 0, 1, 2, 3}, 4);
    select(SelectionSource::current_selection, ResultMode::remove, ITEM, KeyValueTest{"LAMP", false});
    EXPECT_EQ(selection(), (std::vector<int>{4, 1}));
    // Records 0 and 2 leave the selection but keep their order behind it, ahead of record 3, which
    // was not selected before.
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 0, 2, 3}));
    EXPECT_EQ(file.current, 1);
}

TEST_F(Selection, AddPutsPassingRecordsBehindTheFormerSelection) {
    add_values(ITEM, {"x1", "keep a", "x2", "keep b", "x3", "keep c", "x4"});
    write({6, 0, 1, 2, 3, 4, 5}, 2);
    EXPECT_EQ(select(SelectionSource::whole_file, ResultMode::add, ITEM, KeyValueTest{"keep", true}),
              SelectionOutcome::selected);
    // Records 6 and 0 do not contain the key and still stay in front. Of the five behind them 1, 3
    // and 5 join the selection, 2 and 4 close the order, and position 4 is the last of the five
    // now selected.
    EXPECT_EQ(order(), (std::vector<int>{6, 0, 1, 3, 5, 2, 4}));
    EXPECT_EQ(file.selected_count, 5);
    EXPECT_EQ(file.current, 4);
}

TEST_F(Selection, AddWithNothingPassingKeepsTheSelectionWithoutAMessage) {
    add_values(ITEM, {"a", "b", "c"});
    write({2, 0, 1}, 2);
    // Adding cannot empty the selection, so finding nothing is no reason to refuse here, as it is
    // when replacing or removing.
    EXPECT_EQ(select(SelectionSource::whole_file, ResultMode::add, ITEM, KeyValueTest{"zz", false}),
              SelectionOutcome::selected);
    EXPECT_EQ(order(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(file.selected_count, 2);
    EXPECT_EQ(file.current, 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Selection, WholeFileReplaceJudgesEveryRecord) {
    add_values(CATEGORY, {"Books", "China", "books", "Clocks"});
    write({0, 1, 2, 3}, 1);
    select(SelectionSource::whole_file, ResultMode::replace, CATEGORY, KeyValueTest{"Books", true});
    EXPECT_EQ(selection(), (std::vector<int>{0}));
    // Record 2 is outside the selection left by the first call and is still found, so a replace
    // from the whole file does not depend on what was selected before.
    select(SelectionSource::whole_file, ResultMode::replace, CATEGORY, KeyValueTest{"Books", false});
    EXPECT_EQ(selection(), (std::vector<int>{0, 2}));
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 1, 3}));
}

TEST_F(Selection, DescriptionIsSearchedUpToItsFirstLineBreak) {
    add({{ITEM, "a"}}, "old brass clock\r\nbought in Paris");
    add({{ITEM, "b"}}, "Paris");
    add({{ITEM, "c"}}, "");
    write();
    select(SelectionSource::whole_file, ResultMode::replace, DESCRIPTION_FIELD, KeyValueTest{"paris", false});
    // Record 0 has the word as well, but only behind its line break, so it must not be found.
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    select(SelectionSource::whole_file, ResultMode::replace, DESCRIPTION_FIELD, KeyValueTest{"clock", false});
    EXPECT_EQ(selection(), (std::vector<int>{0}));
}

// Value k goes into record k, and `selected` lists the records expected within the bounds. An
// empty list expects a refusal with a message, not an empty selection.
struct RangeCase {
    const char* name;
    int field;
    std::vector<std::string> values;
    std::string lower, upper;
    std::vector<int> selected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class Ranges : public Selection, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(Ranges, SelectTheRecordsWithinTheBounds) {
    const RangeCase& c = GetParam();
    add_values(c.field, c.values);
    write();
    const SelectionOutcome outcome = select_range(c.field, c.lower, c.upper);
    if (c.selected.empty()) {
        EXPECT_EQ(outcome, SelectionOutcome::refused);
        EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_EMPTY_SELECTION}));
    } else {
        EXPECT_EQ(selection(), c.selected);
    }
}

// Both bounds are inclusive and compare by value, not as text: 999 to 1,000.00 takes 999.00 and
// 1,000.00 but neither 998.99 nor 1,000.01. Typed bounds need not have the stored form, so "$12",
// "6" and "5-31-95" work. Years compare by their two digits, which puts 01/01/05 below 1/1/95. The
// lambda makes the case name part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Ranges,
    ::testing::Values(
        RangeCase{"AmountsAround999And1000",
                  PRICE,
                  {"999.00", "1,000.01", "1,000.00", "998.99", "0.00"},
                  "999",
                  "1,000.00",
                  {0, 2}},
        RangeCase{"AmountUpperOnly", PRICE, {"12.00", "0.00", "1,234.50", "100.00"}, "", "100", {0, 1, 3}},
        RangeCase{"AmountLowerOnly", PRICE, {"12.00", "0.00", "1,234.50"}, "$12", "", {0, 2}},
        RangeCase{"AmountsAsTypedBecomeKeys", PRICE, {"5.00", "50.00", "500.00"}, "6", "499.999", {1, 2}},
        RangeCase{"DateUpperOnlyTakesTheEmptyDate",
                  BOUGHT,
                  {"", "01/01/95", "12/31/95", "06/15/94"},
                  "",
                  "6/30/95",
                  {0, 1, 3}},
        RangeCase{"DateLowerOnlyRefusesTheEmptyDate", BOUGHT, {"", "01/01/95", "00/00/00"}, "1/1/95", "", {1}},
        RangeCase{"TwoDigitYearsCompare", BOUGHT, {"01/01/05", "01/01/95", "03/02/99"}, "1/1/95", "", {1, 2}},
        RangeCase{
            "BothDateBounds", BOUGHT, {"05/03/95", "05/04/95", "05/02/95", "06/01/95"}, "5/3/95", "5-31-95", {0, 1}},
        RangeCase{"NoBoundSelectsNothing", BOUGHT, {"01/01/95", ""}, "", "", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Selection, CheckMarkGoesByTheFirstLetter) {
    definition.fields[YEAR].letter = 'b';
    add_values(YEAR, {"Yes", "No", "yes", "", "Y", "maybe"});
    write();
    select(SelectionSource::whole_file, ResultMode::replace, YEAR, CheckMarkTest{true});
    EXPECT_EQ(selection(), (std::vector<int>{0, 2, 4}));
    select(SelectionSource::whole_file, ResultMode::replace, YEAR, CheckMarkTest{false});
    // The two tests split the file between them: whatever does not begin with a y in either case,
    // "maybe" included, counts as not marked.
    EXPECT_EQ(selection(), (std::vector<int>{1, 3, 5}));
}

TEST_F(Selection, AFileThatCannotBeOpenedChangesNothing) {
    add_values(ITEM, {"a", "b"});
    write({1, 0}, 1);
    // The path changes only after the file is written, so there is an index that a failed open
    // could spoil.
    file.path += ".missing";
    EXPECT_EQ(select(SelectionSource::whole_file, ResultMode::replace, ITEM, KeyValueTest{"a", false}),
              SelectionOutcome::not_opened);
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_LOAD_FILE}));
    EXPECT_NE(messages.shown()[0].text.find(file.path), std::string::npos);
    EXPECT_EQ(order(), (std::vector<int>{1, 0}));
    EXPECT_EQ(file.selected_count, 1);
}

// Record 2 stands 70 KB further on, past superseded copies, so reading it
// needs a second read from the disk, which is made to fail.
TEST_F(Selection, AnUnreadableRecordEndsThePassWithWhatWasReached) {
    add_values(ITEM, {"lamp", "chair"});
    pad(70000);
    add_values(ITEM, {"lamp", "lamp"});
    write({0, 1, 2, 3});
    faulty.fail(FileOp::read, 2);
    // The pass ends early but still counts as a selection: record 0 is kept, record 1 is dropped,
    // and record 2 stops it.
    EXPECT_EQ(select(SelectionSource::whole_file, ResultMode::replace, ITEM, KeyValueTest{"lamp", false}),
              SelectionOutcome::selected);
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_READ_RECORD}));
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::error);
    // Kept so far, then the two not judged in their order, then the one dropped.
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(file.selected_count, 1);
    EXPECT_EQ(file.current, 0);
}

TEST_F(Selection, SelectAllKeepsTheFormerSelectionInFront) {
    add_values(ITEM, {"a", "b", "c", "d"});
    write({2, 0, 3, 1}, 2);
    file.current = 1;
    // The answer is set before the call, because the question is asked inside it.
    messages.answer(Button::no);
    EXPECT_FALSE(select_all(services, file));
    EXPECT_EQ(file.selected_count, 2);
    EXPECT_EQ(file.current, 1);
    messages.answer(Button::yes);
    EXPECT_TRUE(select_all(services, file));
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_SELECT_ALL, MSG_SELECT_ALL}));
    EXPECT_EQ(messages.shown()[1].style, BoxStyle::question);
    // The selected records already stand in front, so selecting all raises the count and moves no
    // entry.
    EXPECT_EQ(order(), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(file.selected_count, 4);
    EXPECT_EQ(file.current, 0);
}

}  // namespace
}  // namespace belvane

namespace belvane {
namespace {

// A value read in one chunk must be what line-by-line reads give, whatever
// the bytes: long lines, CR LF, lone CR, tabs, the end of the file.
TEST_F(Selection, ValueReadsMatchLineByLineReads) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string ends = "\r\n\t";
    const std::string text = "ab~|\x80 x";
    std::vector<std::string> records;
    for (int r = 0; r < 60; ++r) {
        // Lines of any length up to well past the limit.
        std::string bytes;
        const std::size_t length = random() % 4000;
        // On average one byte in this many comes from `ends`. The range 2 to 121 gives records of
        // very short lines as well as lines well beyond the 60 passed to read_line.
        const unsigned line_end_every = 2 + random() % 120;
        for (std::size_t i = 0; i < length; ++i)
            bytes += random() % line_end_every ? text[random() % text.size()] : ends[random() % ends.size()];
        records.push_back(bytes);
    }
    std::string path = file.path;
    std::string all;
    std::vector<std::int32_t> offsets;
    for (const std::string& r : records) {
        // The offset is taken before the record is appended. Nothing is put between records, so
        // one with few line ends makes the reads run on into the next.
        offsets.push_back(static_cast<std::int32_t>(all.size()));
        all += r;
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary) << all;
    // The chunked reads also go through the read cache, across its blocks.
    ReadCache cache(posix);
    File chunked(cache), by_line(posix);
    ASSERT_TRUE(chunked.open(path, OpenMode::read));
    ASSERT_TRUE(by_line.open(path, OpenMode::read));
    for (std::int32_t offset : offsets) {
        // Field 16 stands on the last of the 17 lines in front of the description.
        for (int field : {0, 3, 16, DESCRIPTION_FIELD}) {
            std::string value;
            ASSERT_EQ(read_value(chunked, offset, field, 17, value), ValueRead::ok);
            ASSERT_TRUE(by_line.seek_to(offset));
            std::array<char, 1500> line{};
            // Field f is on line f + 1, and each read overwrites the buffer, so for field 3 the
            // fourth line is what remains. For the description these reads only skip the 17 lines
            // before it.
            const int lines = field == DESCRIPTION_FIELD ? 17 : field + 1;
            for (int j = 0; j < lines; ++j) ASSERT_TRUE(read_line(by_line, line.data(), 60));
            if (field == DESCRIPTION_FIELD) {
                ASSERT_TRUE(read_line(by_line, line.data(), 1500));
                std::string description(line.data());
                // Without a `~`, find returns npos and substr keeps the whole line.
                EXPECT_EQ(value, description.substr(0, description.find('~')));
            } else {
                EXPECT_EQ(value, std::string(line.data()));
            }
        }
    }
}

}  // namespace
}  // namespace belvane
