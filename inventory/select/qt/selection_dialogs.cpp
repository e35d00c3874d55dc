/*
 * Builds the dialogs that pick records by key text, by range or by check mark. The base class lays
 * out the shared parts, and each subclass adds its inputs to the operands layout and supplies
 * test(). OK reaches accept(), which packs source, result mode, field and test into one request
 * and gives it to the runner along with a progress callback. That callback moves the bar and lets
 * the pacer repaint while the pass holds the thread. The runner has to be set before exec(), or OK
 * just closes the dialog.
 */
#include "select/qt/selection_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "store/qt/shown_text.h"

namespace belvane::dialogs {

namespace {

// Both texts use the same mnemonic, so Alt+C reaches the button whichever one it shows.
const QString ADD_TEXT = QStringLiteral("Add to &Currently Selected Records");
const QString REMOVE_TEXT = QStringLiteral("Remove from &Currently Selected Records");

// Dialog units of the dialog's font: a quarter of the average character
// width across, an eighth of the character height down.
QSize dialog_units(const QWidget* w, int x, int y) {
    const QFontMetrics metrics = w->fontMetrics();
    // Multiplies before dividing to keep the fraction: with an average width of 7, 196 units give
    // 196 * 7 / 4 = 343 pixels, whereas 7 / 4 first would leave 196.
    return {x * metrics.averageCharWidth() / 4, y * metrics.height() / 8};
}

template <typename T>
T* numbered(T* widget, int id) {
    // The decimal id becomes the object name, so a control can be found by number, as with
    // findChild. Returning the widget lets the call wrap its construction.
    widget->setObjectName(QString::number(id));
    return widget;
}

// Keeps its place in the layout while hidden, so nothing moves when shown.
void hide_keeping_place(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->hide();
}

}  // namespace

void guard_storable(QLineEdit* box) {
    auto* filter = new StorableTextValidator(box);
    filter->on_refused([box](const QString& character) {
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), refused_character_text(character), box);
    });
    // The line edit of an editable combo box has the combo as its parent; for a box placed
    // straight in a dialog the cast gives null and no list is consulted.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget())) {
        // A choice picked from the list is stored text already.
        filter->on_known([combo](const QString& text) {
            return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
        });
    }
    box->setValidator(filter);
}

namespace {

// Text typed into a guarded box: every character has its byte.
std::string to_bytes(const QString& text) {
    std::string bytes;
    to_windows1252(text, bytes);
    return bytes;
}

}  // namespace

void add_button_row(QDialog* dialog, QVBoxLayout* layout, std::function<void()> on_help) {
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    auto* help = new QPushButton(QStringLiteral("&Help"), dialog);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // accept and reject are virtual, so these connections reach the overrides in SelectionDialog.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, std::move(on_help));
}

// ---- PassPacer ------------------------------------------------------------------

PassPacer::PassPacer() { since_.start(); }

// Cheap enough to call at every step: events are handled only once FRAME_MS has passed since the
// last flush.
void PassPacer::tick() {
    if (since_.elapsed() >= FRAME_MS) flush();
}

void PassPacer::flush() {
    // Repaints get through, but clicks and keys stay queued, so a second OK cannot start another
    // pass inside the running one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since_.restart();
}

// ---- ProgressFrame -------------------------------------------------------------

ProgressFrame::ProgressFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    // Measured in the parent's font, so parent must not be null.
    setFixedSize(dialog_units(parent, 196, 12));
}

void ProgressFrame::set_progress(int done, int total) {
    const std::int32_t width = contentsRect().width();
    // Rounds down to whole pixels, and a total of 0 gives an empty bar. With a width of 200 and a
    // total of 400, step 50 gives 25 pixels and step 51 also gives 25, so the second returns below
    // without a repaint. The product done * width has to fit in 32 bits.
    const int filled = total > 0 ? static_cast<int>(static_cast<std::int32_t>(done) * width / total) : 0;
    if (filled == filled_) return;
    filled_ = filled;
    update();
}

void ProgressFrame::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (filled_ <= 0) return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setPen(Qt::black);
    painter.setBrush(palette().color(QPalette::Highlight));
    // A one-pixel outline reaches one pixel beyond the size given, hence the - 1: a fill of 25
    // passes 24 and covers 25 columns.
    painter.drawRect(inside.left(), inside.top(), filled_ - 1, inside.height() - 1);
}

// ---- SelectionDialog -------------------------------------------------------------

