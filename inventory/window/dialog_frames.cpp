#include "window/dialog_frames.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLayout>
#include <QWindow>

namespace belvane::window {

namespace {

constexpr Qt::WindowFlags DIALOG_FLAGS = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

// A dialog whose content can use more room shows a size grip (the list
// view); the file and preview dialogs are browsers of their own.
bool resizable(const QDialog* dialog) {
    return dialog->isSizeGripEnabled() || qobject_cast<const QFileDialog*>(dialog) ||
           dialog->inherits("QPrintPreviewDialog");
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
            (dialog->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                        Qt::WindowType_Mask)) |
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
                layout->activate();
            } else {
                dialog->setFixedSize(dialog->size());
            }
        }
        return false;
    }
};

}  // namespace

bool has_dialog_frame(const QWidget* dialog) {
    const Qt::WindowFlags f = dialog->windowFlags();
    return (f & DIALOG_FLAGS) == DIALOG_FLAGS &&
           !(f & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
}

void install_dialog_frames(QCoreApplication& app) {
    if (app.findChild<QObject*>(QStringLiteral("belvaneDialogFrames"), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new DialogFrames(&app);
    filter->setObjectName(QStringLiteral("belvaneDialogFrames"));
    app.installEventFilter(filter);
}

}  // namespace belvane::window
