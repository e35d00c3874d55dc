// The record form: the scrolling panel of field controls above the
// description box, built from the form's field table while a file is open.
//
// The form owns the key, character and focus rules of every field box
// (scrolling a box into view, normalising dates and amounts, refusing "~"
// everywhere and "|" in pick lists, Tab and Enter order with the description
// box). It knows nothing of files: values go in and out as stored
// (Windows-1252) text, and every change is reported through `changed()` so
// the owner can mark the record. A character the file cannot hold is refused
// where it is typed or pasted and reported through `character_refused()`; a
// value is given back byte for byte unless it was edited, so bytes with no
// character survive a record that is only looked at or edited elsewhere.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "window/qt/bevel_panel.h"
#include "window/qt/description_box.h"
#include "window/qt/form_setup.h"

class QComboBox;
namespace belvane {
class StorableTextValidator;
}
class QLabel;
class QScrollBar;
class QWidget;

namespace belvane::window {

// Typing limit of the description box, counted with CR LF line ends. The
// field boxes take theirs from the field kinds.
inline constexpr int DESCRIPTION_LIMIT = 1400;

// Scrolling steps of the form, in unscaled pixels.
inline constexpr int SCROLL_LINE = 10;
inline constexpr int SCROLL_PAGE = 265;  // the visible height of the form at first
// The large panel at the window's first size; the form grows beyond it.
inline constexpr int PANEL_WIDTH = 485;
inline constexpr int PANEL_HEIGHT = 395;

class RecordForm : public QObject {
    Q_OBJECT
public:
    // Builds the form panel and the description panel inside `large_panel`,
    // empty until build_fields.
    RecordForm(QWidget* large_panel, double scale);
    // One control and label per field of the field table.
    void build_fields(const std::vector<FieldSetup>& fields);
    // Lays the panels out in a large panel of this size (unscaled pixels).
    void fit_to_panel(int width, int height);
    ~RecordForm() override;

    int field_count() const { return static_cast<int>(boxes_.size()); }
    char kind(int field) const { return kinds_[static_cast<std::size_t>(field)]; }
    QString label(int field) const;

    // Values of the record shown, as stored (Windows-1252) texts.
    std::string field_text(int field) const;
    void set_field_text(int field, const std::string& text);
    std::string description() const;
    void set_description(const std::string& text);

    // The choices a pick-list field's list holds, in list order, as shown
    // and as stored.
    QStringList choices(int field) const;
    std::vector<std::string> stored_choices(int field) const;
    // Whether a text can join a pick list: held by the file's code page, and
    // with nothing that would break its header line.
    static bool is_storable_choice(const QString& text);
    // Adds a storable choice in its sorted place; deletes an exact match.
    void add_choice(int field, const QString& text);
    bool delete_choice(int field, const QString& text);

    void apply_font(const FormFontSetup& font);

    // The box that takes the focus for a field (the combo box itself for a
    // pick list) and the inverse; -1 when `w` is none of them.
    QWidget* focus_box(int field) const { return boxes_[static_cast<std::size_t>(field)]; }
    int field_of(const QWidget* w) const;
    QComboBox* combo(int field) const;
    DescriptionBox* description_box() const { return description_; }
    bool is_form_widget(const QWidget* w) const;

    // The field box (or the description box) that last had the focus.
    QWidget* focused_field() const { return focused_field_; }
    void set_focused_field(QWidget* w) { focused_field_ = w; }
    void focus_field(int field);
    void select_whole_text(int field);

    int scroll_position() const { return scroll_pos_; }
    int scroll_maximum() const { return scroll_max_; }
    int visible_height() const { return view_height_; }
    void scroll_lines(int lines);
    void scroll_pages(int pages);
    void scroll_to(int position);
    // Closes the list of a combo box that is dropped down.
    void close_dropped_list();

    // Panels, for painting tests and the main window's focus rule.
    QWidget* form_panel() const { return form_panel_; }
    QWidget* description_panel() const { return description_panel_; }
    QWidget* form_view() const { return view_; }

    // Set while a record is put into the form, so that its controls'
    // change notices are ignored.
    bool setting_values() const { return setting_values_ > 0; }

    // Called by the field boxes.
    bool field_key(int field, QKeyEvent* e);
    void field_focus_in(int field);
    // The focus came back to the box it left for a menu or another window.
    void field_focus_returns(int field);
    void field_focus_out(int field);
    void description_tab(bool backwards);
    void description_focus(bool in);
    void notice_change();
    void refuse_character(const QString& character);

protected:
    // Follows the size of the large panel.
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    void changed();
    // A date's text was changed by normalising it: the record is changed.
    void date_normalised();
    void description_focus_changed(bool has_focus);
    // An edit was refused because it would bring in `character`, which the
    // file cannot hold.
    void character_refused(const QString& character);

private:
    // Widens a pick list's box for its longest choice in its font, as far
    // as the room before the next control of its row; its list, wholly.
    void fit_pick_list(int field);
    void scroll_by(int pixels);
    void scroll_into_view(QWidget* box);
    void normalise(int field);
    // `text` of field `field` as stored: what it was given back byte for
    // byte when unchanged, a stored choice as the file holds it.
    std::string stored_text(int field, const QString& text) const;
    qsizetype undefined_bytes_shown(int field) const;
    // Hooks a field's filter to the form: marks allowed, refusals reported.
    void guard(StorableTextValidator* filter, int field);
    void move_focus(int field, bool backwards);

    double scale_;
    double du_x_, du_y_;
    QPointer<BevelPanel> form_panel_;
    QPointer<BevelPanel> description_panel_;
    QWidget* view_ = nullptr;     // the visible window onto the form
    QWidget* content_ = nullptr;  // the form's controls; moves to scroll
    QScrollBar* scroll_bar_ = nullptr;
    DescriptionBox* description_ = nullptr;
    std::vector<QWidget*> boxes_;
    std::vector<QLabel*> labels_;
    std::vector<char> kinds_;
    std::vector<std::string> stored_values_;  // each field's value as last set
    QPointer<QWidget> focused_field_;
    int scroll_pos_ = 0;
    int scroll_max_ = 0;
    int content_height_ = 0;  // unscaled pixels, from the template
    int view_width_ = 0;      // the visible window onto the form, unscaled
    int view_height_ = SCROLL_PAGE;
    int setting_values_ = 0;
};

}  // namespace belvane::window
