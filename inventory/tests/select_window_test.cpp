// Selecting and sorting from the main window, as the user does it: the
// focused field decides the dialog, the counters and the record shown follow.
#include <QRadioButton>
#include <QTimer>

#include "select/qt/selection_dialogs.h"
#include "select/qt/sort_dialog.h"
#include "store/qt/shown_text.h"
#include "window/qt/select_wiring.h"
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

// Letters beyond A-Z have no case in the field rules: "é" and "É" are two
// bytes (0xE9, 0xC9) that fold to themselves, so they never match each
// other and sort after every ASCII letter, "É" first.
class AccentsFromWindow : public SelectFromWindow {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        install_select_commands(w());
        make_inventory("ACCENTS.BVN", 4, [](int k, RecordValues& v) {
            const QString names[] = {QStringLiteral("élan"), QStringLiteral("Élan"), QStringLiteral("zebra"),
                                     QStringLiteral("Apple")};
            std::string bytes;
            ASSERT_TRUE(to_windows1252(names[k - 1], bytes));
            v.set_field(2, bytes);
        });
        open("ACCENTS.BVN");
        ASSERT_TRUE(form());
    }
    void select_by_key(const QString& key) {
        type(2, "");
        answering(CMD_SELECT_RECORDS, [&](QDialog& d) {
            auto* edit = dialogs::control<QLineEdit>(&d, dialogs::ID_KEY_EDIT);
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, key, Qt::NoModifier);
            EXPECT_EQ(edit->text(), key);
            d.accept();
        });
    }
    QStringList shown_items() {
        QStringList items;
        for (int k = 0; k < s().file.selected_count; ++k) {
            go_to(k + 1);
            items << from_windows1252(shown_item());
        }
        return items;
    }
};

TEST_F(AccentsFromWindow, AccentedCapitalAndSmallSelectOnlyThemselves) {
    select_by_key(QStringLiteral("é"));
    EXPECT_EQ(shown_items(), QStringList{QStringLiteral("élan")});
    messages_.answer(Button::yes);
    run(CMD_SELECT_ALL);
    select_by_key(QStringLiteral("É"));
    EXPECT_EQ(shown_items(), QStringList{QStringLiteral("Élan")});
}

TEST_F(AccentsFromWindow, AKeyCharacterTheFileCannotHoldIsNotTaken) {
    type(2, "");
    answering(CMD_SELECT_RECORDS, [&](QDialog& d) {
        auto* edit = dialogs::control<QLineEdit>(&d, dialogs::ID_KEY_EDIT);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("\u0109"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("l"), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("l"));
        d.accept();
    });
    EXPECT_EQ(counter(COUNTER_FOUND), "3");
}

TEST_F(AccentsFromWindow, AccentedLettersSortByTheirBytesAfterAscii) {
    type(2, "");
    answering(CMD_SORT, [](QDialog& d) { d.accept(); });
    EXPECT_EQ(shown_items(), (QStringList{QStringLiteral("Apple"), QStringLiteral("zebra"), QStringLiteral("Élan"),
                                          QStringLiteral("élan")}));
}

}  // namespace
}  // namespace belvane::window::test
