// The window with another program writing its file: belvane-tool imports
// rows into the inventory the window has open. The window never writes over
// that program's version; it says so, and opens the file again if the user
// wants, giving up only its own unsaved changes.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "window_fixture.h"

namespace belvane::window::test {
namespace {

constexpr int ITEM = 2;

const std::string HEADING =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n";

class OtherWriterTest : public WindowTest {
protected:
    // belvane-tool import of one row named `item` into `file`; its exit status.
    int import_row(const std::string& file, const std::string& item) {
        const std::string csv = path("rows.csv");
        std::ofstream(csv, std::ios::binary | std::ios::trunc)
            << HEADING << "Books,Den," << item << ",,,,,,,1.00,00/00/00,,,00/00/00,0.00,0.00,,\r\n";
        const std::string command = "'" + std::string(BELVANE_TOOL) + "' import '" + file + "' '" + csv +
                                    "' >/dev/null 2>'" + path("tool.err") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // The item names of the records of `file` as a fresh Open reads them.
    std::vector<std::string> items_in(const std::string& file) {
        ScriptedMessages quiet;
        Services services{posix_, quiet, memory_};
        InventoryFile f;
        f.path = file;
        FormDefinition d;
        std::vector<std::string> items;
        if (!load_form_definition(services, f, d) || !build_index(services, f)) {
            ADD_FAILURE() << file << " does not open";
            return items;
        }
        RecordValues v;
        for (int k = 0; k < f.total_count; ++k) {
            EXPECT_TRUE(read_record(services, f, f.index[k], d, v));
            items.emplace_back(v.field(ITEM));
        }
        return items;
    }

    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> items;
        for (int k = 1; k <= count; ++k) items.push_back("Item " + std::to_string(k));
        return items;
    }
};

// The file was never compacted (every record appended one by one), so the
// import's compact copy moves every record: the window's index of it is
// stale. Save and the append of a changed record both find the file changed
// and write nothing; answering Yes opens it again as it is.
TEST_F(OtherWriterTest, AnImportWhileTheFileIsOpenIsNeverOverwritten) {
    const std::string file = make_inventory("home.BVN", 10);
    open("home.BVN");
    ASSERT_TRUE(w().form_exists());
    const std::int32_t second_before = s().file.index[1];

    ASSERT_EQ(import_row(file, "Imported"), 0) << read_bytes(path("tool.err"));
    const std::string imported = read_bytes(file);
    std::vector<std::string> expected = numbered(10);
    expected.push_back("Imported");
    ASSERT_EQ(items_in(file), expected);
    {
        // The premise: the old offsets no longer start the old records.
        ScriptedMessages quiet;
        Services services{posix_, quiet, memory_};
        InventoryFile now;
        now.path = file;
        FormDefinition d;
        ASSERT_TRUE(load_form_definition(services, now, d) && build_index(services, now));
        ASSERT_NE(now.index[1], second_before);
    }

    // Save: nothing written, the question asked, No keeps the window as it was.
    type(ITEM, " mine");
    messages_.answer(Button::no);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_CHANGED_ELSEWHERE});
    EXPECT_NE(messages_.shown()[0].text.find(file + " has been changed by another program"), std::string::npos)
        << messages_.shown()[0].text;
    EXPECT_EQ(read_bytes(file), imported);
    EXPECT_EQ(title(), "Belvane - home.BVN*");
    EXPECT_EQ(form()->field_text(ITEM), "Item 1 mine");

    // Moving on appends the changed record: refused the same way.
    messages_.clear();
    messages_.answer(Button::no);
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_CHANGED_ELSEWHERE});
    EXPECT_EQ(read_bytes(file), imported);

    // Yes: the file as the import left it, the window's change given up.
    messages_.clear();
    messages_.answer(Button::yes);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_CHANGED_ELSEWHERE});
    EXPECT_EQ(read_bytes(file), imported);
    ASSERT_TRUE(w().form_exists());
    EXPECT_EQ(title(), "Belvane - home.BVN");
    EXPECT_EQ(form()->field_text(ITEM), "Item 1");
    EXPECT_EQ(counter(COUNTER_TOTAL), "11");

    // From there on the window works on the new version: its save keeps
    // every record, the imported one too.
    messages_.clear();
    type(ITEM, " mine");
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{});
    expected[0] = "Item 1 mine";
    EXPECT_EQ(items_in(file), expected);
    EXPECT_FALSE(std::filesystem::exists(path("TEMP.BK")));
}

