/*
 * Decides where the focus goes and which keys a field's control may see. A box offers each key
 * press to field_key, which moves the focus, scrolls the view, swallows the key or returns false
 * to leave it to the control. The box last focused is remembered in a guarded pointer, which
 * becomes null if that widget is destroyed.
 */
#include "window/qt/form_navigation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include "window/qt/description_box.h"
#include "window/qt/field_keys.h"
#include "window/qt/form_view.h"

namespace belvane::window {

// The vector is held by reference, so it must outlive this object; boxes added to it later are
// seen.
FormNavigation::FormNavigation(const std::vector<QWidget*>& boxes, DescriptionBox* description, FormView* view)
    : boxes_(boxes), description_(description), view_(view), focused_(view) {}

bool FormNavigation::is_pick_list(int field) const { return qobject_cast<QComboBox*>(box(field)) != nullptr; }

void FormNavigation::focus_field(int field) {
    // Also covers a form without fields, where description_tab asks for field 0 or -1.
    if (field < 0 || field >= field_count()) return;
    box(field)->setFocus(Qt::OtherFocusReason);
    // Set directly, since in an inactive window setFocus brings no focus event until the window is
    // activated.
    focused_ = box(field);
}

void FormNavigation::entered(int field) {
    focused_ = box(field);
    view_->scroll_into_view(box(field));
}

void FormNavigation::move_focus(int field, bool backwards) {
    const int last = field_count() - 1;
    if (is_pick_list(field) && ((field == 0 && backwards) || (field == last && !backwards))) {
        description_->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
    // With five fields, forwards from 4 gives 0 and backwards from 0 gives 4.
    int next = backwards ? (field == 0 ? last : field - 1) : (field == last ? 0 : field + 1);
    box(next)->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool FormNavigation::field_key(int field, QKeyEvent* e) {
    const auto mods = e->modifiers();
    const bool alt_or_ctrl = mods & (Qt::AltModifier | Qt::ControlModifier);
    const int key = e->key();
    auto* c = qobject_cast<QComboBox*>(box(field));
    if (!alt_or_ctrl) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || is_enter(key)) {
            move_focus(field, key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return true;
        }
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            view_->scroll_pages(key == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Returning false lets the open list take the arrow key.
            if (c && c->view()->isVisible()) return false;
            view_->scroll_lines(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    const QString text = e->text();
    if (text == QStringLiteral("~")) return true;
    if (c && text == QStringLiteral("|")) return true;
    return false;
}

void FormNavigation::description_tab(bool backwards) { focus_field(backwards ? field_count() - 1 : 0); }

}  // namespace belvane::window
