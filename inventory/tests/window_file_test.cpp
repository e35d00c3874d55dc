// The file commands and the record commands through the main window: the
// questions asked, the files left on disk, the counters and the menus; the
// frames of the counters and panels.
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "window/qt/bevel_panel.h"
#include "window/qt/large_panel.h"
#include "window/qt/launch.h"
#include "window/qt/message_box.h"
#include "window/qt/nav_pad.h"
#include "window/record_commands.h"
#include "window/qt/single_instance.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

// Field positions counted from 0. The same numbers go to type(), box(), form()->field_text() and
// RecordValues::set_field(), so they must follow the order of the fields on the form.
constexpr int CATEGORY = 0, LOCATION = 1, ITEM = 2, PURCHASE_DATE = 10;

// The empty list of message numbers. It has a name because EXPECT_EQ cannot deduce a type from a
// bare pair of braces.
std::vector<int> none() { return {}; }

// The texts of a popup's items, as it shows them when it opens.
std::vector<std::string> items(MainWindow& w, int position) {
    // The popup must be prepared first, because its items and their enabled state depend on the
    // file and on the field with the focus. Some tests call items() for this step alone and drop
    // the texts.
    w.prepare_popup(position);
    std::vector<std::string> out;
    // A separator is listed as "-", so a comparison of whole lists checks the grouping too. The
    // texts keep their "&" and the key names after the tab.
    for (QAction* a : w.popup(position)->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

TEST_F(WindowTest, StartsWithNoFileOpen) {
    EXPECT_EQ(title(), "Belvane");
    EXPECT_FALSE(w().form_exists());
    // The number is streamed into the failure text because every round of the loop reports the
    // same line.
    for (int id :
         {CMD_SAVE, CMD_VIEW_LIST, CMD_SORT, CMD_SELECT_RECORDS, CMD_SELECT_ALL, CMD_ADD_RECORD, CMD_DELETE_RECORD})
        EXPECT_FALSE(w().button(id)->isEnabled()) << id;
    EXPECT_TRUE(w().button(CMD_OPEN)->isEnabled());
    for (int p : {MENU_EDIT, MENU_RECORDS, MENU_CHARACTER}) EXPECT_FALSE(w().popup(p)->menuAction()->isEnabled()) << p;
    // With no file the counters are blank. An open file without records shows "0" as its total
    // instead, so the two states can be told apart.
    EXPECT_EQ(counter(COUNTER_NUMBER), "");
    EXPECT_EQ(counter(COUNTER_TOTAL), "");
    // Keys of commands that need a file do nothing.
    for (int id : {CMD_SAVE, CMD_ADD_RECORD, CMD_DELETE_RECORD, CMD_NEXT_RECORD, CMD_SORT}) run(id);
    // The empty list shows that the commands just run returned without a question or a refusal.
    EXPECT_EQ(messages_.numbers(), none());
}

TEST_F(WindowTest, MenuBarHoldsTheMenuResource) {
    EXPECT_EQ(items(w(), MENU_FILE),
              (std::vector<std::string>{"&New...", "&Open...\tAlt+O", "&Close", "&Save\tAlt+S", "Save &As...", "-",
                                        "Pr&inter Setup...", "Print &Record...", "&Print List...", "Print Pre&view...",
                                        "Print Ins&urance Report...\tAlt+I", "-", "E&xit\tAlt+F4"}));
    // Read after items() has prepared the File popup, so this is the state a user opening the menu
    // would find.
    EXPECT_FALSE(w().action(CMD_CLOSE)->isEnabled());
    EXPECT_TRUE(w().action(CMD_PRINTER_SETUP)->isEnabled());
    std::vector<std::string> bar;
    for (QAction* a : w().menuBar()->actions()) bar.push_back(a->text().toStdString());
    // Edit, Records and Character stay on the bar while no file is open; they are grayed, not
    // removed.
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Records", "&Character", "&Help"}));
    EXPECT_EQ(items(w(), MENU_HELP), (std::vector<std::string>{"&Help...", "-", "&About Belvane..."}));
}

TEST_F(WindowTest, NewWithNoFileAsksNothingAndShowsAnEmptyFirstRecord) {
    // A file of that name already lies in the folder and is not an inventory. New must replace it
    // without a question, which the check of the first 11 bytes below confirms.
    std::ofstream(path("UNTITLED.BVN")) << "an older file";
    run(CMD_NEW);
    EXPECT_EQ(messages_.numbers(), none());
    // The asterisk is there before anything is typed: a new file counts as changed from the start,
    // which is why the second New below has something to ask about.
    EXPECT_EQ(title(), "Belvane - UNTITLED.BVN*");
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    EXPECT_EQ(counter(COUNTER_FOUND), "1");
    EXPECT_EQ(counter(COUNTER_TOTAL), "1");
    EXPECT_EQ(read_bytes(path("UNTITLED.BVN")).substr(0, 11), "QT_Belvane\n");
    // An empty record is not blank throughout. Field 9 starts as a zero amount and the date as
    // zeros, while a text field such as the item is empty.
    EXPECT_EQ(form()->field_text(9), "0.00");
    EXPECT_EQ(form()->field_text(PURCHASE_DATE), "00/00/00");
    EXPECT_EQ(form()->field_text(ITEM), "");
    EXPECT_EQ(focus(), box(CATEGORY));
    for (int p : {MENU_EDIT, MENU_RECORDS, MENU_CHARACTER}) EXPECT_TRUE(w().popup(p)->menuAction()->isEnabled()) << p;
    EXPECT_TRUE(w().button(CMD_SAVE)->isEnabled());
    // New again asks first.
    run(CMD_NEW);
    // The question belongs to the command: New asks with 38 here, while Open asks with 39 and
    // Close with 37 in the tests below.
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{38}));
}

TEST_F(WindowTest, SaveOfTheUntitledFileRunsSaveAsAndRefusesTheUntitledName) {
    run(CMD_NEW);
    type(ITEM, "Lamp");
    // Two answers wait for the Save dialog. The first is the reserved name, which is refused with
    // message 13 and makes the dialog come up again; the second is a cancel, which ends the
    // asking. That gives save_asks its 2.
    dialogs_.saves.push_back(ChosenFile{path("UNTITLED.BVN"), "UNTITLED.BVN"});
    dialogs_.saves.push_back(std::nullopt);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{13}));
    EXPECT_EQ(dialogs_.save_asks, 2);
    EXPECT_TRUE(w().form_exists());
    // A cancelled Save As leaves the file open and still marked as changed, with the typed text in
    // its box.
    EXPECT_EQ(title(), "Belvane - UNTITLED.BVN*");
    EXPECT_EQ(form()->field_text(ITEM), "Lamp");
}

