// Stored text as the window shows it, and back: the Qt side of
// store/text_encoding.h, used by every widget, dialog, list and printout
// that shows or takes a record's text.
//
// Stored text is Windows-1252. Each byte shows as one character; the five
// bytes with no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) show as U+FFFD, the
// replacement character, so they are visible. A shown text goes back to
// bytes only when every character has a byte; a replacement character has
// none of its own, so a text that still holds one goes back through
// `to_windows1252_keeping`, which restores the byte it stood for.
#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

#include <functional>
#include <string>
#include <string_view>

namespace belvane {

// What an undefined byte shows as.
inline constexpr char16_t UNDEFINED_BYTE_SHOWN = u'\uFFFD';

// Stored bytes as shown text: one character per byte.
QString from_windows1252(std::string_view bytes);

// `text` as stored bytes into `bytes` (replaced). False when a character
// cannot be held (a replacement character included); `bytes` is then empty
// and `*bad_index`, when given, is the index of the first such character.
bool to_windows1252(QStringView text, std::string& bytes, qsizetype* bad_index = nullptr);

// True when Windows-1252 holds `c` (one UTF-16 unit; a surrogate never).
bool windows1252_holds(QChar c);

// `edited`, a text first shown from `stored`, as stored bytes. The text
// unchanged gives `stored` byte for byte. Otherwise each replacement
// character is given back the undefined byte it stood for: those in the
// unchanged start and end of the text by place, any moved one by order.
// False as `to_windows1252` when a character cannot be held, or when the
// text holds more replacement characters than `stored` had undefined
// bytes.
bool to_windows1252_keeping(QStringView edited, std::string_view stored, std::string& bytes,
                            qsizetype* bad_index = nullptr);

// A text of the program's own making to show, such as a message with a
// path put in: UTF-8 (the file system's names) when it is valid UTF-8,
// otherwise Windows-1252. The string table is plain ASCII, so both read it
// alike.
QString from_program_text(std::string_view text);

// Why `character` was not taken, for the status bar or a tip.
QString refused_character_text(const QString& character);

// The character (one or two UTF-16 units) at `index` of `text`.
QString character_at(QStringView text, qsizetype index);

// A box's guard for text that must be stored: an edit that would bring in
// a character Windows-1252 cannot hold is refused whole (typed or pasted),
// and the refusal is reported, so nothing is dropped without a word.
class StorableTextValidator : public QValidator {
public:
    explicit StorableTextValidator(QObject* parent = nullptr) : QValidator(parent) {}

    // Told the character of each refused edit.
    void on_refused(std::function<void(const QString&)> f) { refused_ = std::move(f); }
    // How many replacement characters the box may hold: those of the stored
    // value it was given, which stand for undefined bytes.
    void on_marks_allowed(std::function<qsizetype()> f) { marks_allowed_ = std::move(f); }
    // A text that came from the file as it is (a stored choice) is taken
    // whatever it holds.
    void on_known(std::function<bool(const QString&)> f) { known_ = std::move(f); }

    State validate(QString& input, int& pos) const override;

protected:
    // Changes made to every input first (e.g. characters a box drops).
    virtual void clean(QString&, int&) const {}
    // Called with every input taken, last (e.g. to apply a length limit).
    virtual void finish(QString&, int&) const {}

private:
    std::function<void(const QString&)> refused_;
    std::function<qsizetype()> marks_allowed_;
    std::function<bool(const QString&)> known_;
};

}  // namespace belvane
