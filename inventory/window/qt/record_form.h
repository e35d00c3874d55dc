// The record form: the scrolling panel of field controls above the
// description box, built from the form's field table while a file is open.
//
// The form builds the field boxes and holds the record's values. It knows
// nothing of files: values go in and out as stored (Windows-1252) text, and
// every change is reported through `changed()` so the owner can mark the
// record. Dates and amounts are normalised as the focus leaves them. A
// character the file cannot hold is refused where it is typed or pasted and
// reported through `character_refused()`; a value is given back byte for
// byte unless it was edited, so bytes with no character survive a record
// that is only looked at or edited elsewhere.
//
// Its parts: FormView scrolls the boxes, FormNavigation moves the focus
// and takes the keys, ValueFilter keeps out what a box may not hold,
// PickListBox holds a pick list's choices, DescriptionBox the description.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "window/qt/bevel_panel.h"
#include "window/qt/description_box.h"
#include "window/qt/form_navigation.h"
#include "window/qt/form_setup.h"
#include "window/qt/form_view.h"
#include "window/qt/pick_list_box.h"

namespace belvane {
class StorableTextValidator;
}
class QLabel;
class QWidget;

namespace belvane::window {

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

    // Adds a choice to a pick list in its sorted place, if the file's code
    // page holds it and it has nothing that would break the list's header
    // line; deletes an exact match. The text being typed stays as it is.
    void add_choice(int field, const QString& text);
    bool delete_choice(int field, const QString& text);

    void apply_font(const FormFontSetup& font);

    // The box that takes the focus for a field (the combo box itself for a
    // pick list) and the inverse; -1 when `w` is none of them.
    QWidget* focus_box(int field) const { return boxes_[static_cast<std::size_t>(field)]; }
    int field_of(const QWidget* w) const;
    // A pick list's box; null for a field of another kind.
    PickListBox* combo(int field) const;
    DescriptionBox* description_box() const { return description_; }
    bool is_form_widget(const QWidget* w) const;
    void select_whole_text(int field);

    FormNavigation& navigation() const { return *navigation_; }
    FormView* view() const { return view_; }
    // Panels, for painting tests and the main window's focus rule.
    QWidget* form_panel() const { return form_panel_; }
    QWidget* description_panel() const { return description_panel_; }

    // Set while a record is put into the form, so that its controls'
    // change notices are ignored.
    bool setting_values() const { return setting_values_ > 0; }

    // Called by the field boxes and the description box.
    void field_focus_in(int field);
    void field_focus_out(int field);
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
    // as the room before the next control of its row.
    void fit_pick_list(int field);
    void normalise(int field);
    // `text` of field `field` as stored: what it was given back byte for
    // byte when unchanged, a stored choice as the file holds it.
    std::string stored_text(int field, const QString& text) const;
    qsizetype undefined_bytes_shown(int field) const;
    // Hooks a field's filter to the form: marks allowed, refusals reported.
    void guard(StorableTextValidator* filter, int field);

    double scale_;
    double du_x_, du_y_;
    QPointer<BevelPanel> form_panel_;
    QPointer<BevelPanel> description_panel_;
    FormView* view_ = nullptr;
    DescriptionBox* description_ = nullptr;
    std::vector<QWidget*> boxes_;
    std::vector<QLabel*> labels_;
    std::vector<char> kinds_;
    std::vector<std::string> stored_values_;  // each field's value as last set
    std::unique_ptr<FormNavigation> navigation_;
    int setting_values_ = 0;
};

}  // namespace belvane::window