TEST_F(WindowTest, SaveAsFromTheUntitledFileLeavesTheFilesAsStated) {
    run(CMD_NEW);
    // Read before anything is typed, while the file holds no entered data. UNTITLED.BV must equal
    // these bytes once Save As is done.
    const std::string header = read_bytes(path("UNTITLED.BVN"));
    type(ITEM, "Lamp");
    type(PURCHASE_DATE, "3/7/24");
    key(box(PURCHASE_DATE), Qt::Key_Tab);
    dialogs_.saves.push_back(ChosenFile{path("home.BVN"), "home.BVN"});
    run(CMD_SAVE_AS);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - home.BVN");
    EXPECT_FALSE(s().file.file_changed);
    EXPECT_FALSE(s().file.record_changed);
    EXPECT_FALSE(std::filesystem::exists(path("UNTITLED.BVN")));
    EXPECT_EQ(read_bytes(path("UNTITLED.BV")), header) << "kept, cut back to the header";
    const std::string saved = read_bytes(path("home.BVN"));
    EXPECT_EQ(saved.substr(saved.size() - 1), "~");
    EXPECT_NE(saved.find("\nLamp\n"), std::string::npos);
    // The first and the last match are at the same position only if the text occurs once, so a
    // second copy of the record would make the two searches differ.
    EXPECT_EQ(saved.find("Lamp"), saved.rfind("Lamp")) << "one copy of the record";
    EXPECT_EQ(form()->field_text(ITEM), "Lamp");
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    EXPECT_EQ(counter(COUNTER_TOTAL), "1");
    // The work file of the save must not be left in the folder.
    EXPECT_FALSE(std::filesystem::exists(path("TEMP.BK")));
}

TEST_F(WindowTest, OpenRefusesTheUntitledNameOtherExtensionsAndForeignFiles) {
    make_inventory("UNTITLED.BVN", 1);
    std::ofstream(path("notes.txt")) << "QT_Belvane\n1\n0\n";
    std::ofstream(path("other.BVN")) << "Something else\n1\n0\n";
    struct Case {
        const char* name;
        // Each file breaks one rule only. The first is a proper inventory with the reserved name,
        // the second has the right first line but the wrong extension, and the third has the right
        // extension but a foreign first line. So each message number points to one check.
        int message;
    } cases[] = {{"UNTITLED.BVN", 13}, {"notes.txt", 14}, {"other.BVN", 15}};
    for (const Case& c : cases) {
        // Cleared in each round so that the comparison sees the message of this file alone.
        messages_.clear();
        open(c.name);
        EXPECT_EQ(messages_.numbers(), (std::vector<int>{c.message})) << c.name;
        EXPECT_FALSE(w().form_exists());
        EXPECT_EQ(title(), "Belvane");
    }
}

TEST_F(WindowTest, OpenShowsTheFirstRecordAndMovingDoesNotMarkIt) {
    make_inventory("three.BVN", 3);
    open("three.BVN");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone again";
    EXPECT_EQ(title(), "Belvane - three.BVN");
    EXPECT_EQ(form()->field_text(ITEM), "Item 1");
    // The pad's icons follow the position in the file: the lower one is 104 while records follow
    // and turns to 103 at the last record, checked after go_to(3).
    EXPECT_EQ(w().pad()->upper_icon(), 101);
    EXPECT_EQ(w().pad()->lower_icon(), 104);
    // The texts are dropped. The call prepares the popup as opening it would, and the enabled
    // state is read from it on the next line.
    items(w(), MENU_RECORDS);
    EXPECT_FALSE(w().action(CMD_PREVIOUS_RECORD)->isEnabled());
    run(CMD_PREVIOUS_RECORD);  // nothing before the first
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    go_to(3);
    EXPECT_EQ(form()->field_text(ITEM), "Item 3");
    EXPECT_EQ(counter(COUNTER_NUMBER), "3");
    EXPECT_EQ(w().pad()->lower_icon(), 103);
    items(w(), MENU_RECORDS);
    EXPECT_FALSE(w().action(CMD_NEXT_RECORD)->isEnabled());
    EXPECT_TRUE(w().action(CMD_PREVIOUS_RECORD)->isEnabled());
    EXPECT_EQ(title(), "Belvane - three.BVN") << "showing a record changes nothing";

    // type() adds to what the box holds: "Item 3" becomes "Item 3s" here and "Item 3stu" after the
    // next call.
    type(ITEM, "s");
    EXPECT_EQ(title(), "Belvane - three.BVN*");
    type(ITEM, "tu");
    EXPECT_EQ(title(), "Belvane - three.BVN*") << "one asterisk";
    EXPECT_TRUE(s().file.record_changed);
    // Open while a file is open asks first; No keeps it.
    messages_.clear();
    open("three.BVN");
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{39}));
    // Still 1, from the first open: the question comes before the file dialog, so a No means the
    // dialog is not shown a second time.
    EXPECT_EQ(dialogs_.open_asks, 1);
    EXPECT_EQ(form()->field_text(ITEM), "Item 3stu");
}

TEST_F(WindowTest, OpeningAFileWithoutRecordsGraysTheRecordsMenu) {
    make_inventory("empty.BVN", 0);
    open("empty.BVN");
    ASSERT_TRUE(w().form_exists());
    // The Records menu depends on there being a record, the Edit menu only on there being a form,
    // so an empty file grays one and not the other.
    EXPECT_FALSE(w().popup(MENU_RECORDS)->menuAction()->isEnabled());
    EXPECT_TRUE(w().popup(MENU_EDIT)->menuAction()->isEnabled());
    EXPECT_EQ(counter(COUNTER_TOTAL), "0");
    // There is no record to check: Save goes through.
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - empty.BVN");
    // What is typed there becomes the file's first record.
    type(ITEM, "Chair");
    // The total goes from 0 to 1 with the typing itself, before any save.
    EXPECT_EQ(counter(COUNTER_TOTAL), "1");
    // No answer is left for the Save dialog, as the file has a name and Save must write it in
    // place.
    dialogs_.saves.clear();
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_NE(read_bytes(path("empty.BVN")).find("\nChair\n"), std::string::npos);
}

