// The window's text: what an old file's bytes show as, what a save writes
// back, and the refusal of characters the file cannot hold where they are
// typed or pasted.
#include <gmock/gmock.h>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QToolTip>

#include "store/qt/shown_text.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

using namespace std::string_literals;

constexpr int CATEGORY = 0, ITEM = 2, MANUFACTURER = 3, MODEL = 4;
const QChar MARK(UNDEFINED_BYTE_SHOWN);

// A record as an older program wrote it: typographic quotes, dashes and the
// euro sign in Windows-1252, and bytes that have no character at all.
const std::string OLD_ITEM =
    "\x93"
    "Caf\xE9\x94 \x96 \x80"
    "5";
const std::string OLD_MAKER =
    "A\x81"
    "B\x8D"
    "C";
const std::string OLD_DESCRIPTION = "one\xA0two\x85\r\nthree\x90";

class TextTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_inventory("OLD.BVN", 1, [](int, RecordValues& v) {
            v.set_field(ITEM, OLD_ITEM);
            v.set_field(MANUFACTURER, OLD_MAKER);
            v.set_field(CATEGORY, "Caf\xE9\x8F");
            v.set_description(OLD_DESCRIPTION);
        });
        open("OLD.BVN");
        ASSERT_TRUE(form());
        QObject::connect(form(), &RecordForm::character_refused, [this](const QString& c) { refused_.push_back(c); });
    }
    QLineEdit* edit(int field) {
        if (auto* c = qobject_cast<QComboBox*>(box(field))) return c->lineEdit();
        return static_cast<QLineEdit*>(box(field));
    }
    QPlainTextEdit* description() { return form()->description_box(); }
    // What the window says about a refused character, at the box.
    QString status() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
    std::string saved() {
        run(CMD_SAVE);
        return read_bytes(path("OLD.BVN"));
    }
    static bool holds(const std::string& file, const std::string& bytes) {
        return file.find(bytes) != std::string::npos;
    }
    // Types `text` as a keyboard with those characters would: one key
    // event for each character (a surrogate pair is one).
    static void keys(QWidget* target, const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QString c = character_at(text, i);
            i += c.size() - 1;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
        }
        QApplication::processEvents();
    }
    void type_in(int field, const QString& text) {
        focus_field(field);
        keys(box(field), text);
    }
    void paste_into(QWidget* target, const QString& text) {
        QApplication::clipboard()->setText(text);
        target->setFocus(Qt::OtherFocusReason);
        form()->navigation().set_focused_field(target == edit(ITEM) ? box(ITEM) : target);
        QApplication::processEvents();
        run(CMD_PASTE);
    }
    std::vector<QString> refused_;
};

TEST_F(TextTest, OldTextShowsAsWindows1252AndUndefinedBytesAsAVisibleMark) {
    EXPECT_EQ(edit(ITEM)->text(), QStringLiteral("“Café” – €5"));
    EXPECT_EQ(edit(MANUFACTURER)->text(), QString("A") + MARK + "B" + MARK + "C");
    EXPECT_EQ(edit(CATEGORY)->text(), QString("Café") + MARK);
    EXPECT_EQ(description()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'),
              QString("one\u00A0two…\nthree") + MARK);
    EXPECT_TRUE(refused_.empty());
    // Showing the record changed nothing.
    EXPECT_FALSE(s().file.record_changed);
    EXPECT_EQ(form()->field_text(MANUFACTURER), OLD_MAKER);
    EXPECT_EQ(form()->description(), OLD_DESCRIPTION);
}

TEST_F(TextTest, FieldsNotEditedAreWrittenBackByteForByte) {
    type(MODEL, "X1");
    const std::string file = saved();
    EXPECT_TRUE(holds(file, OLD_ITEM + "\n" + OLD_MAKER + "\nX1\n"));
    EXPECT_TRUE(holds(file, "Caf\xE9\x8F\n"));
    EXPECT_TRUE(holds(file, OLD_DESCRIPTION + "~"));
}

