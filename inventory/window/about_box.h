// The About box (dialog 100) in its plain form: the program's icon, title
// and version, closed with OK.
#pragma once

class QWidget;

namespace belvane::window {

void show_about_box(QWidget* parent);

}  // namespace belvane::window
