#include "window/qt/dialog_frames.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QWindow>

namespace belvane::window {

namespace {

constexpr Qt::WindowFlags DIALOG_FLAGS =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A dialog whose content can use more room shows a size grip (the list
// view); the file and preview dialogs are browsers of their own.
bool resizable(const QDialog* dialog) {
    return dialog->isSizeGripEnabled() || qobject_cast<const QFileDialog*>(dialog) ||
           dialog->inherits("QPrintPreviewDialog");
}

// A fixed dialog is at least as wide as its caption in a bold title font,
// with room for the icon and the buttons of the title bar, so that the
// window manager does not cut the caption.
void make_room_for_caption(QDialog* dialog, QLayout* layout) {
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!box || (box->direction() != QBoxLayout::TopToBottom && box->direction() != QBoxLayout::BottomToTop) ||
        dialog->property("belvaneCaptionRoom").isValid())
        return;
    dialog->setProperty("belvaneCaptionRoom", true);
    box->addStrut(caption_width(dialog));
}

class DialogFrames final : public QObject {
public:
    using QObject::QObject;

protected:
    // The Show event comes after the native window is made and before it
    // is mapped, so the window manager sees the frame from the start.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return false;
        const Qt::WindowFlags wanted =
            (dialog->windowFlags() &
             ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowType_Mask)) |
            DIALOG_FLAGS;
        if (dialog->windowFlags() != wanted) {
            dialog->overrideWindowFlags(wanted);
            if (QWindow* w = dialog->windowHandle()) w->setFlags(wanted);
        }
        // A window manager offers maximise on any window that may be resized.
        // Set before the window is mapped, so that the manager sees it at once.
        if (!resizable(dialog)) {
            if (QLayout* layout = dialog->layout()) {
                if (layout->sizeConstraint() == QLayout::SetDefaultConstraint)
                    layout->setSizeConstraint(QLayout::SetFixedSize);
                make_room_for_caption(dialog, layout);
                layout->activate();
            } else {
                dialog->setFixedSize(dialog->size());
            }
        }
        return false;
    }
};

}  // namespace

int caption_width(const QWidget* dialog) {
    QFont title = QApplication::font();
    title.setBold(true);
    const QFontMetrics fm(title);
    // The icon and up to three buttons, each about a line high, and margins.
    return fm.horizontalAdvance(dialog->windowTitle()) + 6 * fm.height();
}

bool has_dialog_frame(const QWidget* dialog) {
    const Qt::WindowFlags f = dialog->windowFlags();
    return (f & DIALOG_FLAGS) == DIALOG_FLAGS && !(f & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
}

void install_dialog_frames(QCoreApplication& app) {
    if (app.findChild<QObject*>(QStringLiteral("belvaneDialogFrames"), Qt::FindDirectChildrenOnly)) return;
    auto* filter = new DialogFrames(&app);
    filter->setObjectName(QStringLiteral("belvaneDialogFrames"));
    app.installEventFilter(filter);
}

}  // namespace belvane::window
