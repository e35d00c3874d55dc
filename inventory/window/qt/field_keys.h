// Character and key rules shared by the record form's boxes.
#pragma once

#include <QChar>
#include <Qt>

namespace belvane::window {

// Control characters (C0 and C1): no field value holds one.
inline bool is_control(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

inline bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace belvane::window
