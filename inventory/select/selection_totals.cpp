/*
 * Adds amounts up digit by digit in decimal instead of in a machine number, so a sum is never
 * rounded and does not overflow. total_selection makes one AmountSum for each field, feeds it that
 * field's value from record after record, then pairs the sum's text with the field's label.
 * totals_line joins such a result into one line of text.
 */
#include "select/selection_totals.h"

#include <algorithm>

#include "store/field_values.h"

namespace belvane {

void AmountSum::add(std::string_view value) {
    const ValueText amount = normalize_amount(value);
    // The normalized text is digits, commas and two decimals: the digits
    // alone, from the last, are the amount in cents, added in place.
    std::size_t place = 0;
    std::uint8_t carry = 0;
    for (std::size_t i = amount.size(); i-- > 0;) {
        if (amount[i] < '0' || amount[i] > '9') continue;
        if (place == cents_.size()) cents_.push_back(0);
        const int sum = cents_[place] + (amount[i] - '0') + carry;
        cents_[place++] = static_cast<std::uint8_t>(sum % 10);
        carry = static_cast<std::uint8_t>(sum / 10);
    }
    // The stored sum may have more digits than the amount just added, so the carry runs on through
    // them: 99.99 plus 0.01 turns the fourth digit to 0 here, and the line below appends the 1 of
    // 100.00.
    for (; carry && place < cents_.size(); ++place) {
        const int sum = cents_[place] + carry;
        cents_[place] = static_cast<std::uint8_t>(sum % 10);
        carry = static_cast<std::uint8_t>(sum / 10);
    }
    if (carry) cents_.push_back(carry);
}

std::string AmountSum::text() const {
    std::vector<std::uint8_t> digits = cents_;
    while (digits.size() > 3 && digits.back() == 0) digits.pop_back();
    digits.resize(std::max<std::size_t>(digits.size(), 3), 0);  // at least "0.00"
    std::string out;
    // For 1,234,567.89 the index runs from 8 down to 0: commas follow the digits at 8 and 5, the
    // point the one at 2.
    for (std::size_t i = digits.size(); i-- > 0;) {
        out.push_back(static_cast<char>('0' + digits[i]));
        if (i == 2)
            out.push_back('.');
        else if (i > 2 && (i - 2) % 3 == 0)
            out.push_back(',');
    }
    return out;
}

SelectionTotals total_selection(int count, std::span<const TotalledField> fields,
                                const std::function<const std::vector<std::string>&(int)>& values) {
    std::vector<AmountSum> sums(fields.size());
    for (int k = 0; k < count; ++k) {
        const std::vector<std::string>& record = values(k);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto field = static_cast<std::size_t>(fields[i].field);
            // A record too short to have the field adds nothing to its sum. A negative field
            // number becomes a huge index in the cast and is skipped the same way.
            if (field < record.size()) sums[i].add(record[field]);
        }
    }
    SelectionTotals totals;
    totals.count = std::max(count, 0);
    for (std::size_t i = 0; i < fields.size(); ++i)
        totals.fields.push_back({fields[i].field, fields[i].label, sums[i].text()});
    return totals;
}

std::string totals_line(const SelectionTotals& totals) {
    std::string line = std::to_string(totals.count) + (totals.count == 1 ? " record" : " records");
    for (const FieldTotal& t : totals.fields) line += "   " + t.label + " " + t.total;
    return line;
}

}  // namespace belvane
