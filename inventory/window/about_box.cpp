/*
 * Builds a small modal dialog on the stack, with the icon beside the title text and a note and OK
 * button below, and returns once the user closes it.
 */
#include "window/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/icons.h"

namespace belvane::window {

void show_about_box(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("about100"));
    dialog.setWindowTitle(QStringLiteral("About Belvane"));
    // The widgets are given the dialog as parent, so they are deleted with it when the function
    // returns.
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(application_icon().pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("presenting\nBelvane\nv. 1.00"), &dialog);
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setBold(true);
    text->setFont(f);
    auto* note = new QLabel(QStringLiteral("A household inventory of everything you own."), &dialog);
    note->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    // Made without a parent; addLayout below hands it to the dialog's layout.
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Enter then presses OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Runs its own event loop, so the caller waits here.
    dialog.exec();
}

}  // namespace belvane::window