// With nothing of its own in the file, the window holds no lock, so an
// import may rewrite it while it is open. A command that works through the
// index (moving on, Select All, the list view) first finds the file changed:
// it reads nothing of the other version, asks, and opens the file again
// on Yes.
TEST_F(OtherWriterTest, CommandsAfterAnImportReadNothingThroughTheOldIndex) {
    const std::string file = make_inventory("home.BVN", 10);
    open("home.BVN");
    ASSERT_TRUE(w().form_exists());
    ASSERT_EQ(import_row(file, "Imported"), 0) << read_bytes(path("tool.err"));
    const std::string imported = read_bytes(file);

    for (int command : {CMD_NEXT_RECORD, CMD_SELECT_ALL, CMD_VIEW_LIST}) {
        SCOPED_TRACE(command);
        messages_.clear();
        messages_.answer(Button::no);
        run(command);
        EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_CHANGED_ELSEWHERE});
        EXPECT_EQ(form()->field_text(ITEM), "Item 1") << "the record shown stays";
        EXPECT_EQ(counter(COUNTER_TOTAL), "10");
        EXPECT_EQ(read_bytes(file), imported);
    }

    messages_.clear();
    messages_.answer(Button::yes);
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_CHANGED_ELSEWHERE});
    ASSERT_TRUE(w().form_exists());
    EXPECT_EQ(form()->field_text(ITEM), "Item 1");
    EXPECT_EQ(counter(COUNTER_TOTAL), "11");
    messages_.clear();
    for (int k = 0; k < 10; ++k) run(CMD_NEXT_RECORD);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{});
    EXPECT_EQ(form()->field_text(ITEM), "Imported");
    EXPECT_EQ(read_bytes(file), imported);
}

// While belvane-tool holds the file for its run, the window's Save says the
// file is in use and writes nothing; once the tool is done, the same Save
// goes through.
TEST_F(OtherWriterTest, SaveWhileTheToolHoldsTheFileSaysItIsInUse) {
    const std::string file = make_inventory("home.BVN", 3);
    open("home.BVN");
    type(ITEM, " mine");
    const std::string before = read_bytes(file);
    // The lock belvane-tool takes for its whole run.
    const int held = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_IN_USE});
    EXPECT_NE(messages_.shown()[0].text.find(file + " is in use by another program"), std::string::npos);
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_EQ(title(), "Belvane - home.BVN*");
    ::close(held);
    messages_.clear();
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{});
    EXPECT_EQ(title(), "Belvane - home.BVN");
    std::vector<std::string> expected = numbered(3);
    expected[0] = "Item 1 mine";
    EXPECT_EQ(items_in(file), expected);
}

// Changes the window has appended but not saved are its own: while they
// are in the file, belvane-tool is told the file is in use, so no import or
// export takes them for records. A Close answered No cuts them back, and the
// tool then works on the file as it was saved.
TEST_F(OtherWriterTest, UnsavedChangesKeepTheToolOutUntilSavedOrGivenUp) {
    const std::string file = make_inventory("home.BVN", 3);
    const std::string saved = read_bytes(file);
    open("home.BVN");
    type(ITEM, " mine");
    run(CMD_NEXT_RECORD);
    ASSERT_EQ(messages_.numbers(), std::vector<int>{});
    ASSERT_GT(read_bytes(file).size(), saved.size()) << "the change is appended";
    const std::string appended = read_bytes(file);
    EXPECT_EQ(import_row(file, "Imported"), 1);
    EXPECT_NE(read_bytes(path("tool.err")).find(file + " is in use by another program."), std::string::npos)
        << read_bytes(path("tool.err"));
    EXPECT_EQ(read_bytes(file), appended);

    messages_.answer(Button::no);
    run(CMD_CLOSE);
    EXPECT_EQ(read_bytes(file), saved);
    ASSERT_EQ(import_row(file, "Imported"), 0) << read_bytes(path("tool.err"));
    std::vector<std::string> expected = numbered(3);
    expected.push_back("Imported");
    EXPECT_EQ(items_in(file), expected) << "the unsaved change became a record";

    // Saved, the changes are the file's: the tool is let in again.
    messages_.clear();
    open("home.BVN");
    type(ITEM, " mine");
    run(CMD_NEXT_RECORD);
    EXPECT_EQ(import_row(file, "Second"), 1);
    run(CMD_SAVE);
    EXPECT_EQ(messages_.numbers(), std::vector<int>{});
    ASSERT_EQ(import_row(file, "Second"), 0) << read_bytes(path("tool.err"));
    expected[0] = "Item 1 mine";
    expected.push_back("Second");
    EXPECT_EQ(items_in(file), expected);
}

}  // namespace
}  // namespace belvane::window::test