TEST_F(WindowTest, CloseAnsweredNoLeavesTheFileByteForByte) {
    const std::string file = make_inventory("four.BVN", 4);
    const std::string before = read_bytes(file);
    open("four.BVN");
    // Records 1, 2 and 3 of the four are changed, and each Next stores the changed one in the file
    // before moving on. Close then has three added copies to take back, not just the record on the
    // screen.
    for (int k = 0; k < 3; ++k) {
        type(ITEM, "x");
        run(CMD_NEXT_RECORD);
    }
    EXPECT_GT(read_bytes(file).size(), before.size()) << "changes are appended as they go";
    messages_.answer(Button::no);
    run(CMD_CLOSE);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37}));
    EXPECT_FALSE(w().form_exists());
    EXPECT_EQ(title(), "Belvane");
    // Answering No must undo what was already written during editing, so the whole file is
    // compared and not only its records.
    EXPECT_EQ(read_bytes(file), before);
}

TEST_F(WindowTest, CloseAnsweredYesOnAnEmptyRecordStaysOpenAndExitIsRefused) {
    run(CMD_NEW);
    messages_.answer(Button::yes);
    run(CMD_CLOSE);
    // Yes to 37 starts a save. The empty record is refused with 42, the same message that stops a
    // move away from one, and 57 then ends the close with the file still open.
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37, 42, 57}));
    EXPECT_TRUE(w().form_exists());
    messages_.clear();
    messages_.answer(Button::yes);
    // QWidget::close() returns false when the window declines its close event. This route must ask
    // the same questions as the Close command and keep the window on the screen.
    EXPECT_FALSE(w().close());
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37, 42, 57}));
    EXPECT_TRUE(w().isVisible());
}

TEST_F(WindowTest, EndingTheDesktopSessionWithUnsavedChangesRunsCloseAndRefuses) {
    const std::string file = make_inventory("two.BVN", 2);
    const std::string before = read_bytes(file);
    open("two.BVN");
    EXPECT_FALSE(w().refuse_session_end(true)) << "nothing unsaved: the session may end";
    EXPECT_EQ(messages_.numbers(), none());
    type(ITEM, "x");
    // Moving on puts the change into the file, so the No below has something to take back.
    run(CMD_NEXT_RECORD);
    messages_.answer(Button::no);
    // The result is true even though the close went through: the file is put back and the form is
    // gone, yet the session end is still refused.
    EXPECT_TRUE(w().refuse_session_end(true));
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37}));
    EXPECT_FALSE(w().form_exists());
    EXPECT_EQ(read_bytes(file), before);
}

TEST_F(WindowTest, CloseAnsweredYesSavesANamedFile) {
    const std::string file = make_inventory("two.BVN", 2);
    open("two.BVN");
    type(ITEM, " changed");
    messages_.answer(Button::yes);
    // True means that the program may end; the test of the failed save below gets false from the
    // same call.
    EXPECT_TRUE(w().close_program());
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37}));
    const std::string saved = read_bytes(file);
    EXPECT_NE(saved.find("Item 1 changed\n"), std::string::npos);
    // The line break in the search text matters. "Item 1 changed" has a space after the 1, so only
    // the old copy of the record could match "Item 1" followed by a line end.
    EXPECT_EQ(saved.find("Item 1\n"), std::string::npos) << "the old copy is left behind";
}

TEST_F(WindowTest, AFailedSaveAskedForByCloseKeepsTheNamedFileOpenAndChanged) {
    const std::string file = make_inventory("two.BVN", 2);
    open("two.BVN");
    type(ITEM, " changed");
    run(CMD_NEXT_RECORD);
    // Makes the next rename fail, which is enough to stop the save with message 52.
    files_.fail(FileOp::rename, 1);
    messages_.answer(Button::yes);
    EXPECT_FALSE(w().close_program());
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{37, 52}));
    EXPECT_TRUE(w().form_exists());
    EXPECT_EQ(title(), "Belvane - two.BVN*");
    // The mark must outlive a failed save. If it were cleared, a later Close would find nothing to
    // ask about and the change would be lost.
    EXPECT_TRUE(s().file.file_changed);
    // The next try saves.
    messages_.clear();
    // No fault has to be cleared first: the one set above was for the first rename only and has
    // been used up.
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - two.BVN");
    EXPECT_NE(read_bytes(file).find("Item 1 changed\n"), std::string::npos);
}

TEST_F(WindowTest, SaveAsOverTheOpenFileKeepsTheSavedCopy) {
    const std::string file = make_inventory("two.BVN", 2);
    open("two.BVN");
    type(ITEM, " changed");
    run(CMD_NEXT_RECORD);
    // The same file under another spelling. Comparing the two paths as text would take it for a
    // different one, and Save As cuts back the file it leaves, which here would be the copy just
    // saved.
    dialogs_.saves.push_back(ChosenFile{path("./two.BVN"), "two.BVN"});
    run(CMD_SAVE_AS);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - two.BVN");
    const std::string saved = read_bytes(file);
    EXPECT_NE(saved.find("Item 1 changed\n"), std::string::npos);
    EXPECT_NE(saved.find("Item 2\n"), std::string::npos);
    EXPECT_EQ(saved.back(), '~');
    // The user was on record 2 when Save As ran and must still be there afterwards.
    EXPECT_EQ(form()->field_text(ITEM), "Item 2");
}

