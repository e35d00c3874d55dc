// Selecting and sorting from the main window, as the user does it: the
// focused field decides the dialog, the counters and the record shown follow.
#include <QRadioButton>
#include <QTimer>

#include "select/dialogs/selection_dialogs.h"
#include "select/dialogs/sort_dialog.h"
#include "window/select_wiring.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

class SelectFromWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        install_select_commands(w());
        make_inventory("HOUSE.BVN", 12);
        open("HOUSE.BVN");
        ASSERT_TRUE(form());
    }

    // Runs `command` while `answer` handles the dialog it opens.
    void answering(int command, const std::function<void(QDialog&)>& answer) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        run(command);
        EXPECT_TRUE(answered);
        // The window is active again once the dialog has gone.
        w().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w()));
    }

    std::string shown_item() { return form()->field_text(2); }
};

TEST_F(SelectFromWindow, SelectThenSortThenSelectAll) {
    type(2, "");  // the Item Name box has the focus
    answering(CMD_SELECT_RECORDS, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Records according to Item Name");
        EXPECT_NE(qobject_cast<dialogs::KeySelectDialog*>(&d), nullptr);
        // All twelve are selected, so the source buttons are hidden.
        EXPECT_FALSE(dialogs::control<QRadioButton>(&d, dialogs::ID_WHOLE_FILE)->isVisible());
        QTest::keyClicks(dialogs::control<QLineEdit>(&d, dialogs::ID_KEY_EDIT), "item 1");
        d.accept();
    });
    EXPECT_EQ(counter(COUNTER_FOUND), "4");
    EXPECT_EQ(counter(COUNTER_NUMBER), "4");
    EXPECT_EQ(counter(COUNTER_TOTAL), "12");
    EXPECT_EQ(shown_item(), "Item 12");
    EXPECT_EQ(w().focusWidget(), box(2));

    answering(CMD_SORT, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Sort Records by Item Name");
        dialogs::control<QRadioButton>(&d, dialogs::ID_DESCENDING)->setChecked(true);
        d.accept();
    });
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    EXPECT_EQ(shown_item(), "Item 12");
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(shown_item(), "Item 11");

    messages_.answer(Button::yes);
    run(CMD_SELECT_ALL);
    EXPECT_EQ(counter(COUNTER_FOUND), "12");
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    EXPECT_EQ(shown_item(), "Item 12");  // the former selection stays in front
}

TEST_F(SelectFromWindow, TheFocusedFieldChoosesTheDialog) {
    focus_field(9);  // Purchase Price
    answering(CMD_SELECT_RECORDS, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Records according to Purchase Price");
        EXPECT_NE(qobject_cast<dialogs::RangeSelectDialog*>(&d), nullptr);
        d.reject();
    });
    form()->description_box()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    answering(CMD_SELECT_RECORDS, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Records according to Description");
        d.reject();
    });
    EXPECT_EQ(counter(COUNTER_FOUND), "12");
}

}  // namespace
}  // namespace belvane::window::test
