// The crash test of saving: a child process adds a record and saves (or
// imports rows with belvane-tool), over and over, and is killed with
// SIGKILL at a random moment. After every kill
// the data file must open and hold records 1 to k, for a k no smaller than
// before: never a record lost, never a piece of one, never a file that does
// not open. Leftover TEMP.BK files (some planted on purpose) must never stop
// the next save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reliability_rig.h"
#include "store_fixture.h"
#include "tool/commands.h"

namespace belvane::reliability {
namespace {

constexpr int KILLS = 250;
constexpr int ITEM_FIELD = 2;
constexpr int SAVE_FAILED = 3;
// Records the saving test lets the file grow to before it starts it again
// with one: on a loaded machine a child may save many times between two
// kills, and a file that reached the index's limit would refuse the next
// record (as the window's Add does) rather than test a save.
constexpr int RESTART_AT = 1000;

std::string item_text(int k) { return "Record " + std::to_string(k); }

// Opens the file, adds record k+1 at the end, saves; true when saved.
bool add_and_save(Commands& rig, const ChosenFile& home) {
    FileSession& s = rig.session;
    if (!rig.form.exists) {
        rig.dialogs.open_choice = home;
        if (!open_file(s)) return false;
    }
    InventoryFile& f = s.file;
    // A full file takes no more records; the parent starts it again.
    while (f.total_count >= INDEX_SIZE - 1) ::pause();
    f.current = f.total_count;
    f.index[f.current] = NEW_RECORD;
    ++f.selected_count;
    ++f.total_count;
    blank_values(s.definition, rig.form.typed);
    rig.form.typed.set_field(ITEM_FIELD, item_text(f.total_count));
    mark_changed(s, true);
    return save_file(s);
}

// The records of the file as a fresh Open sees them; empty with a failure
// when it does not open.
std::vector<std::string> items_on_disk(const std::string& path) {
    Commands reader;
    Services& services = reader.services;
    InventoryFile file;
    file.path = path;
    FormDefinition definition;
    std::vector<std::string> items;
    EXPECT_TRUE(check_file(services, path));
    if (!load_form_definition(services, file, definition) || !build_index(services, file)) {
        ADD_FAILURE() << "the data file does not open";
        return items;
    }
    RecordValues values;
    for (int k = 0; k < file.total_count; ++k) {
        EXPECT_TRUE(read_record(services, file, file.index[k], definition, values));
        items.emplace_back(values.field(ITEM_FIELD));
    }
    EXPECT_TRUE(reader.messages.shown().empty());
    return items;
}

// The child's life: save until killed.
[[noreturn]] void keep_saving(const ChosenFile& home) {
    Commands rig;
    for (;;)
        if (!add_and_save(rig, home)) ::_exit(SAVE_FAILED);
}

// One save in a child, run to its end; false when it did not succeed.
bool save_once(const ChosenFile& home) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        Commands rig;
        ::_exit(add_and_save(rig, home) ? 0 : SAVE_FAILED);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CrashTest, SavingKilledAtRandomMomentsLeavesOldOrNewRecordsAndTheNextSaveWorks) {
    ScratchDirectory dir;
    const ChosenFile home{dir / "HOME.BVN", "HOME.BVN"};
    const std::string temp = dir / std::string(TEMP_NAME);
    put_bytes(home.path, test_support::new_file_bytes());

    // A first save, timed, so that the kills spread over a few saves on a
    // machine of any speed.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(save_once(home));
    const auto save_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("save_us", static_cast<int>(save_us));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // From a kill before the file is open to one in the middle of a later save.
    std::uniform_int_distribution<long> delay_us(0, std::max<long>(1000, 2 * save_us));

    int records = 1, temp_left = 0, restarts = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        if (kill % 5 == 4) put_bytes(temp, "half a copy from an earlier crash");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) keep_saving(home);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself, status " << status;

