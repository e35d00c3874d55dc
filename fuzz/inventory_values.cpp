// Any text through the field value rules: date and amount normalising,
// date checking, sort keys, case folding and key matching. Besides never
// reading out of bounds, the results must keep their promises: fixed
// shapes, normalising twice changes nothing, text order is antisymmetric.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/field_values.h"

namespace {

using namespace belvane;

void require(bool ok) {
    if (!ok) std::abort();
}

// The text as a value reads it: up to its first zero byte.
std::string_view value_of(std::string_view text) { return text.substr(0, text.find('\0')); }

void check_date(std::string_view text) {
    const NormalizedDate date = normalize_date(text);
    require(date.text.size() == DATE_TEXT_LENGTH);
    for (std::size_t i = 0; i < DATE_TEXT_LENGTH; ++i)
        require(i == 2 || i == 5 ? date.text[i] == '/' : std::isdigit(static_cast<unsigned char>(date.text[i])));
    const NormalizedDate again = normalize_date(date.text.view());
    require(again.text == date.text && !again.changed);
    require(validate_date(date.text.view()) == validate_date(again.text.view()));
    const DateKey key = date_key(date.text.view());
    require(key.view().substr(0, 2) == date.text.view().substr(6, 2));
    validate_date(text);
    date_key(text);
}

void check_amount(std::string_view text) {
    const ValueText amount = normalize_amount(text);
    require(amount.size() >= 4 && amount.size() <= AMOUNT_TEXT_MAX);
    require(amount[amount.size() - 3] == '.');
    // Normalising reads at most VALUE_INPUT_MAX bytes, so only an amount
    // that short comes back whole; a field slot holds far less.
    if (amount.size() > VALUE_INPUT_MAX) return;
    require(normalize_amount(amount.view()) == amount);
    for (char pad : {' ', '0'}) {
        const ValueText key = amount_key(amount.view(), pad);
        require(key.size() == std::max(AMOUNT_KEY_WIDTH, amount.size()));
        require(key.view().substr(key.size() - amount.size()) == amount.view());
    }
}

int sign(int v) { return (v > 0) - (v < 0); }

void check_text(std::string_view a, std::string_view b) {
    require(sign(compare_text(a, b)) == -sign(compare_text(b, a)));
    require(compare_text(a, a) == 0);
    require(key_occurs_in(a, "", false) && key_occurs_in(a, "", true));
    require(key_occurs_in(a, value_of(a), true));
    require(key_occurs_in(a, value_of(a), false));
    std::string folded(a);
    fold_case(folded);
    for (std::size_t i = 0; i < folded.size() && folded[i]; ++i) require(!(folded[i] >= 'A' && folded[i] <= 'Z'));
    require(key_occurs_in(folded, value_of(b), false) == key_occurs_in(a, value_of(b), false));
    value_is_checked(a);
    read_number(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view a = all.substr(0, size / 2), b = all.substr(size / 2);
    check_date(all);
    check_amount(all);
    amount_key(all, ' ');
    check_text(a, b);
    return 0;
}
