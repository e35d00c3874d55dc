// The selection pass: judges a stretch of index entries and moves the entries
// that fail to the back of the stretch, keeping the kept ones in front in
// their former order. It works on the entries alone; what a verdict means is
// up to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace belvane {

enum class Verdict {
    keep,  // the record stays in the selection
    drop,  // it is moved out behind the stretch's unjudged entries
    stop,  // it could not be judged: the pass ends before it
};

// Where a pass left the stretch, counted from the start of the whole index:
// entries [stretch start, kept_end) were kept in their former order,
// [kept_end, judged_end) are not judged yet (in their former order) and
// [judged_end, stretch end) were dropped, in reverse order. After a complete
// pass kept_end == judged_end.
struct PassResult {
    int kept_end = 0;
    int judged_end = 0;
};

// Called after a record is judged whenever the count of records left is a
// multiple of 10: (records done, records in the stretch).
using PassProgress = std::function<void(int done, int total)>;

// Judges entries[start, end) once each, in order, with judge(entry). The
// layout it leaves is the one of taking each failing entry out, closing the
// gap and putting it at the back of the unjudged part, but reached in linear
// time instead of moving the rest of the stretch once per dropped record.
PassResult selection_pass(std::span<std::int32_t> entries, int start, int end,
                          const std::function<Verdict(std::int32_t)>& judge, const PassProgress& progress);

// Puts the dropped entries [judged_end, end) back into their former order, so
// both parts of the stretch keep their former relative order.
void restore_dropped(std::span<std::int32_t> entries, const PassResult& pass, int end);

}  // namespace belvane
