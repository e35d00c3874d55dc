/*
 * Builds the form's boxes from the field template and the definition's setups, and carries values
 * between them and the record. set_field_text keeps the stored bytes in stored_values_ beside the
 * shown text, and field_text uses them to give back bytes the screen cannot show. The per-field
 * vectors share one index and are filled in step by build_fields, which has to run before the
 * field methods are used. Program writes raise setting_values_, and notice_change stays quiet
 * while it is up. Focus changes arrive through field_focus_in and field_focus_out, which normalise
 * dates and amounts.
 */
#include "window/qt/record_form.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

#include "resources/resources.h"
#include "store/data_file.h"
#include "store/field_values.h"
#include "store/form_definition.h"
#include "store/qt/shown_text.h"
#include "store/text_encoding.h"
#include "window/pixels.h"
#include "window/qt/value_filter.h"

namespace belvane::window {

namespace {

namespace res = belvane::resources;

// The conversion of the template's dialog units to unscaled pixels.
constexpr double DU_X = 1.6;
constexpr double DU_Y = 1.625;     // 13 pixels per 8 units, as the dialog font had
constexpr int BOX_HEIGHT_DU = 15;  // visible height of every box, combo boxes too

}  // namespace

RecordForm::RecordForm(QWidget* large_panel, double scale)
    : QObject(large_panel), scale_(scale), du_x_(DU_X), du_y_(DU_Y) {
    const QColor light_gray(192, 192, 192);
    form_panel_ = new BevelPanel(large_panel, false, light_gray, scale);
    description_panel_ = new BevelPanel(large_panel, false, light_gray, scale);

    QFont caption_font = large_panel->font();
    caption_font.setPixelSize(px(11, scale_));
    description_panel_->setFont(caption_font);
    description_panel_->set_caption(QStringLiteral("Description:"));

    view_ = new FormView(form_panel_, scale_, static_cast<int>(res::FORM_RECT.height * du_y_ + 0.5));

    description_ = new DescriptionBox(this, description_panel_);
    description_->setObjectName(QStringLiteral("description"));
    connect(description_, &QPlainTextEdit::textChanged, this, &RecordForm::notice_change);

    // boxes_ is still empty here; build_fields fills it later.
    navigation_ = std::make_unique<FormNavigation>(boxes_, description_, view_);
    connect(view_, &FormView::entered, this, [this] { navigation_->focus_field(0); });

    // The filter sees only later resizes, so the panels are laid out once by hand for the present
    // size.
    fit_to_panel(unscaled_px(large_panel->width(), scale_), unscaled_px(large_panel->height(), scale_));
    large_panel->installEventFilter(this);
    form_panel_->show();
    description_panel_->show();
}

// The panels keep their margins in the large panel: the description panel
// keeps its height at the bottom, the form panel takes the rest, and the
// form's visible window grows with it, so a taller window shows more fields.
void RecordForm::fit_to_panel(int width, int height) {
    width = std::max(width, PANEL_WIDTH);
    height = std::max(height, PANEL_HEIGHT);
    const int inner_width = width - 20;
    // For a height of 400, the form panel spans 10 to 290 and the description panel 295 to 390,
    // which leaves 5 between them and 10 below.
    form_panel_->setGeometry(px(10, scale_), px(10, scale_), px(inner_width, scale_), px(height - 120, scale_));
    description_panel_->setGeometry(px(10, scale_), px(height - 105, scale_), px(inner_width, scale_), px(95, scale_));
    description_->setGeometry(px(5, scale_), px(15, scale_), px(inner_width - 10, scale_), px(75, scale_));
    view_->fit(inner_width - 10, height - 130);
}

bool RecordForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize && watched == parent()) {
        const QSize size = static_cast<QResizeEvent*>(e)->size();
        fit_to_panel(unscaled_px(size.width(), scale_), unscaled_px(size.height(), scale_));
    }
    return QObject::eventFilter(watched, e);
}