TEST_F(TextTest, AnEditedFieldKeepsItsUndefinedBytesAndTakesNewCharactersAsTheirBytes) {
    type_in(MANUFACTURER, QStringLiteral("é€"));  // typed at the end
    focus_field(ITEM);
    edit(ITEM)->setCursorPosition(0);
    QTest::keyClick(edit(ITEM), Qt::Key_Delete);  // the opening quote goes
    description()->setFocus();
    description()->moveCursor(QTextCursor::End);
    keys(description(), QStringLiteral("ü"));
    EXPECT_TRUE(refused_.empty());
    const std::string file = saved();
    EXPECT_TRUE(holds(file,
                      "Caf\xE9\x94 \x96 \x80"
                      "5\n" +
                          OLD_MAKER + "\xE9\x80\n"));
    // The no-break space stays one, the undefined byte stays itself.
    EXPECT_TRUE(holds(file, OLD_DESCRIPTION + "\xFC~"));
}

TEST_F(TextTest, ACharacterTheFileCannotHoldIsRefusedWhereItIsTypedAndSaidOnce) {
    type_in(MODEL, QStringLiteral("a\u0109"));
    EXPECT_TRUE(status().contains(QStringLiteral("\u0109"))) << status().toStdString();
    EXPECT_TRUE(status().contains(QStringLiteral("Windows-1252")));
    keys(box(MODEL), QStringLiteral("b"));
    EXPECT_EQ(form()->field_text(MODEL), "ab");
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0], QStringLiteral("\u0109"));

    description()->setFocus();
    keys(description(), QStringLiteral("\u0109"));
    EXPECT_EQ(form()->description(), OLD_DESCRIPTION);
    EXPECT_EQ(refused_.size(), 2u);
    // A typed replacement character is refused too: it has no byte.
    type_in(ITEM, QString(MARK));
    EXPECT_EQ(form()->field_text(ITEM), OLD_ITEM);
    EXPECT_EQ(refused_.size(), 3u);
}

TEST_F(TextTest, APasteWithACharacterTheFileCannotHoldIsRefusedWhole) {
    paste_into(edit(ITEM), QStringLiteral("x\u0109\u0109\U0001F600y"));
    EXPECT_EQ(form()->field_text(ITEM), OLD_ITEM);
    ASSERT_EQ(refused_.size(), 1u);  // one paste, one report
    EXPECT_EQ(refused_[0], QStringLiteral("\u0109"));
    paste_into(description(), QStringLiteral("more \U0001F600"));
    EXPECT_EQ(form()->description(), OLD_DESCRIPTION);
    ASSERT_EQ(refused_.size(), 2u);
    EXPECT_EQ(refused_[1], QStringLiteral("\U0001F600"));
    EXPECT_FALSE(s().file.record_changed);

    paste_into(description(), QStringLiteral(" – “ok”"));
    EXPECT_EQ(refused_.size(), 2u);
    EXPECT_TRUE(holds(saved(), " \x96 \x93ok\x94"));
}

// A description of lone LFs (as an import once stored them) that fills the
// record: with CR LF it would not fit, so an edit keeps its LFs and the
// whole of its text rather than cut its end off. One that fits with CR LF
// gets them.
class LoneLineFeeds : public WindowTest {
protected:
    // The saved file after the last character of `stored` is deleted.
    std::string delete_last(const std::string& name, const std::string& stored) {
        make_inventory(name, 1, [&](int, RecordValues& v) { v.set_description(stored); });
        open(name);
        if (!form()) return {};
        auto* box = form()->description_box();
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        key(box, Qt::Key_Backspace);
        run(CMD_SAVE);
        return read_bytes(path(name));
    }
};

TEST_F(LoneLineFeeds, AFullDescriptionKeepsThemAndAllItsTextWhenEdited) {
    std::string full;
    for (int i = 0; full.size() < DESCRIPTION_SIZE - 1; ++i) full += "line " + std::to_string(i) + "\n";
    full.resize(DESCRIPTION_SIZE - 2);
    full += "Z";
    EXPECT_THAT(delete_last("FULL.BVN", full), testing::EndsWith("\n" + full.substr(0, full.size() - 1) + "~"));
}

TEST_F(LoneLineFeeds, AShortDescriptionGetsCrLfWhenEdited) {
    EXPECT_THAT(delete_last("SHORT.BVN", "one\ntwo\nthree"), testing::EndsWith("\none\r\ntwo\r\nthre~"));
}

}  // namespace
}  // namespace belvane::window::test
