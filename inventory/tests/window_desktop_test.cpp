// The main window on a desktop: stored values are shown and kept whole,
// a menu leaves the box being typed in alone, the window keeps its place
// and size between runs and grows, the second key of Select Records, and
// help that says where its document is when no browser opens it.
#include <QAbstractItemView>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QWindow>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "report/qt/about_box.h"
#include "select/qt/sort_dialog.h"
#include "store/field_values.h"
#include "window/qt/dialog_frames.h"
#include "window/qt/message_box.h"
#include "window/qt/select_wiring.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

constexpr int CATEGORY = 0, ITEM = 2, MANUFACTURER = 3, YEAR = 7, PRICE = 9, PURCHASE_DATE = 10, WARRANTY = 13;

class DesktopTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The window's settings land in this case's own folder.
        config_ = dir_ / "config";
        std::filesystem::create_directories(config_);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.string()));
    }

    QLineEdit* edit(int field) {
        if (auto* c = qobject_cast<QComboBox*>(box(field))) return c->lineEdit();
        return qobject_cast<QLineEdit*>(box(field));
    }

    // Opens a popup of the menu bar as a click would, and closes it again
    // with `key` (a mnemonic of one of its items, or Esc).
    void through_menu(int position, Qt::Key key) {
        QMenu* menu = w().popup(position);
        menu->popup(w().mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, key);
        QApplication::processEvents();
        ASSERT_FALSE(menu->isVisible());
    }

    std::filesystem::path config_;
};

// Every field at the longest value its slot holds; dates hold the longest
// valid date and amounts the longest normal form that fits a slot.
std::string long_value(int field) {
    if (field == PURCHASE_DATE || field == WARRANTY) return "12/31/99";
    if (field == PRICE || field == 14 || field == 15) {
        // 54 digits in their normal form (two group commas, ".00"): 59 characters.
        return std::string(normalize_amount(std::string(54, '9')).view());
    }
    std::string v = "Heirloom Antique Furniture Set " + std::to_string(field) + " ";
    while (v.size() < SLOT_SIZE - 1) v += static_cast<char>('a' + v.size() % 26);
    return v;
}

TEST_F(DesktopTest, StoredValuesLongerThanTheTypingLimitsSurviveShowEditAndSave) {
    make_inventory("long.BVN", 2, [](int k, RecordValues& v) {
        if (k != 1) return;
        for (int i = 0; i < 17; ++i) v.set_field(i, long_value(i));
    });
    ASSERT_EQ(long_value(PRICE).size(), 59u);
    open("long.BVN");
    for (int i = 0; i < form()->field_count(); ++i)
        EXPECT_EQ(form()->field_text(i), long_value(i)) << "shown whole, field " << i;

    // Going through every box (which normalises dates and amounts) and
    // changing one field writes the others as they were.
    for (int i = 0; i < form()->field_count(); ++i) focus_field(i);
    focus_field(YEAR);
    edit(YEAR)->selectAll();
    QTest::keyClicks(box(YEAR), "1999");
    run(CMD_NEXT_RECORD);
    run(CMD_SAVE);
    ASSERT_TRUE(messages_.numbers().empty());

    const std::string saved = read_bytes(path("long.BVN"));
    for (int i = 0; i < 17; ++i) {
        if (i == YEAR) continue;
        EXPECT_NE(saved.find(long_value(i) + "\n"), std::string::npos) << "field " << i;
    }
    EXPECT_NE(saved.find("\n1999\n"), std::string::npos);
}

