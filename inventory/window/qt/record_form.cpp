#include "window/qt/record_form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QValidator>

#include <algorithm>

#include "resources/resources.h"
#include "store/data_file.h"
#include "store/field_values.h"
#include "store/form_definition.h"
#include "store/qt/shown_text.h"
#include "store/text_encoding.h"
#include "window/qt/bevel.h"
#include "window/qt/field_keys.h"
#include "window/pixels.h"

namespace belvane::window {

namespace {

namespace res = belvane::resources;

// Form geometry in unscaled pixels: the visible window onto the form and
// the conversion of the template's dialog units.
constexpr int SCROLL_BAR_WIDTH = 17;
constexpr double DU_X = 1.6;
constexpr double DU_Y = 1.625;     // 13 pixels per 8 units, as the dialog font had
constexpr int BOX_HEIGHT_DU = 15;  // visible height of every box, combo boxes too

// Drops what no field value may hold: the record terminator "~", "|" in a
// pick list (it separates the choices in the file's header) and control
// characters; refuses, and reports, an edit that brings in a character the
// file's code page cannot hold. Applied to typed and pasted text alike.
//
// It also holds the field's typing limit. The limit is one on typing only: a
// value the program puts in the box (shown from the file, normalised, a
// choice picked from the list) is kept whole, however long. Typing may not
// make the text longer than the limit or, when it already is, longer than it
// was; what does not fit is cut from the end of what was typed or pasted.
class ValueFilter : public StorableTextValidator {
public:
    ValueFilter(const RecordForm* form, bool refuse_bar, int limit, QObject* parent)
        : StorableTextValidator(parent), form_(form), refuse_bar_(refuse_bar), limit_(limit) {}

    // A combo box's list: its choices are whole values too.
    void set_choices(const QComboBox* combo) { combo_ = combo; }

    // Put in by the program (a value shown, a choice picked): taken whole.
    bool set_by_program(const QString& input) const {
        return form_->setting_values() ||
               (combo_ && combo_->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0);
    }

protected:
    void clean(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int new_pos = pos;
        for (int i = 0; i < input.size(); ++i) {
            QChar c = input[i];
            bool dropped = c == u'~' || (refuse_bar_ && c == u'|') || is_control(c);
            if (dropped) {
                if (i < pos) --new_pos;
                continue;
            }
            kept.append(c);
        }
        input = kept;
        pos = std::clamp(new_pos, 0, static_cast<int>(input.size()));
    }

