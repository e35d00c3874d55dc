/*
 * Joins the file session to the widgets. Commands from the menus, the buttons and the window's own
 * closing go through run_command, which checks that they may run and then calls a registered
 * handler or a function working on the FileSession. The session was built with this window, whose
 * FormWindow methods build, fill, read and take down the form. form_ is set from build_form until
 * take_down_form, and much of the code reads a null form_ as no open file. Closing reports its
 * outcome through the session's close_ok, which close_program sets before the command and reads
 * after it.
 */
#include "window/qt/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QTreeView>
#include <QHeaderView>

#include "report/qt/about_box.h"
#include "resources/message_numbers.h"
#include "resources/resources.h"
#include "select/selection.h"
#include "store/field_values.h"
#include "store/qt/shown_text.h"
#include "window/qt/bevel.h"
#include "window/qt/client_area.h"
#include "window/qt/icons.h"
#include "window/qt/launch.h"
#include "window/pixels.h"
#include "window/record_commands.h"

namespace belvane::window {

namespace {

namespace res = belvane::resources;

constexpr int STATUS_MESSAGE_MS = 10000;

// Texts of the program's own that the window shows and gives back (labels):
// stored text, so Windows-1252.
std::string bytes(const QString& s) {
    std::string out;
    to_windows1252(s, out);
    return out;
}

// The letter becomes FieldSetup::kind in fill_form; a kind without a case of its own is set up as
// 'E'.
char kind_letter(FieldKind k) {
    switch (k) {
    case FieldKind::pick_list: return 'P';
    case FieldKind::amount: return 'A';
    case FieldKind::date: return 'D';
    case FieldKind::check_box: return 'B';
    default: return 'E';
    }
}

}  // namespace

// ---- Main window ---------------------------------------------------------------

MainWindow::MainWindow(Services services, FileDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), messages_(services.messages) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 144 dots per inch give 1.5, while 72 would give 0.75 and are raised to 1.0. The scale is
    // taken once, before the widgets that are built with it.
    scale_ = screen ? std::clamp(screen->logicalDotsPerInchY() / 96.0, 1.0, 4.0) : 1.0;
    session_ = std::make_unique<FileSession>(services, dialogs, *this);
    help_ = new HelpDocument(messages_, this);

    setObjectName(QStringLiteral("Belvane"));
    setWindowIcon(application_icon());
    auto* client = new ClientArea(this, scale_);
    // At its first size the client area is the large panel with the left
    // column beside it and a margin of 20 on the right and at the bottom;
    // the window may grow from there, never shrink below it.
    client->setMinimumSize(px(105 + PANEL_WIDTH + 20, scale_), px(10 + PANEL_HEIGHT + 20, scale_));
    setCentralWidget(client);
    large_panel_ = new LargePanel(client, scale_);
    large_panel_->setGeometry(px(105, scale_), px(10, scale_), px(PANEL_WIDTH, scale_), px(PANEL_HEIGHT, scale_));
    client->set_large_panel(large_panel_);
    // A button's command is followed by restore_focus, so typing can go on in the same field; the
    // menus' callback below runs the command alone.
    left_ = new LeftColumn(this, client, scale_, [this](int id) {
        run_command(id);
        restore_focus();
    });
    set_file_buttons_enabled(false);
    // Called for the colour: with no form the counters turn gray. It also writes three zeros,
    // which the next line takes away again.
    show_counters(0, 0, 0);
    left_->clear_counters();
    menus_ = new WindowMenus(
        this, [this](int id) { run_command(id); }, [this](int position) { prepare_popup(position); });
    set_window_title(*session_, program_name());
    resize(first_size());
}

MainWindow::~MainWindow() = default;