TEST_F(DesktopTest, TypingStopsAtTheLimitButNeverCutsWhatIsThere) {
    make_inventory("one.BVN", 1, [](int, RecordValues& v) { v.set_field(MANUFACTURER, long_value(3)); });
    open("one.BVN");
    // A value longer than the limit takes no more characters, but may be
    // shortened and retyped up to the length it had.
    focus_field(MANUFACTURER);
    edit(MANUFACTURER)->end(false);
    QTest::keyClicks(box(MANUFACTURER), "x");
    EXPECT_EQ(form()->field_text(MANUFACTURER), long_value(3));
    key(box(MANUFACTURER), Qt::Key_Backspace);
    key(box(MANUFACTURER), Qt::Key_Backspace);
    QTest::keyClicks(box(MANUFACTURER), "yz");
    EXPECT_EQ(form()->field_text(MANUFACTURER), long_value(3).substr(0, 57) + "y");

    // A typed amount stops at 10 characters; its normal form (15) is
    // longer and is kept whole, then saved.
    focus_field(PRICE);
    edit(PRICE)->selectAll();
    QTest::keyClicks(box(PRICE), "12345678901234");
    EXPECT_EQ(form()->field_text(PRICE), "1234567890");
    focus_field(ITEM);
    EXPECT_EQ(form()->field_text(PRICE), "1234,567,890.00");
    focus_field(PRICE);
    focus_field(ITEM);
    EXPECT_EQ(form()->field_text(PRICE), "1234,567,890.00");

    // Pasted text is cut at the limit of a pick list (23), from its end.
    QApplication::clipboard()->setText("Lighting Fixtures and Lamps of the Hall");
    focus_field(CATEGORY);
    edit(CATEGORY)->clear();
    run(CMD_PASTE);
    EXPECT_EQ(form()->field_text(CATEGORY), "Lighting Fixtures and L");
    run(CMD_SAVE);
    EXPECT_NE(read_bytes(path("one.BVN")).find("\n1234,567,890.00\n"), std::string::npos);
}

TEST_F(DesktopTest, AMenuLeavesTheTextCaretAndSelectionOfTheBoxAlone) {
    run(CMD_NEW);
    // Opening a menu does not normalise what is being typed.
    type(PRICE, "75.00abc");
    through_menu(MENU_EDIT, Qt::Key_Escape);
    EXPECT_EQ(form()->field_text(PRICE), "75.00abc");
    EXPECT_EQ(edit(PRICE)->cursorPosition(), 8);

    // Edit > Cut cuts the selection made before the menu opened.
    type(ITEM, "hello");
    key(box(ITEM), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(edit(ITEM)->selectedText(), "hello");
    through_menu(MENU_EDIT, Qt::Key_T);
    EXPECT_EQ(form()->field_text(ITEM), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");

    // Edit > Paste puts the text at the caret, not at the end.
    QTest::keyClicks(box(ITEM), "abcd");
    key(box(ITEM), Qt::Key_Home);
    key(box(ITEM), Qt::Key_Right);
    key(box(ITEM), Qt::Key_Right);
    through_menu(MENU_EDIT, Qt::Key_P);
    EXPECT_EQ(form()->field_text(ITEM), "abhellocd");
    EXPECT_EQ(focus(), box(ITEM));

    // A command that uses the record still normalises the box first.
    type(PURCHASE_DATE, "5/3/95");
    through_menu(MENU_RECORDS, Qt::Key_A);  // Add Record
    EXPECT_EQ(counter(COUNTER_TOTAL), "2");
    messages_.answer(Button::yes);
    run(CMD_DELETE_RECORD);
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "05/03/95");
}

TEST_F(DesktopTest, TheWindowComesBackWhereAndAsLargeAsItWasLeft) {
    // The first start leaves the place to the window manager and has the
    // layout's own size.
    w().restore_placement();
    EXPECT_FALSE(w().testAttribute(Qt::WA_Moved));
    EXPECT_EQ(w().size(), w().first_size());

    w().resize(w().first_size() + QSize(90, 60));
    w().move(40, 30);
    QApplication::processEvents();
    const QRect left = w().geometry();
    w().close();
    EXPECT_TRUE(std::filesystem::exists(config_ / "belvane" / "belvane.conf"));

    MainWindow again(Services{files_, messages_, memory_}, dialogs_);
    again.restore_placement();
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.geometry(), left);
}

