#include "window/qt/client_area.h"

#include <QPainter>

#include <algorithm>

#include "window/pixels.h"
#include "window/qt/bevel.h"
#include "window/qt/record_form.h"
#include "window/qt/left_column.h"

namespace belvane::window {

ClientArea::ClientArea(QWidget* parent, double scale) : QWidget(parent), scale_(scale) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, LIGHT_GRAY);
    setPalette(p);
}

// The left column stays where it is; the large panel takes the room the
// window gains, with the same margin of 20 on the right and at the bottom.
void ClientArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!panel_) return;
    panel_->setGeometry(px(105, scale_), px(10, scale_), std::max(px(PANEL_WIDTH, scale_), width() - px(125, scale_)),
                        std::max(px(PANEL_HEIGHT, scale_), height() - px(30, scale_)));
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    LeftColumn::paint_captions(p, font(), scale_);
}

}  // namespace belvane::window