void RecordForm::build_fields(const std::vector<FieldSetup>& fields) {
    QFont label_font = form_panel_->font();
    label_font.setPixelSize(px(11, scale_));
    label_font.setStretch(94);

    QWidget* content = view_->content();
    const int n = std::min<int>(static_cast<int>(fields.size()), res::FIELD_COUNT);
    for (int i = 0; i < n; ++i) {
        const res::FieldResource& fr = res::field_resource(i);
        const FieldSetup& setup = fields[static_cast<std::size_t>(i)];
        char kind = setup.kind;
        kinds_.push_back(kind);
        // An empty value holds the field's place, since the filters' callbacks and stored_text
        // index stored_values_ by field number.
        stored_values_.emplace_back();

        auto* label = new QLabel(from_windows1252(fr.label), content);
        label->setFont(label_font);
        label->setObjectName(QStringLiteral("label%1").arg(res::FIELD_LABEL_BASE + i));
        QFontMetrics lfm(label_font);
        int lw = std::max(px(fr.label_rect.width * du_x_, scale_), lfm.horizontalAdvance(label->text()) + 2);
        int box_h = px(BOX_HEIGHT_DU * du_y_, scale_);
        // Label and box share this top and height, so the label's centred text lines up with the
        // box.
        int box_y = px(fr.control_rect.y * du_y_, scale_);
        label->setGeometry(px(fr.label_rect.x * du_x_, scale_), box_y, lw, box_h);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labels_.push_back(label);

        QWidget* box = nullptr;
        QRect geometry(px(fr.control_rect.x * du_x_, scale_), box_y, px(fr.control_rect.width * du_x_, scale_), box_h);
        const int limit = typing_limit(kind_of_letter(kind));
        // Kind B gets a check box whatever control the template names. setChecked does not emit
        // clicked, so showing a record is not taken for an edit.
        if (kind == 'B') {
            auto* check = new FieldCheck(this, i, content);
            connect(check, &QCheckBox::clicked, this, &RecordForm::notice_change);
            box = check;
        } else if (fr.control == res::ControlType::combo) {
            auto* c = new PickListBox(this, i, content);
            // The template's height includes the dropped list, taken at 8 units a row: a height of
            // 63 shows 6 choices, and small ones still show 3.
            c->setMaxVisibleItems(std::max(3, (fr.control_rect.height - BOX_HEIGHT_DU) / 8));
            auto* filter = new ValueFilter(this, true, limit, c);
            filter->set_choices(c);
            filter->on_known([filter](const QString& text) { return filter->set_by_program(text); });
            guard(filter, i);
            c->setValidator(filter);
            // The list stays in order whatever order the file gave.
            for (const std::string& choice : setup.choices) c->insert_choice(choice);
            // Qt makes the first item added to an empty list current, so the selection and text
            // are cleared before the connection below can report them.
            c->setCurrentIndex(-1);
            c->setEditText(QString());
            // Picking a choice puts its text in the box; picking the one
            // already shown changes nothing and is not noticed.
            connect(c, &QComboBox::editTextChanged, this, &RecordForm::notice_change);
            box = c;
        } else {
            auto* e = new FieldEdit(this, i, content);
            auto* filter = new ValueFilter(this, false, limit, e);
            filter->on_known([filter](const QString& text) { return filter->set_by_program(text); });
            guard(filter, i);
            e->setValidator(filter);
            if (fr.control == res::ControlType::amount) e->setAlignment(Qt::AlignRight);
            connect(e, &QLineEdit::textChanged, this, &RecordForm::notice_change);
            box = e;
        }
        box->setObjectName(QStringLiteral("field%1").arg(res::FIELD_CONTROL_BASE + i));
        box->setGeometry(geometry);
        box->setFocusPolicy(Qt::StrongFocus);
        label->setBuddy(box);
        boxes_.push_back(box);
    }
    for (std::size_t i = 1; i < boxes_.size(); ++i) QWidget::setTabOrder(boxes_[i - 1], boxes_[i]);
    for (int i = 0; i < field_count(); ++i) fit_pick_list(i);
    // Widgets added to a parent that is already visible stay hidden until shown.
    for (QLabel* l : labels_) l->show();
    for (QWidget* b : boxes_) b->show();
}

RecordForm::~RecordForm() {
    // The panels belong to the large panel; taking the form down removes them.
    delete form_panel_;
    delete description_panel_;
}

QString RecordForm::label(int field) const { return labels_[static_cast<std::size_t>(field)]->text(); }

// An editable combo box's focus can sit in its inner line edit, so that widget counts as the field
// too. The result is -1 for a widget of no field.
int RecordForm::field_of(const QWidget* w) const {
    for (int i = 0; i < field_count(); ++i) {
        if (focus_box(i) == w) return i;
        if (auto* c = qobject_cast<QComboBox*>(focus_box(i)); c && c->lineEdit() == w) return i;
    }
    return -1;
}

bool RecordForm::is_form_widget(const QWidget* w) const {
    return w && (w == view_ || w == description_ || field_of(w) >= 0);
}

// Null for a field number out of range or a field without a pick list, so callers can pass a field
// unchecked.
PickListBox* RecordForm::combo(int field) const {
    if (field < 0 || field >= field_count()) return nullptr;
    return dynamic_cast<PickListBox*>(focus_box(field));
}

void RecordForm::guard(StorableTextValidator* filter, int field) {
    // The callback counts at the moment of asking, so the allowance follows the record now shown
    // and not the one at set-up.
    filter->on_marks_allowed([this, field] { return undefined_bytes_shown(field); });
    filter->on_refused([this](const QString& character) { refuse_character(character); });
}