// run_command looks here before its own switch, so a handler replaces the built-in command of the
// same number, and a later handler replaces an earlier one. It is called without a test, so an
// empty function would throw.
void MainWindow::set_command_handler(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

// The check comes first, so a record that fails it is not written.
bool MainWindow::check_and_write() { return check_record() && write_record(*session_); }

// The namespace is needed: inside the class the plain name finds this method, which takes no
// session.
void MainWindow::show_current_record() { belvane::show_current_record(*session_); }

void MainWindow::apply_form_font() {
    if (!form_) return;
    const FormFont& f = session_->definition.font;
    FormFontSetup font;
    font.height = f.height;
    font.weight = f.weight;
    font.italic = f.italic != 0;
    font.face = from_windows1252(f.face_name());
    form_->apply_font(font);
}

QFont MainWindow::form_font() const { return form_ ? form_->description_box()->font() : font(); }

int MainWindow::description_wrap_width() const {
    // With no form the box's own width at the form's design size.
    if (!form_) return 455;
    DescriptionBox* box = form_->description_box();
    // A viewport 463 wide with a document margin of 4 gives 455. The margin is cut to a whole
    // number before it is doubled.
    return box->viewport()->width() - 2 * static_cast<int>(box->document()->documentMargin());
}

// While the window is hidden Qt keeps the field as the one to get the
// focus when it shows again.
void MainWindow::restore_focus() {
    if (form_ && form_->navigation().focused_field())
        form_->navigation().focused_field()->setFocus(Qt::OtherFocusReason);
}

// Returns 0 for the first field and also when there is no form, no focused field or a focused
// widget that is not a field, so 0 does not prove that a field has the focus.
int MainWindow::focused_field_number() const {
    if (!form_ || !form_->navigation().focused_field()) return 0;
    if (form_->navigation().focused_field() == form_->description_box()) return DESCRIPTION_FIELD;
    return std::max(form_->field_of(form_->navigation().focused_field()), 0);
}

// ---- Popups ----------------------------------------------------------------------

void MainWindow::prepare_popup(int position) {
    menus_->prepare(position, form_.get(), session_->file, focused_combo_field());
}

// Returns -1 unless the focused field is a combo box, so callers need only test for a negative
// number.
int MainWindow::focused_combo_field() const {
    if (!form_) return -1;
    int field = form_->field_of(form_->navigation().focused_field());
    return form_->combo(field) ? field : -1;
}

// ---- Commands ---------------------------------------------------------------------

void MainWindow::run_command(int id) {
    // The order is fixed: an open file, a file unchanged on disk, normalised typing, then a
    // handler, then the switch. A handler therefore gets the same checks as a built-in command,
    // but returns without the redraw_pad at the end.
    FileSession& s = *session_;
    // Commands that work on the open file do nothing while none is open,
    // whatever their key or button.
    const bool needs_file = id != CMD_NEW && id != CMD_EXIT && id != CMD_HELP && id != CMD_OPEN &&
                            id != CMD_PRINTER_SETUP && id != CMD_ABOUT;
    if (needs_file && !form_exists()) return;
    // These act on the text in the box as it stands. They skip the normalising below, which could
    // rewrite that text before Undo or Cut reaches it.
    const bool editing = id == CMD_UNDO || id == CMD_CUT || id == CMD_COPY || id == CMD_PASTE || id == CMD_CLEAR;
    // Another program may have written the file while this window held no
    // changes of its own (belvane-tool's import): its index would point into
    // the other version. Close needs no records; its own write checks.
    if (needs_file && !editing && id != CMD_CLOSE && !check_file_unchanged(s)) {
        redraw_pad();
        return;
    }
    // The caret stays in its box through a menu, an accelerator or a button,
    // so the date or amount being typed is normalised here, as leaving the
    // box would, before the record is checked or written.
    if (form_ && !editing) {
        const int typed_in = form_->field_of(form_->navigation().focused_field());
        if (typed_in >= 0) form_->field_focus_out(typed_in);
    }
    if (auto it = handlers_.find(id); it != handlers_.end()) {
        // The Sort button is disabled while the description has the focus, but a menu or key can
        // still bring the command here.
        if (id == CMD_SORT && form_ && form_->navigation().focused_field() == form_->description_box()) return;
        it->second();
        return;
    }
    switch (id) {
    case CMD_NEW:
        // The record on the form is written before the session moves to another file, and a failed
        // write drops the command. New and Open also come here with no file open, so write_record
        // is called in that state too.
        if (write_record(s)) new_file(s);
        break;
    case CMD_OPEN:
        if (write_record(s)) open_file(s);
        break;
    case CMD_CLOSE:
        if (!write_record(s)) {
            // Tells close_program that the file stayed open, which keeps the window from closing.
            s.close_ok = false;
            break;
        }
        close_file(s);
        break;
    case CMD_SAVE:
    case CMD_SAVE_AS:
        if (!check_record()) {
            // check_record has already said what is wrong with the record; this adds that nothing
            // was saved.
            show_message(messages_, MSG_SAVE_ABORTED, BoxStyle::error);
            break;
        }
        if (!write_record(s)) break;
        if (id == CMD_SAVE)
            save_file(s);
        else
            save_file_as(s);
        break;
    // close() leads to closeEvent, which calls run_command again with CMD_CLOSE when a file is
    // open.
    case CMD_EXIT: close(); break;
    case CMD_HELP: open_help(help_url()); break;
    case CMD_ABOUT: report::show_about_box(this); break;
    case CMD_PREVIOUS_RECORD:
        if (form_) form_->view()->close_dropped_list();
        view_previous_record(s);
        break;
    case CMD_NEXT_RECORD:
        if (form_) form_->view()->close_dropped_list();
        view_next_record(s);
        break;
    case CMD_ADD_RECORD: belvane::add_record(s); break;
    case CMD_DELETE_RECORD: delete_record(s); break;
    case CMD_DUPLICATE_RECORD: duplicate_record(s); break;
    case CMD_ADD_CHOICE: choice_command(true); break;
    case CMD_DELETE_CHOICE: choice_command(false); break;
    case CMD_UNDO:
    case CMD_CUT:
    case CMD_COPY:
    case CMD_PASTE:
    case CMD_CLEAR: edit_command(id); break;
    default: break;  // commands of dialogs not built into this window
    }
    redraw_pad();
}

void MainWindow::edit_command(int id) {
    QWidget* target = form_ ? form_->navigation().focused_field() : nullptr;
    if (!target) return;
    // The editing calls belong to the line edit inside the combo box. A combo box that cannot be
    // edited has none, and the null then matches neither cast below, so nothing is edited.
    if (auto* c = qobject_cast<QComboBox*>(target)) target = c->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
        switch (id) {
        case CMD_UNDO: e->undo(); break;
        case CMD_CUT: e->cut(); break;
        case CMD_COPY: e->copy(); break;
        case CMD_PASTE: e->paste(); break;
        default:
            // Clear takes the selection away, and nothing when there is none.
            if (e->hasSelectedText()) e->del();
            break;
        }
    } else if (auto* d = qobject_cast<QPlainTextEdit*>(target)) {
        switch (id) {
        case CMD_UNDO: d->undo(); break;
        case CMD_CUT: d->cut(); break;
        case CMD_COPY: d->copy(); break;
        case CMD_PASTE: d->paste(); break;
        default: d->textCursor().removeSelectedText(); break;
        }
    }
    // The focus goes back to the field itself, as target may by now be the line edit inside it.
    form_->navigation().focused_field()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::choice_command(bool add) {
    const int field = focused_combo_field();
    if (field < 0) return;
    // Cut for adding and deleting alike, so an overlong text in the box still names the choice
    // that was added from it.
    QString text = form_->combo(field)->currentText().left(CHOICE_TEXT_MAX);
    if (add)
        form_->add_choice(field, text);
    else
        form_->delete_choice(field, text);
}

bool MainWindow::close_program() {
    FileSession& s = *session_;
    // Set before the command, since only a failed or cancelled close clears it. With no file open
    // it stays true and the window may close.
    s.close_ok = true;
    if (form_exists()) run_command(CMD_CLOSE);
    return s.close_ok;
}

bool MainWindow::refuse_session_end(bool may_ask_user) {
    // Tested before close() runs, so once there are unsaved changes the session end is refused
    // even if the user then saves and the window closes. When asking is not allowed, it is refused
    // without a question.
    if (!session_->file.file_changed) return false;
    if (may_ask_user) close();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (close_program()) {
        save_placement();
        e->accept();
    } else {
        e->ignore();
    }
}

void MainWindow::moveEvent(QMoveEvent* e) {
    if (form_) form_->view()->close_dropped_list();
    QMainWindow::moveEvent(e);
}

// ---- FormWindow ---------------------------------------------------------------------

void MainWindow::build_form() {
    // A second call keeps the existing form and, above all, does not connect its signals twice.
    if (form_) return;
    form_ = std::make_unique<RecordForm>(large_panel_, scale_);
    large_panel_->set_startup_text_shown(false);
    connect(form_.get(), &RecordForm::changed, this, &MainWindow::on_form_changed);
    connect(form_.get(), &RecordForm::date_normalised, this, [this] { mark_changed(*session_, true); });
    connect(form_.get(), &RecordForm::character_refused, this, [this](const QString& character) {
        // Says why at the box, as the dialogs' boxes do; a status bar would
        // be an empty band under the form the rest of the time.
        QWidget* box = QApplication::focusWidget();
        if (!box) box = this;
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), refused_character_text(character), box, QRect(),
                           STATUS_MESSAGE_MS);
    });
    // Leaving the description enables Sort again only while a form exists, so a focus change
    // without an open file cannot turn it on.
    connect(form_.get(), &RecordForm::description_focus_changed, this,
            [this](bool in) { left_->button(CMD_SORT)->setEnabled(!in && form_exists()); });
}

