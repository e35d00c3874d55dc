/*
 * Paints a panel in layers: the ground, the bevel over its edge, then the caption if there is one.
 * The bevel's depth follows the scale given at construction.
 */
#include "window/qt/bevel_panel.h"

#include <QPainter>

#include "window/qt/bevel.h"

namespace belvane::window {

BevelPanel::BevelPanel(QWidget* parent, bool sunken, QColor background, double scale)
    : QFrame(parent), sunken_(sunken), background_(background), scale_(scale) {
    // paintEvent fills the whole rectangle itself.
    setAutoFillBackground(false);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    const int bevel = bevel_width(scale_);
    draw_bevel(p, rect(), bevel, sunken_);
    if (!caption_.isEmpty()) {
        QFontMetrics fm(font());
        // The box is 4 pixels wider than the text, which starts 2 pixels in, leaving 2 on each
        // side.
        QRect box(static_cast<int>(2 * scale_), 0, fm.horizontalAdvance(caption_) + 4, fm.height());
        // Moved down by the bevel's depth, so the caption does not cover the top edge.
        box.translate(0, bevel);
        p.fillRect(box, QColor(196, 196, 196));
        p.setPen(Qt::black);
        p.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
}

}  // namespace belvane::window
