// Dialogs framed as dialogs: every dialog and message box of the program
// asks the window manager for a title bar with a close button only (no
// minimise, no maximise), and those that have nothing to gain from more room
// keep the size their layout gives them. A dialog with a size grip, the
// file dialogs and the print preview stay resizable.
#pragma once

class QCoreApplication;
class QWidget;

namespace belvane::window {

// The width a dialog needs for its caption in the title bar: a bold title
// font's width of the text, and room for the icon and buttons beside it.
// Dialogs of a fixed size are made at least this wide.
int caption_width(const QWidget* dialog);

// The window flags of a dialog: title, system menu and close button.
bool has_dialog_frame(const QWidget* dialog);

// Installs, once, the filter that frames each dialog as it is first shown.
void install_dialog_frames(QCoreApplication& app);

}  // namespace belvane::window