// An inventory kept as a link to a file on another disk: Save and Save As
// write the file the link names, and the link stays a link.
TEST_F(WindowTest, SaveAndSaveAsWriteThroughALink) {
    std::filesystem::create_directory(path("disk"));
    const std::string real = make_inventory("disk/two.BVN", 2);
    // The link's text is relative, so it is resolved from the folder that holds the link and not
    // from the working directory.
    std::filesystem::create_symlink("disk/two.BVN", path("two.BVN"));
    open("two.BVN");
    type(ITEM, " changed");
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - two.BVN");
    // A rename onto the link's own name would replace the link with a regular file. The save has
    // to find the target first and put the new file there.
    EXPECT_TRUE(std::filesystem::is_symlink(path("two.BVN")));
    EXPECT_NE(read_bytes(real).find("Item 1 changed\n"), std::string::npos);
    EXPECT_EQ(read_bytes(real).find("Item 1\n"), std::string::npos) << "the old copy is left behind";
    EXPECT_EQ(form()->field_text(ITEM), "Item 1 changed");

    // Save As onto a link that names another inventory.
    const std::string other = make_inventory("disk/other.BVN", 1);
    std::filesystem::create_symlink(std::filesystem::path(other), path("other.BVN"));
    type(ITEM, " again");
    dialogs_.saves.push_back(ChosenFile{path("other.BVN"), "other.BVN"});
    run(CMD_SAVE_AS);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(title(), "Belvane - other.BVN");
    EXPECT_TRUE(std::filesystem::is_symlink(path("other.BVN")));
    EXPECT_NE(read_bytes(other).find("Item 1 changed again\n"), std::string::npos);
    EXPECT_EQ(read_bytes(real).find("again"), std::string::npos) << "the first file is cut back";
    // A work file could be left beside the link or beside the file it names, so both folders are
    // checked.
    for (const char* temp : {"TEMP.BK", "disk/TEMP.BK"}) EXPECT_FALSE(std::filesystem::exists(path(temp)));
}

// Fails the 1st, 2nd, ... file call of a Save in turn: whatever fails, the
// data file stays a whole inventory holding every record, the failed save
// leaves the file marked changed, and the window can still close.
TEST_F(WindowTest, EveryFailureDuringSaveLeavesAWholeFile) {
    const std::string file = make_inventory("three.BVN", 3);
    const std::string original = read_bytes(file);
    bool completed = false;
    // Round n makes the nth file call of the save fail. The loop ends with the first round in
    // which nothing fails: if a save made 40 calls, round 41 would complete. The limit of 2000
    // ends the loop if that never happens, and the last check of the test then fails.
    for (int n = 1; n <= 2000 && !completed; ++n) {
        // Each round starts from the same bytes, because the round before may have added a record
        // or finished the save.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        open("three.BVN");
        ASSERT_TRUE(w().form_exists()) << n;
        type(ITEM, " changed");
        // Counting starts after the open, so that n refers to calls of the save alone.
        files_.reset_counts();
        const int fired = files_.faults_fired();
        files_.fail(FileOp::any, n);
        run(CMD_SAVE);
        // No new fault fired, so n is past the last call and this save ran undisturbed.
        completed = files_.faults_fired() == fired;
        // In the completed round the fault is still waiting. Without this it could hit a file call
        // of the Close below.
        files_.clear_faults();

        // The file is read back apart from the window: with its own messages and memory, and
        // through posix_ instead of files_, where the failures are set. The window's state and
        // messages_ stay as the save left them.
        ScriptedMessages quiet;
        HeapMemory memory;
        Services check{posix_, quiet, memory};
        InventoryFile f;
        f.path = file;
        FormDefinition d;
        ASSERT_TRUE(check_file(check, file)) << n;
        ASSERT_TRUE(load_form_definition(check, f, d)) << n;
        ASSERT_TRUE(build_index(check, f)) << n;
        // Three is the least allowed, not the exact number. After a failed save the changed record
        // may stand in the file beside its old copy; the completed save must have exactly three
        // again.
        EXPECT_GE(f.total_count, 3) << n;
        const std::string now = read_bytes(file);
        if (completed) {
            EXPECT_EQ(f.total_count, 3);
            EXPECT_NE(now.find("Item 1 changed\n"), std::string::npos);
            EXPECT_EQ(title(), "Belvane - three.BVN");
        } else {
            // After a failure there may be an open form or a window with no file, but no mixture
            // such as a file name in the title without a form.
            EXPECT_TRUE(w().form_exists() || title() == "Belvane") << n;
        }
        messages_.clear();
        // Brings the window back to no file, so that the open of the next round is not met by a
        // question.
        run(CMD_CLOSE);  // a question is answered No
        EXPECT_FALSE(w().form_exists()) << n;
        EXPECT_EQ(title(), "Belvane") << n;
    }
    EXPECT_TRUE(completed) << "the save went through once no call failed";
}

// The same for Open: a failure anywhere leaves the file as it was, and the
// window either shows the file or no file at all.
TEST_F(WindowTest, EveryFailureDuringOpenLeavesTheFileAndTheWindowSound) {
    const std::string file = make_inventory("three.BVN", 3);
    const std::string original = read_bytes(file);
    bool completed = false;
    for (int n = 1; n <= 2000 && !completed; ++n) {
        // Counting starts before the open, so that its very first file call can be made to fail as
        // well.
        files_.reset_counts();
        files_.fail(FileOp::any, n);
        open("three.BVN");
        completed = files_.faults_fired() == 0;
        files_.clear_faults();
        // Open must not write, whatever fails. That is also why this loop, unlike the one for
        // Save, does not restore the file in each round.
        EXPECT_EQ(read_bytes(file), original) << n;
        if (completed) {
            EXPECT_EQ(title(), "Belvane - three.BVN");
            EXPECT_EQ(form()->field_text(ITEM), "Item 1");
        } else if (title() == "Belvane") {
            EXPECT_FALSE(w().popup(MENU_RECORDS)->menuAction()->isEnabled()) << n;
        } else {
            EXPECT_TRUE(w().form_exists()) << n;
        }
        // Run in either state: it closes the file if one was opened and must do no harm if none
        // was.
        run(CMD_CLOSE);
        EXPECT_FALSE(w().form_exists()) << n;
    }
    EXPECT_TRUE(completed);
}

TEST_F(WindowTest, SaveKeepsTheRecordShownAndSelectsTheWholeFile) {
    make_inventory("five.BVN", 5);
    open("five.BVN");
    go_to(4);
    // Setting the count directly saves running a selection. Record 4 is the last one inside it,
    // and the found counter must go from 4 to 5 through the save.
    s().file.selected_count = 4;  // as a selection would leave it
    type(ITEM, "!");
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), none());
    EXPECT_EQ(counter(COUNTER_NUMBER), "4");
    EXPECT_EQ(counter(COUNTER_FOUND), "5");
    EXPECT_EQ(counter(COUNTER_TOTAL), "5");
    EXPECT_EQ(form()->field_text(ITEM), "Item 4!");
    EXPECT_EQ(title(), "Belvane - five.BVN");
}

