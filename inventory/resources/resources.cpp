#include "resources/resources.h"

namespace belvane::resources {

std::string_view string_text(int number) {
    if (number <= 0 || number >= STRING_NUMBER_END) return {};
    return STRING_TABLE.text[number];
}

std::string_view record_text() { return embedded::record_text; }

}  // namespace belvane::resources