// What may stand where the window keeps its place: a FIFO, a link to
// /dev/zero, a folder, a huge file. The window neither waits for it nor
// reads it: it takes its first size, under an alarm that would end a wait,
// in little memory, and closing it leaves the thing as it was.
TEST_F(DesktopTest, APlaceFileThatIsNoFileIsLeftAlone) {
    struct Case {
        const char* what;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"a FIFO", [](const char* p) { return ::mkfifo(p, 0600); }},
        {"a link to /dev/zero", [](const char* p) { return ::symlink("/dev/zero", p); }},
        {"a folder", [](const char* p) { return ::mkdir(p, 0700); }},
        {"a sparse file of 1 GB",
         [](const char* p) {
             std::ofstream(p).close();
             return ::truncate(p, off_t{1} << 30);
         }},
    };
    const std::filesystem::path conf = config_ / "belvane" / "belvane.conf";
    std::filesystem::create_directories(conf.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("belvane.conf is ") + c.what);
        ASSERT_EQ(c.make(conf.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(conf.c_str(), &before), 0);
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        const long peak_before = usage.ru_maxrss;
        ::alarm(60);
        {
            MainWindow window(Services{files_, messages_, memory_}, dialogs_);
            window.restore_placement();
            window.show();
            QApplication::processEvents();
            EXPECT_EQ(window.size(), window.first_size());
            window.move(40, 30);
            window.close();
        }
        ::alarm(0);
        ::getrusage(RUSAGE_SELF, &usage);
        EXPECT_LT(usage.ru_maxrss - peak_before, 64 * 1024) << "KB more at the peak";
        struct stat after {};
        ASSERT_EQ(::lstat(conf.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        std::filesystem::remove(conf);
    }
}

TEST_F(DesktopTest, TheFormTakesTheRoomTheWindowGains) {
    make_inventory("two.BVN", 2);
    open("two.BVN");
    const double scale = w().large_panel()->width() / 485.0;
    auto px = [&](int v) { return static_cast<int>(v * scale + 0.5); };
    QWidget* client = w().centralWidget();

    // The first size: the large panel at 105, 10, 485 by 395, with 20 to
    // spare on the right and at the bottom.
    EXPECT_EQ(w().large_panel()->geometry(), QRect(px(105), px(10), px(485), px(395)));
    EXPECT_EQ(client->width() - w().large_panel()->geometry().right() - 1, px(20));
    EXPECT_EQ(client->height() - w().large_panel()->geometry().bottom() - 1, px(20));
    EXPECT_EQ(form()->view()->visible_height(), SCROLL_PAGE);
    const int first_maximum = form()->view()->maximum();
    const QRect save_button = w().button(CMD_SAVE)->geometry();
    const QRect pad = w().pad()->geometry();

    EXPECT_GT(w().maximumWidth(), w().width()) << "the window may be resized";
    w().resize(w().first_size() + QSize(px(100), px(150)));
    QApplication::processEvents();
    EXPECT_EQ(w().large_panel()->geometry(), QRect(px(105), px(10), px(585), px(545)));
    EXPECT_EQ(form()->view()->visible_height(), SCROLL_PAGE + 150);
    EXPECT_EQ(form()->view()->maximum(), std::max(0, first_maximum - 150));
    EXPECT_EQ(form()->description_panel()->geometry().bottom() + 1, px(545 - 10));
    EXPECT_EQ(w().button(CMD_SAVE)->geometry(), save_button);
    EXPECT_EQ(w().pad()->geometry(), pad);

    // Page Down moves by what is visible; the last field can be reached.
    focus_field(CATEGORY);
    key(box(CATEGORY), Qt::Key_PageDown);
    EXPECT_EQ(form()->view()->position(), form()->view()->maximum());
}

TEST_F(DesktopTest, CtrlFSelectsRecordsAsAltSpaceDoes) {
    make_inventory("two.BVN", 2);
    open("two.BVN");
    int runs = 0;
    w().set_command_handler(CMD_SELECT_RECORDS, [&runs] { ++runs; });
    key(box(ITEM), Qt::Key_F, Qt::ControlModifier);
    key(box(ITEM), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(form()->field_text(ITEM), "Item 1") << "the keys are not typed";
    EXPECT_TRUE(w().button(CMD_SELECT_RECORDS)->toolTip().contains("Ctrl+F"));
    // The menu shows both keys.
    bool shown = false;
    for (QAction* item : w().popup(2)->actions())
        shown |= item->text().startsWith("Select& Records") && item->text().endsWith("\tAlt+Space, Ctrl+F");
    EXPECT_TRUE(shown);
}

TEST_F(DesktopTest, HelpThatNoBrowserOpensSaysWhereTheDocumentIs) {
    const QString document = w().help_url().toLocalFile();
    ASSERT_TRUE(QFileInfo(document).isFile());
    w().set_url_opener([](const QUrl&) { return false; });
    run(CMD_HELP);
    ASSERT_EQ(messages_.numbers(), std::vector<int>{MSG_HELP_NOT_SHOWN});
    EXPECT_NE(messages_.shown()[0].text.find(document.toStdString()), std::string::npos);

    // The desktop's opener that finds no browser reports it by its exit
    // code, after the command has returned.
    messages_.clear();
    const std::filesystem::path bin = dir_ / "bin";
    std::filesystem::create_directories(bin);
    {
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const QByteArray old_path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + old_path);
    w().set_url_opener([this](const QUrl& url) { return w().open_in_browser(url); });
    w().show_help(110);
    EXPECT_TRUE(messages_.numbers().empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages_.numbers().empty(); }, 10000));
    ASSERT_EQ(messages_.numbers(), std::vector<int>{MSG_HELP_NOT_SHOWN});
    EXPECT_NE(messages_.shown()[0].text.find(document.toStdString()), std::string::npos);
    qputenv("PATH", old_path);

    // No opener at all: the same message at once.
    messages_.clear();
    qputenv("PATH", QByteArray::fromStdString((dir_ / "empty").string()));
    w().show_help(0);
    qputenv("PATH", old_path);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_HELP_NOT_SHOWN});
}