TEST_F(WindowTest, AddingAtRecordFiveOfTwelve) {
    make_inventory("twelve.BVN", 12);
    open("twelve.BVN");
    go_to(5);
    run(CMD_ADD_RECORD);
    // The new record takes place 5 and pushes the old fifth to place 6. It also joins the
    // selection, so found and total both go from 12 to 13.
    EXPECT_EQ(counter(COUNTER_NUMBER), "5");
    EXPECT_EQ(counter(COUNTER_FOUND), "13");
    EXPECT_EQ(counter(COUNTER_TOTAL), "13");
    EXPECT_EQ(form()->field_text(ITEM), "");
    EXPECT_EQ(title(), "Belvane - twelve.BVN*");
    EXPECT_EQ(focus(), box(CATEGORY));
    // It cannot be left empty, nor another added in front of it.
    run(CMD_NEXT_RECORD);
    run(CMD_ADD_RECORD);
    // One 42 for the attempt to move on and one for the attempt to add; neither changes the
    // counts.
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{42, 42}));
    EXPECT_EQ(counter(COUNTER_TOTAL), "13");
    type(ITEM, "New one");
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(form()->field_text(ITEM), "Item 5");
    EXPECT_EQ(counter(COUNTER_NUMBER), "6");
    run(CMD_PREVIOUS_RECORD);
    EXPECT_EQ(form()->field_text(ITEM), "New one");
}

TEST_F(WindowTest, AddingIsRefusedWhenTheFileIsFull) {
    make_inventory("one.BVN", 1);
    open("one.BVN");
    // The limit is set by hand instead of building a file that large. The file still holds one
    // record, so only the refusal can be checked this way.
    s().file.total_count = MAX_RECORDS;
    run(CMD_ADD_RECORD);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{33}));
}

TEST_F(WindowTest, DeletingTheLastOfASelectionOfThreeOutOfTen) {
    make_inventory("ten.BVN", 10);
    open("ten.BVN");
    // The selection is the first three entries of the index. Deleting the third leaves nothing
    // after it to show, so the record before it comes up: number 3 becomes 2, found 3 becomes 2
    // and total 10 becomes 9.
    s().file.selected_count = 3;
    go_to(3);
    messages_.answer(Button::yes);
    run(CMD_DELETE_RECORD);
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{32}));
    EXPECT_EQ(form()->field_text(ITEM), "Item 2");
    EXPECT_EQ(counter(COUNTER_NUMBER), "2");
    EXPECT_EQ(counter(COUNTER_FOUND), "2");
    EXPECT_EQ(counter(COUNTER_TOTAL), "9");
    run(CMD_PREVIOUS_RECORD);
    EXPECT_EQ(form()->field_text(ITEM), "Item 1");
}

TEST_F(WindowTest, DeletingTheOnlySelectedRecordIsRefused) {
    make_inventory("ten.BVN", 10);
    open("ten.BVN");
    s().file.selected_count = 1;
    messages_.answer(Button::yes);
    run(CMD_DELETE_RECORD);
    // The question comes first and the refusal only after the Yes. Nine records remain outside the
    // selection, and deleting this one would leave the selection empty.
    EXPECT_EQ(messages_.numbers(), (std::vector<int>{32, 45}));
    EXPECT_EQ(s().file.total_count, 10);
    EXPECT_EQ(form()->field_text(ITEM), "Item 1");
}

TEST_F(WindowTest, DeletingTheOnlyRecordLeavesAnEmptyNewOne) {
    make_inventory("one.BVN", 1);
    open("one.BVN");
    messages_.answer(Button::yes);
    run(CMD_DELETE_RECORD);
    EXPECT_EQ(form()->field_text(ITEM), "");
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    EXPECT_EQ(counter(COUNTER_TOTAL), "1");
    // With no other record in the file the deletion is allowed, and an empty new record takes the
    // place. The total therefore stays at 1 and the index entry is the mark for a new record.
    EXPECT_EQ(s().file.index[0], NEW_RECORD);
    EXPECT_EQ(title(), "Belvane - one.BVN*");
}

TEST_F(WindowTest, EditMenuOffersToGrowAndShrinkAPickList) {
    run(CMD_NEW);
    type(LOCATION, "Cellar");
    std::vector<std::string> edit = items(w(), MENU_EDIT);
    // Six standing items, a separator and one offer for the value in the box. Outside a pick list
    // the last two are missing, which gives the 6 at the end.
    ASSERT_EQ(edit.size(), 8u);
    EXPECT_EQ(edit[6], "-");
    EXPECT_EQ(edit[7], "&Add Cellar to Location list");
    w().action(CMD_ADD_CHOICE)->trigger();
    EXPECT_TRUE(form()->combo(LOCATION)->choices().contains("Cellar"));
    edit = items(w(), MENU_EDIT);
    ASSERT_EQ(edit.size(), 8u);
    // The value is on the list now, so the same place in the menu offers to delete it instead.
    EXPECT_EQ(edit[7], "&Delete Cellar from Location list");
    w().action(CMD_DELETE_CHOICE)->trigger();
    EXPECT_FALSE(form()->combo(LOCATION)->choices().contains("Cellar"));
    // Outside a pick list the menu has its six items only.
    type(ITEM, "Lamp");
    EXPECT_EQ(items(w(), MENU_EDIT).size(), 6u);
}

TEST_F(WindowTest, AddedChoicesAreSavedWithTheFile) {
    make_inventory("one.BVN", 1);
    open("one.BVN");
    type(LOCATION, "Cellar");
    run(CMD_ADD_CHOICE);
    run(CMD_SAVE);
    // The new choice stands between its neighbours in alphabetical order, not at the end of the
    // list.
    EXPECT_NE(read_bytes(path("one.BVN")).find("|Breakfast Room|Cellar|Den|"), std::string::npos);
}

