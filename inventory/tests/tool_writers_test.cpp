// belvane-tool among other writers and on paths that are no inventory: each
// import adds all its rows or none, a file another writer holds is "in use",
// and every failure says what failed, once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace belvane::test_support {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string HEADING =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n";

std::string csv_row(const std::string& item, const std::string& description = "") {
    return "Books,Den," + item + ",,,,,,,1.00,00/00/00,,,00/00/00,0.00,0.00,," + description + "\r\n";
}

// A CSV of `count` rows whose item names are `tag` 1, `tag` 2, ...
std::string rows(const std::string& tag, int count, const std::string& description = "") {
    std::string out = HEADING;
    for (int k = 1; k <= count; ++k) out += csv_row(tag + " " + std::to_string(k), description);
    return out;
}

struct Outcome {
    int status;
    std::string out, err;
};

class ToolWriters : public StoreTest {
protected:
    // A run of belvane-tool, started and not waited for: standard output and
    // error go to files of their own. `shell_prefix` runs first in a shell
    // (a ulimit), `as_other_user` drops root to nobody, so that file modes
    // bind it as they bind any user.
    pid_t start(const std::vector<std::string>& arguments, const std::string& name,
                const std::string& shell_prefix = "", bool as_other_user = false) {
        std::string line = shell_prefix + "exec";
        if (as_other_user && ::geteuid() == 0) line += " setpriv --reuid=65534 --regid=65534 --clear-groups";
        line += " '" + std::string(BELVANE_TOOL) + "'";
        for (const std::string& a : arguments) line += " '" + a + "'";
        line += " >'" + path_of(name + ".out") + "' 2>'" + path_of(name + ".err") + "'";
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }
    Outcome finish(pid_t child, const std::string& name) {
        int raw = 0;
        if (::waitpid(child, &raw, 0) != child) raw = -1;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0),
                read_bytes(path_of(name + ".out")), read_bytes(path_of(name + ".err"))};
    }
    Outcome tool(const std::vector<std::string>& arguments, const std::string& shell_prefix = "",
                 bool as_other_user = false) {
        return finish(start(arguments, "run", shell_prefix, as_other_user), "run");
    }

    // The scratch directory opened to the user the tool may run as.
    void open_to_everyone() { ASSERT_EQ(::chmod(dir.c_str(), 0777), 0); }

    // The item names of the records of a data file, as Open reads them;
    // empty with a failure when it does not open.
    std::vector<std::string> items_of(const std::string& path) {
        PosixFileSystem real;
        ScriptedMessages quiet;
        Services s{real, quiet, memory};
        InventoryFile f;
        f.path = path;
        FormDefinition d;
        std::vector<std::string> items;
        if (!check_file(s, path) || !load_form_definition(s, f, d) || !build_index(s, f)) {
            ADD_FAILURE() << path << " does not open";
            return items;
        }
        RecordValues v;
        for (int k = 0; k < f.total_count; ++k) {
            EXPECT_TRUE(read_record(s, f, f.index[k], d, v));
            items.emplace_back(v.field(2));
        }
        return items;
    }

    // How many of `items` begin with `tag` and a space.
    static int count_of(const std::vector<std::string>& items, const std::string& tag) {
        return static_cast<int>(std::count_if(items.begin(), items.end(),
                                              [&](const std::string& i) { return i.rfind(tag + " ", 0) == 0; }));
    }
};

