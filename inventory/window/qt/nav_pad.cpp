/*
 * Draws the two icons that refresh chose last and turns a left press into a record command for the
 * main window, whichever icons are showing.
 */
#include "window/qt/nav_pad.h"

#include <QMouseEvent>
#include <QPainter>

#include "window/qt/bevel.h"
#include "window/qt/icons.h"
#include "window/qt/main_window.h"
#include "window/pixels.h"

namespace belvane::window {

NavPad::NavPad(MainWindow* window, QWidget* parent, double scale)
    : QWidget(parent), window_(window), scale_(scale), upper_(ICON_NO_PREVIOUS), lower_(ICON_NO_NEXT) {
    setObjectName(QStringLiteral("pad"));
    setCursor(Qt::PointingHandCursor);
}

void NavPad::refresh(bool has_previous, bool has_next) {
    upper_ = has_previous ? ICON_PREVIOUS : ICON_NO_PREVIOUS;
    lower_ = has_next ? ICON_NEXT : ICON_NO_NEXT;
    update();
}

void NavPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), LIGHT_GRAY);
    draw_bevel(p, rect(), bevel_width(scale_), false);
    const int size = px(32, scale_);
    // At scale 1 the upper icon covers y 5 to 36 and the lower one starts at 37, so they touch
    // without overlapping.
    p.drawPixmap(static_cast<int>(13 * scale_), static_cast<int>(5 * scale_), pad_icon(upper_, size));
    p.drawPixmap(static_cast<int>(13 * scale_), static_cast<int>(37 * scale_), pad_icon(lower_, size));
}

void NavPad::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !window_->form_exists()) return;
    // The middle decides: in a pad 74 pixels high, y 36 means previous and y 37 means next.
    window_->run_command(e->position().y() < height() / 2.0 ? CMD_PREVIOUS_RECORD : CMD_NEXT_RECORD);
}

}  // namespace belvane::window
