// The record form driven through its real widgets: typing rules, focus
// order, scrolling, normalising, change marks and the record check.
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include "window_fixture.h"

namespace belvane::window::test {
namespace {

// Field numbers follow the Tab order and are what box(), type() and text() take; bare numbers fill
// the gaps, so 4 is the box after MANUFACTURER and 14 the one before INSURED. A date or amount is
// normalised when focus leaves its box or a command runs, so the tests below choose whether to
// read a value before or after moving the focus.
constexpr int CATEGORY = 0, LOCATION = 1, ITEM = 2, MANUFACTURER = 3, PRICE = 9, PURCHASE_DATE = 10, WARRANTY = 13,
              INSURED = 15, INSURER = 16;

class FormTest : public WindowTest {
protected:
    // The form exists only once a file is open, so New runs first and the assertion stops a test
    // before it uses a null form. Messages are cleared last so that a test comparing numbers()
    // sees just what it caused itself.
    void SetUp() override {
        WindowTest::SetUp();
        run(CMD_NEW);
        ASSERT_TRUE(form());
        messages_.clear();
    }
    QPlainTextEdit* description() { return form()->description_box(); }
    std::string text(int field) { return form()->field_text(field); }
};

TEST_F(FormTest, TildeIsRefusedEverywhereAndBarOnlyInPickLists) {
    type(ITEM, "a~b|c");
    type(CATEGORY, "x~y|z");
    focus_field(CATEGORY);
    description()->setFocus();
    QTest::keyClicks(description(), "d~e|f");
    EXPECT_EQ(text(ITEM), "ab|c");
    EXPECT_EQ(text(CATEGORY), "xyz");
    EXPECT_EQ(form()->description(), "de|f");
}

// Pasting goes through CMD_PASTE instead of key events, so this covers a separate path into the
// boxes. LOCATION is a pick list and loses the bar as well as the tilde; a one-line box joins the
// pasted lines.
TEST_F(FormTest, PastedTextObeysTheTypingRules) {
    struct Case {
        int field;
        QString pasted;
        std::string kept;
    } cases[] = {
        {ITEM, "p~q|r", "pq|r"},
        {LOCATION, "p~q|r", "pqr"},
        {MANUFACTURER, "line\none", "lineone"},
    };
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(c.pasted);
        focus_field(c.field);
        run(CMD_PASTE);
        EXPECT_EQ(text(c.field), c.kept) << c.field;
    }
    QApplication::clipboard()->setText("one~\r\ntwo");
    description()->setFocus();
    // The description is reached here without focus_field(), so the navigation is told outright
    // which box has the focus before Paste runs.
    form()->navigation().set_focused_field(description());
    run(CMD_PASTE);
    EXPECT_EQ(form()->description(), "one\r\ntwo");
}

TEST_F(FormTest, TypingStopsAtTheLimitsOfEachKind) {
    type(ITEM, QString(70, 'e'));
    type(CATEGORY, QString(30, 'p'));
    type(PURCHASE_DATE, QString(60, '1'));
    // This must be read before type(PRICE) takes the focus away, because leaving the box rewrites
    // the 50 digits as a date. PRICE is likewise read while it still has the focus, as ten bare
    // digits without separators.
    EXPECT_EQ(text(PURCHASE_DATE).size(), 50u);
    type(PRICE, QString(20, '2'));
    EXPECT_EQ(text(ITEM).size(), 58u);
    EXPECT_EQ(text(CATEGORY).size(), 23u);
    EXPECT_EQ(text(PRICE).size(), 10u);
    // Leaving the date normalised it: one run of digits is a month.
    EXPECT_EQ(text(PURCHASE_DATE), "11/00/00");

    description()->setFocus();
    QTest::keyClicks(description(), QString(1390, 'x'));
    // Each Return costs two characters. The fifth reaches the limit of 1400 exactly; a sixth would
    // make 1402, so it is refused whole and not cut to a lone CR.
    for (int i = 0; i < 6; ++i) QTest::keyClick(description(), Qt::Key_Return);
    EXPECT_EQ(form()->description().size(), 1400u);  // 1390 letters and five CR LF pairs
}

TEST_F(FormTest, TabAndShiftTabWrapThroughTheDescriptionBox) {
    struct Step {
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QWidget* to;
    };
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, hence that pairing. In the
    // one-line boxes Return moves like Tab and Shift+Return moves back.
    const Step steps[] = {
        {box(INSURER), Qt::Key_Tab, Qt::NoModifier, description()},
        {description(), Qt::Key_Tab, Qt::NoModifier, box(CATEGORY)},
        {box(CATEGORY), Qt::Key_Backtab, Qt::ShiftModifier, description()},
        {description(), Qt::Key_Backtab, Qt::ShiftModifier, box(INSURER)},
        {box(ITEM), Qt::Key_Tab, Qt::NoModifier, box(MANUFACTURER)},
        {box(MANUFACTURER), Qt::Key_Return, Qt::NoModifier, box(4)},
        {box(MANUFACTURER), Qt::Key_Return, Qt::ShiftModifier, box(ITEM)},
        {box(CATEGORY), Qt::Key_Tab, Qt::NoModifier, box(LOCATION)},
    };
    // Every step sets its own starting focus, so one failed move does not upset the steps after
    // it.
    for (const Step& step : steps) {
        step.from->setFocus();
        QApplication::processEvents();
        key(step.from, step.key, step.mods);
        EXPECT_EQ(focus(), step.to) << step.from->objectName().toStdString();
    }
    // Enter in the description box makes a new line instead.
    description()->setFocus();
    key(description(), Qt::Key_Return);
    EXPECT_EQ(focus(), description());
    EXPECT_EQ(form()->description(), "\r\n");
}

TEST_F(FormTest, FocusScrollsTheFieldIntoViewAndKeysScrollTheForm) {
    EXPECT_EQ(form()->view()->position(), 0);
    EXPECT_GT(form()->view()->maximum(), 0);
    box(14)->setFocus();
    key(box(14), Qt::Key_Tab);  // into Insured Amount, below the visible part
    ASSERT_EQ(focus(), box(INSURED));
    const int pos = form()->view()->position();
    EXPECT_GT(pos, 0);
    EXPECT_EQ(pos % SCROLL_LINE, 0) << "moves in whole lines";
    // geometry() is relative to the parent widget, which itself moves as the form scrolls. Adding
    // the parent's y turns it into a position within the view, where 0 is the top edge.
    QRect visible = box(INSURED)->geometry().translated(0, box(INSURED)->parentWidget()->y());
    EXPECT_GE(visible.top(), 0);
    EXPECT_LE(visible.bottom(), form()->view()->height());

    key(box(INSURED), Qt::Key_Up);
    EXPECT_EQ(form()->view()->position(), pos - SCROLL_LINE);
    EXPECT_EQ(focus(), box(INSURED)) << "Up scrolls, it does not move the focus";
    key(box(INSURED), Qt::Key_PageUp);
    EXPECT_EQ(form()->view()->position(), 0);
    key(box(INSURED), Qt::Key_PageDown);
    EXPECT_EQ(form()->view()->position(), form()->view()->maximum());
    // At the bottom already, so Down must leave the position clamped at the maximum.
    key(box(INSURED), Qt::Key_Down);
    EXPECT_EQ(form()->view()->position(), form()->view()->maximum());

    box(INSURER)->setFocus();
    key(box(INSURER), Qt::Key_Tab);  // to the description; then field 0 at the top
    key(description(), Qt::Key_Tab);
    EXPECT_EQ(focus(), box(CATEGORY));
    // Scrolling back in whole lines may stop as soon as the box is visible, so the position need
    // not be exactly 0. It must be under one line and no lower than the top of the box.
    EXPECT_LT(form()->view()->position(), SCROLL_LINE) << "scrolled back line by line";
    EXPECT_LE(form()->view()->position(), box(CATEGORY)->y());
}

TEST_F(FormTest, EnteringAnEmptyDateOrAmountSelectsItAndTypingReplacesIt) {
    // The selection must equal the box's whole text, so that the first key typed replaces the
    // blank value instead of adding to it.
    for (int field : {PRICE, WARRANTY}) {
        focus_field(field);
        auto* edit = qobject_cast<QLineEdit*>(box(field));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->selectedText().toStdString(), text(field));
    }
    // The loop ended in WARRANTY, so PRICE is entered afresh and selected again before the typing.
    focus_field(PRICE);
    QTest::keyClicks(box(PRICE), "1234.5");
    focus_field(ITEM);
    EXPECT_EQ(text(PRICE), "1,234.50");
    // A value that is not empty gets the caret at its end instead.
    focus_field(PRICE);
    auto* edit = qobject_cast<QLineEdit*>(box(PRICE));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

TEST_F(FormTest, LeavingADateNormalisesItAndMarksTheRecord) {
    type(PURCHASE_DATE, "5-3-95");
    focus_field(ITEM);
    EXPECT_EQ(text(PURCHASE_DATE), "05/03/95");
    EXPECT_TRUE(s().file.record_changed);
}

// An accelerator, a menu item or a button leaves the caret where it is, so
// the date being typed has not yet been normalised when the command starts.
TEST_F(WindowTest, ACommandRunWhileTypingADateWritesItNormalised) {
    // Next needs a record to move to. run() does not shift the focus, so the caret is still in the
    // date box when the command starts.
    make_inventory("three.BVN", 3);
    open("three.BVN");
    type(PURCHASE_DATE, "5-3-95");
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(counter(COUNTER_NUMBER), "2");
    std::string bytes = read_bytes(path("three.BVN"));
    // Searching with a newline on both sides matches a complete stored value, not part of a longer
    // one.
    EXPECT_NE(bytes.find("\n05/03/95\n"), std::string::npos);
    EXPECT_EQ(bytes.find("5-3-95"), std::string::npos);

    // Going to another box first makes the date box gain the focus anew, which selects record 2's
    // empty date so that the typing replaces it.
    focus_field(2);
    type(PURCHASE_DATE, "3/4/21");
    messages_.clear();
    run(CMD_SAVE);
    // Save asks nothing, and leaves the file saved and unmarked.
    EXPECT_TRUE(messages_.numbers().empty());
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN");
    EXPECT_FALSE(s().file.file_changed);
    bytes = read_bytes(path("three.BVN"));
    EXPECT_NE(bytes.find("\n03/04/21\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n3/4/21\n"), std::string::npos);
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "03/04/21");
}

