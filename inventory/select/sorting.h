// Sorting the selection by one field.
//
// Each selected record gets a fixed 64-byte SortEntry: its key, read once
// from the data file, and its position in the selection before the sort as
// four digits. Since those digits make every entry distinct, any comparison
// sort gives one order: equal keys keep their former order ascending, and a
// descending sort is the exact reverse of the ascending one. Only the first
// selected_count entries of the RecordIndex are rewritten; on any failure the
// index is left as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/message_numbers.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace belvane {

inline constexpr int SORT_KEY_SIZE = 60;
inline constexpr int SORT_POSITION_DIGITS = 4;
inline constexpr int DOTS_EVERY_RECORDS = 30;        // progress while keys are read
inline constexpr int DOTS_EVERY_COMPARISONS = 2000;  // and while sorting

struct SortEntry {
    std::array<unsigned char, SORT_KEY_SIZE + SORT_POSITION_DIGITS> bytes{};

    std::string_view key() const;  // up to its first zero byte
    int position() const;          // the four digits
};
static_assert(sizeof(SortEntry) == 64, "a sort entry is 60 key bytes and 4 digits");

// The count of key comparisons: 16-bit, it runs on from one sort to the next
// for the whole run of the program and is never reset.
struct SortCounter {
    std::int16_t comparisons = 0;
};

// What a sort shows while it runs.
class SortDisplay {
public:
    virtual ~SortDisplay() = default;
    virtual void initializing() = 0;  // wait cursor; the label reads "Initializing"
    virtual void sorting() = 0;       // the label reads "Sorting"
    virtual void advance() = 0;       // one step of the progress dots
    virtual void finished() = 0;      // the cursor as it was
};

// One step of the progress dots: the row grows by one "." up to 40, then
// shrinks from the right behind a leading blank until empty, and grows again.
inline constexpr std::size_t PROGRESS_DOTS_MAX = 40;
void advance_progress_dots(std::string& dots);

struct SortOptions {
    bool descending = false;
    bool case_sensitive = false;
};

// Turns a value read into a 60-byte key area (zero bytes after it) into the
// key of its field's kind: amounts padded with "0" to 20 characters, dates
// rearranged as YY/MM/DD in place, anything else folded unless case sensitive.
void make_sort_key(std::array<unsigned char, SORT_KEY_SIZE>& area, FieldKind kind, bool case_sensitive);

// Counts the comparison (dots every 2000) and orders the two entries by all
// their 64 bytes, reversed when descending. Negative, zero or positive.
int compare_entries(const SortEntry& a, const SortEntry& b, bool descending, SortCounter& counter,
                    SortDisplay* display);

// Sorts the selection of `file` by `field`. Failures: message 40 when the
// table or the copy of the index cannot be had, 49 when the data file cannot
// be opened, 55 when a record cannot be reached or read; the index is then
// unchanged. Returns whether the index was rewritten. Whatever the outcome
// the caller shows the first selected record afterwards.
bool sort_selection(Services& services, InventoryFile& file, const FormDefinition& definition, int field,
                    const SortOptions& options, SortCounter& counter, SortDisplay* display);

}  // namespace belvane
