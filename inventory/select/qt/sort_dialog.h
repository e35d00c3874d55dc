// The sort dialog (114): ascending or descending, case sensitivity for text
// fields, and the label and row of dots that show a sort running.
#pragma once

#include <QDialog>

#include <functional>

#include "select/qt/selection_dialogs.h"
#include "select/sorting.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace belvane::dialogs {

inline constexpr int DLG_SORT = 114;
inline constexpr int ID_ASCENDING = 1048;
inline constexpr int ID_DESCENDING = 1049;
inline constexpr int ID_PROGRESS_DOTS = 4040;
inline constexpr int HELP_SORT = 9070;

class SortDialog : public QDialog, public SortDisplay {
    Q_OBJECT
public:
    // Runs the sort when OK is pressed, with the dialog as its display.
    using Runner = std::function<void(const SortOptions&, SortDisplay&)>;

    // `text_field`: an edit or pick-list field, the only ones with a case
    // to respect.
    SortDialog(QWidget* parent, const QString& label, bool text_field);

    void set_runner(Runner runner) { runner_ = std::move(runner); }
    void set_help(HelpOpener help) { help_ = std::move(help); }

    bool descending() const;
    bool case_sensitive() const;
    SortOptions options() const { return {descending(), case_sensitive()}; }

    QString progress_label() const;
    QString progress_dots() const;

    // SortDisplay: label and dots are set, and painted at the pacer's turns.
    void initializing() override;
    void sorting() override;
    void advance() override;
    void finished() override;

public slots:
    void accept() override;
    // Ignored while the sort runs: the pass lets the event loop turn.
    void reject() override;

private:
    Runner runner_;
    HelpOpener help_;
    QRadioButton* ascending_ = nullptr;
    QRadioButton* descending_ = nullptr;
    QCheckBox* case_sensitive_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* dots_ = nullptr;
    bool waiting_ = false;
    PassPacer pacer_;
    bool running_ = false;
};

}  // namespace belvane::dialogs