SelectionDialog::SelectionDialog(QWidget* parent, int id, const QString& label, int field, bool all_selected,
                                 int help_context)
    : QDialog(parent), field_(field), help_context_(help_context) {
    setObjectName(QString::number(id));
    setWindowTitle(QStringLiteral("Select Records according to %1").arg(label));
    auto* layout = new QVBoxLayout(this);
    // Placed first and still empty here; subclass constructors run later, yet their inputs appear
    // above the groups.
    operands_ = new QVBoxLayout;
    layout->addLayout(operands_);

    auto* source_group = numbered(new QGroupBox(QStringLiteral("Choose Records From"), this), ID_SOURCE_GROUP);
    auto* source_layout = new QVBoxLayout(source_group);
    whole_file_ = numbered(new QRadioButton(QStringLiteral("All Records in currently &Open File")), ID_WHOLE_FILE);
    current_selection_ =
        numbered(new QRadioButton(QStringLiteral("All Records currently &Selected")), ID_CURRENT_SELECTION);
    auto* all_label = numbered(new QLabel(QStringLiteral("All records are currently selected")), ID_ALL_SELECTED);
    source_layout->addWidget(whole_file_);
    source_layout->addWidget(current_selection_);
    source_layout->addWidget(all_label);
    // setChecked does not emit clicked, so source_clicked does not run here. The second result
    // button must therefore be created with REMOVE_TEXT, the wording that fits this source.
    current_selection_->setChecked(true);
    if (all_selected) {
        // The hidden button for the current selection stays checked, so source() still answers
        // current_selection. With every record selected that covers the same records as the whole
        // file.
        whole_file_->hide();
        current_selection_->hide();
        source_group->setEnabled(false);
    } else {
        all_label->hide();
    }
    layout->addWidget(source_group);

    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    auto* results_layout = new QVBoxLayout(results);
    replace_ = numbered(new QRadioButton(QStringLiteral("&Replace Currently Selected Records")), ID_REPLACE);
    remove_or_add_ = numbered(new QRadioButton(REMOVE_TEXT), ID_REMOVE_OR_ADD);
    results_layout->addWidget(replace_);
    results_layout->addWidget(remove_or_add_);
    replace_->setChecked(true);
    layout->addWidget(results);

    connect(whole_file_, &QRadioButton::clicked, this, [this] { source_clicked(true); });
    connect(current_selection_, &QRadioButton::clicked, this, [this] { source_clicked(false); });

    auto* progress = new QHBoxLayout;
    progress_label_ = numbered(new QLabel(QStringLiteral("% complete"), this), ID_PROGRESS_LABEL);
    frame_ = numbered(new ProgressFrame(this), ID_PROGRESS_FRAME);
    progress->addWidget(progress_label_);
    progress->addWidget(frame_);
    progress->addStretch();
    hide_keeping_place(progress_label_);
    hide_keeping_place(frame_);
    layout->addLayout(progress);

    add_button_row(this, layout, [this] {
        // help_ is looked up at the click, not now, so set_help may be called after construction;
        // without it the button does nothing.
        if (help_) help_(help_context_);
    });
}

void SelectionDialog::source_clicked(bool whole_file) {
    // The second result button keeps its check; only what it means changes.
    remove_or_add_->setText(whole_file ? ADD_TEXT : REMOVE_TEXT);
    (whole_file ? whole_file_ : current_selection_)->setChecked(true);
}

SelectionSource SelectionDialog::source() const {
    return whole_file_->isChecked() ? SelectionSource::whole_file : SelectionSource::current_selection;
}

ResultMode SelectionDialog::result_mode() const {
    if (replace_->isChecked()) return ResultMode::replace;
    // The second button means add or remove depending on the source, matching the text
    // source_clicked gave it: whole file gives add, current selection gives remove.
    return source() == SelectionSource::whole_file ? ResultMode::add : ResultMode::remove;
}

// Calls the subclass's test(), so it must not be used from a constructor, when the subclass part
// does not exist yet.
SelectionRequest SelectionDialog::request() const { return {source(), result_mode(), field_, test()}; }

void SelectionDialog::accept() {
    if (runner_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        progress_label_->show();
        frame_->show();
        // 0 of 1 empties the bar.
        frame_->set_progress(0, 1);
        // Set before the first flush, because handling events there could already bring a request
        // to close.
        running_ = true;
        pacer_.flush();
        // The request is taken once, before the pass starts. The runner works synchronously, so
        // the callback's hold on this dialog lasts only as long as the call.
        runner_(request(), [this](int done, int total) {
            frame_->set_progress(done, total);
            pacer_.tick();
        });
        // The last step is shown before the dialog goes.
        pacer_.flush();
        running_ = false;
        QApplication::restoreOverrideCursor();
    }
    // Closes whatever the pass came to; the runner has to record its own outcome for the caller.
    QDialog::accept();
}

void SelectionDialog::reject() {
    // Ignored during a pass, since closing would end the dialog while the runner is still
    // reporting to it.
    if (!running_) QDialog::reject();
}

// ---- KeySelectDialog -------------------------------------------------------------

