/*
 * Checks the conversions between stored Windows-1252 bytes and the text shown in Qt boxes. Bytes
 * the code page leaves undefined are all shown as one mark, so the mark alone cannot be turned
 * back into a byte; a second conversion recovers such bytes by comparing the edited text with the
 * stored one. The validator applies the same limits while the user types and lets through as many
 * marks as its callback allows. Failures report the index of the character at fault.
 */
#include "store/qt/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/text_encoding.h"

namespace belvane {
namespace {

using namespace std::string_literals;

const QChar MARK(UNDEFINED_BYTE_SHOWN);

TEST(ShownText, EveryByteShowsAsOneCharacterAndTheUndefinedOnesAsTheMark) {
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const QString shown = from_windows1252(byte);
        ASSERT_EQ(shown.size(), 1);
        std::string back;
        // Starts at -1 so that a reported index of 0 can be told from no report.
        qsizetype bad = -1;
        if (is_windows1252_undefined(static_cast<unsigned char>(b))) {
            EXPECT_EQ(shown[0], MARK);
            EXPECT_FALSE(to_windows1252(shown, back, &bad));
            EXPECT_EQ(bad, 0);
        } else {
            // The same character the UTF-8 conversion gives.
            EXPECT_EQ(shown, QString::fromStdString(windows1252_to_utf8(byte)));
            ASSERT_TRUE(to_windows1252(shown, back));
            EXPECT_EQ(back, byte);
        }
    }
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the c, a and f of the word would become part of \x93.
    EXPECT_EQ(from_windows1252("\x93"
                               "caf\xE9\x94 \x80"
                               "5 \x96 it\x92s"),
              QStringLiteral("“café” €5 – it’s"));
}

TEST(ShownText, RefusesWhatTheCodePageCannotHoldAtItsIndex) {
    struct Case {
        QString text;
        // An index in UTF-16 units, so a surrogate pair is reported at its first half.
        qsizetype bad;
    } cases[] = {
        {QStringLiteral("ab\u0109"), 2}, {QStringLiteral("x\U0001F600"), 1},  // a surrogate pair
        {QString(QChar(0xD800)), 0},                                          // a lone surrogate
        {QStringLiteral("\u0080"), 0},                                        // the euro's byte, not U+0080
        {QString(MARK) + "a", 0},                                             // the mark has no byte of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Filled beforehand to show that a refusal clears the output instead of leaving old bytes
        // or a converted beginning.
        std::string bytes = "stale";
        qsizetype bad = -1;
        EXPECT_FALSE(to_windows1252(c.text, bytes, &bad));
        EXPECT_EQ(bad, c.bad);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(windows1252_holds(c.text[c.bad]));
    }
}

// `stored` holds the bytes the box was filled from and `edited` the text it holds afterwards.
struct KeepingCase {
    const char* name;
    std::string stored;
    QString edited;
    bool ok;
    std::string bytes;  // when ok
    qsizetype bad;      // when not
};

TEST(ShownText, AnEditedTextGetsBackTheUndefinedBytesItWasShownWith) {
    // A mark gets its byte back by its place among the neighbouring text, not simply by counting
    // marks. From 0x81 a 0x90, the edited text a and mark must give a 0x90, although that mark is
    // now the first. A mark may also move with its byte, but one more mark than the stored text
    // had is refused at its index.
    const KeepingCase cases[] = {
        {"unchanged",
         "A\x81"
         "B\x8D"
         "C",
         QString("A") + MARK + "B" + MARK + "C", true,
         "A\x81"
         "B\x8D"
         "C",
         0},
        {"typed after",
         "A\x81"
         "B",
         QString("A") + MARK + "B!", true,
         "A\x81"
         "B!",
         0},
        {"first letter deleted", "x\x8Dy\x90z", QString(MARK) + "y" + MARK + "z", true, "\x8Dy\x90z", 0},
        {"letter between two marks deleted",
         "a\x81"
         "b\x9D"
         "c",
         QString("a") + MARK + MARK + "c", true,
         "a\x81\x9D"
         "c",
         0},
        {"mark moved to the end",
         "\x8F"
         "ab",
         QString("ab") + MARK, true, "ab\x8F", 0},
        {"one of two deleted",
         "\x81"
         "a\x90",
         QString("a") + MARK, true, "a\x90", 0},
        {"new holdable characters", "", QStringLiteral("é€”"), true, "\xE9\x80\x94", 0},
        {"a mark more than the stored text had", "abc", QString("a") + MARK + "c", false, "", 1},
        {"an unholdable character", "abc", QStringLiteral("ab\u0109"), false, "", 2},
    };
    for (const KeepingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        qsizetype bad = -1;
        EXPECT_EQ(to_windows1252_keeping(c.edited, c.stored, bytes, &bad), c.ok);
        // Bytes are compared only on success and the index only on failure, so the other member of
        // a case is a filler.
        if (c.ok)
            EXPECT_EQ(bytes, c.bytes);
        else
            EXPECT_EQ(bad, c.bad);
    }
}

TEST(ShownText, ProgramTextIsUtf8WhenValidElseTheCodePage) {
    EXPECT_EQ(from_program_text("Open caf\xC3\xA9.BVN"), QStringLiteral("Open café.BVN"));
    // A lone 0xE9 followed by a full stop is not valid UTF-8, so the text is read by the code page
    // instead.
    EXPECT_EQ(from_program_text("Open caf\xE9.BVN"), QStringLiteral("Open café.BVN"));
    EXPECT_EQ(from_program_text("plain"), QStringLiteral("plain"));
}

TEST(ShownText, TheValidatorRefusesAWholeEditAndNamesTheCharacter) {
    StorableTextValidator validator;
    std::vector<QString> refused;
    qsizetype marks = 0;
    validator.on_refused([&](const QString& c) { refused.push_back(c); });
    // Captured by reference, so raising `marks` further down changes the limit without setting the
    // callback again.
    validator.on_marks_allowed([&] { return marks; });
    const auto check = [&](QString text) {
        // QValidator takes the text and the cursor position by non-const reference, hence the copy
        // and the local variable.
        int pos = 0;
        return validator.validate(text, pos);
    };
    EXPECT_EQ(check(QStringLiteral("Café “à” €")), QValidator::Acceptable);
    EXPECT_EQ(check(QStringLiteral("ab\u0109d\u0109")), QValidator::Invalid);
    EXPECT_EQ(check(QStringLiteral("x\U0001F600")), QValidator::Invalid);
    EXPECT_EQ(check(QString("a") + MARK), QValidator::Invalid);
    // The accepted text reports nothing, and the edit with two characters that cannot be stored
    // reports only the first.
    ASSERT_EQ(refused.size(), 3u);  // one report for each refused edit
    EXPECT_EQ(refused[0], QStringLiteral("\u0109"));
    EXPECT_EQ(refused[1], QStringLiteral("\U0001F600"));  // the whole character
    EXPECT_EQ(refused[2], QString(MARK));
    EXPECT_TRUE(refused_character_text(refused[0]).contains(QStringLiteral("\u0109")));

    marks = 1;  // the box was given a value with one undefined byte
    // One mark is now within the limit, while the two on the next line exceed it.
    EXPECT_EQ(check(QString("a") + MARK), QValidator::Acceptable);
    EXPECT_EQ(check(QString("a") + MARK + MARK), QValidator::Invalid);
    // A text this callback recognizes is accepted as a whole, even with a character the code page
    // cannot hold.
    validator.on_known([](const QString& t) { return t == QStringLiteral("\u0109 known"); });
    EXPECT_EQ(check(QStringLiteral("\u0109 known")), QValidator::Acceptable);
}

}  // namespace
}  // namespace belvane
