// The count and the value totals of the selection that the list view shows
// under its rows: one total for each amount field the list layout lists, for
// an insurance claim or a valuation. Amounts are read by the amount rule of
// the field values, so a total always agrees with what the fields show.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace belvane {

// A sum of amounts of any size, in cents, exact.
class AmountSum {
public:
    // Adds a field value after normalize_amount (so "1234.5", "1,234.50" and
    // "$1234.50" all add 1,234.50; an empty value adds nothing).
    void add(std::string_view value);
    // The sum with a comma between every group of three digits and two
    // decimals: "1,234,567.00"; "0.00" for nothing added.
    std::string text() const;

private:
    std::vector<std::uint8_t> cents_;  // decimal digits, least significant first
};

struct FieldTotal {
    int field = 0;      // field number
    std::string label;  // the field's label
    std::string total;  // as AmountSum::text
};

struct SelectionTotals {
    int count = 0;                   // records in the selection
    std::vector<FieldTotal> fields;  // in the order asked for
};

struct TotalledField {
    int field = 0;
    std::string label;
};

// Totals of `fields` over the `count` records of the selection; `values(k)`
// gives the values of selection position k by field number.
SelectionTotals total_selection(int count, std::span<const TotalledField> fields,
                                const std::function<const std::vector<std::string>&(int)>& values);

// One line for under the list: "3 records   Purchase Price 1,234.50   ...".
std::string totals_line(const SelectionTotals& totals);

}  // namespace belvane
