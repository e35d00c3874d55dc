/*
 * Hands out views of text embedded in the program at compile time.
 */
#include "resources/resources.h"

namespace belvane::resources {

std::string_view string_text(int number) { return STRING_TABLE.entry(number); }

std::string_view record_text() { return embedded::record_text; }

}  // namespace belvane::resources
