/*
 * Converts between stored bytes and shown text on the rule that one byte is one UTF-16 unit, so an
 * index in one is the same index in the other. Writing back stops at the first character without a
 * byte and leaves the output empty. The edit-aware conversion compares the new text with the old
 * to recover bytes that have no character. The validator applies the same character test to a
 * box's input and reports the character it refuses.
 */
#include "store/qt/shown_text.h"

#include <vector>

#include "store/text_encoding.h"

namespace belvane {

QString from_windows1252(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* at = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Every character of the code page lies in the basic plane.
        *at++ = is_windows1252_undefined(b) ? QChar(UNDEFINED_BYTE_SHOWN)
                                            : QChar(static_cast<char16_t>(windows1252_code_point(b)));
    }
    return out;
}

bool windows1252_holds(QChar c) { return !c.isSurrogate() && windows1252_byte(c.unicode()) >= 0; }

bool to_windows1252(QStringView text, std::string& bytes, qsizetype* bad_index) {
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = text[i].isSurrogate() ? -1 : windows1252_byte(text[i].unicode());
        if (b < 0) {
            bytes.clear();
            if (bad_index != nullptr) *bad_index = i;
            return false;
        }
        bytes.push_back(static_cast<char>(b));
    }
    return true;
}

bool to_windows1252_keeping(QStringView edited, std::string_view stored, std::string& bytes, qsizetype* bad_index) {
    const QString shown = from_windows1252(stored);
    if (edited == shown) {
        bytes.assign(stored);
        return true;
    }
    // The edit changed one stretch in the middle; what lies before and after
    // it is still where the stored bytes have it (shown[i] is stored[i]).
    const qsizetype n = edited.size();
    const qsizetype m = shown.size();
    qsizetype head = 0;
    while (head < n && head < m && edited[head] == shown[head]) ++head;
    // The bounds keep the tail from running into the head when letters repeat: "aa" edited to "a"
    // gives a head of 1 and a tail of 0, not an overlapping 1.
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && edited[n - 1 - tail] == shown[m - 1 - tail]) ++tail;

    // The undefined bytes of the stored text's changed stretch, for replacement
    // characters that were moved within the text.
    std::vector<char> moved;
    for (qsizetype j = head; j < m - tail; ++j) {
        const auto b = static_cast<unsigned char>(stored[static_cast<std::size_t>(j)]);
        if (is_windows1252_undefined(b)) moved.push_back(static_cast<char>(b));
    }
    std::size_t next_moved = 0;

    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = edited[i];
        if (c == QChar(UNDEFINED_BYTE_SHOWN)) {
            if (i < head) {
                bytes.push_back(stored[static_cast<std::size_t>(i)]);
                continue;
            }
            if (i >= n - tail) {
                // Counts from the end, as the middle may have changed length: with 'a', 0x81, 'b'
                // stored and 'x' typed in front, the mark at i = 2 of n = 4 maps to 3 - (4 - 2) =
                // 1, the 0x81.
                bytes.push_back(stored[static_cast<std::size_t>(m - (n - i))]);
                continue;
            }
            // Marks inside the changed stretch take that stretch's undefined bytes in stored
            // order; once these run out, a mark falls through to the refusal below.
            if (next_moved < moved.size()) {
                bytes.push_back(moved[next_moved++]);
                continue;
            }
        } else if (windows1252_holds(c)) {
            bytes.push_back(static_cast<char>(windows1252_byte(c.unicode())));
            continue;
        }
        bytes.clear();
        if (bad_index != nullptr) *bad_index = i;
        return false;
    }
    return true;
}

QString from_program_text(std::string_view text) {
    std::size_t at = 0;
    bool utf8 = true;
    // One bad sequence turns the whole text to Windows-1252: a lone 0xE9 ends the loop and shows
    // as é, while 0xC3 0xA9 decodes as UTF-8 and shows as the same letter.
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t length = decode_utf8(text.substr(at), c);
        if (length == 0) {
            utf8 = false;
            break;
        }
        at += length;
    }
    if (utf8) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return from_windows1252(text);
}

QString character_at(QStringView text, qsizetype index) {
    if (index < 0 || index >= text.size()) return {};
    const qsizetype length =
        text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2 : 1;
    return text.mid(index, length).toString();
}

QString refused_character_text(const QString& character) {
    return QStringLiteral(
               "\u201C%1\u201D was not entered: an inventory file holds only "
               "Western European (Windows-1252) characters.")
        .arg(character);
}

QValidator::State StorableTextValidator::validate(QString& input, int& pos) const {
    clean(input, pos);
    // A known text skips the character check but still goes through finish. The question comes
    // after clean, so the callback sees the cleaned text.
    if (known_ && known_(input)) {
        finish(input, pos);
        return Acceptable;
    }
    // The allowance is asked anew for every input, and without a callback no mark passes. With 1
    // allowed, a second U+FFFD refuses the whole input.
    qsizetype marks_left = marks_allowed_ ? marks_allowed_() : 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (windows1252_holds(c)) continue;
        if (c == QChar(UNDEFINED_BYTE_SHOWN) && marks_left > 0) {
            --marks_left;
            continue;
        }
        if (refused_) refused_(character_at(input, i));
        return Invalid;
    }
    finish(input, pos);
    return Acceptable;
}

}  // namespace belvane
