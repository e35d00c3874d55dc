/*
 * Puts the form's rules between Qt and a field's control: a key press is offered to the navigation
 * before the control sees it, and focus changes are reported as well as handled by the control.
 */
#include "window/qt/field_box.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "window/qt/record_form.h"

namespace belvane::window {

namespace {

bool focus_stays(const QFocusEvent* e) {
    return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason ||
           e->reason() == Qt::MenuBarFocusReason;
}

}  // namespace

template <typename Control>
bool FieldBox<Control>::event(QEvent* e) {
    // Caught in event() because QWidget::event turns Tab and Backtab into focus changes before
    // keyPressEvent runs.
    if (e->type() == QEvent::KeyPress && form_->navigation().field_key(field_, static_cast<QKeyEvent*>(e))) return true;
    return Control::event(e);
}

template <typename Control>
void FieldBox<Control>::focusInEvent(QFocusEvent* e) {
    Control::focusInEvent(e);
    if (focus_stays(e))
        form_->navigation().entered(field_);
    else
        form_->field_focus_in(field_);
}

template <typename Control>
void FieldBox<Control>::focusOutEvent(QFocusEvent* e) {
    if (!focus_stays(e)) form_->field_focus_out(field_);
    Control::focusOutEvent(e);
}

template class FieldBox<QLineEdit>;
template class FieldBox<QCheckBox>;
template class FieldBox<QComboBox>;

}  // namespace belvane::window
