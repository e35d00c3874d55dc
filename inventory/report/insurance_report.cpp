/*
 * Gathers inventory records as UTF-8 text, sorts them into groups with sums, and formats the
 * results. read_report_records() fills a vector of records, and build_insurance_report() makes
 * groups whose rows point into that vector, so it must stay alive and unchanged as long as the
 * report is used. Amounts that amount_reads() accepts are summed; the others are counted and
 * listed instead. report_total_rows() turns a finished report into a table of plain texts.
 */
#include "report/insurance_report.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>

#include "resources/resources.h"
#include "store/field_values.h"
#include "store/read_cache.h"
#include "store/text_encoding.h"

namespace belvane {

namespace {

constexpr std::string_view NONE_GROUP = "(none)";

// Takes off blanks and tabs only. The result is a view into `text` and lasts no longer than it
// does.
std::string_view trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

std::string folded(std::string_view text) {
    std::string out(text);
    fold_case(out);
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string report_text(std::string_view stored) {
    // The five bytes without a character print as a visible replacement,
    // as the window shows them, rather than as invisible control characters.
    std::string out;
    // `start` is the first byte not yet converted. Each undefined byte ends a run, which is
    // converted whole, and adds one replacement; two such bytes together just have an empty run
    // between them.
    std::size_t start = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (!is_windows1252_undefined(static_cast<unsigned char>(stored[i]))) continue;
        out += windows1252_to_utf8(stored.substr(start, i - start));
        append_utf8(out, U'\uFFFD');
        start = i + 1;
    }
    out += windows1252_to_utf8(stored.substr(start));
    return out;
}

// A number outside the resource table gets a label such as "Field -1" instead of reading past the
// table.
std::string report_field_label(int field) {
    if (field >= 0 && field < resources::FIELD_COUNT) return std::string(resources::field_resource(field).label);
    return "Field " + std::to_string(field);
}

std::string grouping_name(ReportGrouping grouping) {
    switch (grouping) {
    case ReportGrouping::location: return report_field_label(REPORT_LOCATION);
    case ReportGrouping::category: return report_field_label(REPORT_CATEGORY);
    case ReportGrouping::none: break;
    }
    return "None";
}

CalendarDate today_local() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string long_date(CalendarDate date) {
    static constexpr const char* MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1 to 12 prints as "?" and so does not index past the table.
    std::string month = date.month >= 1 && date.month <= 12 ? MONTHS[date.month - 1] : "?";
    return month + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

std::string default_report_title(std::string_view file_name, CalendarDate date) {
    return std::string(file_name) + ", " + long_date(date);
}

// Tells whether a value can go into the sums. Empty counts as readable, as do "$ 1,234.5", ".50"
// and "5."; "$" alone, "-5" and "1.234" do not. Commas need a digit on both sides, but groups of
// three are not required.
bool amount_reads(std::string_view value) {
    std::string_view t = trimmed(value);
    if (t.empty()) return true;
    if (t.front() == '$') t = trimmed(t.substr(1));
    std::size_t point = t.find('.');
    std::string_view whole = t.substr(0, point);
    std::string_view decimals = point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
    if (decimals.size() > 2 || !std::all_of(decimals.begin(), decimals.end(), is_digit)) return false;
    if (whole.empty()) return !decimals.empty();
    // Digits, with single commas only between two digits.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (is_digit(whole[i])) continue;
        if (whole[i] != ',' || i == 0 || i + 1 == whole.size() || !is_digit(whole[i + 1])) return false;
    }
    return true;
}

bool warranty_after(std::string_view date, CalendarDate today) {
    std::string text(normalize_date(date).text.view());
    // Reads two digits at a fixed place, so it depends on normalize_date() putting month, day and
    // year at 0, 3 and 6.
    auto two = [&text](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    int month = two(0), day = two(3), yy = two(6);
    if (month == 0 && day == 0 && yy == 0) return false;
    if (month > 12 || day > 31) return false;
    // The century that puts the year nearest to today (ties to the earlier).
    int century = today.year / 100 * 100;
    // With today in 2024, 95 could be 2095 or 1995; 1995 is 29 years away against 71 and wins. In
    // 2050, 00 is 50 years from both 2000 and 2100, and 2000 is kept.
    int year = century + yy;
    for (int candidate : {century - 100 + yy, century + 100 + yy})
        if (std::abs(candidate - today.year) < std::abs(year - today.year) ||
            (std::abs(candidate - today.year) == std::abs(year - today.year) && candidate < year))
            year = candidate;
    // A month or day of 0 becomes 1, so a date entered only in part counts from the earliest day
    // it can mean. Today itself is not after today.
    CalendarDate earliest{year, std::max(month, 1), std::max(day, 1)};
    return earliest > today;
}

// An index the record lacks gives a shared empty string, so callers may ask for fields that a form
// does not have. Being static, it outlives the call as a reference must.
const std::string& ReportRecord::field(int i) const {
    static const std::string empty;
    return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[static_cast<std::size_t>(i)] : empty;
}

// Returns false at the first record that cannot be read, leaving those read before it in
// `records`.
bool read_report_records(Services& services, const InventoryFile& file, const FormDefinition& definition, int count,
                         std::vector<ReportRecord>& records) {
    records.clear();
    // Keeps k inside the file's index, whatever count the caller passes.
    count = std::clamp(count, 0, static_cast<int>(INDEX_SIZE));
    records.reserve(static_cast<std::size_t>(count));
    // The records are read in index order, which after a sort jumps about
    // the file: the cache reads it in large blocks instead of a line at a time.
    ReadCache cache(services.files);
    Services cached{cache, services.messages, services.memory};
    // Reused for every record; the texts are copied out through report_text() before the next
    // read.
    RecordValues values;
    for (int k = 0; k < count; ++k) {
        std::int32_t offset = file.index[k];
        if (offset == EMPTY_ENTRY || offset == NEW_RECORD) continue;
        if (!read_record(cached, file, offset, definition, values)) return false;
        ReportRecord& record = records.emplace_back();
        // The number is the place in the index, so entries skipped above leave gaps in the
        // numbering.
        record.number = k + 1;
        record.fields.reserve(static_cast<std::size_t>(definition.field_count));
        for (int i = 0; i < definition.field_count; ++i) record.fields.push_back(report_text(values.field(i)));
        record.description = report_text(values.description_text());
    }
    return true;
}

// The first pass puts each record in its group and adds up the amounts; the second writes the sums
// as text and lists the unreadable amounts, in group order.
InsuranceReport build_insurance_report(const std::vector<ReportRecord>& records, const FormDefinition& definition,
                                       ReportGrouping grouping, CalendarDate today) {
    InsuranceReport report;
    report.grouping = grouping;
    report.record_count = static_cast<int>(records.size());

    const int group_field = grouping == ReportGrouping::location ? REPORT_LOCATION : REPORT_CATEGORY;
    // Choices of the pick list by their folded text, in list order.
    std::map<std::string, std::size_t> choice_rank;
    std::vector<std::string> choice_names;
    if (grouping != ReportGrouping::none && group_field < definition.field_count) {
        for (const std::string& choice : definition.field(group_field).choices) {
            std::string name = report_text(trimmed(choice));
            // Only the first of several choices that fold to the same text is kept, so a rank is
            // also the position in choice_names.
            if (!name.empty() && choice_rank.emplace(folded(name), choice_names.size()).second)
                choice_names.push_back(name);
        }
    }

    // Order keys: 0 and the rank for a choice, 1 and the folded value for
    // any other value, 2 for "(none)".
    struct Key {
        // The comparison goes member by member in this order, so `kind` must stay first: pick-list
        // choices, then other values by folded text, then records without a value.
        int kind;
        std::size_t rank;
        std::string text;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, ReportGroup> groups;
    std::map<Key, std::array<AmountSum, REPORT_AMOUNT_COUNT>> sums;
    std::array<AmountSum, REPORT_AMOUNT_COUNT> totals;

    for (const ReportRecord& record : records) {
        // Without grouping, all records share this key and form one group with an empty name.
        Key key{0, 0, {}};
        std::string name;
        if (grouping != ReportGrouping::none) {
            std::string_view value = trimmed(record.field(group_field));
            std::string f = folded(value);
            if (value.empty()) {
                key = {2, 0, {}};
                name = NONE_GROUP;
            } else if (auto it = choice_rank.find(f); it != choice_rank.end()) {
                key = {0, it->second, {}};
                name = choice_names[it->second];
            } else {
                key = {1, 0, f};
                // The group shows the spelling of the first record that made it; later values that
                // differ only in case join it.
                name = value;
            }
        }
        auto [at, made] = groups.try_emplace(key);
        ReportGroup& group = at->second;
        if (made) {
            group.name = name;
            group.none = key.kind == 2;
        }
        group.rows.push_back(&record);
        auto& group_sum = sums[key];

        bool any_unreadable = false;
        for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a) {
            const int field = REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)];
            const std::string& value = record.field(field);
            if (!amount_reads(value)) {
                any_unreadable = true;
                ++group.unreadable[static_cast<std::size_t>(a)];
                ++report.unreadable_counts[static_cast<std::size_t>(a)];
                // An unreadable amount still marks its column as in use, although it adds nothing
                // to the sums.
                report.amounts_in_use[static_cast<std::size_t>(a)] = true;
                continue;
            }
            if (normalize_amount(value) != ZERO_AMOUNT) report.amounts_in_use[static_cast<std::size_t>(a)] = true;
            group_sum[static_cast<std::size_t>(a)].add(value);
            totals[static_cast<std::size_t>(a)].add(value);
        }
        // Adds 1 for a record however many of its amounts are unreadable.
        report.records_with_unreadable += any_unreadable;
        if (trimmed(record.field(REPORT_PROOF)).empty()) ++report.no_proof;
        if (warranty_after(record.field(REPORT_WARRANTY), today)) ++report.warranty_after_today;
    }

