/*
 * Sorts the selected part of an index by one field and checks the order, the progress display and
 * what happens when reading or memory fails. A sort first reads a key for each selected record,
 * then compares the keys while a counter paces the progress dots. Separate tests look at the
 * comparison, at the key made for each kind of field and at the string of dots. After a failure
 * the index must be as it was before the sort.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "select/sorting.h"
#include "select_fixture.h"

namespace belvane {
namespace {

using testing::BOUGHT;
using testing::CATEGORY;
using testing::COLOR;
using testing::ITEM;
using testing::PRICE;
using testing::YEAR;

// Notes the calls a sort makes instead of drawing them. The sorting event carries the dot count
// reached so far, which separates dots from reading keys from those added by comparing.
struct CountingDisplay final : SortDisplay {
    std::vector<std::string> events;
    int dots = 0;
    void initializing() override { events.push_back("initializing"); }
    void sorting() override { events.push_back("sorting:" + std::to_string(dots)); }
    void advance() override { ++dots; }
    void finished() override { events.push_back("finished"); }
};

class Sorting : public testing::DataFileFixture {
protected:
    bool sort(int field, bool descending = false, bool case_sensitive = false) {
        return sort_selection(services, file, definition, field, {descending, case_sensitive}, counter, &display);
    }
    // Shared by the sorts within one test, so the count runs on from one to the next. GoogleTest
    // builds a new fixture, and with it a new counter, for each test.
    SortCounter counter;
    CountingDisplay display;
};

struct OrderCase {
    const char* name;
    int field;
    std::vector<std::string> values;
    bool case_sensitive;
    std::vector<int> ascending;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Orders : public Sorting, public ::testing::WithParamInterface<OrderCase> {};

// Ascending gives the expected order; descending is its exact reverse.
TEST_P(Orders, AscendingAndItsExactReverse) {
    const OrderCase& c = GetParam();
    add_values(c.field, c.values);
    write();
    ASSERT_TRUE(sort(c.field, false, c.case_sensitive));
    EXPECT_EQ(order(), c.ascending);
    write();
    ASSERT_TRUE(sort(c.field, true, c.case_sensitive));
    // Equal values are reversed too: b a b a b gives 1 3 0 2 4 ascending and 4 2 0 3 1 descending,
    // where a stable descending sort would give 0 2 4 1 3.
    std::vector<int> reversed(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(order(), reversed);
    EXPECT_TRUE(messages.shown().empty());
}

// The cases pick values whose plain text order would be wrong or whose ties matter. 1,000.00 must
// follow 999.00 although 1 comes before 9, and 01/01/05 precedes 06/01/95 by its two-digit year.
// The byte 0xE9 sorts after z, so bytes have to be compared as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Keys, Orders,
    ::testing::Values(
        OrderCase{"EqualValuesKeepTheirOrder", ITEM, {"b", "a", "b", "a", "b"}, false, {1, 3, 0, 2, 4}},
        OrderCase{"AmountsInNumericOrder", PRICE, {"999.00", "1,000.00", "0.50"}, false, {2, 0, 1}},
        OrderCase{"DatesByTwoDigitYear", BOUGHT, {"12/31/95", "01/01/05", "", "06/01/95"}, false, {2, 1, 3, 0}},
        OrderCase{"CaseBlindPickValuesKeepTheirOrder", COLOR, {"blue", "Blue", "Black"}, false, {2, 0, 1}},
        OrderCase{"CaseSensitiveCapitalFirst", COLOR, {"blue", "Blue", "Black"}, true, {2, 1, 0}},
        OrderCase{"TextInByteOrder", ITEM, {"\xe9t\xe9", "zebra", "Apple", ""}, false, {3, 2, 1, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Sorting, CheckBoxValuesAreFoldedNoBeforeYes) {
    definition.fields[YEAR].letter = 'B';
    add_values(YEAR, {"Yes", "no", "YES", "No"});
    write();
    // Case sensitivity is asked for and has no effect on a check box, so no and No tie and keep
    // their file order, as do Yes and YES.
    ASSERT_TRUE(sort(YEAR, false, true));
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(Sorting, RecordsOutsideTheSelectionKeepTheirPlaces) {
    add_values(CATEGORY, {"d", "c", "b", "a", "e", "0"});
    write({4, 0, 1, 2, 5, 3}, 4);
    ASSERT_TRUE(sort(CATEGORY));
    // Only the first four places are sorted. Records 5 and 3 hold "0" and "a", which would come
    // first if they took part.
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 0, 4, 5, 3}));
    EXPECT_EQ(file.selected_count, 4);
}

TEST_F(Sorting, ASingleRecordStaysAsItIs) {
    add_values(ITEM, {"only", "other"});
    write({1, 0}, 1);
    ASSERT_TRUE(sort(ITEM, true));
    EXPECT_EQ(order(), (std::vector<int>{1, 0}));
}

TEST_F(Sorting, ShowsProgressWhileReadingAndSorting) {
    std::vector<std::string> values;
    for (int k = 0; k < 61; ++k) values.push_back(std::to_string(100 - k));
    add_values(ITEM, values);
    write();
    ASSERT_TRUE(sort(ITEM));
    // Keys of records 0, 30 and 60 each advance the dots, then the first
    // comparison (count 0) does.
    EXPECT_EQ(display.events, (std::vector<std::string>{"initializing", "sorting:3", "finished"}));
    // The single dot after the third shows that the sort ends before the count reaches 2000, where
    // the next one is due.
    EXPECT_EQ(display.dots, 4);
    // Sorting 61 records takes at least 60 comparisons even when they are in order, and these are
    // not.
    EXPECT_GT(counter.comparisons, 60);
}

TEST(SortComparison, CountsEveryComparisonInSixteenBits) {
    SortEntry a, b;
    a.bytes[0] = 'a';
    b.bytes[0] = 'b';
    struct Dots final : SortDisplay {
        int dots = 0;
        void initializing() override {}
        void sorting() override {}
        void advance() override { ++dots; }
        void finished() override {}
    } display;
    // The count is tested before it is raised: the comparison at 1999 gives no dot, the one at
    // 2000 does, and the count ends at 2001.
    SortCounter counter{1999};
    EXPECT_LT(compare_entries(a, b, false, counter, &display), 0);
    EXPECT_EQ(display.dots, 0);
    EXPECT_GT(compare_entries(a, b, true, counter, &display), 0);
    EXPECT_EQ(display.dots, 1);
    EXPECT_EQ(counter.comparisons, 2001);
    // The highest 16-bit value has to wrap to the lowest, not stop or grow wider.
    counter.comparisons = 32767;
    compare_entries(b, a, false, counter, &display);
    EXPECT_EQ(counter.comparisons, -32768);
}

TEST(SortKeys, ByKindInTheKeyArea) {
    const auto key = [](std::string value, FieldKind kind, bool case_sensitive) {
        std::array<unsigned char, SORT_KEY_SIZE> area{};
        std::copy(value.begin(), value.end(), area.begin());
        make_sort_key(area, kind, case_sensitive);
        // Returns the whole area, not just the text, so stray bytes behind the key would show up
        // in the comparison.
        return std::string(reinterpret_cast<const char*>(area.data()), SORT_KEY_SIZE);
    };
    // The text must not be longer than the key area, or the unsigned subtraction wraps round.
    const auto padded = [](std::string text) { return text + std::string(SORT_KEY_SIZE - text.size(), '\0'); };
    // Leading zeros bring the amount to 20 characters, so the digits line up from the right and
    // comparing bytes gives numeric order.
    EXPECT_EQ(key("1234.5", FieldKind::amount, false), padded(std::string(12, '0') + "1,234.50"));
    EXPECT_EQ(key("12/31/95", FieldKind::date, false), padded("95/12/31"));
    // Bytes after the eighth are left as they are.
    EXPECT_EQ(key("12/31/1995", FieldKind::date, false), padded("19/12/3195"));
    EXPECT_EQ(key("Blue", FieldKind::pick_list, false), padded("blue"));
    EXPECT_EQ(key("Blue", FieldKind::edit, true), padded("Blue"));
    EXPECT_EQ(key("YES", FieldKind::check_box, true), padded("yes"));
}

TEST_F(Sorting, AnUnreadableRecordLeavesTheOrderUnchanged) {
    add_values(ITEM, {"b", "a"});
    pad(70000);
    add_values(ITEM, {"c"});
    write({0, 1, 2});
    faulty.fail(FileOp::read, 2);
    EXPECT_FALSE(sort(ITEM));
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_READ_RECORD}));
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::error);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
    // The display has to be closed on the failing path too.
    EXPECT_EQ(display.events.back(), "finished");
}

TEST_F(Sorting, AFileThatCannotBeOpenedLeavesTheOrderUnchanged) {
    add_values(ITEM, {"b", "a"});
    write();
    file.path += ".missing";
    EXPECT_FALSE(sort(ITEM));
    EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_LOAD_FILE}));
    EXPECT_EQ(order(), (std::vector<int>{0, 1}));
}

// Fails only the request numbered `failing` (1 = the first).
class FailingNth final : public MemorySource {
public:
    explicit FailingNth(int failing) : failing_(failing) {}
    std::unique_ptr<char[]> obtain(std::size_t size) override {
        // Compares for equality, so requests after the failing one succeed again.
        if (++requests_ == failing_) return nullptr;
        return heap_.obtain(size);
    }

private:
    int failing_;
    int requests_ = 0;
    HeapMemory heap_;
};

TEST_F(Sorting, NoMemoryForEitherBlockAbortsTheSort) {
    add_values(ITEM, {"b", "a"});
    write();
    // The sort asks for two blocks, and the loop fails each in turn. The source is built anew in
    // each round so that its count starts from zero.
    for (int failing : {1, 2}) {
        FailingNth scarce(failing);
        Services short_of_memory{faulty, messages, scarce};
        messages.clear();
        // Passing no display is allowed, and the failure is still reported by message.
        EXPECT_FALSE(sort_selection(short_of_memory, file, definition, ITEM, {}, counter, nullptr));
        EXPECT_EQ(messages.numbers(), (std::vector<int>{MSG_SORT_FAILED}));
        EXPECT_EQ(messages.shown()[0].style, BoxStyle::exclamation);
        EXPECT_EQ(order(), (std::vector<int>{0, 1}));
    }
}

}  // namespace
}  // namespace belvane

namespace belvane {
namespace {

// The string itself holds the state: a blank in front means it is shrinking. Steps 0 to 39 add a
// dot, step 40 turns the first into a blank, steps 41 to 80 take one character off each, and step
// 81 starts again with one dot.
TEST(ProgressDots, GrowToFortyThenShrinkBehindABlank) {
    std::string dots;
    std::vector<std::size_t> sizes;
    for (int step = 0; step < 82; ++step) {
        advance_progress_dots(dots);
        sizes.push_back(dots.size());
        if (step == 39) {
            EXPECT_EQ(dots, std::string(40, '.'));
        }
        if (step == 40) {
            EXPECT_EQ(dots, " " + std::string(39, '.'));
        }
    }
    EXPECT_EQ(sizes[0], 1u);
    EXPECT_EQ(sizes[40], 40u);  // the first becomes a blank
    EXPECT_EQ(sizes[41], 39u);
    EXPECT_EQ(sizes[79], 1u);  // only the blank is left
    EXPECT_EQ(sizes[80], 0u);
    EXPECT_EQ(dots, ".");  // and it grows again
}

}  // namespace
}  // namespace belvane
