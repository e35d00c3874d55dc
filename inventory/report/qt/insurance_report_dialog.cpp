/*
 * A dialog collects the choices for a report: which records, how they are grouped, which amount
 * columns, whether descriptions are printed, and a title. It prints nothing itself; after exec()
 * the caller reads the choices through the getters, which look at the live controls. The ticks of
 * the amount columns follow the choice of records through scope_changed until the user clicks one
 * of them, which sets amounts_touched_. OK and Preview both accept the dialog, and preview_ tells
 * them apart.
 */
#include "report/qt/insurance_report_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace belvane::report {

namespace {

// Just 1 takes the singular, so 0 reads "0 records".
QString records_text(int n) { return n == 1 ? QObject::tr("1 record") : QObject::tr("%1 records").arg(n); }

// The amount columns' labels with their keys.
constexpr const char* AMOUNT_LABELS[REPORT_AMOUNT_COUNT] = {"Purchase &Price", "&Appraised Value", "&Insured Amount"};

}  // namespace

InsuranceReportDialog::InsuranceReportDialog(const InsuranceReportChoices& choices, std::function<void(int)> help,
                                             QWidget* parent)
    : QDialog(parent), choices_(choices) {
    setWindowTitle(tr("Print Insurance Report"));

    auto* records = new QGroupBox(tr("Records"), this);
    // Radio buttons exclude each other within one parent, so giving each set its own group box
    // keeps the choice of records independent of the grouping.
    selection_ =
        new QRadioButton(tr("&Selected records (%1), in their current order").arg(choices.selected_count), records);
    whole_file_ = new QRadioButton(tr("&Whole file (%1)").arg(records_text(choices.total_count)), records);
    selection_->setChecked(true);
    auto* records_layout = new QVBoxLayout(records);
    records_layout->addWidget(selection_);
    records_layout->addWidget(whole_file_);

    auto* grouping = new QGroupBox(tr("Group by"), this);
    by_location_ = new QRadioButton(tr("&Location"), grouping);
    by_category_ = new QRadioButton(tr("&Category"), grouping);
    not_grouped_ = new QRadioButton(tr("&No grouping"), grouping);
    by_location_->setChecked(true);
    auto* grouping_layout = new QHBoxLayout(grouping);
    for (QRadioButton* b : {by_location_, by_category_, not_grouped_}) grouping_layout->addWidget(b);
    grouping_layout->addStretch();

    auto* amounts = new QGroupBox(tr("Amount columns"), this);
    auto* amounts_layout = new QHBoxLayout(amounts);
    for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a) {
        amounts_[a] = new QCheckBox(tr(AMOUNT_LABELS[a]), amounts);
        // The ticks start from the selection's amounts because the selection is the scope checked
        // above; the two have to agree, since scope_changed runs only on a later change.
        amounts_[a]->setChecked(choices.selection_amounts[static_cast<std::size_t>(a)]);
        // The signal clicked comes from the user and not from setChecked, so the ticks
        // scope_changed sets do not count as the user's choice. With toggled, the first change of
        // scope could end the following.
        connect(amounts_[a], &QCheckBox::clicked, this, [this] { amounts_touched_ = true; });
        amounts_layout->addWidget(amounts_[a]);
    }
    amounts_layout->addStretch();

    descriptions_ = new QCheckBox(tr("Print the &descriptions"), this);

    title_ = new QLineEdit(choices.default_title, this);
    // A default title longer than the limit is cut in the field by this call.
    title_->setMaxLength(INSURANCE_TITLE_MAX);
    title_->setMinimumWidth(title_->fontMetrics().averageCharWidth() * 48);
    auto* title_label = new QLabel(tr("&Title:"), this);
    title_label->setBuddy(title_);
    auto* title_row = new QHBoxLayout;
    title_row->addWidget(title_label);
    title_row->addWidget(title_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the action role does not close the dialog, so the handler below has to call
    // accept() itself.
    preview_button_ = buttons->addButton(tr("Pre&view..."), QDialogButtonBox::ActionRole);
    // Enter in the title field is thus left to OK and does not start a preview.
    preview_button_->setAutoDefault(false);
    QPushButton* help_button = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    help_button->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(preview_button_, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the flag is already right when exec() returns to the caller.
        preview_ = true;
        accept();
    });
    connect(help_button, &QPushButton::clicked, this, [help] {
        // The callback may be empty, and calling an empty std::function would throw.
        if (help) help(HELP_INSURANCE_REPORT);
    });
    // One connection covers both directions: choosing either button of the pair toggles this one,
    // on or off, so scope_changed runs once for each change.
    connect(whole_file_, &QRadioButton::toggled, this, &InsuranceReportDialog::scope_changed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(records);
    layout->addWidget(grouping);
    layout->addWidget(amounts);
    layout->addWidget(descriptions_);
    layout->addLayout(title_row);
    layout->addWidget(buttons);
    title_->setFocus(Qt::OtherFocusReason);
    // With the default title selected, typing replaces it at once.
    title_->selectAll();
}

void InsuranceReportDialog::scope_changed() {
    // Until the user picks columns, they follow the records chosen.
    if (amounts_touched_) return;
    const AmountFlags& in_use = whole_file() ? choices_.file_amounts : choices_.selection_amounts;
    // If the selection uses only the first amount and the whole file also the third, choosing the
    // whole file ticks the third box and going back clears it.
    for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a) amounts_[a]->setChecked(in_use[static_cast<std::size_t>(a)]);
}

bool InsuranceReportDialog::whole_file() const { return whole_file_->isChecked(); }

ReportGrouping InsuranceReportDialog::grouping() const {
    if (by_category_->isChecked()) return ReportGrouping::category;
    if (not_grouped_->isChecked()) return ReportGrouping::none;
    // Location is both the initial choice and the answer when neither of the other two is checked.
    return ReportGrouping::location;
}

AmountFlags InsuranceReportDialog::columns() const {
    AmountFlags flags{};
    for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a) flags[static_cast<std::size_t>(a)] = amounts_[a]->isChecked();
    return flags;
}

bool InsuranceReportDialog::descriptions() const { return descriptions_->isChecked(); }

QString InsuranceReportDialog::title() const {
    // Trimming serves just to detect a blank title: three blanks give the default, while " Home "
    // is returned with its blanks.
    QString typed = title_->text().trimmed();
    return typed.isEmpty() ? choices_.default_title : title_->text();
}

QRadioButton* InsuranceReportDialog::grouping_button(ReportGrouping g) const {
    switch (g) {
    case ReportGrouping::category: return by_category_;
    case ReportGrouping::none: return not_grouped_;
    // Location leaves the switch for the return below it, so a value outside the enumeration would
    // get that button too.
    case ReportGrouping::location: break;
    }
    return by_location_;
}

// Columns count from 0; one outside the range gives null, which the caller has to check for.
QCheckBox* InsuranceReportDialog::amount_box(int column) const {
    return column >= 0 && column < REPORT_AMOUNT_COUNT ? amounts_[column] : nullptr;
}

}  // namespace belvane::report