// A path that is no inventory at all gets a message of its own from every
// command, not the one for a file of the wrong kind.
TEST_F(ToolWriters, APathThatIsNoFileGetsItsOwnMessage) {
    open_to_everyone();
    write_bytes(path_of("ROWS.CSV"), rows("Row", 1));
    write_bytes(path_of("SECRET.BVN"), new_file_bytes());
    ASSERT_EQ(::chmod(path_of("SECRET.BVN").c_str(), 0), 0);
    ASSERT_EQ(::mkdir(path_of("FOLDER.BVN").c_str(), 0755), 0);
    struct Case {
        const char* name;
        const char* said;
    };
    for (const Case& c : {Case{"MISSING.BVN", "does not exist."},
                          Case{"SECRET.BVN", "cannot be read: you do not have permission to read it."},
                          Case{"FOLDER.BVN", "is a folder, not a Belvane data file."}}) {
        for (const std::string command : {"info", "export", "import"}) {
            std::vector<std::string> arguments{command, path_of(c.name)};
            if (command == "import") arguments.push_back(path_of("ROWS.CSV"));
            Outcome r = tool(arguments, "", true);
            EXPECT_EQ(r.status, 1) << c.name << " " << command << ": " << r.err;
            EXPECT_THAT(r.err, HasSubstr(path_of(c.name) + " " + c.said)) << command;
            EXPECT_THAT(r.err, Not(HasSubstr("not a true"))) << c.name << " " << command;
        }
    }
    EXPECT_FALSE(file_exists(path_of("MISSING.BVN")));
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// A file that another writer holds (the window saving, another import) is
// in use: the tool says so and leaves it alone.
TEST_F(ToolWriters, AFileAnotherWriterHoldsIsInUse) {
    const std::string home = path_of("HOME.BVN");
    write_bytes(home, new_file_bytes() + record({"Books", "Den", "Mine"}));
    write_bytes(path_of("ROWS.CSV"), rows("Row", 2));
    const std::string before = read_bytes(home);
    struct Case {
        int lock;
        std::string command;
    };
    for (const Case& c :
         {Case{LOCK_EX, "import"}, Case{LOCK_EX, "info"}, Case{LOCK_EX, "export"}, Case{LOCK_SH, "import"}}) {
        const int held = ::open(home.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, c.lock), 0);
        std::vector<std::string> arguments{c.command, home};
        if (c.command == "import") arguments.push_back(path_of("ROWS.CSV"));
        Outcome r = tool(arguments);
        ::close(held);
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_THAT(r.err, HasSubstr(home + " is in use by another program.")) << c.command;
        EXPECT_THAT(r.err, Not(HasSubstr("not a true"))) << c.command;
        EXPECT_EQ(read_bytes(home), before) << c.command;
    }
    // Once let go, the same import goes through.
    Outcome r = tool({"import", home, path_of("ROWS.CSV")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(items_of(home), (std::vector<std::string>{"Mine", "Row 1", "Row 2"}));
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// An inventory kept as a link: import writes the file the link names, as
// the window's Save does, and the link, the file's mode and its neighbours
// stay as they were.
TEST_F(ToolWriters, ImportThroughALinkKeepsTheLinkAndTheMode) {
    ASSERT_EQ(::mkdir(path_of("disk").c_str(), 0700), 0);
    const std::string real = path_of("disk/HOME.BVN");
    write_bytes(real, new_file_bytes() + record({"Books", "Den", "Mine"}));
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("disk/HOME.BVN", path_of("HOME.BVN").c_str()), 0);
    write_bytes(path_of("ROWS.CSV"), rows("Row", 2));
    Outcome r = tool({"import", path_of("HOME.BVN"), path_of("ROWS.CSV")});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::lstat(path_of("HOME.BVN").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(items_of(real), (std::vector<std::string>{"Mine", "Row 1", "Row 2"}));
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// A read-only inventory is never replaced: one message says why, and none
// speaks of restoring a file that was never written.
TEST_F(ToolWriters, ImportIntoAReadOnlyFileSaysSoOnce) {
    open_to_everyone();
    const std::string home = path_of("HOME.BVN");
    write_bytes(home, new_file_bytes() + record({"Books", "Den", "Mine"}));
    ASSERT_EQ(::chmod(home.c_str(), 0444), 0);
    write_bytes(path_of("ROWS.CSV"), rows("Row", 2));
    ASSERT_EQ(::chmod(path_of("ROWS.CSV").c_str(), 0644), 0);
    const std::string before = read_bytes(home);
    Outcome r = tool({"import", home, path_of("ROWS.CSV")}, "", true);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "belvane-tool: " + home + " is read-only, so Belvane cannot write to it.  Nothing was changed.\n");
    EXPECT_EQ(read_bytes(home), before);
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// A folder that takes no new file cannot hold the save's copy: the tool
// names the folder as read-only, once, and leaves the file as it was.
TEST_F(ToolWriters, ImportInAReadOnlyFolderNamesTheFolder) {
    open_to_everyone();
    const std::string folder = path_of("shelf");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string home = folder + "/HOME.BVN";
    write_bytes(home, new_file_bytes() + record({"Books", "Den", "Mine"}));
    ASSERT_EQ(::chmod(home.c_str(), 0666), 0);
    write_bytes(path_of("ROWS.CSV"), rows("Row", 2));
    ASSERT_EQ(::chmod(path_of("ROWS.CSV").c_str(), 0644), 0);
    // Read-only to whoever runs the tool: root's own folder, closed to others.
    ASSERT_EQ(::chmod(folder.c_str(), ::geteuid() == 0 ? 0755 : 0555), 0);
    const std::string before = read_bytes(home);
    Outcome r = tool({"import", home, path_of("ROWS.CSV")}, "", true);
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err,
              "belvane-tool: " + folder + " is read-only, so Belvane cannot write to it.  Nothing was changed.\n");
    EXPECT_EQ(read_bytes(home), before);
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// A write past the file-size limit is a full disk to the tool: it says so,
// takes its copy back and leaves the inventory as it was (it is not killed
// by SIGXFSZ half way).
TEST_F(ToolWriters, AFileSizeLimitSaysTheDiskIsFull) {
    const std::string home = path_of("HOME.BVN");
    write_bytes(home, new_file_bytes() + record({"Books", "Den", "Mine"}));
    write_bytes(path_of("ROWS.CSV"), rows("Row", 300, std::string(100, 'x')));
    const std::string before = read_bytes(home);
    ASSERT_LT(before.size(), 16u * 1024);
    Outcome r = tool({"import", home, path_of("ROWS.CSV")}, "ulimit -f 16; ");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("The disk is full: " + home + " could not be written."));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(read_bytes(home), before);
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// Imports of different files in one folder, run together again and again:
// every file keeps its own records, and every import succeeds.
TEST_F(ToolWriters, ImportsOfDifferentFilesInOneFolderKeepEachItsOwn) {
    constexpr int FILES = 4, ROUNDS = 15;
    for (int f = 0; f < FILES; ++f) {
        const std::string tag = "F" + std::to_string(f);
        write_bytes(path_of(tag + ".BVN"), new_file_bytes());
        write_bytes(path_of(tag + ".CSV"), rows(tag, 3));
    }
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<pid_t> children;
        for (int f = 0; f < FILES; ++f) {
            const std::string tag = "F" + std::to_string(f);
            children.push_back(start({"import", path_of(tag + ".BVN"), path_of(tag + ".CSV")}, tag));
        }
        for (int f = 0; f < FILES; ++f) {
            Outcome r = finish(children[static_cast<std::size_t>(f)], "F" + std::to_string(f));
            EXPECT_EQ(r.status, 0) << "round " << round << ", file " << f << ": " << r.err;
        }
    }
    for (int f = 0; f < FILES; ++f) {
        const std::string tag = "F" + std::to_string(f);
        const std::vector<std::string> items = items_of(path_of(tag + ".BVN"));
        EXPECT_EQ(items.size(), 3u * ROUNDS) << tag;
        EXPECT_EQ(count_of(items, tag), 3 * ROUNDS) << tag << " holds records of another file";
    }
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// Two imports into one file at once: each adds all its rows or, told that
// the file is in use or was changed, none; no row is ever added twice.
TEST_F(ToolWriters, TwoImportsIntoOneFileAddAllTheirRowsOrNone) {
    constexpr int ROUNDS = 30;
    const std::string home = path_of("HOME.BVN");
    write_bytes(home, new_file_bytes());
    write_bytes(path_of("A.CSV"), rows("A", 40));
    write_bytes(path_of("B.CSV"), rows("B", 40));
    std::map<std::string, int> done;
    for (int round = 0; round < ROUNDS; ++round) {
        const pid_t a = start({"import", home, path_of("A.CSV")}, "A");
        const pid_t b = start({"import", home, path_of("B.CSV")}, "B");
        for (const auto& [child, tag] : {std::pair{a, std::string("A")}, std::pair{b, std::string("B")}}) {
            Outcome r = finish(child, tag);
            if (r.status == 0) {
                ++done[tag];
                continue;
            }
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(r.err.find("is in use by another program") != std::string::npos ||
                        r.err.find("has been changed by another program") != std::string::npos)
                << r.err;
        }
        const std::vector<std::string> items = items_of(home);
        ASSERT_EQ(count_of(items, "A"), 40 * done["A"]) << "round " << round;
        ASSERT_EQ(count_of(items, "B"), 40 * done["B"]) << "round " << round;
    }
    EXPECT_GT(done["A"] + done["B"], 0);
    EXPECT_THAT(copies_left(), ::testing::IsEmpty());
}

// The window's Save (the same save_compact over the same file) while a long
// import runs: the save is refused as in use or changed, or it comes first
// and the import keeps its records. Nothing either of them reported as
// saved is ever missing, and nothing is there twice. An import that a save kept from starting says the
// file is in use, and the run is tried again, until one import has met a
// refused save.
TEST_F(ToolWriters, AWindowSaveDuringALongImportIsRefusedOrComesFirst) {
    constexpr int ATTEMPTS = 10;
    const std::string home = path_of("HOME.BVN");
    write_bytes(path_of("ROWS.CSV"), rows("Row", 3000, "a description to make the import take a while"));
    PosixFileSystem real;
    bool met = false;
    for (int attempt = 0; attempt < ATTEMPTS && !met; ++attempt) {
        write_bytes(home, new_file_bytes() + record({"Books", "Den", "Mine"}));
        const pid_t importing = start({"import", home, path_of("ROWS.CSV")}, "import");
        std::vector<int> saved;
        std::map<int, int> refusals;
        int status = 0, tries = 0;
        for (int k = 1; ::waitpid(importing, &status, WNOHANG) == 0; ++k) {
            tries = k;
            ScriptedMessages said;
            Services window{real, said, memory};
            InventoryFile f;
            f.path = home;
            f.title = "HOME.BVN";
            FormDefinition d;
            if (!load_form_definition(window, f, d) || !build_index(window, f)) {
                // Open itself found the file held, and says so.
                ASSERT_EQ(said.numbers(), std::vector<int>{MSG_IN_USE});
                ++refusals[MSG_IN_USE];
                continue;
            }
            f.current = f.total_count;
            f.index[f.current] = NEW_RECORD;
            ++f.total_count;
            f.record_changed = true;
            RecordValues typed;
            typed.set_field(2, "Window " + std::to_string(k));
            if (save_compact(window, f, d, typed, home)) {
                saved.push_back(k);
                continue;
            }
            ASSERT_EQ(said.numbers().size(), 1u);
            const int number = said.numbers()[0];
            EXPECT_TRUE(number == MSG_IN_USE || number == MSG_CHANGED_ELSEWHERE) << number;
            ++refusals[number];
        }
        ASSERT_TRUE(WIFEXITED(status));
        const std::string err = read_bytes(path_of("import.err"));
        const std::vector<std::string> items = items_of(home);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front(), "Mine");
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(count_of(items, "Row"), 3000);
            met = refusals[MSG_IN_USE] + refusals[MSG_CHANGED_ELSEWHERE] > 0;
        } else {
            EXPECT_THAT(err, HasSubstr("is in use by another program"));
            EXPECT_EQ(count_of(items, "Row"), 0);
        }
        // A refused save may leave the record it appended before it
        // copied (as any change of the window is appended): once at most.
        for (int k = 1; k <= tries; ++k) {
            const bool was_saved = std::find(saved.begin(), saved.end(), k) != saved.end();
            const auto copies = std::count(items.begin(), items.end(), "Window " + std::to_string(k));
            if (was_saved)
                EXPECT_EQ(copies, 1) << k;
            else
                EXPECT_LE(copies, 1) << k;
        }
        EXPECT_THAT(copies_left(), ::testing::IsEmpty());
        RecordProperty("attempts", attempt + 1);
    }
    EXPECT_TRUE(met) << "no import met a save in " << ATTEMPTS << " runs";
}

}  // namespace
}  // namespace belvane::test_support
