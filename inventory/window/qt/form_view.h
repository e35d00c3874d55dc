// The record form's visible window onto its field controls.
#pragma once

#include <QFrame>

class QScrollBar;

namespace belvane::window {

// Scrolling steps of the form, in unscaled pixels.
inline constexpr int SCROLL_LINE = 10;
inline constexpr int SCROLL_PAGE = 265;  // the visible height of the form at first

// The controls sit on a content widget as tall as the form's template,
// which moves up and down behind this window by lines and pages; the scroll
// bar at its right moves only as the form does. The wheel scrolls by three
// lines. Taking the focus itself (a click between the controls), the window
// reports `entered()` so that the form can pass it on to its first field.
class FormView : public QFrame {
    Q_OBJECT
public:
    // `content_height` in unscaled pixels.
    FormView(QWidget* parent, double scale, int content_height);

    // What the field controls are placed on.
    QWidget* content() const { return content_; }
    // Sets the window's size in unscaled pixels, 5 pixels inside its panel.
    void fit(int width, int height);

    int position() const { return position_; }
    int maximum() const { return maximum_; }
    int visible_height() const { return height_; }
    void scroll_lines(int lines);
    void scroll_pages(int pages);
    void scroll_to(int position);
    // Scrolls by lines until `box`, a control of the content, is in view.
    void scroll_into_view(const QWidget* box);
    // Closes the list of a combo box that is dropped down.
    void close_dropped_list();

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void scroll_by(int pixels);

    double scale_;
    QWidget* content_ = nullptr;  // the form's controls; moves to scroll
    QScrollBar* scroll_bar_ = nullptr;
    int position_ = 0;
    int maximum_ = 0;
    int content_height_;  // unscaled pixels, from the template
    int width_ = 0;       // unscaled
    int height_ = SCROLL_PAGE;
};

}  // namespace belvane::window
