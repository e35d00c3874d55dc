// The three selection dialogs: by key value (109), by range (110) and by
// check mark (111). They share the "Choose Records From" and "Results"
// groups and the progress display; each adds its own operands and fills a
// SelectionRequest when OK is pressed.
//
// Controls carry their resource numbers as object names ("1041"), so code
// and tests find them by number.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

#include "select/selection.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace belvane::dialogs {

// Resource numbers of the selection dialogs' templates and controls.
inline constexpr int DLG_SELECT_BY_KEY = 109;
inline constexpr int DLG_SELECT_BY_RANGE = 110;
inline constexpr int DLG_SELECT_BY_CHECK = 111;
inline constexpr int ID_KEY_EDIT = 1030;
inline constexpr int ID_CASE_SENSITIVE = 1031;
inline constexpr int ID_LOWER_BOUND = 1038;
inline constexpr int ID_UPPER_BOUND = 1039;
inline constexpr int ID_ONLY_CHECKED = 1040;
inline constexpr int ID_WHOLE_FILE = 1041;
inline constexpr int ID_CURRENT_SELECTION = 1042;
inline constexpr int ID_REPLACE = 1043;
inline constexpr int ID_REMOVE_OR_ADD = 1044;
inline constexpr int ID_PROGRESS_LABEL = 1045;
inline constexpr int ID_ALL_SELECTED = 1064;
inline constexpr int ID_SOURCE_GROUP = 1065;
inline constexpr int ID_KEY_COMBO = 1070;
inline constexpr int ID_PROGRESS_FRAME = 4040;

// Help contexts of the dialogs.
inline constexpr int HELP_SELECT_BY_KEY = 9050;
inline constexpr int HELP_SELECT_BY_RANGE = 9060;

inline constexpr int KEY_MAX_LENGTH = 59;
inline constexpr int BOUND_MAX_LENGTH = 18;
inline constexpr int KEY_CHOICE_LIMIT = 25;  // longer choices are not offered

// Opens the help document at a context number.
using HelpOpener = std::function<void(int context)>;

// A box of a dialog whose text is compared with stored text: it refuses
// characters the data file cannot hold, and says so in a tip at the box.
void guard_storable(QLineEdit* box);

// Lets the event loop run while a long pass holds it, at most once a frame
// (16 ms), so that what the progress displays asked for with update() is
// painted and the window answers its system; user input waits for the end of
// the pass.
class PassPacer {
public:
    static constexpr int FRAME_MS = 16;
    PassPacer();
    // The event loop's turn when a frame's time has passed since the last.
    void tick();
    // The event loop's turn now: what was asked for is on the screen.
    void flush();

private:
    QElapsedTimer since_;
};

// The frame that becomes the progress bar: a black frame, filled from the
// left in the highlight colour as records are done.
class ProgressFrame : public QFrame {
    Q_OBJECT
public:
    explicit ProgressFrame(QWidget* parent);
    // Asks for a repaint only when the filled width moves.
    void set_progress(int done, int total);
    // The filled width in pixels, as done * width / total.
    int filled_width() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int filled_ = 0;
};

// Adds the row of OK, Cancel and "&Help" that every one of these dialogs
// ends with, wired to accept, reject and `on_help`.
void add_button_row(QDialog* dialog, QVBoxLayout* layout, std::function<void()> on_help);

// Finds a control of a dialog by its resource number.
template <typename T>
T* control(const QWidget* dialog, int id) {
    return dialog->findChild<T*>(QString::number(id));
}

class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the request when OK is pressed, while the dialog shows progress.
    using Runner = std::function<void(const SelectionRequest&, const PassProgress&)>;

    void set_runner(Runner runner) { runner_ = std::move(runner); }
    void set_help(HelpOpener help) { help_ = std::move(help); }

    SelectionSource source() const;
    ResultMode result_mode() const;
    // The request of the dialog's present state.
    SelectionRequest request() const;

    ProgressFrame* progress_frame() const { return frame_; }

public slots:
    void accept() override;
    // Ignored while the request runs: the pass lets the event loop turn.
    void reject() override;

protected:
    // `label` names the field in the caption; `all_selected` hides the
    // source buttons; `help_context` 0 for a dialog without a help topic.
    SelectionDialog(QWidget* parent, int id, const QString& label, int field, bool all_selected, int help_context);

    // The dialog's own controls go here, above the shared groups.
    QVBoxLayout* operands() const { return operands_; }
    virtual RecordTest test() const = 0;

private:
    void source_clicked(bool whole_file);

    int field_;
    int help_context_;
    Runner runner_;
    HelpOpener help_;
    QVBoxLayout* operands_ = nullptr;
    QRadioButton* whole_file_ = nullptr;
    QRadioButton* current_selection_ = nullptr;
    QRadioButton* replace_ = nullptr;
    QRadioButton* remove_or_add_ = nullptr;
    QLabel* progress_label_ = nullptr;
    ProgressFrame* frame_ = nullptr;
    PassPacer pacer_;
    bool running_ = false;
};

// 109: the value contains a key text.
class KeySelectDialog : public SelectionDialog {
    Q_OBJECT
public:
    // With `pick_list`, the key is typed or picked in a combo box of the
    // field's choices (stored text; those shorter than 25 characters, in
    // list order).
    KeySelectDialog(QWidget* parent, const QString& label, int field, bool all_selected, bool pick_list,
                    const std::vector<std::string>& choices);

    QString key() const;
    // The key as stored text: a picked choice as the file holds it.
    std::string stored_key() const;
    bool case_sensitive() const;

protected:
    RecordTest test() const override;

private:
    QLineEdit* edit_ = nullptr;
    QComboBox* combo_ = nullptr;
    QCheckBox* case_sensitive_ = nullptr;
};

// 110: the value lies between two bounds, either of which may be left empty.
class RangeSelectDialog : public SelectionDialog {
    Q_OBJECT
public:
    RangeSelectDialog(QWidget* parent, const QString& label, int field, bool all_selected);

    QString lower() const;
    QString upper() const;

protected:
    RecordTest test() const override;

private:
    QLineEdit* lower_ = nullptr;
    QLineEdit* upper_ = nullptr;
};

// 111: the box is checked, or is not.
class CheckSelectDialog : public SelectionDialog {
    Q_OBJECT
public:
    CheckSelectDialog(QWidget* parent, const QString& label, int field, bool all_selected);

    bool only_checked() const;

protected:
    RecordTest test() const override;

private:
    QCheckBox* only_checked_ = nullptr;
};

}  // namespace belvane::dialogs
