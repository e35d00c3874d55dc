#include "window/qt/description_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "store/data_file.h"
#include "store/qt/shown_text.h"
#include "store/text_encoding.h"
#include "window/qt/field_keys.h"
#include "window/qt/record_form.h"

namespace belvane::window {

DescriptionBox::DescriptionBox(RecordForm* form, QWidget* parent) : QPlainTextEdit(parent), form_(form) {
    setTabChangesFocus(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// toPlainText() would turn no-break spaces into blanks; the raw text keeps
// them and separates lines by paragraph separators.
QString DescriptionBox::shown_text() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

std::string DescriptionBox::record_text() const {
    QString text = shown_text();
    if (text == stored_shown_) return stored_;
    // Lines end in CR LF, except in an old description of lone LFs that
    // fits the record only with those (one imported before they became
    // CR LF): it keeps LF rather than lose its end to the limit.
    const qsizetype line_ends = text.count(u'\n');
    if (text.size() + line_ends <= static_cast<qsizetype>(DESCRIPTION_SIZE) - 1)
        text.replace(u'\n', QStringLiteral("\r\n"));
    std::string bytes;
    if (!to_windows1252_keeping(text, stored_, bytes)) {
        // Only characters the file holds can be typed or pasted, so this is
        // a replacement character moved in from elsewhere: keep it visible.
        QString kept = text;
        kept.replace(QChar(UNDEFINED_BYTE_SHOWN), u'?');
        to_windows1252(kept, bytes);
    }
    return bytes;
}

void DescriptionBox::set_record_text(const std::string& text) {
    QString t = from_windows1252(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored_ = text;
    setPlainText(t);
    stored_shown_ = shown_text();
}

// Room left under the limit; each line break counts as the two bytes that
// the record holds for it.
int DescriptionBox::room_left() const {
    QString text = toPlainText();
    int used = static_cast<int>(text.size() + text.count(u'\n'));
    QString selected = textCursor().selectedText();
    int freed = static_cast<int>(selected.size() + selected.count(QChar::ParagraphSeparator));
    return DESCRIPTION_LIMIT - used + freed;
}

bool DescriptionBox::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            form_->navigation().description_tab(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void DescriptionBox::keyPressEvent(QKeyEvent* e) {
    QString text = e->text();
    if (text == QStringLiteral("~")) return;
    bool typing = !text.isEmpty() && (text[0].unicode() >= 0x20 || is_enter(e->key())) &&
                  !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing) {
        if (!is_enter(e->key())) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (!windows1252_holds(text[i]) || is_control(text[i])) {
                    form_->refuse_character(character_at(text, i));
                    return;
                }
            }
        }
        int needs = is_enter(e->key()) ? 2 : 1;
        if (room_left() < needs) return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DescriptionBox::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    form_->description_focus(true);
}

void DescriptionBox::focusOutEvent(QFocusEvent* e) {
    form_->description_focus(false);
    QPlainTextEdit::focusOutEvent(e);
}

bool DescriptionBox::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

// Pasted text keeps its lines but loses "~" and other control characters,
// and stops at the limit. A paste with a character the file cannot hold is
// refused whole, and said so.
void DescriptionBox::insertFromMimeData(const QMimeData* source) {
    QString in = source->text();
    in.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (!windows1252_holds(in[i])) {
            form_->refuse_character(character_at(in, i));
            return;
        }
    }
    QString kept;
    int room = room_left();
    for (QChar c : in) {
        if (c == u'~' || (is_control(c) && c != u'\n')) continue;
        int cost = c == u'\n' ? 2 : 1;
        if (room < cost) break;
        room -= cost;
        kept.append(c);
    }
    textCursor().insertText(kept);
}

}  // namespace belvane::window
