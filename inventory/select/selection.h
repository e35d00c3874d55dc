// Record selection: narrowing the open file's selection by the value of one
// field, and Select All.
//
// The selection is the front of the RecordIndex (its first selected_count
// entries); selecting only reorders entries and sets selected_count, and
// never copies or rewrites a record. A request is judged over one stretch of
// the index, read straight from the data file, one open for the whole pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "resources/message_numbers.h"
#include "select/selection_pass.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace belvane {

// The description box takes the place of a field number.
inline constexpr int DESCRIPTION_FIELD = -1;

// Value reads of a pass: field lines of at most 59 characters, the
// description line of at most 1499.
inline constexpr int VALUE_LINE_MAX = FIELD_LINE_MAX;
inline constexpr int DESCRIPTION_LINE_MAX = DESCRIPTION_SIZE;

enum class SelectionSource { whole_file, current_selection };

// `remove` and `add` are the two meanings of the second result button: with
// the current selection as source it removes, with the whole file it adds.
// The source alone decides which applies.
enum class ResultMode { replace, remove, add };

// The value contains the key (both folded unless case sensitive); an empty
// key passes every record.
struct KeyValueTest {
    std::string key;
    bool case_sensitive = false;
};

// Bounds as typed; an empty text is a bound not given. They are compared as
// dates or amounts by the kind of the field.
struct RangeTest {
    std::string lower;
    std::string upper;
};

// Checked: the value begins with "y" or "Y". Unchecked: it does not.
struct CheckMarkTest {
    bool checked = false;
};

using RecordTest = std::variant<KeyValueTest, RangeTest, CheckMarkTest>;

struct SelectionRequest {
    SelectionSource source = SelectionSource::current_selection;
    ResultMode result_mode = ResultMode::replace;
    int field = 0;  // a field number, or DESCRIPTION_FIELD
    RecordTest test;
};

// A record test with its operands prepared once (bounds normalized and
// turned into keys), applied to one value at a time.
class PreparedTest {
public:
    // `kind` is that of the request's field; a range on anything but an
    // amount field compares dates.
    PreparedTest(const RecordTest& test, FieldKind kind);

    bool passes(std::string_view value) const;

private:
    enum class Kind { key_value, date_range, amount_range, check_mark };
    Kind kind_;
    std::string key_;
    bool case_sensitive_ = false;
    bool has_lower_ = false;
    bool has_upper_ = false;
    std::string lower_;
    std::string upper_;
    bool checked_ = false;
};

// The stretch of the index a request examines and whether its test is
// inverted (a record is kept when it fails).
struct Stretch {
    int start = 0;
    int end = 0;
    bool keep_failing = false;
};
Stretch stretch_of(const SelectionRequest& request, const InventoryFile& file);

enum class ValueRead { ok, field_failed, description_failed };

// Reads the value of `field` (or the description, up to its first line break
// and cut at its first "~") of the record at `offset` of an open data file.
ValueRead read_value(File& data, std::int32_t offset, int field, int field_count, std::string& value);

// Puts the records moved out back in their former order and installs the
// result: an empty one is refused with message 36 (the index is then as it
// was and current becomes 0); otherwise selected_count becomes the new count
// and current its last record. `examined_end` is where the stretch ended.
// Returns false when the result was refused.
bool finish_selection(Services& services, InventoryFile& file, const PassResult& pass, int examined_end);

enum class SelectionOutcome {
    not_opened,  // message 49 (or a field the form lacks): nothing changed
    refused,     // message 36: the selection stayed as it was, current is 0
    selected,    // the new selection is in place, current is its last record
};

// The whole request: opens the data file, runs the pass (message 55 and an
// early end when a record cannot be read), closes the file and finishes.
// Afterwards the caller shows the record at index[current].
SelectionOutcome run_selection(Services& services, InventoryFile& file, const FormDefinition& definition,
                               const SelectionRequest& request, const PassProgress& progress);

// Select All after the question of message 35: on Yes every record becomes
// selected in the index's present order and current becomes 0. Returns
// whether the user said Yes (the caller then shows record 0).
bool select_all(Services& services, InventoryFile& file);

}  // namespace belvane