TEST_F(FormTest, AFourDigitYearIsKeptByItsLastTwoDigitsOrRefusedAsTyped) {
    type(ITEM, "Clock");
    type(PURCHASE_DATE, "12/25/1995");
    focus_field(ITEM);
    EXPECT_EQ(text(PURCHASE_DATE), "12/25/95");
    // 15 would read as 2015: the text stays for correction and the check refuses it.
    type(WARRANTY, "12/25/1915");
    focus_field(ITEM);
    EXPECT_EQ(text(WARRANTY), "12/25/1915");
    messages_.clear();
    run(CMD_SAVE);
    // Message 44 comes first and carries the field's name in its text; 57 follows it, as it also
    // does after message 42 in the next test.
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{44, 57}));
    EXPECT_NE(messages_.shown()[0].text.find("The Warranty Expiration field"), std::string::npos);
    EXPECT_EQ(focus(), box(WARRANTY));
    EXPECT_EQ(qobject_cast<QLineEdit*>(box(WARRANTY))->selectedText(), "12/25/1915");
}

// Category and item are left blank too, so both checks would fail; only the date is reported, and
// Save stops before asking for a file name.
TEST_F(FormTest, InvalidDateIsReportedBeforeEmptyFirstFields) {
    type(WARRANTY, "13/45/99");
    focus_field(ITEM);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{44, 57}));
    EXPECT_NE(messages_.shown()[0].text.find("The Warranty Expiration field"), std::string::npos);
    EXPECT_EQ(focus(), box(WARRANTY));
    EXPECT_EQ(qobject_cast<QLineEdit*>(box(WARRANTY))->selectedText(), "13/45/99");
    EXPECT_EQ(dialogs_.save_asks, 0);

    messages_.clear();
    // The refused text is still selected from the failed check, so these keys replace it. An
    // all-zero date passes as empty, which lets the check go on to the blank fields and report 42.
    type(WARRANTY, "00/00/00");
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{42, 57}));
}

