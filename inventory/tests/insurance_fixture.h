// A household inventory with awkward values for the insurance report: a
// location in another case, one with blanks round it, values outside the
// pick list, no location at all, amounts at the longest a field holds, and
// amounts that do not read as amounts.
#pragma once

#include <string>

#include "report/insurance_report.h"
#include "store_fixture.h"

namespace belvane::test_support {

// The longest amount a 59-character field holds, as the amount rule writes it.
inline const std::string LONGEST_AMOUNT = std::string(48, '9') + ",999,999.99";

// The day the fixture's warranties are judged against.
inline constexpr CalendarDate FIXTURE_TODAY{2026, 12, 21};

// Fields: 0 Category, 1 Location, 2 Item Name, 3 Manufacturer, 4 Model #,
// 5 Make, 6 Color, 7 Year, 8 Serial #, 9 Purchase Price, 10 Purchase Date,
// 11 Purchased From, 12 Proof of Purchase, 13 Warranty Expiration,
// 14 Appraised Value, 15 Insured Amount, 16 Insurer.
inline std::string insurance_fixture_bytes() {
    std::string z = "0.00";
    return new_file_bytes() +
           // 1
           record({"Furniture", "Kitchen", "Oak table", "Hartwell & Sons", "T-200", "", "", "", "SN-1", "1,234.50",
                   "05/03/95", "", "Receipt", "12/31/27", "2,000.00", "1,500.00"},
                  "Solid oak, seats six") +
           // 2: a location in another case, an appraisal that is not an amount
           record({"Electronics", "living room", "Television", "Sonic", "TV-55", "", "", "", "X1", "899.99", "01/15/24",
                   "", "", "01/15/26", "about 300", z}) +
           // 3: no location, the longest amount
           record({"Jewelry", "", "Ring", "", "", "", "", "", "", LONGEST_AMOUNT, "00/00/00", "", "Appraisal",
                   "00/00/00", z, z}) +
           // 4: a location outside the pick list, a blank proof, a year-only warranty
           record({"Books", "Attic Nook", "Old books", "", "", "", "", "", "", "12", "00/00/00", "", "  ", "00/00/27",
                   z, z}) +
           // 5: a negative price, which the amount rule would read as 7.00
           record({"Clocks", "Living Room", "Mantel clock", "", "", "", "", "", "", "-7", "00/00/00", "", "Photo",
                   "00/00/00", "300.00", z}) +
           // 6: a location of blanks only, an insured amount of "n/a"
           record({"Jewelry", "   ", "Necklace", "", "", "", "", "", "", LONGEST_AMOUNT, "00/00/00", "", "", "00/00/00",
                   z, "n/a"}) +
           // 7: a second value outside the pick list, a warranty ending this month
           record({"Tools/Supplies", "Zebra Room", "Drill", "", "", "", "", "", "", "45.00", "00/00/00", "", "",
                   "12/00/26", z, z}) +
           // 8: a price with a dollar sign, three decimals that are not an amount
           record({"Lawn Equipment", "Basement", "Mower", "", "", "", "", "", "", "$250", "00/00/00", "", "Video",
                   "00/00/00", "12.345", z}) +
           // 9: a location with a blank after it
           record({"Clocks", "kitchen ", "Cuckoo clock", "", "", "", "", "", "", "1,000,000.01", "00/00/00", "", "",
                   "01/01/95", z, z});
}

}  // namespace belvane::test_support