qsizetype RecordForm::undefined_bytes_shown(int field) const {
    const std::string& value = stored_values_[static_cast<std::size_t>(field)];
    // A value with the bytes 0x81 and 0x8D, both undefined in Windows-1252, counts 2.
    return std::count_if(value.begin(), value.end(),
                         [](char b) { return is_windows1252_undefined(static_cast<unsigned char>(b)); });
}

void RecordForm::refuse_character(const QString& character) { emit character_refused(character); }

std::string RecordForm::stored_text(int field, const QString& text) const {
    if (PickListBox* c = combo(field)) {
        const int at = c->find_choice(text);
        const std::string& value = stored_values_[static_cast<std::size_t>(field)];
        // The item's own bytes are used only when the text differs from what the stored value
        // shows. If the record holds 0x81 and a choice holds 0x8D, both show the same mark, and
        // the record keeps its 0x81.
        if (at >= 0 && text != from_windows1252(value)) return c->stored_choice(at);
    }
    std::string bytes;
    if (to_windows1252_keeping(text, stored_values_[static_cast<std::size_t>(field)], bytes)) return bytes;
    // Only characters the file holds get past the box's filter, so this is
    // a replacement character moved in from elsewhere: keep it visible.
    QString kept = text;
    kept.replace(QChar(UNDEFINED_BYTE_SHOWN), u'?');
    to_windows1252(kept, bytes);
    return bytes;
}

std::string RecordForm::field_text(int field) const {
    QWidget* box = focus_box(field);
    // A check box gives back only Yes or No, so a stored y reads back as Yes.
    if (auto* c = qobject_cast<QCheckBox*>(box)) return c->isChecked() ? "Yes" : "No";
    if (auto* c = qobject_cast<QComboBox*>(box)) return stored_text(field, c->currentText());
    return stored_text(field, static_cast<QLineEdit*>(box)->text());
}