    void finish(QString& input, int& pos) const override {
        if (!set_by_program(input)) {
            const int allowed = std::max(limit_, static_cast<int>(accepted_.size()));
            const int excess = static_cast<int>(input.size()) - allowed;
            if (excess > 0) {
                // The new text ends at the caret: cut the excess just before it.
                const int cut = std::min(excess, pos);
                input.remove(pos - cut, cut);
                pos -= cut;
            }
        }
        accepted_ = input;
    }

private:
    const RecordForm* form_;
    bool refuse_bar_;
    int limit_;
    const QComboBox* combo_ = nullptr;
    // Every change of the box's text passes here, so this is the text as it
    // stood before the change being validated.
    mutable QString accepted_;
};

constexpr int STORED_ROLE = Qt::UserRole + 1;  // a choice's stored bytes

// Key handling shared by the three kinds of field box.
bool forward_key(RecordForm* form, int field, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    return form->field_key(field, static_cast<QKeyEvent*>(e));
}

// A field box: the form's key, character and focus rules over one of the
// three controls a field can have.
template <typename Control>
class FieldBox : public Control {
public:
    FieldBox(RecordForm* form, int field, QWidget* parent) : Control(parent), form_(form), field_(field) {}

protected:
    bool event(QEvent* e) override {
        if (forward_key(form_, field_, e)) return true;
        return Control::event(e);
    }
    // A menu or a list popping up, or the window going to the back and
    // coming forward again (a message box closing under a window manager),
    // does not move the focus to another control: the caret, the selection
    // and the text being typed stay as they are.
    static bool focus_stays(const QFocusEvent* e) {
        return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason ||
               e->reason() == Qt::MenuBarFocusReason;
    }
    void focusInEvent(QFocusEvent* e) override {
        Control::focusInEvent(e);
        if (focus_stays(e))
            form_->field_focus_returns(field_);
        else
            form_->field_focus_in(field_);
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (!focus_stays(e)) form_->field_focus_out(field_);
        Control::focusOutEvent(e);
    }

private:
    RecordForm* form_;
    int field_;
};

using FieldEdit = FieldBox<QLineEdit>;
using FieldCheck = FieldBox<QCheckBox>;

// The wheel scrolls the form, not the choices: the list is a pick aid,
// not a spinner.
class FieldCombo : public FieldBox<QComboBox> {
public:
    using FieldBox<QComboBox>::FieldBox;

protected:
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

// The form's visible window: passes the focus to field 0 and lets the
// wheel scroll the form by lines.
class FormView : public QFrame {
public:
    FormView(RecordForm* form, QWidget* parent) : QFrame(parent), form_(form) {}

protected:
    void focusInEvent(QFocusEvent*) override { form_->focus_field(0); }
    void wheelEvent(QWheelEvent* e) override {
        int steps = e->angleDelta().y() / 120;
        if (steps != 0) form_->scroll_lines(-steps * 3);
        e->accept();
    }

private:
    RecordForm* form_;
};

// Sorted as the platform's sorted lists sort: without regard to case. The
// item keeps the choice's stored bytes, which its shown text may not give
// back (an undefined byte shows as a replacement character).
void insert_sorted(QComboBox* c, const std::string& stored) {
    const QString text = from_windows1252(stored);
    int at = 0;
    while (at < c->count() && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    c->insertItem(at, text, QByteArray(stored.data(), static_cast<qsizetype>(stored.size())));
}

std::string item_bytes(const QComboBox* c, int at) {
    const QByteArray b = c->itemData(at).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

// ---- The form -------------------------------------------------------------

RecordForm::RecordForm(QWidget* large_panel, double scale)
    : QObject(large_panel), scale_(scale), du_x_(DU_X), du_y_(DU_Y) {
    const QColor light_gray(192, 192, 192);
    form_panel_ = new BevelPanel(large_panel, false, light_gray, scale);
    description_panel_ = new BevelPanel(large_panel, false, light_gray, scale);

    QFont caption_font = large_panel->font();
    caption_font.setPixelSize(px(11, scale_));
    description_panel_->setFont(caption_font);
    description_panel_->set_caption(QStringLiteral("Description:"));

    auto* view = new FormView(this, form_panel_);
    view->setFrameStyle(QFrame::Box | QFrame::Plain);
    view->setLineWidth(1);
    view_ = view;
    view_->setObjectName(QStringLiteral("form"));
    view_->setAutoFillBackground(true);
    QPalette vp = view_->palette();
    vp.setColor(QPalette::Window, QColor(255, 255, 255));
    view_->setPalette(vp);
    view_->setFocusPolicy(Qt::ClickFocus);

    content_height_ = static_cast<int>(res::FORM_RECT.height * du_y_ + 0.5);
    content_ = new QWidget(view_);

    scroll_bar_ = new QScrollBar(Qt::Vertical, view_);
    scroll_bar_->setSingleStep(SCROLL_LINE);
    scroll_bar_->setFocusPolicy(Qt::NoFocus);
    connect(scroll_bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: scroll_lines(1); break;
        case QAbstractSlider::SliderSingleStepSub: scroll_lines(-1); break;
        case QAbstractSlider::SliderPageStepAdd: scroll_pages(1); break;
        case QAbstractSlider::SliderPageStepSub: scroll_pages(-1); break;
        default: break;
        }
        // The bar moves only as the form does.
        scroll_bar_->setSliderPosition(scroll_pos_);
    });
    connect(scroll_bar_, &QScrollBar::sliderReleased, this, [this] { scroll_to(scroll_bar_->sliderPosition()); });
    connect(scroll_bar_, &QScrollBar::sliderMoved, this, [this](int v) { scroll_to(v); });

    description_ = new DescriptionBox(this, description_panel_);
    description_->setObjectName(QStringLiteral("description"));
    connect(description_, &QPlainTextEdit::textChanged, this, &RecordForm::notice_change);

    fit_to_panel(unscaled_px(large_panel->width(), scale_), unscaled_px(large_panel->height(), scale_));
    large_panel->installEventFilter(this);
    focused_field_ = view_;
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
    form_panel_->setGeometry(px(10, scale_), px(10, scale_), px(inner_width, scale_), px(height - 120, scale_));
    description_panel_->setGeometry(px(10, scale_), px(height - 105, scale_), px(inner_width, scale_), px(95, scale_));
    description_->setGeometry(px(5, scale_), px(15, scale_), px(inner_width - 10, scale_), px(75, scale_));
    view_width_ = inner_width - 10;
    view_height_ = height - 130;
    view_->setGeometry(px(5, scale_), px(5, scale_), px(view_width_, scale_), px(view_height_, scale_));
    content_->resize(px(view_width_ - SCROLL_BAR_WIDTH, scale_) - 2, px(content_height_, scale_));
    scroll_bar_->setGeometry(px(view_width_ - SCROLL_BAR_WIDTH, scale_) - 1, 1, px(SCROLL_BAR_WIDTH, scale_),
                             px(view_height_, scale_) - 2);
    scroll_max_ = std::max(0, content_height_ - view_height_);
    scroll_bar_->setRange(0, scroll_max_);
    scroll_bar_->setPageStep(view_height_);
    scroll_to(scroll_pos_);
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

    const int n = std::min<int>(static_cast<int>(fields.size()), res::FIELD_COUNT);
    for (int i = 0; i < n; ++i) {
        const res::FieldResource& fr = res::FIELDS[i];
        const FieldSetup& setup = fields[i];
        char kind = setup.kind;
        kinds_.push_back(kind);
        stored_values_.emplace_back();

        auto* label = new QLabel(from_windows1252(fr.label), content_);
        label->setFont(label_font);
        label->setObjectName(QStringLiteral("label%1").arg(res::FIELD_LABEL_BASE + i));
        QFontMetrics lfm(label_font);
        int lw = std::max(px(fr.label_rect.width * du_x_, scale_), lfm.horizontalAdvance(label->text()) + 2);
        int box_h = px(BOX_HEIGHT_DU * du_y_, scale_);
        int box_y = px(fr.control_rect.y * du_y_, scale_);
        label->setGeometry(px(fr.label_rect.x * du_x_, scale_), box_y, lw, box_h);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labels_.push_back(label);

        QWidget* box = nullptr;
        QRect geometry(px(fr.control_rect.x * du_x_, scale_), box_y, px(fr.control_rect.width * du_x_, scale_), box_h);
        const int limit = typing_limit(kind_of_letter(kind));
        if (kind == 'B') {
            auto* check = new FieldCheck(this, i, content_);
            connect(check, &QCheckBox::clicked, this, &RecordForm::notice_change);
            box = check;
        } else if (fr.control == res::ControlType::combo) {
            auto* c = new FieldCombo(this, i, content_);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            c->setMaxVisibleItems(std::max(3, (fr.control_rect.height - BOX_HEIGHT_DU) / 8));
            auto* filter = new ValueFilter(this, true, limit, c);
            filter->set_choices(c);
            filter->on_known([filter](const QString& text) { return filter->set_by_program(text); });
            guard(filter, i);
            c->setValidator(filter);
            // The list stays in order whatever order the file gave.
            for (const std::string& choice : setup.choices) insert_sorted(c, choice);
            c->setCurrentIndex(-1);
            c->setEditText(QString());
            // Picking a choice puts its text in the box; picking the one
            // already shown changes nothing and is not noticed.
            connect(c, &QComboBox::editTextChanged, this, &RecordForm::notice_change);
            box = c;
        } else {
            auto* e = new FieldEdit(this, i, content_);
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
    for (QLabel* l : labels_) l->show();
    for (QWidget* b : boxes_) b->show();
}

RecordForm::~RecordForm() {
    // The panels belong to the large panel; taking the form down removes them.
    delete form_panel_;
    delete description_panel_;
}

QString RecordForm::label(int field) const { return labels_[field]->text(); }

int RecordForm::field_of(const QWidget* w) const {
    for (int i = 0; i < field_count(); ++i) {
        if (boxes_[i] == w) return i;
        if (auto* c = qobject_cast<QComboBox*>(boxes_[i]); c && c->lineEdit() == w) return i;
    }
    return -1;
}

bool RecordForm::is_form_widget(const QWidget* w) const {
    return w && (w == view_ || w == description_ || field_of(w) >= 0);
}

QComboBox* RecordForm::combo(int field) const {
    if (field < 0 || field >= field_count()) return nullptr;
    return qobject_cast<QComboBox*>(boxes_[field]);
}

void RecordForm::guard(StorableTextValidator* filter, int field) {
    filter->on_marks_allowed([this, field] { return undefined_bytes_shown(field); });
    filter->on_refused([this](const QString& character) { refuse_character(character); });
}

qsizetype RecordForm::undefined_bytes_shown(int field) const {
    const std::string& value = stored_values_[static_cast<std::size_t>(field)];
    return std::count_if(value.begin(), value.end(),
                         [](char b) { return is_windows1252_undefined(static_cast<unsigned char>(b)); });
}

void RecordForm::refuse_character(const QString& character) { emit character_refused(character); }

std::string RecordForm::stored_text(int field, const QString& text) const {
    if (auto* c = qobject_cast<QComboBox*>(boxes_[field])) {
        const int at = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        const std::string& value = stored_values_[static_cast<std::size_t>(field)];
        if (at >= 0 && text != from_windows1252(value)) return item_bytes(c, at);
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
    QWidget* box = boxes_[field];
    if (auto* c = qobject_cast<QCheckBox*>(box)) return c->isChecked() ? "Yes" : "No";
    if (auto* c = qobject_cast<QComboBox*>(box)) return stored_text(field, c->currentText());
    return stored_text(field, static_cast<QLineEdit*>(box)->text());
}

void RecordForm::set_field_text(int field, const std::string& text) {
    ++setting_values_;
    QWidget* box = boxes_[field];
    stored_values_[static_cast<std::size_t>(field)] = text;
    if (auto* c = qobject_cast<QCheckBox*>(box)) {
        c->setChecked(!text.empty() && (text[0] == 'y' || text[0] == 'Y'));
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        // The list's current item follows the text, so that leaving the box
        // does not report the matching choice as picked.
        const QString t = from_windows1252(text);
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

QStringList RecordForm::choices(int field) const {
    QStringList out;
    if (QComboBox* c = combo(field))
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

std::vector<std::string> RecordForm::stored_choices(int field) const {
    std::vector<std::string> out;
    if (QComboBox* c = combo(field))
        for (int i = 0; i < c->count(); ++i) out.push_back(item_bytes(c, i));
    return out;
}

bool RecordForm::is_storable_choice(const QString& text) {
    std::string bytes;
    return to_windows1252(text, bytes) && storable_choice(bytes);
}

void RecordForm::add_choice(int field, const QString& text) {
    QComboBox* c = combo(field);
    if (!c) return;
    // The box's text keeps the bytes it was shown from, undefined ones too.
    std::string bytes;
    if (!to_windows1252_keeping(text, stored_values_[static_cast<std::size_t>(field)], bytes) ||
        !storable_choice(bytes))
        return;
    ++setting_values_;
    QString edit = c->currentText();
    insert_sorted(c, bytes);
    c->setEditText(edit);
    --setting_values_;
    fit_pick_list(field);
}

void RecordForm::fit_pick_list(int field) {
    QComboBox* c = combo(field);
    if (!c || field >= res::FIELD_COUNT) return;
    const res::FieldResource& own = res::FIELDS[field];
    // The room: up to the nearest label or box to the right on the same row
    // (a small gap before it), or the right edge of the form's layout.
    const int top = own.control_rect.y, bottom = own.control_rect.y + BOX_HEIGHT_DU;
    const int left = own.control_rect.x, right = left + own.control_rect.width;
    int limit = 0;
    for (const res::FieldResource& other : res::FIELDS)
        limit = std::max(limit, other.control_rect.x + other.control_rect.width);
    for (const res::FieldResource& other : res::FIELDS) {
        for (const res::DialogRect& r : {other.label_rect, other.control_rect}) {
            const int r_bottom = r.y + std::min(r.height, BOX_HEIGHT_DU);
            if (&other != &own && r.x >= right && r.y < bottom && r_bottom > top) limit = std::min(limit, r.x - 3);
        }
    }
    int widest = 0;
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = true;
    const int wanted =
        c->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest + fm.averageCharWidth(), fm.height()), c)
            .width();
    const int least = px(own.control_rect.width * du_x_, scale_);
    const int most = std::max(least, px(limit * du_x_, scale_) - px(left * du_x_, scale_));
    c->resize(std::clamp(wanted, least, most), c->height());
    // The dropped list shows every choice whole whatever the box's width.
    c->view()->setMinimumWidth(widest + fm.averageCharWidth() * 2 +
                               c->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c));
}

bool RecordForm::delete_choice(int field, const QString& text) {
    QComboBox* c = combo(field);
    if (!c) return false;
    int at = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) return false;
    ++setting_values_;
    QString edit = c->currentText();
    c->removeItem(at);
    c->setEditText(edit);
    --setting_values_;
    return true;
}

void RecordForm::apply_font(const FormFontSetup& f) {
    QFont font(f.face);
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

void RecordForm::focus_field(int field) {
    if (field < 0 || field >= field_count()) return;
    boxes_[field]->setFocus(Qt::OtherFocusReason);
    focused_field_ = boxes_[field];
}

void RecordForm::select_whole_text(int field) {
    QWidget* box = boxes_[field];
    if (auto* c = qobject_cast<QComboBox*>(box))
        c->lineEdit()->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
}

// ---- Scrolling -------------------------------------------------------------

void RecordForm::close_dropped_list() {
    for (int i = 0; i < field_count(); ++i)
        if (QComboBox* c = combo(i); c && c->view()->isVisible()) c->hidePopup();
}

void RecordForm::scroll_to(int position) {
    close_dropped_list();
    scroll_pos_ = std::clamp(position, 0, scroll_max_);
    content_->move(1, 1 - px(scroll_pos_, scale_));
    scroll_bar_->setValue(scroll_pos_);
    view_->repaint();
}

void RecordForm::scroll_by(int pixels) { scroll_to(scroll_pos_ + pixels); }
void RecordForm::scroll_lines(int lines) { scroll_by(lines * SCROLL_LINE); }
void RecordForm::scroll_pages(int pages) { scroll_by(pages * view_height_); }

void RecordForm::scroll_into_view(QWidget* box) {
    auto top = [&] { return box->y() / scale_; };
    auto bottom = [&] { return (box->y() + box->height()) / scale_; };
    while (top() < scroll_pos_ && scroll_pos_ > 0) scroll_lines(-1);
    while (bottom() > scroll_pos_ + view_height_ && scroll_pos_ < scroll_max_) scroll_lines(1);
}

// ---- Field rules -------------------------------------------------------------

void RecordForm::normalise(int field) {
    char k = kinds_[field];
    if (k != 'D' && k != 'A') return;
    auto* e = qobject_cast<QLineEdit*>(boxes_[field]);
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
    if (date_changed) emit date_normalised();
}

void RecordForm::field_focus_in(int field) {
    QWidget* box = boxes_[field];
    focused_field_ = box;
    scroll_into_view(box);
    if (kinds_[field] == 'B') return;
    QLineEdit* e = qobject_cast<QLineEdit*>(box);
    if (auto* c = qobject_cast<QComboBox*>(box)) e = c->lineEdit();
    if (!e) return;
    e->end(false);
    normalise(field);
    const std::string now = field_text(field);
    if (now == EMPTY_DATE || now == ZERO_AMOUNT) e->selectAll();
}

void RecordForm::field_focus_returns(int field) {
    focused_field_ = boxes_[field];
    scroll_into_view(boxes_[field]);
}

void RecordForm::field_focus_out(int field) { normalise(field); }

void RecordForm::move_focus(int field, bool backwards) {
    const int last = field_count() - 1;
    if (combo(field) && ((field == 0 && backwards) || (field == last && !backwards))) {
        description_->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
    int next = backwards ? (field == 0 ? last : field - 1) : (field == last ? 0 : field + 1);
    boxes_[next]->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool RecordForm::field_key(int field, QKeyEvent* e) {
    const auto mods = e->modifiers();
    const bool alt_or_ctrl = mods & (Qt::AltModifier | Qt::ControlModifier);
    const int key = e->key();
    QComboBox* c = combo(field);
    if (!alt_or_ctrl) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || is_enter(key)) {
            move_focus(field, key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return true;
        }
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            scroll_pages(key == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (c && c->view()->isVisible()) return false;
            scroll_lines(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    const QString text = e->text();
    if (text == QStringLiteral("~")) return true;
    if (c && text == QStringLiteral("|")) return true;
    return false;
}

void RecordForm::description_tab(bool backwards) { focus_field(backwards ? field_count() - 1 : 0); }

void RecordForm::description_focus(bool in) {
    if (in) focused_field_ = description_;
    emit description_focus_changed(in);
}

void RecordForm::notice_change() {
    if (setting_values_ > 0) return;
    emit changed();
}

}  // namespace belvane::window