// Needs build_form first, as form_ is used without a test. Field i of the form is built from field
// i of the definition, and check_record and read_pick_lists rely on that match.
void MainWindow::fill_form(const FormDefinition& definition) {
    std::vector<FieldSetup> setups;
    for (int i = 0; i < definition.field_count; ++i) {
        FieldSetup setup;
        setup.kind = kind_letter(definition.field(i).kind());
        setup.choices = definition.field(i).choices;
        setups.push_back(setup);
    }
    form_->build_fields(setups);
    apply_form_font();
    set_file_buttons_enabled(true);
    // Comes last because the fields must exist before one can take the focus.
    focus_first_field();
}

void MainWindow::take_down_form() {
    set_file_buttons_enabled(false);
    // The form must be gone before show_counters below, which passes form_exists() on to choose
    // the gray colour. The three negative numbers leave texts alone, hence the separate
    // clear_counters.
    form_.reset();
    large_panel_->set_startup_text_shown(true);
    left_->clear_counters();
    show_counters(-1, -1, -1);
}

void MainWindow::focus_first_field() {
    if (form_ && form_->field_count() > 0) form_->navigation().focus_field(0);
}

bool MainWindow::check_record() {
    // A file without records shows no record to check.
    if (!form_ || session_->file.total_count == 0) return true;
    const FormDefinition& d = session_->definition;
    for (int i = 0; i < form_->field_count() && i < d.field_count; ++i) {
        if (d.field(i).kind() != FieldKind::date) continue;
        std::string text = form_->field_text(i).substr(0, 99);
        // A text that is a valid date is still stopped when normalising refuses its year.
        if (validate_date(text) && !normalize_date(text).year_refused) continue;
        // The navigation is pointed at the bad field before the message appears; the real focus
        // and the selection follow once the call returns, ready for retyping.
        form_->navigation().set_focused_field(form_->focus_box(i));
        show_message_with(messages_, MSG_INVALID_DATE, BoxStyle::information, bytes(form_->label(i)));
        form_->navigation().focus_field(i);
        form_->select_whole_text(i);
        return false;
    }
    // Three empty texts are refused even when a later field or the description is filled, while
    // "", "x", "" passes. A form with fewer than three fields is not held to this.
    if (form_->field_count() >= 3 && form_->field_text(0).empty() && form_->field_text(1).empty() &&
        form_->field_text(2).empty()) {
        show_message(messages_, MSG_NOTHING_IN_FIRST_FIELDS, BoxStyle::information);
        return false;
    }
    return true;
}