KeySelectDialog::KeySelectDialog(QWidget* parent, const QString& label, int field, bool all_selected, bool pick_list,
                                 const std::vector<std::string>& choices)
    : SelectionDialog(parent, DLG_SELECT_BY_KEY, label, field, all_selected, HELP_SELECT_BY_KEY) {
    // Created for both forms of the dialog; with a pick list it is hidden and key() reads the
    // combo box instead.
    edit_ = numbered(new QLineEdit(this), ID_KEY_EDIT);
    edit_->setMaxLength(KEY_MAX_LENGTH);
    guard_storable(edit_);
    operands()->addWidget(edit_);
    if (pick_list) {
        combo_ = numbered(new QComboBox(this), ID_KEY_COMBO);
        // Must come before the lineEdit() calls below, as a combo box has a line edit only while
        // editable.
        combo_->setEditable(true);
        // Pressing Enter in the box must not add the typed key to the list.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        // Choices of KEY_CHOICE_LIMIT bytes or more are left out. Each item shows converted text
        // but carries the original bytes as its data, for stored_key() to return.
        for (const std::string& choice : choices)
            if (choice.size() < KEY_CHOICE_LIMIT)
                combo_->addItem(from_windows1252(choice),
                                QByteArray(choice.data(), static_cast<qsizetype>(choice.size())));
        // Adding the first item selects it; this clears that, so the dialog opens with an empty
        // key.
        combo_->setCurrentIndex(-1);
        combo_->lineEdit()->setMaxLength(KEY_MAX_LENGTH);
        guard_storable(combo_->lineEdit());
        operands()->addWidget(combo_);
        edit_->hide();
    }
    case_sensitive_ = numbered(new QCheckBox(QStringLiteral("C&ase Sensitive"), this), ID_CASE_SENSITIVE);
    operands()->addWidget(case_sensitive_);
    (combo_ ? static_cast<QWidget*>(combo_) : edit_)->setFocus();
}

QString KeySelectDialog::key() const { return (combo_ ? combo_->currentText() : edit_->text()).left(KEY_MAX_LENGTH); }

bool KeySelectDialog::case_sensitive() const { return case_sensitive_->isChecked(); }

std::string KeySelectDialog::stored_key() const {
    const QString text = key();
    if (combo_) {
        // A key equal to a listed choice, case included, yields that choice's original bytes
        // rather than a conversion of the shown text. If two choices look the same, the first
        // found is used. Other typed text falls through to to_bytes.
        const int at = combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0) {
            const QByteArray b = combo_->itemData(at).toByteArray();
            return {b.constData(), static_cast<std::size_t>(b.size())};
        }
    }
    return to_bytes(text);
}

RecordTest KeySelectDialog::test() const { return KeyValueTest{stored_key(), case_sensitive()}; }

// ---- RangeSelectDialog -----------------------------------------------------------

RangeSelectDialog::RangeSelectDialog(QWidget* parent, const QString& label, int field, bool all_selected)
    : SelectionDialog(parent, DLG_SELECT_BY_RANGE, label, field, all_selected, HELP_SELECT_BY_RANGE) {
    auto* bounds = new QHBoxLayout;
    const auto bound = [&](const QString& text, int id) {
        auto* edit = numbered(new QLineEdit(this), id);
        edit->setMaxLength(BOUND_MAX_LENGTH);
        guard_storable(edit);
        auto* caption = new QLabel(text, this);
        // The buddy link makes the caption's mnemonic move the focus to this edit box.
        caption->setBuddy(edit);
        bounds->addWidget(caption);
        bounds->addWidget(edit);
        return edit;
    };
    lower_ = bound(QStringLiteral("(&>=)"), ID_LOWER_BOUND);
    upper_ = bound(QStringLiteral("(&<=)"), ID_UPPER_BOUND);
    operands()->addLayout(bounds);
    lower_->setFocus();
}

QString RangeSelectDialog::lower() const { return lower_->text(); }
QString RangeSelectDialog::upper() const { return upper_->text(); }

// Both bounds go on as text, an empty box as an empty string; reading them as amounts or dates is
// left to whatever applies the test.
RecordTest RangeSelectDialog::test() const { return RangeTest{to_bytes(lower()), to_bytes(upper())}; }

// ---- CheckSelectDialog -----------------------------------------------------------

CheckSelectDialog::CheckSelectDialog(QWidget* parent, const QString& label, int field, bool all_selected)
    // No help topic of its own: Help opens the contents.
    : SelectionDialog(parent, DLG_SELECT_BY_CHECK, label, field, all_selected, 0) {
    only_checked_ = numbered(new QCheckBox(QStringLiteral("Only &those that are checked"), this), ID_ONLY_CHECKED);
    operands()->addWidget(only_checked_);
    only_checked_->setFocus();
}

bool CheckSelectDialog::only_checked() const { return only_checked_->isChecked(); }

// An unticked box still yields a test, with false in it, so the pass runs either way.
RecordTest CheckSelectDialog::test() const { return CheckMarkTest{only_checked()}; }

}  // namespace belvane::dialogs
