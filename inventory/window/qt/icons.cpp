/*
 * Paints the icons with QPainter on transparent pixmaps. Shapes are given on a fixed design grid,
 * 32 units for the arrows and 64 for the application icon, and multiplied by s to reach the wanted
 * size, so proportions hold at any size. Later shapes cover earlier ones, so the drawing order
 * matters.
 */
#include "window/qt/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace belvane::window {

namespace {

// An arrow in a round button: up for previous, down for next; gray and flat
// when there is nowhere to go.
QPixmap arrow(bool up, bool available, int size) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined until filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    // The inset leaves room for the outline, half of which falls outside the disc: 1.5 less 0.6
    // keeps it 0.9 units from the edge.
    QRectF disc(1.5 * s, 1.5 * s, 29 * s, 29 * s);
    QLinearGradient g(disc.topLeft(), disc.bottomRight());
    if (available) {
        g.setColorAt(0, QColor(120, 170, 255));
        g.setColorAt(1, QColor(20, 60, 160));
    } else {
        g.setColorAt(0, QColor(215, 215, 215));
        g.setColorAt(1, QColor(160, 160, 160));
    }
    p.setPen(QPen(available ? QColor(10, 30, 90) : QColor(120, 120, 120), 1.2 * s));
    p.setBrush(g);
    p.drawEllipse(disc);

    QPainterPath head;
    // Up has its tip at 8 and base at 18, down its tip at 24 and base at 14. The shaft overlaps
    // the head slightly, from 17.5 for up and to 15 for down, so no gap shows between them.
    const double top = up ? 8 * s : 24 * s, base = up ? 18 * s : 14 * s;
    head.moveTo(16 * s, top);
    head.lineTo(7 * s, base);
    head.lineTo(25 * s, base);
    head.closeSubpath();
    QRectF shaft(12.5 * s, up ? 17.5 * s : 8 * s, 7 * s, 7 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(available ? QColor(255, 255, 255) : QColor(235, 235, 235));
    p.drawPath(head);
    p.drawRect(shaft);
    return pm;
}

}  // namespace

QPixmap pad_icon(int number, int size) {
    switch (number) {
    case ICON_NO_PREVIOUS: return arrow(true, false, size);
    case ICON_PREVIOUS: return arrow(true, true, size);
    case ICON_NO_NEXT: return arrow(false, false, size);
    // ICON_NEXT and any number not listed above get the available down arrow.
    default: return arrow(false, true, size);
    }
}

// A filing box with a house on its label: the household inventory.
QIcon application_icon() {
    QIcon icon;
    // One pixmap for each size lets QIcon pick a close match instead of scaling a single picture.
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = size / 64.0;
        QRectF box(6 * s, 14 * s, 52 * s, 44 * s);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, QColor(214, 170, 100));
        g.setColorAt(1, QColor(160, 110, 50));
        p.setPen(QPen(QColor(90, 60, 20), 2 * s));
        p.setBrush(g);
        p.drawRoundedRect(box, 4 * s, 4 * s);
        p.setBrush(QColor(250, 246, 230));
        QRectF label(16 * s, 24 * s, 32 * s, 24 * s);
        p.drawRect(label);
        QPainterPath house;
        house.moveTo(32 * s, 27 * s);
        house.lineTo(22 * s, 36 * s);
        house.lineTo(25 * s, 36 * s);
        house.lineTo(25 * s, 45 * s);
        house.lineTo(39 * s, 45 * s);
        house.lineTo(39 * s, 36 * s);
        house.lineTo(42 * s, 36 * s);
        house.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 170));
        p.drawPath(house);
        // The door is painted over the house in the label's colour, so it looks cut out.
        p.setBrush(QColor(250, 246, 230));
        p.drawRect(QRectF(30 * s, 39 * s, 4 * s, 6 * s));
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace belvane::window