// Picking from a pick list the choice the box already shows changes
// nothing, so nothing is marked; picking another one is a change.
TEST_F(WindowTest, PickingTheChoiceAlreadyShownMarksNothing) {
    make_inventory("three.BVN", 3);
    open("three.BVN");
    QComboBox* category = form()->combo(0);
    ASSERT_TRUE(category);
    focus_field(0);
    const int books = category->findText("Books");
    ASSERT_GE(books, 0);
    // Qt emits activated when the user picks an entry, even the current one, so emitting it by
    // hand stands for picking "Books" again.
    emit category->activated(books);
    QApplication::processEvents();
    EXPECT_FALSE(s().file.record_changed);
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN");

    const int other = books == 0 ? 1 : 0;
    // setCurrentIndex() changes the shown choice without emitting activated, so the signal has to
    // follow separately to complete the pick.
    category->setCurrentIndex(other);
    emit category->activated(other);
    QApplication::processEvents();
    EXPECT_TRUE(s().file.record_changed);
    EXPECT_EQ(title().toStdString(), "Belvane - three.BVN*");
}

// The button follows the focus both ways: the last check shows that it comes back once a field has
// the focus again.
TEST_F(FormTest, SortButtonIsDisabledWhileTheDescriptionHasTheFocus) {
    QPushButton* sort = w().button(CMD_SORT);
    focus_field(ITEM);
    EXPECT_TRUE(sort->isEnabled());
    description()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(sort->isEnabled());
    focus_field(ITEM);
    EXPECT_TRUE(sort->isEnabled());
}

// Add moves the focus on purpose, so the refused Delete is the case that shows a click leaving the
// caret alone: had the button taken the focus, focus() would return it instead of the item box.
// The exact list {32} also shows that Add raised no message.
TEST_F(FormTest, ClickingAButtonLeavesTheCaretInTheField) {
    type(ITEM, "Lamp");
    QTest::mouseClick(w().button(CMD_ADD_RECORD), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(focus(), box(CATEGORY)) << "Add puts the focus in field 0";
    type(ITEM, "Desk");
    QTest::mouseClick(w().button(CMD_DELETE_RECORD), Qt::LeftButton);  // answered No
    QApplication::processEvents();
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{32}));
    EXPECT_EQ(focus(), box(ITEM));
}

}  // namespace
}  // namespace belvane::window::test
