/*
 * Cleans and shortens the text of a field box in two steps that both keep the caret in place.
 * `clean` drops forbidden characters, and `finish` applies the typing limit and remembers the
 * result as the measure for the next change.
 */
#include "window/qt/value_filter.h"

#include <QComboBox>

#include <algorithm>

#include "window/qt/field_keys.h"
#include "window/qt/record_form.h"

namespace belvane::window {

bool ValueFilter::set_by_program(const QString& input) const {
    return form_->setting_values() ||
           (combo_ && combo_->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0);
}

void ValueFilter::clean(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int new_pos = pos;
    for (int i = 0; i < input.size(); ++i) {
        QChar c = input[i];
        bool dropped = c == u'~' || (refuse_bar_ && c == u'|') || is_control(c);
        // Only characters dropped before the caret move it: "ab~c" with the caret at 3 becomes
        // "abc" with the caret at 2.
        if (dropped) {
            if (i < pos) --new_pos;
            continue;
        }
        kept.append(c);
    }
    input = kept;
    pos = std::clamp(new_pos, 0, static_cast<int>(input.size()));
}

void ValueFilter::finish(QString& input, int& pos) const {
    if (!set_by_program(input)) {
        // With a limit of 5, typing "XY" into "hello" after "he" gives "heXYllo", caret 4; the
        // excess of 2 is cut before the caret, which restores "hello", caret 2.
        const int allowed = std::max(limit_, static_cast<int>(accepted_.size()));
        const int excess = static_cast<int>(input.size()) - allowed;
        if (excess > 0) {
            // The new text ends at the caret: cut the excess just before it.
            const int cut = std::min(excess, pos);
            input.remove(pos - cut, cut);
            pos -= cut;
        }
    }
    accepted_ = input;
}

}  // namespace belvane::window
