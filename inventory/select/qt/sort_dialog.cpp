/*
 * Collects a sort direction and a case choice, then stays open as the progress display of the sort
 * it starts. OK runs the runner inside accept, with the chosen options and the dialog itself as
 * display, and the dialog closes only once the runner has returned. The sort holds the event loop
 * meanwhile, so the display methods give it turns through the pacer. A call of initializing needs
 * a later finished, which takes the wait cursor back.
 */
#include "select/qt/sort_dialog.h"
#include "store/qt/shown_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace belvane::dialogs {

SortDialog::SortDialog(QWidget* parent, const QString& label, bool text_field) : QDialog(parent) {
    setObjectName(QString::number(DLG_SORT));
    setWindowTitle(QStringLiteral("Sort Records by %1").arg(label));
    auto* layout = new QVBoxLayout(this);

    auto* type = new QGroupBox(QStringLiteral("Type of Sort"), this);
    auto* type_layout = new QVBoxLayout(type);
    ascending_ = new QRadioButton(QStringLiteral("&Ascending"), type);
    descending_ = new QRadioButton(QStringLiteral("&Descending"), type);
    ascending_->setObjectName(QString::number(ID_ASCENDING));
    descending_->setObjectName(QString::number(ID_DESCENDING));
    ascending_->setChecked(true);
    type_layout->addWidget(ascending_);
    type_layout->addWidget(descending_);
    layout->addWidget(type);

    case_sensitive_ = new QCheckBox(QStringLiteral("&Case Sensitive"), this);
    case_sensitive_->setObjectName(QString::number(ID_CASE_SENSITIVE));
    case_sensitive_->setVisible(text_field);
    layout->addWidget(case_sensitive_);

    // The label stands right-aligned before the dots; both keep their room.
    auto* progress = new QHBoxLayout;
    label_ = new QLabel(QStringLiteral("Initializing"), this);
    label_->setObjectName(QString::number(ID_PROGRESS_LABEL));
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy keep = label_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label_->setSizePolicy(keep);
    // Measured on the longer of the label's two texts, so that the change to "Sorting" does not
    // shift the dots.
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("Initializing")));
    label_->hide();
    dots_ = new QLabel(this);
    dots_->setObjectName(QString::number(ID_PROGRESS_DOTS));
    dots_->setMinimumWidth(dots_->fontMetrics().horizontalAdvance(
        QString(static_cast<qsizetype>(PROGRESS_DOTS_MAX) + 1, QLatin1Char('.'))));
    progress->addWidget(label_);
    progress->addWidget(dots_);
    progress->addStretch();
    layout->addLayout(progress);

    add_button_row(this, layout, [this] {
        if (help_) help_(HELP_SORT);
    });
    ascending_->setFocus();
}

bool SortDialog::descending() const { return descending_->isChecked(); }
// A box hidden by the constructor counts as unchecked. The test is isHidden, not isVisible,
// because isVisible is also false while the dialog itself is not on the screen.
bool SortDialog::case_sensitive() const { return !case_sensitive_->isHidden() && case_sensitive_->isChecked(); }

QString SortDialog::progress_label() const { return label_->isHidden() ? QString() : label_->text(); }
QString SortDialog::progress_dots() const { return dots_->text(); }

void SortDialog::initializing() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waiting_ = true;
    label_->setText(QStringLiteral("Initializing"));
    label_->show();
    pacer_.flush();
}

void SortDialog::sorting() {
    label_->setText(QStringLiteral("Sorting"));
    pacer_.flush();
}

// The label's own text is the only record of the dots, so it is converted to bytes, advanced and
// put back on each call. Painting waits for the pacer's tick, which keeps frequent calls cheap.
void SortDialog::advance() {
    std::string dots;
    to_windows1252(dots_->text(), dots);
    advance_progress_dots(dots);
    dots_->setText(from_windows1252(dots));
    pacer_.tick();
}

void SortDialog::finished() {
    // The last dots are shown before the dialog goes.
    pacer_.flush();
    // Override cursors form a stack, so one is popped only if initializing pushed it.
    if (waiting_) QApplication::restoreOverrideCursor();
    waiting_ = false;
}

void SortDialog::accept() {
    if (runner_) {
        // While this is set, reject does nothing, so the dialog cannot be dismissed under the
        // runner that is still using it.
        running_ = true;
        runner_(options(), *this);
        running_ = false;
    }
    QDialog::accept();
}

void SortDialog::reject() {
    if (!running_) QDialog::reject();
}

}  // namespace belvane::dialogs
