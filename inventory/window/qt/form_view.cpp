/*
 * Scrolls a tall content widget behind a fixed frame. Every scrolling request, from keys, wheel or
 * bar, ends in scroll_to, which clamps the position, moves the content and sets the bar to match.
 * Positions and heights are kept in unscaled pixels and converted only where widgets are placed or
 * measured.
 */
#include "window/qt/form_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "window/pixels.h"

namespace belvane::window {

namespace {
constexpr int SCROLL_BAR_WIDTH = 17;  // unscaled pixels
}

FormView::FormView(QWidget* parent, double scale, int content_height)
    : QFrame(parent), scale_(scale), content_height_(content_height) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setObjectName(QStringLiteral("form"));
    setAutoFillBackground(true);
    QPalette vp = palette();
    vp.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(vp);
    setFocusPolicy(Qt::ClickFocus);

    content_ = new QWidget(this);

    scroll_bar_ = new QScrollBar(Qt::Vertical, this);
    scroll_bar_->setSingleStep(SCROLL_LINE);
    scroll_bar_->setFocusPolicy(Qt::NoFocus);
    // actionTriggered arrives after the bar has moved its slider position but before its value
    // changes. Scrolling here and then putting the slider back to position_ replaces the bar's own
    // step with the form's.
    connect(scroll_bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: scroll_lines(1); break;
        case QAbstractSlider::SliderSingleStepSub: scroll_lines(-1); break;
        case QAbstractSlider::SliderPageStepAdd: scroll_pages(1); break;
        case QAbstractSlider::SliderPageStepSub: scroll_pages(-1); break;
        default: break;
        }
        // The bar moves only as the form does.
        scroll_bar_->setSliderPosition(position_);
    });
    connect(scroll_bar_, &QScrollBar::sliderReleased, this, [this] { scroll_to(scroll_bar_->sliderPosition()); });
    connect(scroll_bar_, &QScrollBar::sliderMoved, this, [this](int v) { scroll_to(v); });
}

void FormView::fit(int width, int height) {
    width_ = width;
    height_ = height;
    setGeometry(px(5, scale_), px(5, scale_), px(width_, scale_), px(height_, scale_));
    // The 2 pixels are the frame's line on either side, which stays the same at every scale.
    content_->resize(px(width_ - SCROLL_BAR_WIDTH, scale_) - 2, px(content_height_, scale_));
    scroll_bar_->setGeometry(px(width_ - SCROLL_BAR_WIDTH, scale_) - 1, 1, px(SCROLL_BAR_WIDTH, scale_),
                             px(height_, scale_) - 2);
    // Content 400 high in a window of 265 can scroll by 135; content that fits gives 0.
    maximum_ = std::max(0, content_height_ - height_);
    scroll_bar_->setRange(0, maximum_);
    scroll_bar_->setPageStep(height_);
    // Clamps the old position to the new maximum: with content 400 high, growing from 265 to 300
    // brings a position of 135 back to 100.
    scroll_to(position_);
}

void FormView::close_dropped_list() {
    for (QComboBox* c : content_->findChildren<QComboBox*>())
        if (c->view()->isVisible()) c->hidePopup();
}

void FormView::scroll_to(int position) {
    // A dropped list is a window of its own and would stay behind when its combo box moves.
    close_dropped_list();
    position_ = std::clamp(position, 0, maximum_);
    content_->move(1, 1 - px(position_, scale_));
    scroll_bar_->setValue(position_);
    repaint();
}

void FormView::scroll_by(int pixels) { scroll_to(position_ + pixels); }
void FormView::scroll_lines(int lines) { scroll_by(lines * SCROLL_LINE); }
void FormView::scroll_pages(int pages) { scroll_by(pages * height_); }

void FormView::scroll_into_view(const QWidget* box) {
    // The box's place is relative to the content, so it does not change while scrolling; only
    // position_ does. Each loop also stops at its end of the range. With height 265 and position
    // 0, a bottom edge at 290 takes three lines, to position 30.
    auto top = [&] { return box->y() / scale_; };
    auto bottom = [&] { return (box->y() + box->height()) / scale_; };
    while (top() < position_ && position_ > 0) scroll_lines(-1);
    while (bottom() > position_ + height_ && position_ < maximum_) scroll_lines(1);
}

void FormView::focusInEvent(QFocusEvent*) { emit entered(); }

void FormView::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120; turned away from the user it is positive and scrolls up 3 lines, 30
    // unscaled pixels.
    int steps = e->angleDelta().y() / 120;
    if (steps != 0) scroll_lines(-steps * 3);
    e->accept();
}

}  // namespace belvane::window
