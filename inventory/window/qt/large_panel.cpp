/*
 * Paints the panel's background and sunken or raised edge, then, while the startup text is on, the
 * startup strings as centred lines with a shadow. Everything is redrawn from the current size on
 * each paint event.
 */
#include "window/qt/large_panel.h"

#include <QPainter>

#include "resources/resources.h"
#include "store/qt/shown_text.h"
#include "window/qt/bevel.h"
#include "window/pixels.h"

namespace belvane::window {

namespace res = belvane::resources;

LargePanel::LargePanel(QWidget* parent, double scale) : QWidget(parent), scale_(scale) {
    setObjectName(QStringLiteral("panel871"));
}

void LargePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), DARK_GRAY);
    draw_bevel(p, rect(), bevel_width(scale_), true);
    if (!startup_text_) return;
    QFont f = font();
    f.setPixelSize(px(13, scale_));
    f.setBold(true);
    p.setFont(f);
    QFontMetrics fm(f);
    // Centred on the panel less its margins: 465 pixels at the first size.
    const double centred_on = width() - 20 * scale_;
    for (int n = res::STR_STARTUP_FIRST; n <= res::STR_STARTUP_LAST; ++n) {
        const int k = n - res::STR_STARTUP_FIRST;
        QString line = from_windows1252(res::string_text(n));
        const int x = static_cast<int>((centred_on - fm.horizontalAdvance(line)) / 2);
        // Lines are 15 unscaled pixels apart, so the third starts at 55; the ascent is added
        // because drawText places the baseline.
        const int y = static_cast<int>((25 + 15 * k) * scale_) + fm.ascent();
        p.setPen(Qt::black);
        p.drawText(x, y, line);
        // The middle copy, in the background's colour, separates the black shadow from the yellow
        // text drawn last.
        p.setPen(DARK_GRAY);
        p.drawText(x + 1, y + 1, line);
        p.setPen(QColor(255, 255, 0));
        p.drawText(x + 2, y + 2, line);
    }
}

}  // namespace belvane::window
