// The Print Insurance Report dialog: which records (the selection in its
// order, or the whole file), the grouping, the amount columns, whether the
// descriptions print, and the title line. OK prints, Preview shows the
// pages first.
#pragma once

#include <QDialog>

#include <functional>

#include "report/insurance_layout.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace belvane::report {

inline constexpr int HELP_INSURANCE_REPORT = 9110;
// The longest title line the dialog takes, in characters.
inline constexpr int INSURANCE_TITLE_MAX = 200;

// What the dialog starts with.
struct InsuranceReportChoices {
    int selected_count = 0;
    int total_count = 0;
    // The amount columns with any value, in the selection and in the whole
    // file: the columns preselected for each.
    AmountFlags selection_amounts{};
    AmountFlags file_amounts{};
    QString default_title;
};

class InsuranceReportDialog : public QDialog {
    Q_OBJECT
public:
    InsuranceReportDialog(const InsuranceReportChoices& choices, std::function<void(int)> help, QWidget* parent);

    // Valid after OK or Preview.
    bool whole_file() const;
    ReportGrouping grouping() const;
    AmountFlags columns() const;
    bool descriptions() const;
    // The title line as typed; the default when left empty.
    QString title() const;
    // The dialog was closed with Preview rather than OK.
    bool preview_chosen() const { return preview_; }

    QRadioButton* selection_button() const { return selection_; }
    QRadioButton* whole_file_button() const { return whole_file_; }
    QRadioButton* grouping_button(ReportGrouping grouping) const;
    QCheckBox* amount_box(int column) const;
    QCheckBox* descriptions_box() const { return descriptions_; }
    QLineEdit* title_box() const { return title_; }
    QPushButton* preview_button() const { return preview_button_; }

private:
    void scope_changed();

    InsuranceReportChoices choices_;
    QRadioButton* selection_ = nullptr;
    QRadioButton* whole_file_ = nullptr;
    QRadioButton* by_location_ = nullptr;
    QRadioButton* by_category_ = nullptr;
    QRadioButton* not_grouped_ = nullptr;
    QCheckBox* amounts_[REPORT_AMOUNT_COUNT] = {};
    QCheckBox* descriptions_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* preview_button_ = nullptr;
    bool amounts_touched_ = false;
    bool preview_ = false;
};

}  // namespace belvane::report