    for (auto& [key, group] : groups) {
        for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
            group.subtotals[static_cast<std::size_t>(a)] = sums[key][static_cast<std::size_t>(a)].text();
        for (const ReportRecord* record : group.rows)
            for (int field : REPORT_AMOUNT_FIELDS)
                if (!amount_reads(record->field(field)))
                    report.unreadable.push_back(
                        {record->number, record->field(REPORT_ITEM_NAME), field, record->field(field)});
        // Moving the group out must come last, after its rows have been read for the list of
        // unreadable amounts.
        report.groups.push_back(std::move(group));
    }
    for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
        report.totals[static_cast<std::size_t>(a)] = totals[static_cast<std::size_t>(a)].text();
    return report;
}

// "1,234.50" becomes "1234.50".
std::string plain_amount(std::string_view amount_text) {
    std::string out;
    for (char c : amount_text)
        if (c != ',') out += c;
    return out;
}

// A heading row, one row per group and a total row; without grouping only the heading and the
// total. Every amount field has its column here, whichever the printed report shows.
std::vector<std::vector<std::string>> report_total_rows(const InsuranceReport& report) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{report.grouping == ReportGrouping::none ? "Group" : grouping_name(report.grouping),
                                     "Records"};
    for (int field : REPORT_AMOUNT_FIELDS) heading.push_back(report_field_label(field));
    heading.push_back("Unreadable amounts");
    rows.push_back(std::move(heading));

    auto row = [](const std::string& name, std::size_t count, const AmountTexts& amounts,
                  const std::array<int, REPORT_AMOUNT_COUNT>& unreadable) {
        std::vector<std::string> r{name, std::to_string(count)};
        for (const std::string& a : amounts) r.push_back(plain_amount(a));
        // One figure for the row, added up over all amount fields.
        int bad = 0;
        for (int n : unreadable) bad += n;
        r.push_back(std::to_string(bad));
        return r;
    };
    if (report.grouping != ReportGrouping::none)
        for (const ReportGroup& group : report.groups)
            rows.push_back(row(group.name, group.rows.size(), group.subtotals, group.unreadable));
    rows.push_back(
        row("Total", static_cast<std::size_t>(report.record_count), report.totals, report.unreadable_counts));
    return rows;
}

}  // namespace belvane
