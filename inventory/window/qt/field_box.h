// The field boxes of the record form.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace belvane::window {

class RecordForm;

// A field box: one of the three controls a field can have, its keys and
// its focus handed to the form's rules. A menu or a list popping up, or
// the window going to the back and coming forward again (a message box
// closing under a window manager), does not move the focus to another
// control: the caret, the selection and the text being typed stay as they
// are.
template <typename Control>
class FieldBox : public Control {
public:
    FieldBox(RecordForm* form, int field, QWidget* parent) : Control(parent), form_(form), field_(field) {}

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    RecordForm* form_;
    int field_;
};

extern template class FieldBox<QLineEdit>;
extern template class FieldBox<QCheckBox>;
extern template class FieldBox<QComboBox>;

using FieldEdit = FieldBox<QLineEdit>;
using FieldCheck = FieldBox<QCheckBox>;

}  // namespace belvane::window