// A choice with "|", "~" or a control byte would split or shift the header
// line its list is saved in. A value read from a file reaches the box
// without them, and the list refuses them from any other caller.
TEST_F(WindowTest, NoChoiceThatWouldBreakTheHeaderJoinsAList) {
    // The bar is put into the record in the file, past the form's own checks, to see what the form
    // makes of it.
    make_inventory("one.BVN", 1, [](int, RecordValues& v) { v.set_field(LOCATION, "Den|Cellar"); });
    open("one.BVN");
    focus_field(LOCATION);
    EXPECT_EQ(form()->field_text(LOCATION), "DenCellar");
    EXPECT_EQ(items(w(), MENU_EDIT).back(), "&Add DenCellar to Location list");
    run(CMD_ADD_CHOICE);
    EXPECT_TRUE(form()->combo(LOCATION)->choices().contains("DenCellar"));
    // The list as it stands before five values that must be refused: four in the loop and one with
    // a letter outside Windows-1252.
    const QStringList before = form()->combo(LOCATION)->choices();
    for (const char* bad : {"Den|Cellar", "Ce~llar", "Tab\there", "Two\r\nlines"})
        form()->add_choice(LOCATION, QString::fromLatin1(bad));
    form()->add_choice(LOCATION, QStringLiteral("Ch\u0109teau"));  // no Windows-1252 byte holds it
    EXPECT_EQ(form()->combo(LOCATION)->choices(), before);
    // These two letters lie outside ASCII but have one byte each in Windows-1252: E2 for the
    // accented a and 80 for the euro sign. The saved file is searched for those bytes below.
    form()->add_choice(LOCATION, QStringLiteral("Ch\u00e2teau \u20ac"));  // both have a byte
    EXPECT_TRUE(form()->combo(LOCATION)->choices().contains(QStringLiteral("Ch\u00e2teau \u20ac")));
    // Marks the record as changed, so that Save writes it from the boxes, where the bar is gone.
    // The last check relies on this.
    type(ITEM, " changed");
    run(CMD_SAVE);
    const std::string saved = read_bytes(path("one.BVN"));
    // A hex escape runs on for as long as hex digits follow. It ends in the right place here
    // because neither "t" nor "|" is one.
    EXPECT_NE(saved.find("|Ch\xE2teau \x80|"), std::string::npos);
    EXPECT_NE(saved.find("|DenCellar|"), std::string::npos);
    EXPECT_EQ(saved.find("Den|Cellar"), std::string::npos);
}

TEST_F(WindowTest, RecordsMenuNamesTheFocusedField) {
    make_inventory("two.BVN", 2);
    open("two.BVN");
    focus_field(PURCHASE_DATE);
    std::vector<std::string> records = items(w(), MENU_RECORDS);
    ASSERT_GE(records.size(), 3u);
    // Counted from the end of the menu, because the entries that name the field come last.
    EXPECT_EQ(records[records.size() - 3], "Select& Records according to Purchase Date...\tAlt+Space, Ctrl+F");
    EXPECT_EQ(records[records.size() - 2], "-");
    EXPECT_EQ(records.back(), "Sor&t by Purchase Date...\tAlt+T");

    form()->description_box()->setFocus();
    // Lets the change of focus take effect before the menu is built from it.
    QApplication::processEvents();
    records = items(w(), MENU_RECORDS);
    EXPECT_EQ(records.back(), "Select& Records according to Description...\tAlt+Space, Ctrl+F");
    EXPECT_EQ(records[records.size() - 2], "Select A&ll Records\tAlt+L");
    // The entries for the field must be replaced when the menu opens, not added to those of the
    // last time.
    records = items(w(), MENU_RECORDS);  // opening it again gives the same
    EXPECT_EQ(records.back(), "Select& Records according to Description...\tAlt+Space, Ctrl+F");
    // Two fewer than for a field such as the category: the description cannot be sorted by, so the
    // separator and the Sort entry are missing from the 13.
    EXPECT_EQ(records.size(), 11u);

    focus_field(CATEGORY);
    records = items(w(), MENU_RECORDS);
    EXPECT_EQ(records.size(), 13u);
    EXPECT_EQ(records.back(), "Sor&t by Category...\tAlt+T");
}

TEST_F(WindowTest, AcceleratorsRunTheirCommands) {
    make_inventory("three.BVN", 3);
    open("three.BVN");
    focus_field(ITEM);
    key(box(ITEM), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(counter(COUNTER_NUMBER), "2");
    key(box(ITEM), Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
    key(box(ITEM), Qt::Key_A, Qt::AltModifier);
    // Alt+A adds a record, which shows in the total going from 3 to 4.
    EXPECT_EQ(counter(COUNTER_TOTAL), "4");
    key(box(CATEGORY), Qt::Key_F1);
    ASSERT_EQ(opened_urls_.size(), 1u);
    EXPECT_EQ(opened_urls_[0].fragment(), "contents");
    ASSERT_TRUE(opened_urls_[0].isLocalFile());
    // The address must lead to a real file, so the document is opened and searched for the anchors
    // used in the two addresses.
    QFile help(opened_urls_[0].toLocalFile());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << "the help document lies beside the program";
    const QByteArray document = help.readAll();
    EXPECT_TRUE(document.contains("id=\"contents\""));
    // Dialogs open it at their context numbers.
    w().show_help(110);
    ASSERT_EQ(opened_urls_.size(), 2u);
    EXPECT_EQ(opened_urls_[1].fragment(), "110");
    // A help number is used as the anchor itself: 110 becomes the fragment "110", and the document
    // needs an element with that id.
    EXPECT_TRUE(document.contains("id=\"110\""));
}

TEST_F(WindowTest, EditCommandsGoToTheFocusedBox) {
    run(CMD_NEW);
    type(ITEM, "abc");
    auto* edit = qobject_cast<QLineEdit*>(box(ITEM));
    edit->selectAll();
    run(CMD_CUT);
    EXPECT_EQ(form()->field_text(ITEM), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    run(CMD_UNDO);
    EXPECT_EQ(form()->field_text(ITEM), "abc");
    // Start 0 and length 1 select the "a". Copy leaves it selected, so the Delete command that
    // follows removes just that letter and "bc" remains.
    edit->setSelection(0, 1);
    run(CMD_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), "a");
    run(CMD_CLEAR);
    EXPECT_EQ(form()->field_text(ITEM), "bc");
    // Running a command must not take the focus from the box, or the next one would have no box to
    // work on.
    EXPECT_EQ(focus(), box(ITEM));
}

// Edit > Delete clears the selection only, in a field as in the description.
TEST_F(WindowTest, DeleteCommandClearsOnlyTheSelection) {
    run(CMD_NEW);
    type(ITEM, "abc");
    auto* edit = qobject_cast<QLineEdit*>(form()->focus_box(ITEM));
    ASSERT_TRUE(edit);
    // The cursor stands before the "b" with nothing selected. The Delete key would remove the "b"
    // here, but the command must leave the text alone.
    edit->setCursorPosition(1);
    run(CMD_CLEAR);
    EXPECT_EQ(form()->field_text(ITEM), "abc");
    // Start 1 and length 1 select the "b", which leaves "ac".
    edit->setSelection(1, 1);
    run(CMD_CLEAR);
    EXPECT_EQ(form()->field_text(ITEM), "ac");
}

TEST_F(WindowTest, AboutShowsTheAboutBox) {
    QString caption;
    // Set before the command runs, because the modal box holds the call until it is closed. The
    // timer fires inside the box's own event loop, reads the title and closes it.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        dialog->close();
    });
    run(CMD_ABOUT);
    EXPECT_EQ(caption, "About Belvane");
}