void inspect_modal(const std::function<void()>& open, const std::function<void(QWidget*)>& look);

// Pick lists, each its longest choice; Category's is "Lighting Fixtures".
TEST_F(DesktopTest, PickListsShowTheirChoicesWholeWithoutCoveringTheirRow) {
    make_inventory("two.BVN", 2);
    open("two.BVN");
    QWidget* content = box(CATEGORY)->parentWidget();
    auto check = [&](const char* font) {
        for (int field = 0; field < form()->field_count(); ++field) {
            auto* c = qobject_cast<QComboBox*>(box(field));
            if (!c) continue;
            const QFontMetrics fm(c->font());
            int widest = 0;
            for (int i = 0; i < c->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
            EXPECT_GT(c->view()->minimumWidth(), widest) << font << " field " << field;
            // Never over another label or box of its row.
            for (QWidget* other : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == c || !other->isVisible()) continue;
                EXPECT_FALSE(c->geometry().intersects(other->geometry()))
                    << font << " field " << field << " covers " << other->objectName().toStdString();
            }
            if (field == CATEGORY) {
                EXPECT_GE(c->lineEdit()->width(), fm.horizontalAdvance("Lighting Fixtures")) << font;
            }
        }
    };
    check("the file's font");
    FormFontSetup small;
    small.height = -8;
    small.weight = 400;
    small.face = form()->description_box()->font().family();
    form()->apply_font(small);
    check("6 points");

    // A long value is shown from its start, as the edit boxes show theirs.
    form()->set_field_text(CATEGORY, std::string(40, 'W') + " and the rest");
    EXPECT_EQ(edit(CATEGORY)->cursorPosition(), 0);
}

