// What belvane-tool import accepts in a cell of each kind of field.
//
// Import takes a value only when it means one value for certain; everything
// else is refused with the reason, so that no value is changed silently:
//  - dates: MM/DD/YY or MM/DD/YYYY (one- or two-digit month and day, "??"
//    for a part not known). A four-digit year is kept by its last two digits
//    only when the field rules read those back as the same year.
//  - amounts: the forms the form shows and takes ("1,234.50", "1234.5",
//    "$12", ".5"): digits with commas only where groups of three put them,
//    at most two decimals, no sign.
//  - check boxes: Yes or No (Y, N, any case).
// An empty cell stays empty, as the form keeps an empty value. Text fields
// and descriptions are taken as they are, apart from the description's line
// ends: a lone LF becomes the CR LF the form writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace belvane::import_values {

// The value to store, or nothing with `reason` saying what is wrong (a
// phrase that follows the cell's text, e.g. "is not a date ...").
std::optional<std::string> date(std::string_view cell, std::string& reason);
std::optional<std::string> amount(std::string_view cell, std::string& reason);
std::optional<std::string> check_box(std::string_view cell, std::string& reason);

// Every LF that no CR comes before becomes CR LF.
std::string description_line_ends(std::string_view text);

}  // namespace belvane::import_values