void MainWindow::show_record(const RecordValues& values) {
    if (!form_) return;
    form_->view()->close_dropped_list();
    for (int i = 0; i < form_->field_count(); ++i) form_->set_field_text(i, std::string(values.field(i)));
    form_->set_description(std::string(values.description_text()));
}

void MainWindow::read_form(RecordValues& values) const {
    // Cleared first, so nothing from an earlier record remains, and without a form the caller gets
    // empty values.
    values.clear();
    if (!form_) return;
    for (int i = 0; i < form_->field_count(); ++i) values.set_field(i, form_->field_text(i));
    values.set_description(form_->description());
}

// The way back from fill_form: pick lists take their choices from the form's combo boxes, where
// choice_command may have changed them. Fields of other kinds keep what they have.
void MainWindow::read_pick_lists(FormDefinition& definition) const {
    if (!form_) return;
    for (int i = 0; i < form_->field_count() && i < definition.field_count; ++i) {
        if (definition.field(i).kind() != FieldKind::pick_list || !form_->combo(i)) continue;
        definition.field(i).choices.clear();
        definition.field(i).choices = form_->combo(i)->stored_choices();
    }
}

// The title carries the file's name as the file system spells it.
void MainWindow::set_title(const std::string& title) {
    setWindowTitle(QFile::decodeName(QByteArray(title.data(), static_cast<qsizetype>(title.size()))));
}