        const std::vector<std::string> items = items_on_disk(home.path);
        ASSERT_FALSE(HasFailure()) << "after kill " << kill;
        ASSERT_GE(static_cast<int>(items.size()), records) << "records were lost at kill " << kill;
        for (std::size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(items[i], item_text(static_cast<int>(i) + 1)) << "after kill " << kill;
        records = static_cast<int>(items.size());
        if (bytes_of(temp)) ++temp_left;
        if (records >= RESTART_AT) {
            put_bytes(home.path, test_support::new_file_bytes());
            records = 0;
            ++restarts;
        }
    }
    RecordProperty("records_saved", records);
    RecordProperty("kills_leaving_temp", temp_left);
    RecordProperty("restarts", restarts);
    EXPECT_TRUE(records > 1 || restarts > 0) << "no save completed between the kills";

    // A last save over a leftover TEMP.BK, run to its end.
    put_bytes(temp, "half a copy from an earlier crash");
    ASSERT_TRUE(save_once(home));
    const std::vector<std::string> items = items_on_disk(home.path);
    ASSERT_EQ(static_cast<int>(items.size()), records + 1);
    EXPECT_EQ(items.back(), item_text(records + 1));
    EXPECT_FALSE(bytes_of(temp)) << "the save left its TEMP.BK behind";
}

}  // namespace
}  // namespace belvane::reliability

namespace belvane::reliability {
namespace {

const std::string BATCH_CSV =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n"
    "Books,Den,A,,,,,,,1.00,00/00/00,,,00/00/00,0.00,0.00,,first of three\r\n"
    "Books,Den,B,,,,,,,2.00,00/00/00,,,00/00/00,0.00,0.00,,\"second,\r\nof three\"\r\n"
    "Books,Den,C,,,,,,,3.00,00/00/00,,,00/00/00,0.00,0.00,,third of three\r\n";

// One import of the three rows; true when it succeeded.
bool import_batch(const ChosenFile& home, const std::string& rows) {
    PosixFileSystem files;
    ScriptedMessages messages;
    HeapMemory memory;
    std::string words[] = {"belvane-tool", "import", home.path, rows};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data()};
    return run_tool(4, argv, {files, messages, memory}) == 0;
}

// A child that imports the batch until it is killed, or once.
pid_t start_importing(const ChosenFile& home, const std::string& rows, bool forever) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    // The tool's report of each import is of no interest here.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    do {
        if (!import_batch(home, rows)) ::_exit(SAVE_FAILED);
    } while (forever);
    ::_exit(0);
}

TEST(CrashTest, ImportKilledAtRandomMomentsAddsAllItsRowsOrNone) {
    ScratchDirectory dir;
    const ChosenFile home{dir / "HOME.BVN", "HOME.BVN"};
    const std::string rows = dir / "ROWS.CSV", temp = dir / std::string(TEMP_NAME);
    put_bytes(home.path, test_support::new_file_bytes());
    put_bytes(rows, BATCH_CSV);

    auto run_once = [&] {
        int status = 0;
        const pid_t child = start_importing(home, rows, false);
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_once());
    const auto import_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("import_us", static_cast<int>(import_us));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay_us(0, std::max<long>(1000, 2 * import_us));
    std::size_t records = 3;
    int restarts = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        if (kill % 5 == 4) put_bytes(temp, "half a copy from an earlier crash");
        const pid_t child = start_importing(home, rows, true);
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped importing by itself, status " << status;

        const std::vector<std::string> items = items_on_disk(home.path);
        ASSERT_FALSE(HasFailure()) << "after kill " << kill;
        ASSERT_GE(items.size(), records) << "records were lost at kill " << kill;
        ASSERT_EQ(items.size() % 3, 0u) << "an import left part of its rows at kill " << kill;
        for (std::size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(items[i], std::string(1, static_cast<char>('A' + i % 3))) << "after kill " << kill;
        records = items.size();
        // As in the saving test: never up to the record limit.
        if (records >= static_cast<std::size_t>(RESTART_AT)) {
            put_bytes(home.path, test_support::new_file_bytes());
            records = 0;
            ++restarts;
        }
    }
    RecordProperty("records_imported", static_cast<int>(records));
    RecordProperty("restarts", restarts);
    EXPECT_TRUE(records > 3u || restarts > 0) << "no import completed between the kills";

    put_bytes(temp, "half a copy from an earlier crash");
    ASSERT_TRUE(run_once());
    EXPECT_EQ(items_on_disk(home.path).size(), records + 3);
}

}  // namespace
}  // namespace belvane::reliability
