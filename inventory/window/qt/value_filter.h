// What a field box of the record form lets in.
#pragma once

#include <QString>

#include "store/qt/shown_text.h"

class QComboBox;

namespace belvane::window {

class RecordForm;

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
    bool set_by_program(const QString& input) const;

protected:
    void clean(QString& input, int& pos) const override;
    void finish(QString& input, int& pos) const override;

private:
    const RecordForm* form_;
    bool refuse_bar_;
    int limit_;
    const QComboBox* combo_ = nullptr;
    // Every change of the box's text passes here, so this is the text as it
    // stood before the change being validated.
    mutable QString accepted_;
};

}  // namespace belvane::window
