/*
 * Checks the selection pass, which splits a stretch of an index into kept, unjudged and dropped
 * parts, against a plain model that moves entries one at a time. Random stretches and verdict
 * lists go through both, and the bounds, the entry order and the progress reports must agree. Two
 * fixed cases then show how dropped entries are put back in order and when progress is reported.
 * Verdicts are handed out in the order of asking, so the pass has to ask about one entry after
 * another.
 */
#include "select/selection_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace belvane {
namespace {

// The pass as the user-visible order is defined: every failing entry is taken
// out, the rest of the unjudged part closes up, and it goes to the back of it.
PassResult literal_pass(std::vector<std::int32_t>& entries, int start, int end, const std::vector<Verdict>& verdicts,
                        std::vector<int>& progress_at) {
    const int n = end - start;
    int i = start;
    int e = end;
    std::size_t judged = 0;
    while (i < e) {
        const Verdict v = verdicts[judged];
        if (v == Verdict::stop) break;
        ++judged;
        if (v == Verdict::keep) {
            ++i;
        } else {
            // Rotates the unjudged part left by one, so the entry dropped first ends up last. For
            // 3 to 8 with the odd ones kept, dropping 4, 6 and 8 in turn leaves 3 5 7 8 6 4.
            const auto at = entries.begin();
            const std::int32_t out = at[i];
            std::move(at + i + 1, at + e, at + i);
            at[e - 1] = out;
            --e;
        }
        // Goes by the entries left, not by those judged: 25 entries report at 5, 15 and 25 judged.
        // A stop leaves the loop before this line, so it reports nothing.
        if ((e - i) % 10 == 0) progress_at.push_back(n - (e - i));
    }
    return {i, e};
}

TEST(SelectionPass, MatchesTheLiteralReorderingIncludingStops) {
    std::mt19937 random(20261220);
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<std::mt19937::result_type>(n));
    };
    for (int round = 0; round < 400; ++round) {
        const int total = below(40);
        const int start = total == 0 ? 0 : below(total + 1);
        // The start may equal the total and the end may equal the start, so empty stretches are
        // tried too.
        const int end = start + (total == start ? 0 : below(total - start + 1));
        std::vector<std::int32_t> entries(static_cast<std::size_t>(total));
        // Index k holds 100 + k, so a judged value tells which index it came from.
        std::iota(entries.begin(), entries.end(), 100);
        std::vector<Verdict> verdicts;
        const bool with_stop = random() % 3 == 0;
        for (int k = start; k < end; ++k) verdicts.push_back(random() % 2 ? Verdict::keep : Verdict::drop);
        if (with_stop && !verdicts.empty()) verdicts[random() % verdicts.size()] = Verdict::stop;
        verdicts.push_back(Verdict::stop);  // never reached by a complete pass

        std::vector<std::int32_t> expected = entries;
        std::vector<int> expected_progress;
        const PassResult want = literal_pass(expected, start, end, verdicts, expected_progress);

        std::size_t asked = 0;
        std::vector<int> progress;
        std::vector<std::int32_t> judged_entries;
        const PassResult got = selection_pass(
            entries, start, end,
            [&](std::int32_t entry) {
                judged_entries.push_back(entry);
                return verdicts[asked++];
            },
            [&](int done, int all) {
                EXPECT_EQ(all, end - start);
                progress.push_back(done);
            });
        ASSERT_EQ(got.kept_end, want.kept_end) << "round " << round;
        ASSERT_EQ(got.judged_end, want.judged_end) << "round " << round;
        ASSERT_EQ(entries, expected) << "round " << round;
        ASSERT_EQ(progress, expected_progress) << "round " << round;
        // Each entry is judged once, in index order, from the stretch start.
        for (std::size_t k = 0; k < judged_entries.size(); ++k)
            ASSERT_EQ(judged_entries[k], 100 + start + static_cast<int>(k));
    }
}

TEST(SelectionPass, RestoringGivesAStablePartition) {
    std::vector<std::int32_t> entries{1, 2, 3, 4, 5, 6, 7, 8};
    // Stretch 2..8: odd entries kept.
    PassResult pass =
        selection_pass(entries, 2, 8, [](std::int32_t e) { return e % 2 ? Verdict::keep : Verdict::drop; }, {});
    EXPECT_EQ(pass.kept_end, 5);
    EXPECT_EQ(pass.judged_end, 5);
    EXPECT_EQ(entries, (std::vector<std::int32_t>{1, 2, 3, 5, 7, 8, 6, 4}));
    // The dropped tail 8 6 4 is turned round to 4 6 8, while the kept entries and the two before
    // the stretch stay put.
    restore_dropped(entries, pass, 8);
    EXPECT_EQ(entries, (std::vector<std::int32_t>{1, 2, 3, 5, 7, 4, 6, 8}));
}

TEST(SelectionPass, ProgressEveryTenRecordsLeft) {
    std::vector<std::int32_t> entries(25);
    std::vector<int> progress;
    selection_pass(
        entries, 0, 25, [](std::int32_t) { return Verdict::drop; }, [&](int done, int) { progress.push_back(done); });
    EXPECT_EQ(progress, (std::vector<int>{5, 15, 25}));
}

}  // namespace
}  // namespace belvane
