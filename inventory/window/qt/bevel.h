// The raised or sunken edge of the program's panels.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

#include "window/pixels.h"

namespace belvane::window {

// The panels' grays.
inline const QColor LIGHT_GRAY(192, 192, 192);
inline const QColor DARK_GRAY(128, 128, 128);

// Two pixels deep at the design size, and never less.
inline int bevel_width(double scale) { return std::max(2, px(2, scale)); }

// Rings of `width` pixels inside `r`: a raised edge is lit above and left and
// dark below and right, a sunken one the other way round.
inline void draw_bevel(QPainter& p, const QRect& r, int width, bool sunken) {
    const QColor light = sunken ? Qt::black : Qt::white;
    const QColor dark = sunken ? Qt::white : Qt::black;
    for (int i = 0; i < width; ++i) {
        const QRect q = r.adjusted(i, i, -i, -i);
        p.setPen(light);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(dark);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    }
}

}  // namespace belvane::window