// The caption of a dialog of a fixed size is not cut by its title bar.
TEST_F(DesktopTest, AFixedDialogIsWideEnoughForItsCaption) {
    install_dialog_frames(application());
    dialogs::SortDialog sort(&w(), "Warranty Expiration", false);
    sort.show();
    QApplication::processEvents();
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(sort.width(), QFontMetrics(bold).horizontalAdvance(sort.windowTitle()) + 40);
    EXPECT_GE(sort.width(), caption_width(&sort));
    EXPECT_EQ(sort.minimumSize(), sort.maximumSize());
}

// Help from a dialog goes through the window's one opener, and says where
// the document is when it cannot be shown.
TEST_F(DesktopTest, ADialogsHelpButtonSaysWhereTheDocumentIsToo) {
    install_select_commands(w());
    make_inventory("two.BVN", 2);
    open("two.BVN");
    std::vector<QUrl> asked;
    w().set_url_opener([&asked](const QUrl& url) {
        asked.push_back(url);
        return false;
    });
    focus_field(PURCHASE_DATE);
    inspect_modal([this] { run(CMD_SORT); },
                  [](QWidget* dialog) {
                      for (QPushButton* b : dialog->findChildren<QPushButton*>())
                          if (b->text() == "&Help") b->click();
                  });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toLocalFile(), w().help_url().toLocalFile());
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_HELP_NOT_SHOWN});
}

// Runs `open` (which shows a modal dialog) and looks at the dialog it shows.
void inspect_modal(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog) {
            seen = true;
            look(dialog);
            dialog->close();
        }
    });
    open();
    EXPECT_TRUE(seen);
}

TEST_F(DesktopTest, DialogsAndMessageBoxesAreFramedAsDialogs) {
    install_dialog_frames(application());
    auto framed_and_fixed = [](QWidget* dialog) {
        EXPECT_TRUE(has_dialog_frame(dialog)) << dialog->metaObject()->className();
        ASSERT_TRUE(dialog->windowHandle());
        EXPECT_FALSE(dialog->windowHandle()->flags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_TRUE(dialog->windowHandle()->flags() & Qt::WindowCloseButtonHint);
        // A window that cannot be resized is offered no maximise either.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << dialog->metaObject()->className();
    };
    MessageBoxSink boxes(&w());
    inspect_modal([&] { boxes.show(32, BoxStyle::question, "Belvane", "Delete?"); }, framed_and_fixed);
    inspect_modal([&] { report::show_about_box(&w()); }, framed_and_fixed);

    // The file dialog is a dialog too, but one that may grow.
    // Its columns are whole: Size, Type and Date Modified as wide as their
    // titles and contents, all within the list, the name taking the rest.
    make_inventory("a rather long name for a household.BVN", 1);
    QtFileDialogs files(&w());
    inspect_modal(
        [&] { files.choose_file_to_open("Inventory Files", "*.bvn", "BVN"); },
        [](QWidget* dialog) {
            EXPECT_TRUE(has_dialog_frame(dialog));
            EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
            auto* tree = dialog->findChild<QTreeView*>("treeView");
            ASSERT_TRUE(tree);
            EXPECT_TRUE(tree->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 5000));
            QApplication::processEvents();
            QHeaderView* header = tree->header();
            ASSERT_EQ(header->count(), 4);
            for (int column = 1; column < 4; ++column) {
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
                EXPECT_GE(header->sectionSize(column), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column))
                    << column;
            }
            EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), tree->viewport()->width());
            EXPECT_GE(header->sectionSize(0),
                      tree->fontMetrics().horizontalAdvance("a rather long name for a household.BVN"));
        });
}

}  // namespace
}  // namespace belvane::window::test
