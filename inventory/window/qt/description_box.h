// The record form's description box.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <string>

namespace belvane::window {

class RecordForm;

// Typing limit of the description box, counted with CR LF line ends. The
// field boxes take theirs from the field kinds.
inline constexpr int DESCRIPTION_LIMIT = 1400;

// The description box: multi-line, Enter makes a new line, Tab leaves it.
class DescriptionBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DescriptionBox(RecordForm* form, QWidget* parent);

    // The text with CR LF line ends, as a record holds it.
    std::string record_text() const;
    void set_record_text(const std::string& text);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room_left() const;
    // The text as edited, with LF line ends and no-break spaces kept.
    QString shown_text() const;
    RecordForm* form_;
    std::string stored_;    // the text as last set, byte for byte
    QString stored_shown_;  // and as the box then showed it
};

}  // namespace belvane::window
