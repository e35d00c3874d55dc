/*
 * Keeps a combo box's choices in order, each item carrying its stored bytes beside its shown text,
 * and sizes the box to fit them.
 */
#include "window/qt/pick_list_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <algorithm>

#include "store/qt/shown_text.h"

namespace belvane::window {

PickListBox::PickListBox(RecordForm* form, int field, QWidget* parent) : FieldBox<QComboBox>(form, field, parent) {
    setEditable(true);
    // With Qt's default policy, Enter would add the typed text to the list as an item without
    // stored bytes and out of order.
    setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box gets a completer by default, which would finish the user's typing from
    // the list.
    setCompleter(nullptr);
}

QStringList PickListBox::choices() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

std::vector<std::string> PickListBox::stored_choices() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i) out.push_back(stored_choice(i));
    return out;
}

std::string PickListBox::stored_choice(int at) const {
    const QByteArray b = itemData(at).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

int PickListBox::find_choice(const QString& text) const {
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void PickListBox::insert_choice(const std::string& stored) {
    const QString text = from_windows1252(stored);
    // Equal texts are passed too, so a new choice lands after them: BOLT added to Apple, bolt, Nut
    // goes in at 2.
    int at = 0;
    while (at < count() && QString::compare(itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    insertItem(at, text, QByteArray(stored.data(), static_cast<qsizetype>(stored.size())));
}

void PickListBox::fit_width(int least, int most) {
    int widest = 0;
    const QFontMetrics fm(font());
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    const int wanted =
        style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest + fm.averageCharWidth(), fm.height()), this)
            .width();
    // std::clamp needs least to be no greater than most, which the caller has to ensure.
    resize(std::clamp(wanted, least, most), height());
    view()->setMinimumWidth(widest + fm.averageCharWidth() * 2 +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void PickListBox::wheelEvent(QWheelEvent* e) { e->ignore(); }

}  // namespace belvane::window
