// belvane-tool as a user runs it: exit status, standard error, and the data
// file on disk afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "store_fixture.h"
#include "tool/csv.h"

namespace belvane::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every row has these 18 columns in this order. Tests that index parsed rows or record fields
// count from 0, so Item Name is 2 and Description is 17, while the tool's messages count from 1
// and call Description column 18. Export output is compared byte for byte against this text,
// including the closing CR LF.
const std::string HEADING =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n";

// `status` is the exit code, or -1 when the command did not end by exiting. `out` and `err` are
// copies of the captured streams, so a result stays valid after a later run has overwritten the
// capture files.
struct ToolRun {
    int status;
    std::string out, err;
};

// Adds running the real executable to the store fixture, whose temporary paths and byte helpers do
// the setup and the checks. Tests may reuse names such as HOME.BVN, and within one test a name
// keeps its file until the test removes it.
class ToolTest : public StoreTest {
protected:
    // `as_user`: run as an ordinary user (nobody) when the test runs as
    // root, whom no file mode keeps out.
    ToolRun tool(const std::string& arguments, bool as_user = false) {
        // The prefix ends in a space because it is glued straight onto the command. When the test
        // is not root it is empty, and the tool runs under the test's own id.
        const std::string user =
            as_user && ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        // `arguments` goes to the shell as it stands, so file names in it must already have passed
        // through quoted(). The shell opens the two redirections before setpriv starts, so the
        // capture files are created with the test's rights even when the tool runs as nobody.
        std::string command =
            user + "'" + BELVANE_TOOL + "' " + arguments + " >'" + path_of("out") + "' 2>'" + path_of("err") + "'";
        // std::system returns a wait status and not the exit code, so it must be unpacked with the
        // W macros. A failure to start, reported as -1, does not count as an exit and so ends up
        // as -1 in `status` too.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(path_of("out")), read_bytes(path_of("err"))};
    }
    // Single quotes keep blanks and other shell characters in the path literal. A path that itself
    // holds a single quote would end the quoting early.
    std::string quoted(std::string_view name) { return "'" + path_of(name) + "'"; }
};

TEST_F(ToolTest, NewWritesTheBytesOfANewFileAndNeverReplacesOne) {
    ToolRun r = tool("new " + quoted("HOME.BVN"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(path_of("HOME.BVN")), new_file_bytes());
    // The content is deliberately no inventory: the refusal has to come from the name being taken,
    // not from what the file holds.
    write_bytes(path_of("HOME.BVN"), "precious");
    r = tool("new " + quoted("HOME.BVN"));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("already exists"));
    EXPECT_EQ(read_bytes(path_of("HOME.BVN")), "precious");
    // No file of this name was made, so the ending alone must cause the refusal.
    r = tool("new " + quoted("HOME.TXT"));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("You must choose a file that ends in .BVN."));
}

// Whatever bears the name stays as it was, even what new could write but
// not read, and a link is not followed to make the file it names.
TEST_F(ToolTest, NewReplacesNothingThatBearsTheName) {
    // The unprivileged user needs search permission on the directory. Without it the tool could
    // not tell that the name is taken, and the message checked below would not be the one it
    // gives.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    struct Case {
        const char* name;
        // std::function rather than a plain function pointer, because one of the makers captures
        // `this`. An ASSERT inside a maker leaves only that lambda, not the test.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a write-only inventory",
         [](const std::string& p) {
             write_bytes(p, "precious");
             // 65534 is the id that setpriv switches to, so the tool runs as the owner: mode 0200
             // then lets it write the file but not read it. An existence check made by opening for
             // reading would fail here although the name is taken.
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
             ASSERT_EQ(::chmod(p.c_str(), 0200), 0);
         }},
        {"a file of no permissions",
         [](const std::string& p) {
             write_bytes(p, "precious");
             // Here neither reading nor writing is allowed, so the name can only be noticed
             // without opening the file.
             ASSERT_EQ(::chmod(p.c_str(), 0), 0);
         }},
        {"a link to no file",
         [this](const std::string& p) { ASSERT_EQ(::symlink(path_of("GONE.BVN").c_str(), p.c_str()), 0); }},
        {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = path_of("HOME.BVN");
        c.make(path);
        struct stat before {};
        // lstat describes the link itself. With stat the link to no file would fail here, as there
        // is nothing behind it to describe.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        ToolRun r = tool("new " + quoted("HOME.BVN"), true);
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("already exists; new never replaces a file"));
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // A new inode would show that another file was moved into place; mode, size and
        // modification time would show a change made to the same one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Matters for the link case: creating a file through the link would make GONE.BVN while
        // the link itself still looked untouched.
        EXPECT_FALSE(file_exists(path_of("GONE.BVN")));
        // The next case needs the name free. The -r is for the directory case, and rm takes away a
        // link rather than what it points to.
        std::string clear = "rm -rf '" + path + "'";
        ASSERT_EQ(std::system(clear.c_str()), 0);
    }
    // A new file gets the mode of a new file, as the window's files do.
    const mode_t mask = ::umask(022);
    // The child inherits the umask, so it has to be set before the run. A file created with 0666
    // under 022 gets 0666 & ~022 = 0644.
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat(path_of("HOME.BVN").c_str(), &made), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits along with
    // setuid, setgid and sticky.
    EXPECT_EQ(made.st_mode & 07777, 0644u);
    EXPECT_EQ(read_bytes(path_of("HOME.BVN")), new_file_bytes());
}

