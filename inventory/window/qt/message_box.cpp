/*
 * Shows one of the core's messages in a modal box and turns the button that closed it into the
 * core's own Button value.
 */
#include "window/qt/message_box.h"

#include <QMessageBox>

#include "store/qt/shown_text.h"

namespace belvane::window {

Button MessageBoxSink::show(int, BoxStyle style, std::string_view title, std::string_view text) {
    // owner_ is a QPointer, so an owner that has been destroyed reads as null and the box then
    // opens without a parent.
    QMessageBox box(owner_);
    // The texts are the string table's with a path or a label put in.
    box.setWindowTitle(from_program_text(title));
    box.setText(from_program_text(text));
    // Qt's default guesses the format from the text, so a path or label with angle brackets could
    // be drawn as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (style) {
    case BoxStyle::error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxStyle::information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxStyle::exclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxStyle::question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case BoxStyle::retry_cancel:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        // Enter answers Retry, while Escape reaches the Cancel button and comes back as
        // Button::cancel.
        box.setDefaultButton(QMessageBox::Retry);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Button::yes;
    case QMessageBox::No: return Button::no;
    case QMessageBox::Retry: return Button::retry;
    case QMessageBox::Cancel: return Button::cancel;
    default:
        // Closing a question box without answering is a No; a Retry box, Cancel.
        if (style == BoxStyle::question) return Button::no;
        if (style == BoxStyle::retry_cancel) return Button::cancel;
        return Button::ok;
    }
}

}  // namespace belvane::window