void MainWindow::show_counters(int number, int found, int total) {
    left_->show_counters(number, found, total, form_exists());
}

void MainWindow::show_record_number(int number) { left_->show_record_number(number); }

void MainWindow::enable_menus(bool edit, bool records, bool character) { menus_->enable(edit, records, character); }

void MainWindow::redraw_pad() {
    const InventoryFile& f = session_->file;
    // form_exists() is tested first, so the file's position is not consulted while none is open.
    left_->pad()->refresh(form_exists() && has_previous_record(f), form_exists() && has_next_record(f));
}

void MainWindow::set_wait_cursor(bool on) {
    if (on) {
        // Qt stacks override cursors, so after on, on, off the wait cursor still shows. The depth
        // keeps a surplus off from removing a cursor that was not set here.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++wait_depth_;
    } else if (wait_depth_ > 0) {
        QApplication::restoreOverrideCursor();
        --wait_depth_;
    }
}

void MainWindow::add_record() { belvane::add_record(*session_); }

void MainWindow::set_file_buttons_enabled(bool on) { left_->set_file_buttons_enabled(on); }

void MainWindow::on_form_changed() {
    FileSession& s = *session_;
    // Only the first change to a record does any work; later ones end here until record_changed is
    // cleared elsewhere.
    if (s.file.record_changed) return;
    if (s.file.total_count == 0) {
        // Typing into the empty form of a file without records starts its
        // first record, so what is typed has an index entry to be written to.
        s.file.index[0] = NEW_RECORD;
        // The current position counts from 0, the counter shown to the user from 1, hence 0 here
        // and 1 in show_counters.
        s.file.current = 0;
        s.file.selected_count = 1;
        s.file.total_count = 1;
        show_counters(1, 1, 1);
        enable_menus(true, true, true);
    }
    s.file.record_changed = true;
    // mark_changed is skipped when an earlier record has already marked the file.
    if (!s.file.file_changed) mark_changed(s, true);
}

}  // namespace belvane::window