TEST_F(ToolTest, InfoShowsRecordsHeaderAndLayout) {
    // Two records are appended to the bytes of a new file, which is where the expected count of 2
    // comes from.
    write_bytes(path_of("HOME.BVN"), new_file_bytes() + record({"Books"}) + record({"China"}));
    ToolRun r = tool("info " + quoted("HOME.BVN"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The face name is stored text: Windows-1252 in the file, UTF-8 here.
    std::string accented = new_file_bytes();
    // The search includes both line feeds, so it matches a whole line, and 7 is the length of that
    // match. Byte 0xE9 is é in Windows-1252 and comes out as the two UTF-8 bytes C3 A9.
    accented.replace(accented.find("\nArial\n"), 7, "\nCaf\xE9 Sans\n");
    write_bytes(path_of("CAFE.BVN"), accented);
    EXPECT_THAT(tool("info " + quoted("CAFE.BVN")).out, HasSubstr("Font:        Caf\xC3\xA9 Sans, height"));
    EXPECT_THAT(r.out, HasSubstr("Records:     2\n"));
    // For a new file of N bytes the expected offset is N - 1, the position of its last byte, and
    // not N, where the first appended record begins.
    EXPECT_THAT(r.out, HasSubstr("Data start:  " + std::to_string(new_file_bytes().size() - 1) + "\n"));
    // The numbers count fields from 0 and keep the order stored in the header, so 10 stands before
    // 9.
    EXPECT_THAT(r.out, HasSubstr("List layout: 2 Item Name, 3 Manufacturer, 4 Model #, 10 Purchase Date, "
                                 "9 Purchase Price\n"));
    EXPECT_THAT(r.out, HasSubstr("Font:        Arial, height -13, weight 700, upright\n"));
}

TEST_F(ToolTest, RefusesWhatIsNotADataFile) {
    write_bytes(path_of("NOTES.BVN"), "Dear diary\n");
    // Both commands that only read must refuse in the same words.
    for (const char* command : {"info", "export"}) {
        ToolRun r = tool(std::string(command) + " " + quoted("NOTES.BVN"));
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("The file you selected is not a true Belvane (version 1) data file"));
    }
    // Status 2 marks a command line that cannot be understood, such as an unknown command or a
    // missing file name. Status 1 is kept for a request that was understood but refused.
    EXPECT_EQ(tool("frobnicate x").status, 2);
    EXPECT_EQ(tool("info").status, 2);
    ToolRun help = tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("import FILE.BVN CSV"));
}

// How a name is, from outside: a change to it shows here.
struct Look {
    // The default values stand for a name that does not exist, so a name that appears or
    // disappears between two looks compares as a change.
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Size alone would miss writes into the holes of a sparse file: the length stays 1 GB while
    // the allocated blocks grow.
    blkcnt_t blocks = 0;
    bool operator==(const Look&) const = default;
};

// Uses lstat so that a link is compared as a link. Following it would report on /dev/zero or the
// real inventory instead of the name under test.
Look look(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {st.st_mode, st.st_ino, st.st_size, st.st_blocks};
}

