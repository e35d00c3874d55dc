// The insurance report: the records of a selection (or of the whole file)
// grouped by room or by category, with the amounts added exactly, what an
// insurer asks for after a fire or a theft. This is the content only; the
// page layout is insurance_layout.h, the drawing report/qt/paint/.
//
// Every text here is UTF-8: record values are converted from the data
// file's Windows-1252 once, when the records are read.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "select/selection_totals.h"
#include "store/data_file.h"
#include "store/form_definition.h"

namespace belvane {

// Field numbers of the form the report reads.
inline constexpr int REPORT_CATEGORY = 0;
inline constexpr int REPORT_LOCATION = 1;
inline constexpr int REPORT_ITEM_NAME = 2;
inline constexpr int REPORT_MANUFACTURER = 3;
inline constexpr int REPORT_MODEL = 4;
inline constexpr int REPORT_SERIAL = 8;
inline constexpr int REPORT_PURCHASE_DATE = 10;
inline constexpr int REPORT_PROOF = 12;
inline constexpr int REPORT_WARRANTY = 13;

// The amount fields a report can total, in the order of their columns:
// Purchase Price, Appraised Value, Insured Amount.
inline constexpr int REPORT_AMOUNT_COUNT = 3;
inline constexpr std::array<int, REPORT_AMOUNT_COUNT> REPORT_AMOUNT_FIELDS = {9, 14, 15};
using AmountFlags = std::array<bool, REPORT_AMOUNT_COUNT>;
using AmountTexts = std::array<std::string, REPORT_AMOUNT_COUNT>;

// The text columns of every row, in order, before the amounts.
inline constexpr std::array<int, 6> REPORT_TEXT_FIELDS = {REPORT_ITEM_NAME, REPORT_MANUFACTURER,  REPORT_MODEL,
                                                          REPORT_SERIAL,    REPORT_PURCHASE_DATE, REPORT_PROOF};

enum class ReportGrouping { location, category, none };

// The label of a field of the form ("Purchase Price").
std::string report_field_label(int field);
// "Location", "Category" or "None".
std::string grouping_name(ReportGrouping grouping);

struct CalendarDate {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// Today on this machine's clock, in local time.
CalendarDate today_local();
// "December 21, 2026".
std::string long_date(CalendarDate date);
// The default title line: the file's name (UTF-8, as the file system names
// it) and the date, "HOME.BVN, December 21, 2026".
std::string default_report_title(std::string_view file_name, CalendarDate date);

// Whether a stored amount reads as an amount: empty, or digits with commas
// only between digits, an optional decimal point with at most two digits
// after it, an optional "$" in front and blanks around. Anything else
// ("about 300", "-7", "12.345", "n/a") would be read as some other number by
// the amount rule, so it is not added but reported.
bool amount_reads(std::string_view value);

// Whether a Warranty Expiration date lies after `today`. The two-digit year
// is read in the century that puts it nearest to today; a part of "00" (not
// known) counts as its earliest possible value, so only a date that is
// certainly later counts. "00/00/00" and dates that do not read are never
// after today.
bool warranty_after(std::string_view date, CalendarDate today);

// One record of the report, its values as UTF-8 by field number.
struct ReportRecord {
    int number = 0;  // 1-based position in the set of records reported
    std::vector<std::string> fields;
    std::string description;

    const std::string& field(int i) const;
};

// Reads the records at index positions 0 .. count-1, converting each value
// from Windows-1252 once. Entries not yet written are skipped. False (after
// read_record's message) when a record cannot be read.
bool read_report_records(Services& services, const InventoryFile& file, const FormDefinition& definition, int count,
                         std::vector<ReportRecord>& records);

// A value of the data file (Windows-1252) as UTF-8: the one place the
// report converts; the five bytes without a character become U+FFFD.
std::string report_text(std::string_view stored);

struct UnreadableAmount {
    int record = 0;     // ReportRecord::number
    std::string item;   // its Item Name
    int field = 0;      // the amount field
    std::string value;  // the value as stored
};

struct ReportGroup {
    std::string name;  // the choice as the pick list spells it, the value, or "(none)"
    bool none = false;
    std::vector<const ReportRecord*> rows;              // in the order of the set
    AmountTexts subtotals;                              // readable amounts only, AmountSum::text
    std::array<int, REPORT_AMOUNT_COUNT> unreadable{};  // amounts left out, per column
};

struct InsuranceReport {
    ReportGrouping grouping = ReportGrouping::location;
    int record_count = 0;
    // Pick-list order, then other values, then "(none)"; one group with an
    // empty name when the grouping is none. Groups without records are left out.
    std::vector<ReportGroup> groups;
    AmountTexts totals;
    std::array<int, REPORT_AMOUNT_COUNT> unreadable_counts{};
    AmountFlags amounts_in_use{};  // some record has a value other than 0 in the column
    int no_proof = 0;              // records whose Proof of Purchase is empty
    int warranty_after_today = 0;
    int records_with_unreadable = 0;
    std::vector<UnreadableAmount> unreadable;  // in report order
};

// Groups and totals `records` (which must outlive the result). The choices
// of the grouping field's pick list come from `definition`; values equal to
// a choice without regard to case, or blanks around, fall into its group.
InsuranceReport build_insurance_report(const std::vector<ReportRecord>& records, const FormDefinition& definition,
                                       ReportGrouping grouping, CalendarDate today);

// An AmountSum text without its group commas, for a spreadsheet: "1234.50".
std::string plain_amount(std::string_view amount_text);

// The grouped totals as the rows of a CSV: a heading (the grouping's field
// name, or "Group"; Records; the three amount labels; Unreadable amounts),
// one row per group, then "Total".
std::vector<std::vector<std::string>> report_total_rows(const InsuranceReport& report);

}  // namespace belvane