void RecordForm::set_field_text(int field, const std::string& text) {
    // A counter rather than a flag lets program writes nest; change signals are dropped until the
    // outermost one ends.
    ++setting_values_;
    QWidget* box = focus_box(field);
    // The stored bytes are replaced before the text, so that a validator callback run by the text
    // change counts the new value's undefined bytes, not the old one's.
    stored_values_[static_cast<std::size_t>(field)] = text;
    if (auto* check = qobject_cast<QCheckBox*>(box)) {
        // Only the first letter counts: y, Yes and YES tick the box, while empty text or No clears
        // it.
        check->setChecked(!text.empty() && (text[0] == 'y' || text[0] == 'Y'));
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        // The list's current item follows the text, so that leaving the box
        // does not report the matching choice as picked.
        const QString t = from_windows1252(text);
        // No match gives -1. Changing the current item rewrites the text, so the text is set after
        // it.
        c->setCurrentIndex(c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
        c->setEditText(t);
        // Shown from its start, as the other boxes are, however long.
        c->lineEdit()->setCursorPosition(0);
    } else {
        auto* e = static_cast<QLineEdit*>(box);
        e->setText(from_windows1252(text));
        e->setCursorPosition(0);
    }
    --setting_values_;
}

std::string RecordForm::description() const { return description_->record_text(); }

void RecordForm::set_description(const std::string& text) {
    ++setting_values_;
    description_->set_record_text(text);
    --setting_values_;
}

void RecordForm::add_choice(int field, const QString& text) {
    PickListBox* c = combo(field);
    if (!c) return;
    // The box's text keeps the bytes it was shown from, undefined ones too.
    std::string bytes;
    if (!to_windows1252_keeping(text, stored_values_[static_cast<std::size_t>(field)], bytes) ||
        !storable_choice(bytes))
        return;
    ++setting_values_;
    // Inserting into an empty list makes the new item current and overwrites the typed text, so
    // the text is saved and put back.
    QString edit = c->currentText();
    c->insert_choice(bytes);
    c->setEditText(edit);
    --setting_values_;
    fit_pick_list(field);
}

bool RecordForm::delete_choice(int field, const QString& text) {
    PickListBox* c = combo(field);
    if (!c) return false;
    int at = c->find_choice(text);
    if (at < 0) return false;
    ++setting_values_;
    // Removing the current item changes the box's text, so the text is kept: deleting a choice
    // leaves the field's value alone.
    QString edit = c->currentText();
    c->removeItem(at);
    c->setEditText(edit);
    --setting_values_;
    return true;
}

// The room of a pick list: up to the nearest label or box to the right on
// the same row (a small gap before it), or the right edge of the form's
// layout.
void RecordForm::fit_pick_list(int field) {
    PickListBox* c = combo(field);
    if (!c || field >= res::FIELD_COUNT) return;
    const res::FieldResource& own = res::field_resource(field);
    // A combo box's template height covers its dropped list, so the row is judged by the 15
    // visible units alone.
    const int top = own.control_rect.y, bottom = own.control_rect.y + BOX_HEIGHT_DU;
    const int left = own.control_rect.x, right = left + own.control_rect.width;
    int limit = 0;
    for (const res::FieldResource& other : res::FIELDS)
        limit = std::max(limit, other.control_rect.x + other.control_rect.width);
    for (const res::FieldResource& other : res::FIELDS) {
        for (const res::DialogRect& r : {other.label_rect, other.control_rect}) {
            const int r_bottom = r.y + std::min(r.height, BOX_HEIGHT_DU);
            // For a box at x 50, 60 wide, a label at 150 on its row sets the limit to 147, and at
            // scale 1 the box may be about 155 pixels wide. Anything starting left of the box's
            // right edge is passed over.
            if (&other != &own && r.x >= right && r.y < bottom && r_bottom > top) limit = std::min(limit, r.x - 3);
        }
    }
    const int least = px(own.control_rect.width * du_x_, scale_);
    // A close neighbour can leave less room than the template's own width; taking the larger keeps
    // least and most in order for fit_width.
    const int most = std::max(least, px(limit * du_x_, scale_) - px(left * du_x_, scale_));
    c->fit_width(least, most);
}

void RecordForm::apply_font(const FormFontSetup& f) {
    QFont font(f.face);
    // A negative height counts in full and a positive one at four fifths: -12 gives 12 and 20
    // gives 16 before scaling. The result is at least 6.
    font.setPixelSize(std::max(6, px(f.height < 0 ? -f.height : f.height * 0.8, scale_)));
    // Qt weighs fonts on the same 100..900 scale; 0 means the default.
    font.setWeight(f.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
    font.setItalic(f.italic);
    for (QWidget* box : boxes_) {
        if (qobject_cast<QCheckBox*>(box)) continue;
        box->setFont(font);
        if (auto* c = qobject_cast<QComboBox*>(box)) c->lineEdit()->deselect();
        box->update();
    }
    description_->setFont(font);
    for (int i = 0; i < field_count(); ++i) fit_pick_list(i);
}

void RecordForm::select_whole_text(int field) {
    QWidget* box = focus_box(field);
    if (auto* c = qobject_cast<QComboBox*>(box))
        c->lineEdit()->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
}

// ---- Field rules -------------------------------------------------------------

void RecordForm::normalise(int field) {
    // Works only on dates and amounts in plain edit boxes, and runs both when the field gains the
    // focus and when it loses it.
    char k = kind(field);
    if (k != 'D' && k != 'A') return;
    auto* e = qobject_cast<QLineEdit*>(focus_box(field));
    if (!e) return;
    std::string before = field_text(field);
    std::string after;
    bool date_changed = false;
    if (k == 'D') {
        NormalizedDate r = normalize_date(before);
        // A year the date cannot hold stays as typed, for the record check
        // to refuse and the user to correct.
        if (r.year_refused) return;
        after = std::string(r.text.view());
        date_changed = r.changed;
    } else {
        after = std::string(normalize_amount(before).view());
    }
    // A stored value whose normal form would not fit its slot stays as it is.
    if (after.size() > static_cast<std::size_t>(SLOT_SIZE - 1)) return;
    if (after != before) {
        // Putting the normalised text back is no edit of the user's.
        ++setting_values_;
        e->setText(from_windows1252(after));
        --setting_values_;
    }
    // Sent after setting_values_ is back down, so an edit made by a listener is still noticed.
    if (date_changed) emit date_normalised();
}

void RecordForm::field_focus_in(int field) {
    navigation_->entered(field);
    if (kind(field) == 'B') return;
    QWidget* box = focus_box(field);
    QLineEdit* e = qobject_cast<QLineEdit*>(box);
    if (auto* c = qobject_cast<QComboBox*>(box)) e = c->lineEdit();
    if (!e) return;
    e->end(false);
    normalise(field);
    const std::string now = field_text(field);
    // An empty date or zero amount is selected so that typing replaces it; the comparison needs
    // the normal form, so it comes after normalise.
    if (now == EMPTY_DATE || now == ZERO_AMOUNT) e->selectAll();
}

void RecordForm::field_focus_out(int field) { normalise(field); }

void RecordForm::description_focus(bool in) {
    // Losing the focus is not passed on, so navigation_ is not told to forget the description when
    // the user moves to a menu.
    if (in) navigation_->set_focused_field(description_);
    emit description_focus_changed(in);
}

void RecordForm::notice_change() {
    if (setting_values_ > 0) return;
    emit changed();
}

}  // namespace belvane::window
