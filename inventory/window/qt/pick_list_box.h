// The box of a pick-list field.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "window/qt/field_box.h"

namespace belvane::window {

// An editable combo box whose list holds the field's choices, sorted as the
// platform's sorted lists sort: without regard to case. Each item keeps
// the choice's stored bytes, which its shown text may not give back (an
// undefined byte shows as a replacement character). The wheel scrolls the
// form, not the choices: the list is a pick aid, not a spinner.
class PickListBox : public FieldBox<QComboBox> {
public:
    PickListBox(RecordForm* form, int field, QWidget* parent);

    // The choices in list order, as shown and as stored.
    QStringList choices() const;
    std::vector<std::string> stored_choices() const;
    std::string stored_choice(int at) const;
    // The item showing exactly `text`, or -1.
    int find_choice(const QString& text) const;
    // Adds a choice given as stored in its sorted place.
    void insert_choice(const std::string& stored);
    // Widens the box for its longest choice in its font, between `least`
    // and `most` pixels wide; its list shows every choice whole.
    void fit_width(int least, int most);

protected:
    void wheelEvent(QWheelEvent* e) override;
};

}  // namespace belvane::window
