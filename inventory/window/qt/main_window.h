// The main window: the navigation pad, the three counters and the eight
// buttons on the left, the large panel with the record form (or the start-up
// text) on the right, the menu bar and the accelerators. Every command goes
// through run_command by its number.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

#include "resources/message_numbers.h"
#include "store/file_operations.h"
#include "window/commands.h"
#include "window/qt/file_dialogs.h"
#include "window/qt/help_document.h"
#include "window/qt/large_panel.h"
#include "window/qt/left_column.h"
#include "window/qt/nav_pad.h"
#include "window/qt/record_form.h"
#include "window/qt/window_menus.h"
#include "window/qt/window_placement.h"

class QMenu;
class QPushButton;

namespace belvane::window {

class MainWindow : public QMainWindow, public FormWindow {
    Q_OBJECT
public:
    MainWindow(Services services, FileDialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs command `id` as the menu, an accelerator, a button or the pad would.
    void run_command(int id);
    // The close sequence; true when the window may go.
    bool close_program();
    // The desktop session is ending. With unsaved changes the close
    // sequence runs (when the user may be asked) and the answer is true:
    // the session must not end under it. Otherwise false.
    bool refuse_session_end(bool may_ask_user);

    FileSession& session() { return *session_; }
    RecordForm* form() const { return form_.get(); }
    WindowMenus& menus() { return *menus_; }
    QAction* action(int id) const { return menus_->action(id); }
    QMenu* popup(int position) const { return menus_->popup(position); }
    QPushButton* button(int id) const { return left_->button(id); }
    QLabel* counter(int id) const { return left_->counter(id); }
    NavPad* pad() const { return left_->pad(); }
    LargePanel* large_panel() const { return large_panel_; }

    // The one opener of the help document, for the window and its dialogs.
    HelpDocument& help() { return *help_; }
    void set_url_opener(std::function<bool(const QUrl&)> opener) { help_->set_url_opener(std::move(opener)); }
    void open_help(const QUrl& url) { help_->open(url); }
    bool open_in_browser(const QUrl& url) { return help_->open_in_browser(url); }

    // The window's size at the first start, and the place and size of the
    // last run, from the user's settings.
    QSize first_size() const { return placement_.first_size(); }
    void restore_placement() { placement_.restore(); }
    void save_placement() const { placement_.save(); }
    QUrl help_url(const QString& anchor = QStringLiteral("contents")) const { return help_->url(anchor); }

    // Rebuilds a popup as when it opens.
    void prepare_popup(int position);

    // For the commands of the dialogs: the record check, then the record
    // shown written when changed; false when the command must stop.
    bool check_and_write();
    // Shows the record at entry current with its number and the pad.
    void show_current_record();
    // Puts the definition's FormFont into use on the form.
    void apply_form_font();
    // The font of the form's boxes (also the list view's).
    QFont form_font() const;
    // The width at which the description box wraps its lines.
    int description_wrap_width() const;
    // Opens the help document at a dialog's context number.
    void show_help(int context) { help_->show_context(context); }
    // Gives the focus back to the field the user was in.
    void restore_focus();
    // The field the commands work on: the box that has, or last had, the
    // focus (DESCRIPTION_FIELD for the description, 0 with none).
    int focused_field_number() const;

    // FormWindow
    bool form_exists() const override { return form_ != nullptr; }
    void build_form() override;
    void fill_form(const FormDefinition& definition) override;
    void take_down_form() override;
    void focus_first_field() override;
    bool check_record() override;
    void show_record(const RecordValues& values) override;
    void read_form(RecordValues& values) const override;
    void read_pick_lists(FormDefinition& definition) const override;
    void set_title(const std::string& title) override;
    void show_counters(int number, int found, int total) override;
    void show_record_number(int number) override;
    void enable_menus(bool edit, bool records, bool character) override;
    void redraw_pad() override;
    void set_wait_cursor(bool on) override;
    void add_record() override;

    // Commands of other parts of the program are added here by number.
    void set_command_handler(int id, std::function<void()> handler);

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void on_form_changed();
    void edit_command(int id);
    void choice_command(bool add);
    void set_file_buttons_enabled(bool on);
    int focused_combo_field() const;
    void run_dialog_command(int id);

    double scale_;
    MessageSink& messages_;
    std::unique_ptr<FileSession> session_;
    std::unique_ptr<RecordForm> form_;
    LargePanel* large_panel_ = nullptr;
    LeftColumn* left_ = nullptr;
    std::map<int, std::function<void()>> handlers_;
    WindowMenus* menus_ = nullptr;
    WindowPlacement placement_{*this};
    HelpDocument* help_ = nullptr;
    int wait_depth_ = 0;
};

}  // namespace belvane::window