TEST_F(WindowTest, PadHalvesMoveBetweenRecords) {
    make_inventory("two.BVN", 2);
    open("two.BVN");
    // A click at height 60 falls in the lower half and moves on; the one at height 10 falls in the
    // upper half and moves back.
    QTest::mouseClick(w().pad(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 60));
    EXPECT_EQ(counter(COUNTER_NUMBER), "2");
    QTest::mouseClick(w().pad(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(counter(COUNTER_NUMBER), "1");
}

// The counters' frames lie one pixel outside them on all four sides: the
// number and the count look sunk in, the total looks raised.
TEST_F(WindowTest, CounterFramesLieOnePixelOutsideEachCounter) {
    run(CMD_NEW);
    // The picture is of the central widget because the counters' positions are used as pixel
    // positions in it.
    const QImage client = w().centralWidget()->grab().toImage();
    const QColor gray(128, 128, 128), black(0, 0, 0);
    for (int id : {COUNTER_NUMBER, COUNTER_FOUND, COUNTER_TOTAL}) {
        // QRect::right() is the last column inside, not the one after it. A counter 20 wide at 10
        // has right() 29, so its frame is at 9 and 30; bottom() works the same way.
        const QRect r = w().counter(id)->geometry();
        const bool raised = id == COUNTER_TOTAL;
        const int mid_x = r.center().x(), mid_y = r.center().y();
        EXPECT_EQ(client.pixelColor(r.left() - 1, mid_y), raised ? black : gray) << id;
        EXPECT_EQ(client.pixelColor(mid_x, r.top() - 1), raised ? black : gray) << id;
        EXPECT_EQ(client.pixelColor(r.right() + 1, mid_y), raised ? gray : black) << id;
        EXPECT_EQ(client.pixelColor(mid_x, r.bottom() + 1), raised ? gray : black) << id;
    }
}

// The panels' edges: raised ones white above and left and black below and
// right, sunken ones the other way round, two rings deep at this scale; the
// later, darker side wins at the two corners where they meet.
TEST_F(WindowTest, PanelsAreBevelledTwoPixelsDeep) {
    const QColor white(255, 255, 255), black(0, 0, 0);
    auto expect_bevel = [&](QWidget* panel, bool sunken, const char* name) {
        // A failed ASSERT in a lambda leaves only the lambda, so the other panels are still
        // checked.
        ASSERT_TRUE(panel) << name;
        const QImage image = panel->grab().toImage();
        // The names fit a raised panel. For a sunken one the two colours change places, so that
        // the same checks serve both kinds.
        const QColor light = sunken ? black : white, dark = sunken ? white : black;
        const int w = image.width(), h = image.height();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(image.pixelColor(w / 2, i), light) << name << " top " << i;
            EXPECT_EQ(image.pixelColor(i, h / 2), light) << name << " left " << i;
            EXPECT_EQ(image.pixelColor(w / 2, h - 1 - i), dark) << name << " bottom " << i;
            EXPECT_EQ(image.pixelColor(w - 1 - i, h / 2), dark) << name << " right " << i;
            // At the two corners shared by a light and a dark side the dark one must show, in both
            // rings.
            EXPECT_EQ(image.pixelColor(i, h - 1 - i), dark) << name << " bottom left " << i;
            EXPECT_EQ(image.pixelColor(w - 1 - i, i), dark) << name << " top right " << i;
        }
        // The pixel after the two rings must have another colour, or an edge three deep would pass
        // as well.
        EXPECT_NE(image.pixelColor(w / 2, 2), light) << name << " a third ring";
    };
    expect_bevel(w().findChild<LargePanel*>(), true, "large panel");
    expect_bevel(w().findChild<NavPad*>(), false, "pad");
    // The form's panels exist only while a file is open, so the large panel and the pad are
    // checked before this and the form's two after it.
    run(CMD_NEW);
    const QList<BevelPanel*> panels = w().findChildren<BevelPanel*>();
    ASSERT_EQ(panels.size(), 2);
    for (BevelPanel* panel : panels) expect_bevel(panel, false, "form panel");
}

// The desktop's Open dialog: the filter shown as the string table words it,
// files of the pattern, the default extension, and the chosen file's name.
TEST_F(WindowTest, OpenDialogShowsTheFilterAndReturnsTheChosenFile) {
    make_inventory("house.BVN", 1);
    QtFileDialogs qt_dialogs(&w());
    QString shown_filter, suffix;
    bool must_exist = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The box is found by the object name it has in Qt's own file dialog, so the test needs
        // that dialog and not one drawn by the platform.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        shown_filter = types->itemText(0);
        suffix = dialog->defaultSuffix();
        must_exist = dialog->fileMode() == QFileDialog::ExistingFile;
        dialog->selectFile(QString::fromStdString(path("house.BVN")));
        // Called by name because QFileDialog declares accept() as protected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    std::optional<ChosenFile> chosen =
        qt_dialogs.choose_file_to_open(filter_description(), filter_pattern(), default_extension());
    EXPECT_EQ(shown_filter, "Inventory Files (*.BVN)");
    EXPECT_EQ(suffix, "BVN");
    EXPECT_TRUE(must_exist);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->title, "house.BVN");
    EXPECT_EQ(chosen->path, path("house.BVN"));
}