// What a careless or hostile user may leave where an inventory or a CSV
// belongs. None of it is a data file or a CSV the tool reads: it gets the
// message of what it is, at once, in little memory, and nothing is changed.
// A link to a real inventory is the inventory.
TEST_F(ToolTest, WhatIsNotARegularFileIsNoDataFileAndNothingWaitsForIt) {
    // Both inventories and good.csv are valid, so in each command the odd file is the only thing
    // that can cause a refusal. REAL.BVN is also the target of the link case that must succeed.
    write_bytes(path_of("REAL.BVN"), new_file_bytes() + record({"Books"}));
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    write_bytes(path_of("good.csv"), HEADING + "Books,Den,Atlas,,,,,,,,,,,,,,,\r\n");
    using Make = int (*)(const std::string& path, const std::string& real);
    // The makers return 0 on success as the system calls do, which one ASSERT in the loop checks
    // for all of them. Opening a FIFO for reading normally blocks until someone opens it for
    // writing, and here nobody ever does.
    const Make fifo = [](const std::string& p, const std::string&) { return ::mkfifo(p.c_str(), 0600); };
    // Reading /dev/zero never reaches an end, so a tool that tried to load it whole would run into
    // the memory limit or the timeout.
    const Make dev_zero = [](const std::string& p, const std::string&) { return ::symlink("/dev/zero", p.c_str()); };
    const Make directory = [](const std::string& p, const std::string&) { return ::mkdir(p.c_str(), 0700); };
    const Make sparse = [](const std::string& p, const std::string&) {
        // truncate needs an existing file, so an empty one is made first. Extending it leaves a
        // hole: 1 GB in length with hardly any disk space used.
        std::ofstream(p).close();
        return ::truncate(p.c_str(), off_t{1} << 30);
    };
    const Make link_to_fifo = [](const std::string& p, const std::string&) {
        // The FIFO sits beside the link under the name plus ".fifo", and the cleanup at the end of
        // the loop has to remove that name as well.
        const int made = ::mkfifo((p + ".fifo").c_str(), 0600);
        return made != 0 ? made : ::symlink((p + ".fifo").c_str(), p.c_str());
    };
    const Make link_to_inventory = [](const std::string& p, const std::string& real) {
        return ::symlink(real.c_str(), p.c_str());
    };
    const char* const NO_DATA_FILE = "is not a true Belvane (version 1) data file";
    const char* const A_FOLDER = "x.BVN is a folder, not a Belvane data file";
    // Only the end of the message is matched, because the path in front of the name differs from
    // run to run.
    const char* const CANNOT_READ = "c.csv.";  // "cannot read <path>c.csv."
    struct Case {
        const char* what;
        const char* name;
        Make make;
        // The short names are placeholders that the loop replaces with quoted paths. Each occurs
        // at most once in a command, and the replacement relies on that.
        std::vector<std::string> commands;  // with x.BVN, c.csv, HOME.BVN and good.csv as the names
        int status;
        const char* message;
    };
    // Import belongs in this list because all these cases are refused. The link to a real
    // inventory has its own list without import, since REAL.BVN must come out of every case with
    // the same bytes.
    const std::vector<std::string> on_inventory = {"info x.BVN", "export x.BVN", "import x.BVN good.csv"};
    const std::vector<std::string> on_csv = {"import HOME.BVN c.csv"};
    const Case cases[] = {
        {"a FIFO", "x.BVN", fifo, on_inventory, 1, NO_DATA_FILE},
        {"a link to /dev/zero", "x.BVN", dev_zero, on_inventory, 1, NO_DATA_FILE},
        {"a directory", "x.BVN", directory, on_inventory, 1, A_FOLDER},
        {"a sparse file of 1 GB", "x.BVN", sparse, on_inventory, 1, NO_DATA_FILE},
        {"a link to a FIFO", "x.BVN", link_to_fifo, on_inventory, 1, NO_DATA_FILE},
        {"a link to an inventory", "x.BVN", link_to_inventory, {"info x.BVN", "export x.BVN"}, 0, ""},
        {"a FIFO", "c.csv", fifo, on_csv, 1, CANNOT_READ},
        {"a link to /dev/zero", "c.csv", dev_zero, on_csv, 1, CANNOT_READ},
        {"a directory", "c.csv", directory, on_csv, 1, CANNOT_READ},
        {"a link to a FIFO", "c.csv", link_to_fifo, on_csv, 1, CANNOT_READ},
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves terabytes of address space, so no limit of it
    // can hold: its own limit on what the program allocates stands in.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string limit = "ASAN_OPTIONS='" + std::string(options ? options : "") + ":malloc_limit_mb=256' ";
    const long most_kb = 96 * 1024;
#else
    // ulimit -v counts in KB, so 262144 is 256 MB, the same figure as the sanitizer's limit above.
    // The limit is set in the shell and survives the exec, so it holds for the tool as well.
    const std::string limit = "ulimit -v 262144; ";
    const long most_kb = 32 * 1024;
#endif
    // The starting bytes are kept so that each case can show that neither inventory changed.
    const std::string real = read_bytes(path_of("REAL.BVN")), home = read_bytes(path_of("HOME.BVN"));
    for (const Case& c : cases) {
        const std::string path = path_of(c.name);
        ASSERT_EQ(c.make(path, path_of("REAL.BVN")), 0) << c.what;
        const Look before = look(path);
        // Taken by value because the loop rewrites it. The trace is built before the rewriting and
        // so shows the short, readable names.
        for (std::string command : c.commands) {
            SCOPED_TRACE(std::string(c.name) + " is " + c.what + ": belvane-tool " + command);
            for (const char* name : {"x.BVN", "c.csv", "HOME.BVN", "good.csv"})
                if (const auto at = command.find(name); at != std::string::npos)
                    command.replace(at, std::strlen(name), quoted(name));
            // exec lets timeout take the shell's place, so the process waited for below is timeout
            // itself. With -s KILL an overrun ends in status 137, which is 128 + 9, and not in
            // timeout's usual 124.
            const std::string line = limit + "exec timeout -s KILL 20 '" + std::string(BELVANE_TOOL) + "' " + command +
                                     " >/dev/null 2>'" + path_of("err") + "'";
            // A plain fork instead of tool(), because wait4 can then report the memory use of this
            // one run. timeout waits for the tool, so the figure includes the tool's own peak.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The lines after execl are reached only if the shell could not be started. _exit is
            // needed there: a normal exit would run the test program's own cleanup and flush its
            // buffers a second time.
            if (child == 0) {
                ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int raw = 0;
            struct rusage usage {};
            ASSERT_EQ(::wait4(child, &raw, 0, &usage), child);
            const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            const std::string err = read_bytes(path_of("err"));
            // Checked before the expected status, so that a hang is reported as one and not just
            // as a wrong number.
            ASSERT_NE(status, 137) << "still running after 20 s";
            EXPECT_EQ(status, c.status) << err;
            // The successful case expects an empty string, which every text contains, so there
            // only the status and the checks below count.
            EXPECT_THAT(err, HasSubstr(c.message));
            if (c.status != 0) {
                EXPECT_THAT(err, testing::StartsWith("belvane-tool: "));
            }
            // A sanitizer abort can also end with status 1, so without this line it might be taken
            // for an orderly refusal.
            EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
            // Linux gives ru_maxrss in KB, which is why the limits are written as megabytes times
            // 1024.
            EXPECT_LT(usage.ru_maxrss, most_kb) << "peak resident memory in KB";
        }
        EXPECT_EQ(look(path), before) << c.name << " is " << c.what << ": it was changed";
        EXPECT_EQ(read_bytes(path_of("REAL.BVN")), real) << c.what;
        EXPECT_EQ(read_bytes(path_of("HOME.BVN")), home) << c.what;
        // With -f it does not matter that most cases leave no .fifo file. Removing a link leaves
        // its target alone, so REAL.BVN is still there for the next case.
        const std::string clear = "rm -rf '" + path + "' '" + path + ".fifo'";
        ASSERT_EQ(std::system(clear.c_str()), 0);
    }
}

TEST_F(ToolTest, ExportAndImportRoundTripAnInventory) {
    // Everything is already in the form export writes: quotes only where needed, two-digit years,
    // amounts with two decimals and thousands commas. That is why the output can be compared with
    // the input text itself.
    const std::string rows =
        "Books,Den,\"Atlas, of the world\",Acme,\"12\"\" globe\",,Blue,1990,S-1,\"1,200.00\",05/03/95,"
        "Shop,Receipt,00/00/00,0.00,0.00,Homeowner's Policy,\"first line\r\nsecond \"\"line\"\"\"\r\n"
        "China,Attic,Plate,,,,,,,0.00,00/00/00,,,00/00/00,0.00,0.00,,\r\n"
        "Clocks,Hall Closets,Cuckoo \xc3\xa9t\xc3\xa9,,,,,,,9.50,12/25/19,,,00/00/00,0.00,0.00,,\r\n";
    write_bytes(path_of("in.csv"), HEADING + rows);
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    ToolRun r = tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Imported 3 records"));
    r = tool("export " + quoted("HOME.BVN"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, HEADING + rows);

    // The imported file is a saved one: only its records, in order.
    ASSERT_TRUE(open_bytes(read_bytes(path_of("HOME.BVN"))));
    EXPECT_EQ(file.total_count, 3);
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, v));
    EXPECT_EQ(v.field(2), "Atlas, of the world");
    // Doubled quotes are only the CSV spelling; the stored text holds single ones, and the CR LF
    // inside the value is kept.
    EXPECT_EQ(v.description_text(), "first line\r\nsecond \"line\"");

    // Again, into a second inventory, from the export.
    write_bytes(path_of("again.csv"), r.out);
    ASSERT_EQ(tool("new " + quoted("COPY.BVN")).status, 0);
    ASSERT_EQ(tool("import " + quoted("COPY.BVN") + " " + quoted("again.csv")).status, 0);
    // Both files started from `new` and differ only in which CSV fed them, so equal bytes show
    // that the export lost nothing import needs.
    EXPECT_EQ(read_bytes(path_of("COPY.BVN")), read_bytes(path_of("HOME.BVN")));
}

TEST_F(ToolTest, ImportTakesTheFormsOfDatesAndAmountsThatMeanOneValue) {
    // The first row gives 1234.5 as 1,234.50, 5/3/95 as 05/03/95, 12/25/1995 as 12/25/95, $12 as
    // 12.00 and .5 as 0.50. The backslashes between question marks keep the compiler from seeing a
    // trigraph: two question marks and a slash would mean a backslash.
    write_bytes(path_of("in.csv"), HEADING + "Books,,,,,,,,,1234.5,5/3/95,,,12/25/1995,$12,.5,,\r\n" +
                                       "Books,,,,,,,,,\"1,234,567\",?\?/00/?\?,,,1/2/2005,,0.00,,\r\n");
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    ASSERT_EQ(tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv")).status, 0);
    ToolRun r = tool("export " + quoted("HOME.BVN"));
    EXPECT_THAT(r.out, HasSubstr("\"1,234.50\",05/03/95,,,12/25/95,12.00,0.50,,\r\n"));
    // An empty cell stays empty, and a "??" part stays as it is.
    EXPECT_THAT(r.out, HasSubstr("\"1,234,567.00\",?\?/00/?\?,,,01/02/05,,0.00,,\r\n"));
}

TEST_F(ToolTest, BadCsvIsRefusedNamingTheRowAndLeavesTheFileAsItWas) {
    // A valid row placed before a bad one moves the bad row's number, the heading being row 1. It
    // also shows that valid rows are not stored when a later one fails.
    const std::string good = "Books,Den,Atlas,,,,,,,0.00,00/00/00,,,00/00/00,0.00,0.00,,\r\n";
    struct Case {
        const char* name;
        std::string csv;
        const char* error;
    };
    // Ten commas put the date in column 11, and nine in the next helper put the price in column
    // 10. The quotes keep a value such as 1.234,50 in one cell, so the amount check sees it whole.
    auto date_row = [](std::string_view date) { return "Books,,,,,,,,,,\"" + std::string(date) + "\",,,,,,,\r\n"; };
    auto price_row = [](std::string_view price) { return "Books,,,,,,,,,\"" + std::string(price) + "\",,,,,,,,\r\n"; };
    // Several cases sit just past a limit: 60 characters where 59 fit, 19 values where 18 are
    // needed, and a description of 1500. In the line-end case 1496 letters and two line feeds make
    // 1498, and storing each line feed as CR LF brings it to 1500.
    const Case cases[] = {
        {"too few values", HEADING + good + "Books,Den\r\n", "row 3: it has 2 values; each row needs 18"},
        {"too many values", HEADING + "Books" + std::string(18, ',') + "\r\n", "row 2: it has 19 values"},
        {"value too long", HEADING + good + "Books,Den," + std::string(60, 'x') + ",,,,,,,,,,,,,,,\r\n",
         "row 3, column 3 (\"Item Name\"): is 60 characters long; it can hold at most 59"},
        {"description too long", HEADING + "Books,,,,,,,,,,,,,,,,," + std::string(1500, 'd') + "\r\n",
         "row 2, column 18 (\"Description\"): is 1500 characters long"},
        // 1498 characters, but each lone LF is stored as CR LF.
        {"description too long with its line ends",
         HEADING + "Books,,,,,,,,,,,,,,,,,\"" + std::string(1496, 'd') + "\n\n\"\r\n",
         "row 2, column 18 (\"Description\"): is 1500 characters long (line breaks count two)"},
        {"tilde", HEADING + "Bo~oks,,,,,,,,,,,,,,,,,\r\n", "row 2, column 1 (\"Category\"): holds a \"~\""},
        {"line break in a field", HEADING + "\"Bo\r\noks\",,,,,,,,,,,,,,,,,\r\n",
         "row 2, column 1 (\"Category\"): holds a line break"},
        {"bar in a pick list", HEADING + "Books|Tapes,,,,,,,,,,,,,,,,,\r\n",
         "row 2, column 1 (\"Category\"): holds a \"|\""},
        {"invalid date", HEADING + good + good + date_row("13/01/95"),
         "row 4, column 11 (\"Purchase Date\"): \"13/01/95\" is not a valid date"},
        {"four-digit year of another century", HEADING + date_row("12/31/1915"),
         "\"12/31/1915\" has the year 1915, which a date here cannot hold: it keeps two digits, and 15 reads "
         "as 2015"},
        {"date with dashes", HEADING + date_row("5-3-95"), "\"5-3-95\" is not a date in the form MM/DD/YY"},
        {"date with a three-digit year", HEADING + date_row("5/3/195"), "is not a date in the form"},
        {"date with text after it", HEADING + date_row("12/31/99x"), "is not a date in the form"},
        {"negative amount", HEADING + price_row("-3"),
         "row 2, column 10 (\"Purchase Price\"): \"-3\" is not an amount such as 1,234.50"},
        {"decimal comma", HEADING + price_row("1.234,50"), "\"1.234,50\" is not an amount"},
        {"three decimals", HEADING + price_row("12.345"), "\"12.345\" is not an amount"},
        {"exponent", HEADING + price_row("1e6"), "\"1e6\" is not an amount"},
        {"words", HEADING + price_row("abc"), "\"abc\" is not an amount"},
        {"commas out of place", HEADING + price_row("12,34"), "\"12,34\" is not an amount"},
        {"character Windows-1252 has not", HEADING + "Snow \xE2\x98\x83,,,,,,,,,,,,,,,,,\r\n",
         "row 2, column 1 (\"Category\"): holds the character \"\xE2\x98\x83\" (U+2603), which the data file "
         "(Windows-1252) cannot hold"},
        {"bytes that are no UTF-8", HEADING + "Caf\xE9,,,,,,,,,,,,,,,,,\r\n",
         "holds bytes that are not UTF-8 text (if the file comes from an older program, try --encoding "
         "windows-1252)"},
        {"empty first fields", HEADING + ",,,Acme,,,,,,,,,,,,,,\r\n", "row 2: \"Category\", \"Location\" and"},
        {"unclosed quote", HEADING + good + "\"Books,,,\r\n", "row 3: a quoted value is not closed"},
        {"stray quote", HEADING + "Bo\"oks,,,,,,,,,,,,,,,,,\r\n", "row 2: a quote stands inside a value"},
        {"no heading", good, "row 1: the first row must be the heading Category,Location,"},
        {"nothing at all", "", "row 1: the first row must be the heading"},
    };
    // One record is already there, so an import that rewrote the file with its records missing
    // would be noticed.
    std::string original = new_file_bytes() + record({"Lamps", "", "Old lamp"});
    for (const Case& c : cases) {
        // Both files are written anew for every case, so one case cannot affect the next.
        write_bytes(path_of("HOME.BVN"), original);
        write_bytes(path_of("in.csv"), c.csv);
        ToolRun r = tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv"));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_THAT(r.err, HasSubstr(c.error)) << c.name;
        EXPECT_THAT(r.err, HasSubstr("Nothing was imported.")) << c.name;
        EXPECT_EQ(read_bytes(path_of("HOME.BVN")), original) << c.name;
        // A refused import must leave nothing behind beside the inventory either.
        EXPECT_FALSE(file_exists(path_of("TEMP.BK"))) << c.name;
    }
}

TEST_F(ToolTest, AMessageShowsAWindows1252CellAsText) {
    write_bytes(path_of("HOME.BVN"), new_file_bytes());
    // The literal is split after \x80 because a hex escape takes every hex digit that follows, and
    // "12" would become part of it. In Windows-1252 byte 0x80 is the euro sign, which the message
    // must show as the UTF-8 bytes E2 82 AC.
    write_bytes(path_of("in.csv"), HEADING +
                                       "Books,,,,,,,,,\x80"
                                       "12,,,,,,,,\r\n");
    ToolRun r = tool("import --encoding windows-1252 " + quoted("HOME.BVN") + " " + quoted("in.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("(\"Purchase Price\"): \"\xE2\x82\xAC"
                                 "12\" is not an amount"));
}

TEST_F(ToolTest, ImportStopsAtTheRecordLimit) {
    std::string many = new_file_bytes();
    // INDEX_SIZE is 5000, so this makes 4998 records. Two more rows would pass the limit of 4999,
    // while one more just reaches it.
    for (int i = 0; i < INDEX_SIZE - 2; ++i) many += record({"Books"});
    write_bytes(path_of("HOME.BVN"), many);
    const std::string row = "Books,,,,,,,,,,,,,,,,,\r\n";
    write_bytes(path_of("in.csv"), HEADING + row + row);
    ToolRun r = tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("limit of 4999"));
    // The first of the two rows would have fitted, but it is not stored without the second. The
    // file therefore still holds 4998 records for the run below.
    EXPECT_EQ(read_bytes(path_of("HOME.BVN")), many);
    write_bytes(path_of("in.csv"), HEADING + row);
    EXPECT_EQ(tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv")).status, 0);
}

// A saved file with every awkward value the form can store: the longest
// values, formulas to a spreadsheet, apostrophes, quotes and commas,
// Windows-1252 characters (and one of its undefined bytes), unsure and
// empty dates, amounts with no third comma, descriptions of several lines.
std::string awkward_records() {
    // 59 characters is the most a field can hold.
    const std::string longest(59, 'x');
    std::string long_description;
    while (long_description.size() < 1497) long_description += "line, \"quoted\"\r\n";
    // The loop adds 16 characters at a time and stops at 1504. Cutting to 1499 gives the longest
    // description import accepts, and it ends inside a quoted word with the quote left open.
    long_description.resize(1499);
    // Each list holds the 17 fields before the description, which is passed to `rec` separately.
    const std::vector<std::string> a = {
        "=SUM(A1:A9)",     "+1 Den",     "-dash", "@home", "'=quoted", "'tis", "Blue", "", "",
        "1234,567,890.00", "?\?/00/?\?", "",      "",      "12/31/99", "0.00", "",     ""};
    // The first value holds a curly apostrophe, a euro sign, a dash and curly double quotes in
    // Windows-1252. The blanks after "Hall" and before "Shelf" must survive as well.
    const std::vector<std::string> b = {"Caf\xE9 \x92\x80\x96\x93\x94",
                                        "Hall ",
                                        " Shelf",
                                        longest,
                                        "a,b",
                                        "\"q\"",
                                        "",
                                        "1995",
                                        "S|1",
                                        "999,999.00",
                                        "02/29/00",
                                        "x",
                                        "y",
                                        "00/00/00",
                                        "12.00",
                                        "1,234.50",
                                        "\x81"};
    // Values that already begin with apostrophes test that the mark export adds can be told apart
    // from the user's own.
    const std::vector<std::string> c = {"''=twice", "'",        "''", "-", "=", "@", "+", "", "",
                                        "0.00",     "00/00/00", "",   "",  "",  "",  "",  ""};
    // Builds the stored form of a record: each field ends in a line feed, then comes the
    // description, closed by a tilde. This is why import refuses a tilde or a line break in a
    // field.
    auto rec = [](const std::vector<std::string>& v, std::string_view description) {
        std::string out;
        for (const std::string& s : v) out += s + "\n";
        return out + std::string(description) + "~";
    };
    // No-break and soft-hyphen bytes, values of blanks, an empty
    // description and one of a line break, the other undefined bytes.
    const std::vector<std::string> d = {"Books",
                                        " ",
                                        "  ",
                                        "\xA0x\xA0",
                                        "a\xAD"
                                        "b",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "0.00",
                                        "00/00/00",
                                        "",
                                        "",
                                        "00/00/00",
                                        "0.00",
                                        "0.00",
                                        ""};
    // Only the third field is filled among the first three. Import refuses a row in which all
    // three are empty, so this is the sparsest start a record can have.
    const std::vector<std::string> e = {"",
                                        "",
                                        "Vase",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "0.00",
                                        "00/00/00",
                                        "",
                                        "",
                                        "00/00/00",
                                        "0.00",
                                        "0.00",
                                        "\x8D\x8F\x90\x9D"};
    // The export test picks rows by number, with the heading as row 0, so the order of the records
    // matters: `a` is row 1, `b` row 2 and `c` row 3.
    return rec(a, "\r\nstarts with a line break") + rec(b, long_description) + rec(c, "\t-5 \xE9t\xE9\r\n=1+1") +
           rec(d, "") + rec(e, "\r\n");
}

// The bytes of a saved file: the header as a save writes it.
std::string saved_header() {
    std::string header = new_file_bytes();
    const std::string layout = "2 3 4 10 9\n";
    // A save leaves a blank after the last number of the layout line and `new` does not, so the
    // saved header is one byte longer. Comparing an imported file with a new file's header would
    // fail on that byte.
    header.replace(header.find(layout), layout.size(), "2 3 4 10 9 \n");
    return header;
}

TEST_F(ToolTest, ExportThenImportGivesBackTheSameFile) {
    const std::string original = saved_header() + awkward_records();
    struct Way {
        const char* export_options;
        const char* import_options;
    };
    // Export and import must agree on --raw, since the plain export adds apostrophes that the
    // plain import takes off again. The pairs also cover both spellings of the encoding option and
    // both orders of the options.
    for (const Way& way : {Way{"", ""}, Way{"--raw", "--raw"}, Way{"--encoding windows-1252", "--encoding=cp1252"},
                           Way{"--raw --encoding windows-1252", "--encoding windows-1252 --raw"}}) {
        SCOPED_TRACE(way.export_options);
        write_bytes(path_of("HOME.BVN"), original);
        ToolRun r = tool(std::string("export ") + way.export_options + " " + quoted("HOME.BVN"));
        ASSERT_EQ(r.status, 0) << r.err;
        write_bytes(path_of("out.csv"), r.out);
        // `new` never replaces a file, so the copy from the previous pass has to go first.
        std::remove(path_of("COPY.BVN").c_str());
        ASSERT_EQ(tool("new " + quoted("COPY.BVN")).status, 0);
        r = tool(std::string("import ") + way.import_options + " " + quoted("COPY.BVN") + " " + quoted("out.csv"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_bytes(path_of("COPY.BVN")), original);
    }
}

TEST_F(ToolTest, ExportKeepsFormulasFromRunningInASpreadsheet) {
    write_bytes(path_of("HOME.BVN"), saved_header() + awkward_records());
    csv::ParseResult safe = csv::parse(tool("export " + quoted("HOME.BVN")).out);
    csv::ParseResult raw = csv::parse(tool("export --raw " + quoted("HOME.BVN")).out);
    // Five records and the heading.
    ASSERT_EQ(safe.rows.size(), 6u);
    ASSERT_EQ(raw.rows.size(), 6u);
    // A value that starts with =, +, - or @ gets an apostrophe in front. So does '=quoted, which
    // already has one, so that taking one off gives back the original; 'tis stays as it is,
    // because no formula sign follows its apostrophe.
    EXPECT_THAT(std::vector<std::string>(safe.rows[1].begin(), safe.rows[1].begin() + 7),
                ElementsAre("'=SUM(A1:A9)", "'+1 Den", "'-dash", "'@home", "''=quoted", "'tis", "Blue"));
    EXPECT_THAT(std::vector<std::string>(raw.rows[1].begin(), raw.rows[1].begin() + 7),
                ElementsAre("=SUM(A1:A9)", "+1 Den", "-dash", "@home", "'=quoted", "'tis", "Blue"));
    // A line break at the start of a value is marked in the same way.
    EXPECT_EQ(safe.rows[1][17], "'\r\nstarts with a line break");
    EXPECT_THAT(std::vector<std::string>(safe.rows[3].begin(), safe.rows[3].begin() + 7),
                ElementsAre("'''=twice", "'", "''", "'-", "'=", "'@", "'+"));
    // UTF-8 unless asked otherwise; the undefined byte 0x81 as U+0081.
    EXPECT_EQ(safe.rows[2][0], "Caf\xC3\xA9 \xE2\x80\x99\xE2\x82\xAC\xE2\x80\x93\xE2\x80\x9C\xE2\x80\x9D");
    EXPECT_EQ(safe.rows[2][16], "\xC2\x81");
    EXPECT_THAT(tool("--help").out, HasSubstr("--raw"));
}

TEST_F(ToolTest, ImportStoresALoneLineFeedOfADescriptionAsTheFormDoes) {
    // Lone line feeds are mixed with one CR LF, which must not gain a second CR when the others
    // are converted.
    write_bytes(path_of("in.csv"), HEADING + "Books,,,,,,,,,,,,,,,,,\"one\ntwo\r\nthree\n\"\r\n");
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    ASSERT_EQ(tool("import " + quoted("HOME.BVN") + " " + quoted("in.csv")).status, 0);
    // The line feed at the front ends the empty field before the description, and the tilde closes
    // the record.
    EXPECT_THAT(read_bytes(path_of("HOME.BVN")), testing::EndsWith("\none\r\ntwo\r\nthree\r\n~"));
}

TEST_F(ToolTest, AFileOfMoreRecordsThanTheProgramOpensStillGivesItsRecordsUp) {
    // Two crashes during saves near the limit leave this many record starts.
    const int count = INDEX_SIZE + 1;
    std::string many = saved_header();
    // Numbered names from Item 0 to Item 5000 let the export check below show that the last record
    // came through.
    for (int i = 0; i < count; ++i) many += record({"Books", "", "Item " + std::to_string(i)});
    // The program's own open must fail on this file. The tool runs below read the same FULL.BVN,
    // so its bytes have to be on disk from this call.
    ASSERT_FALSE(open_bytes(many, "FULL.BVN"));
    EXPECT_THAT(messages.shown().back().text, HasSubstr("belvane-tool export writes them all"));

    ToolRun info = tool("info " + quoted("FULL.BVN"));
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("Records:     5001 (more than belvane can open: export them"));
    // Import needs the index: it is refused with the way out, and changes nothing.
    write_bytes(path_of("one.csv"), HEADING + "Books,,,,,,,,,,,,,,,,,\r\n");
    ToolRun refused = tool("import " + quoted("FULL.BVN") + " " + quoted("one.csv"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("belvane-tool export writes them all"));
    ToolRun exported = tool("export " + quoted("FULL.BVN"));
    ASSERT_EQ(exported.status, 0) << exported.err;
    csv::ParseResult rows = csv::parse(exported.out);
    // All 5001 records and the heading, so export is not held to the limit that stops the program
    // from opening the file.
    ASSERT_EQ(rows.rows.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(rows.rows.back()[2], "Item 5000");

    // What the message says to do: the rows into new files of at most 4999.
    std::string first = HEADING, second = HEADING;
    // Starts at 1 because both texts already have a heading. Rows 1 to 4999 go into the first file
    // and the remaining two, 5000 and 5001, into the second.
    for (std::size_t i = 1; i < rows.rows.size(); ++i)
        (i < INDEX_SIZE ? first : second) += csv::format_row(rows.rows[i]);
    write_bytes(path_of("first.csv"), first);
    write_bytes(path_of("second.csv"), second);
    ASSERT_EQ(tool("new " + quoted("A.BVN")).status, 0);
    ASSERT_EQ(tool("new " + quoted("B.BVN")).status, 0);
    EXPECT_EQ(tool("import " + quoted("A.BVN") + " " + quoted("first.csv")).status, 0);
    EXPECT_EQ(tool("import " + quoted("B.BVN") + " " + quoted("second.csv")).status, 0);
    // The two new files hold the same records but have a header each, so together they are longer
    // than the full file by exactly one header.
    EXPECT_EQ(read_bytes(path_of("A.BVN")).size() + read_bytes(path_of("B.BVN")).size(),
              many.size() + saved_header().size());
    EXPECT_EQ(read_bytes(path_of("FULL.BVN")), many);
}

// A 64 MB CSV with a wrong heading is refused once its first row is read:
// the import never holds the file, so it runs in little memory (under an
// address-space limit where the build allows one) and quickly.
TEST_F(ToolTest, AHugeCsvWithAWrongHeadingIsRefusedInLittleMemory) {
    constexpr std::size_t SIZE = 64u << 20;
    struct Case {
        const char* name;
        std::string_view unit;
        const char* error;
    };
    // A file of commas alone never ends its first row, so the limit on row length must stop it. In
    // the other two, rows end at once and the heading check has to refuse the file without reading
    // on.
    const Case cases[] = {
        {"commas", ",", "row 1: the row is longer than 65536 bytes"},
        {"rows of a comma", ",\n", "row 1: the first row must be the heading"},
        {"blank lines", "\n", "row 1: the first row must be the heading"},
    };
    ASSERT_EQ(tool("new " + quoted("HOME.BVN")).status, 0);
    const std::string before = read_bytes(path_of("HOME.BVN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The unit is repeated to a block of 1 MB, which is then written 64 times. The stream
            // is closed at the end of this scope, so everything is on disk before the tool starts.
            std::string block;
            while (block.size() < (1u << 20)) block += c.unit;
            std::ofstream out(path_of("huge.csv"), std::ios::binary | std::ios::trunc);
            for (std::size_t written = 0; written < SIZE; written += block.size())
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves terabytes of address space, so no limit of
        // it can hold; freed memory is not held back for checking either.
        const std::string limit = "ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0 ";
        const long most_kb = 96 * 1024;
#else
        const std::string limit = "ulimit -v 262144; ";
        // Half the size of the CSV, so a tool that held the whole file in memory would fail the
        // check.
        const long most_kb = 32 * 1024;
#endif
        const std::string command = limit + "exec timeout 60 '" + std::string(BELVANE_TOOL) + "' import " +
                                    quoted("HOME.BVN") + " " + quoted("huge.csv") + " 2>'" + path_of("err") + "'";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        struct rusage usage {};
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        ASSERT_TRUE(WIFEXITED(status));
        // timeout is used without -s KILL here, so an overrun shows as 124 and not as 137.
        EXPECT_EQ(WEXITSTATUS(status), 1) << "124 means it ran past the time limit";
        EXPECT_THAT(read_bytes(path_of("err")), HasSubstr(c.error));
        EXPECT_LT(usage.ru_maxrss, most_kb) << "peak resident memory in KB";
        EXPECT_EQ(read_bytes(path_of("HOME.BVN")), before);
    }
}

TEST(Csv, ParsesQuotedValuesAndBothLineEnds) {
    // The input starts with a UTF-8 byte order mark, which must not become part of the first
    // value. It also holds a blank line, which gives no row, and a last row without a line end.
    csv::ParseResult r = csv::parse(
        "\xEF\xBB\xBF"
        "a,\"b,c\",\"d\"\"e\"\r\n\"multi\r\nline\",,\n\nlast");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_THAT(r.rows[0], ElementsAre("a", "b,c", "d\"e"));
    EXPECT_THAT(r.rows[1], ElementsAre("multi\r\nline", "", ""));
    EXPECT_THAT(r.rows[2], ElementsAre("last"));
    EXPECT_EQ(csv::format_row({"a", "b,c", "d\"e", "x\ny", ""}), "a,\"b,c\",\"d\"\"e\",\"x\ny\",\r\n");
    // A value that itself begins with the bytes of a byte order mark is quoted, so that it cannot
    // be mistaken for the mark of a file when it comes first.
    EXPECT_EQ(csv::format_row({"\xEF\xBB\xBFx"}), "\"\xEF\xBB\xBFx\"\r\n");
    csv::ParseResult bad = csv::parse("a\r\n\"b\"c\r\n");
    // Text after a closing quote is an error, and rows are counted from 1, so the fault is in row
    // 2.
    EXPECT_EQ(bad.error_row, 2);
}

}  // namespace
}  // namespace belvane::test_support
