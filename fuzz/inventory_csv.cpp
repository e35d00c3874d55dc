// Any bytes as CSV: parsing never fails badly, and every row parsed comes
// back unchanged through format_row and parse.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tool/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace belvane;
    csv::ParseResult parsed = csv::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const csv::Row& row : parsed.rows) {
        // A row of one empty value is a blank line, which holds no row.
        if (row.size() == 1 && row[0].empty()) continue;
        csv::ParseResult again = csv::parse(csv::format_row(row));
        if (!again.error.empty() || again.rows.size() != 1 || again.rows[0] != row) std::abort();
    }
    return 0;
}