// The peak resident memory of this process so far, in KB.
long peak_kb() {
    // The figure is a high-water mark and does not fall when memory is freed. The difference of
    // two readings shows only growth beyond the earlier peak.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a careless or hostile user may leave where an inventory belongs.
// Chosen in the Open dialog, anything but a regular file gets the dialog's
// answer for a name that does not exist and the dialog stays open; if such a
// name reaches the Open command anyway it is refused at once as no data file
// (message 15), and named on the command line it is told as a file that
// cannot be loaded (message 49), as a missing one is. A regular file that is
// no inventory, however large, is refused by Open as no data file. Each case runs
// under an alarm, so a read that waits fails the test instead of hanging it,
// and reads no more than a little memory; nothing is opened or changed.
TEST_F(WindowTest, OpenOfWhatIsNotARegularFileNeverWaitsForIt) {
    struct Case {
        const char* what;
        // Makes the thing at the given path and returns 0 on success, as mkfifo, symlink and
        // truncate do. The lambdas below capture nothing, so they convert to this plain function
        // pointer.
        int (*make)(const char* path);
        bool regular;  // the Open dialog takes it; Open reads its header
    };
    const Case cases[] = {
        {"a FIFO", [](const char* p) { return ::mkfifo(p, 0600); }, false},
        {"a link to /dev/zero", [](const char* p) { return ::symlink("/dev/zero", p); }, false},
        {"a link to a FIFO",
         [](const char* p) {
             const std::string fifo = std::string(p) + ".fifo";
             const int made = ::mkfifo(fifo.c_str(), 0600);
             return made != 0 ? made : ::symlink(fifo.c_str(), p);
         },
         false},
        {"a sparse file of 1 GB",
         [](const char* p) {
             std::ofstream(p).close();
             // 1 << 30 is 1,073,741,824 bytes, shifted as off_t. Extending a file this way writes
             // no data, so it is large in size but takes up hardly any disk.
             return ::truncate(p, off_t{1} << 30);
         },
         true},
    };
    PresetFileDialogs preset(dialogs_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("x.BVN is ") + c.what);
        const std::string name = path("x.BVN");
        ASSERT_EQ(c.make(name.c_str()), 0);
        struct stat before {};
        // lstat looks at the link itself. stat would follow it, and a link replaced by something
        // else could go unnoticed.
        ASSERT_EQ(::lstat(name.c_str(), &before), 0);
        const long peak_before = peak_kb();
        // Killed by SIGALRM, should anything below wait for the file.
        ::alarm(60);

        QtFileDialogs qt_dialogs(&w());
        QString warning;
        bool stayed_open = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->selectFile(QString::fromStdString(name));
            // Queued before accept is called, because a warning opened by accept holds that call
            // in an event loop of its own. This timer fires there, notes the text and closes the
            // warning.
            QTimer::singleShot(0, [&, dialog] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warning = box->text();
                    box->accept();
                }
                QTimer::singleShot(0, [&, dialog] {
                    stayed_open = dialog->isVisible();
                    // Without this the dialog that stayed open would hold choose_file_to_open
                    // until the alarm.
                    if (stayed_open) dialog->reject();
                });
            });
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<ChosenFile> chosen =
            qt_dialogs.choose_file_to_open(filter_description(), filter_pattern(), default_extension());
        if (c.regular) {
            // The dialog judges only the kind of file and not its content, so the sparse file
            // passes here and is refused later by Open.
            ASSERT_TRUE(chosen);
            EXPECT_EQ(chosen->path, name);
            EXPECT_EQ(warning, "");
        } else {
            EXPECT_FALSE(chosen);
            EXPECT_EQ(warning, "x.BVN\nFile not found.\nPlease verify the correct file name was given.");
            EXPECT_TRUE(stayed_open);
        }

        open("x.BVN");
        // open() hands the name straight to the Open command without the desktop's dialog, so the
        // command's own check is what answers here.
        EXPECT_EQ(messages_.numbers(), (std::vector<int>{15}));
        messages_.clear();
        if (!c.regular) {
            // The window's own dialogs stand behind the preset: a name that
            // got past the check would reach them and show no message.
            EXPECT_FALSE(open_named_file(w(), preset, QString::fromStdString(name)));
            // The same file gets another number by this route: 49 for a name given at the start,
            // 15 for one given to Open.
            EXPECT_EQ(messages_.numbers(), (std::vector<int>{49}));
            messages_.clear();
        }
        ::alarm(0);

        EXPECT_FALSE(w().form_exists());
        EXPECT_EQ(title(), "Belvane");
        // The limit is 64 MB. Reading the sparse file whole would take 1,048,576 KB, sixteen times
        // as much.
        EXPECT_LT(peak_kb() - peak_before, 64 * 1024) << "KB more at the peak";
        struct stat after {};
        ASSERT_EQ(::lstat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        // Writing into the sparse file could leave its size the same but would give it disk
        // blocks, so the blocks are compared too.
        EXPECT_EQ(after.st_blocks, before.st_blocks);
        std::filesystem::remove(name);
        // Only the link to a FIFO has this second file. In the other cases remove() finds nothing
        // and just returns false.
        std::filesystem::remove(name + ".fifo");
    }
}

// The message box of a question: the entry's text as it stands, the
// program name as title, Yes and No.
TEST(MessageBoxSinkTest, ShowsTheEntryAsItStandsWithTheProgramName) {
    // These tests have no fixture, and Qt needs its application object before a widget can be
    // made.
    application();
    MessageBoxSink sink;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // The click closes the box and becomes the result of show_message below, which waits until
        // then.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(show_message(sink, MSG_SAVE_CHANGES, BoxStyle::question), Button::no);
    EXPECT_EQ(title, "Belvane");
    EXPECT_EQ(text.toStdString(), message_text(MSG_SAVE_CHANGES));
    // The three leading spaces belong to the entry and must reach the box untrimmed.
    EXPECT_TRUE(text.startsWith("   You have made changes"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(SingleInstanceTest, ASecondStartAsksTheFirstToComeToTheFront) {
    application();
    // The process number keeps test runs at the same time from claiming each other's key.
    const QString key = QStringLiteral("belvane-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    bool asked = false;
    // Connected before the second claim, since that claim is what sends the request.
    QObject::connect(&first, &SingleInstance::activation_requested, [&] { asked = true; });
    SingleInstance second(key);
    EXPECT_FALSE(second.claim());
    // The request arrives through the event loop, which qWait keeps running. The loop ends as soon
    // as the request is there and gives up after 500 waits of 10 ms, five seconds in all.
    for (int waited = 0; !asked && waited < 5000; waited += 10) QTest::qWait(10);
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace belvane::window::test
