// How the focus and the keys move through the record form.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <vector>

class QKeyEvent;

namespace belvane::window {

class DescriptionBox;
class FormView;

// Tab and Enter go to the next field box and Shift+Tab to the one before,
// round from the last to the first; a pick list at either end passes the
// focus to the description box instead, whose Tab goes to the first field
// and Shift+Tab to the last. Page Up and Page Down scroll the form by
// pages, Up and Down by lines (in a dropped list they move through it);
// "~" typed is dropped, and "|" in a pick list. The box that last had the
// focus is kept, for the edit commands and the record check.
class FormNavigation {
public:
    // `boxes` are the form's field boxes, in field order, as it builds them.
    FormNavigation(const std::vector<QWidget*>& boxes, DescriptionBox* description, FormView* view);

    // The field box, the description box or (before either had it) the
    // form's window.
    QWidget* focused_field() const { return focused_; }
    void set_focused_field(QWidget* w) { focused_ = w; }
    void focus_field(int field);
    // The focus came to a field's box, or back to it from a menu or
    // another window: it is the focused field, scrolled into view.
    void entered(int field);

    // A key pressed in a field's box; true when the key was dealt with.
    bool field_key(int field, QKeyEvent* e);
    void description_tab(bool backwards);

private:
    int field_count() const { return static_cast<int>(boxes_.size()); }
    QWidget* box(int field) const { return boxes_[static_cast<std::size_t>(field)]; }
    bool is_pick_list(int field) const;
    void move_focus(int field, bool backwards);

    const std::vector<QWidget*>& boxes_;
    DescriptionBox* description_;
    FormView* view_;
    QPointer<QWidget> focused_;
};

}  // namespace belvane::window
