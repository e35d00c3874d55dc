#include "select/selection_pass.h"

#include <algorithm>
#include <vector>

namespace belvane {

PassResult selection_pass(std::span<std::int32_t> entries, int start, int end,
                          const std::function<Verdict(std::int32_t)>& judge, const PassProgress& progress) {
    const int total = end - start;
    std::vector<std::int32_t> dropped;
    int kept = start;  // next place for a kept entry; never passes `next`
    int next = start;  // first entry not judged yet
    // Positions are the index's ints; the span's iterator takes them as they are.
    const auto at = entries.begin();
    while (next < end) {
        const std::int32_t entry = at[next];
        const Verdict verdict = judge(entry);
        if (verdict == Verdict::stop) break;
        if (verdict == Verdict::keep)
            at[kept++] = entry;
        else
            dropped.push_back(entry);
        ++next;
        const int left = end - next;
        if (left % 10 == 0 && progress) progress(next - start, total);
    }
    // Unjudged entries close up behind the kept ones; the dropped ones follow,
    // the last dropped first, as taking each to the back would have left them.
    const auto moved_to = std::copy(at + next, at + end, at + kept);
    std::copy(dropped.rbegin(), dropped.rend(), moved_to);
    const int judged_end = kept + (end - next);
    return {kept, judged_end};
}

void restore_dropped(std::span<std::int32_t> entries, const PassResult& pass, int end) {
    std::reverse(entries.begin() + pass.judged_end, entries.begin() + end);
}

}  // namespace belvane
