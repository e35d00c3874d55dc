// The program's pictures, drawn by code: the application icon and the two
// pairs of navigation pad arrows (available and unavailable).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace belvane::window {

// Icon numbers of the navigation pad.
inline constexpr int ICON_NO_PREVIOUS = 101;
inline constexpr int ICON_PREVIOUS = 102;
inline constexpr int ICON_NO_NEXT = 103;
inline constexpr int ICON_NEXT = 104;

QPixmap pad_icon(int number, int size);
QIcon application_icon();

}  // namespace belvane::window
