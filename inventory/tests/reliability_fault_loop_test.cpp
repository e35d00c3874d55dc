// The fault loop: every file command runs once cleanly to learn what it does,
// then again and again with call 1, 2, 3 ... of the file system failing (once,
// and separately from that call on), until a run reaches no fault. After each
// run: the messages are the command's own, a failure is never silent, every
// data file is wholly what it was (perhaps with whole appended records) or
// wholly what the clean run wrote, and once the fault is gone the command
// can be repeated to the clean result, so nothing the user did is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "reliability_rig.h"
#include "store_fixture.h"
#include "tool/commands.h"

namespace belvane::reliability {
namespace {

using test_support::new_file_bytes;
using test_support::record;

constexpr int ITEM_FIELD = 2;

std::string home_bytes() {
    return new_file_bytes() + record({"Books", "Den", "Atlas"}, "Leather bound\r\nSigned") +
           record({"Lighting Fixtures", "Hall", "Brass lamp"}) + record({"Furniture", "Den", "Oak chair"});
}

void write_home(Rig& rig) { put_bytes(rig.dir / "HOME.BVN", home_bytes()); }

void open_home(Rig& rig) {
    rig.dialogs.open_choice = rig.chosen("HOME.BVN");
    ASSERT_TRUE(open_file(rig.session));
}

// The user types into the record shown.
void type_item(Rig& rig, std::string_view text) {
    rig.form.typed.set_field(ITEM_FIELD, text);
    mark_changed(rig.session, true);
}

// An open file with one change already appended and another in the form.
void open_changed_home(Rig& rig) {
    write_home(rig);
    open_home(rig);
    type_item(rig, "Atlas of the world");
    ASSERT_TRUE(write_record(rig.session));
    rig.session.file.current = 1;
    rig.form.typed.clear();
    ASSERT_TRUE(
        read_record(rig.services, rig.session.file, rig.session.file.index[1], rig.session.definition, rig.form.typed));
    type_item(rig, "Brass lamp, polished");
}

// A new file with its first record typed in.
void new_typed(Rig& rig) {
    ASSERT_TRUE(new_file(rig.session));
    rig.form.typed.set_field(0, "Books");
    rig.form.typed.set_field(ITEM_FIELD, "Cookery");
    rig.dialogs.save_choice = rig.chosen("KEEP.BVN");
}

// The tool's own words on standard error (not a numbered message) count as
// this number among the messages shown.
constexpr int TOOL_SAID = 0;

bool import_rows(Rig& rig) {
    std::vector<std::string> words = {"belvane-tool", "import", rig.dir / "HOME.BVN", rig.dir / "ROWS.CSV"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream said;
    std::streambuf* previous = std::cerr.rdbuf(said.rdbuf());
    const bool done = run_tool(static_cast<int>(argv.size()), argv.data(), rig.services) == 0;
    std::cerr.rdbuf(previous);
    if (!said.str().empty()) rig.messages.show(TOOL_SAID, BoxStyle::error, "belvane-tool", said.str());
    return done;
}

const std::string CSV_ROWS =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n"
    "Books,Den,Dictionary,,,,,,,0.00,00/00/00,,,00/00/00,0.00,0.00,,Two volumes\r\n"
    "Tools,Shed,Hammer,,,,,,,12.50,00/00/00,,,00/00/00,0.00,0.00,,\r\n";

// When a run that failed must still reach the clean result once repeated.
enum class Retry {
    always,          // the session still holds everything the user did
    when_untouched,  // only when the failure left the file exactly as it was
    never,           // the command has gone ahead (Close, answer No)
};

struct Scenario {
    const char* name;
    std::vector<std::string> watched;  // the file that must end up new first
    std::set<int> failure_messages;
    std::function<void(Rig&)> prepare;
    std::function<bool(Rig&)> act;
    Retry retry = Retry::always;
    bool untouched_on_failure = false;  // a failure leaves the first file exactly as it was
};

const std::set<int> SAVE_MESSAGES = {MSG_APPEND, MSG_COPY_TO_TEMP, MSG_RENAME_TEMP, MSG_LOAD_FILE,
                                     MSG_INDEX,  MSG_READ_RECORD,  MSG_DISK_FULL};

std::set<int> with(std::set<int> set, std::initializer_list<int> more) {
    set.insert(more);
    return set;
}

const Scenario SCENARIOS[] = {
    {"Open",
     {"HOME.BVN"},
     {MSG_NOT_A_DATA_FILE, MSG_LOAD_FILE, MSG_INDEX, MSG_READ_RECORD},
     write_home,
     [](Rig& r) {
         r.dialogs.open_choice = r.chosen("HOME.BVN");
         return open_file(r.session);
     }},
    {"AppendRecord",
     {"HOME.BVN"},
     {MSG_APPEND, MSG_DISK_FULL},
     [](Rig& r) {
         write_home(r);
         open_home(r);
         type_item(r, "Atlas of the world");
     },
     [](Rig& r) { return write_record(r.session); }},
    {"SaveNamed", {"HOME.BVN"}, SAVE_MESSAGES, open_changed_home, [](Rig& r) { return save_file(r.session); }},
    {"SaveAsNamedOverAnother",
     {"OTHER.BVN", "HOME.BVN"},
     with(SAVE_MESSAGES, {MSG_RESTORE}),
     [](Rig& r) {
         put_bytes(r.dir / "OTHER.BVN", new_file_bytes() + record({"Garden", "Shed", "Spade"}));
         open_changed_home(r);
         r.dialogs.save_choice = r.chosen("OTHER.BVN");
     },
     [](Rig& r) { return save_file_as(r.session); }},
    {"SaveUntitled",
     {"KEEP.BVN"},
     with(SAVE_MESSAGES, {MSG_RESTORE}),
     new_typed,
     [](Rig& r) { return save_file(r.session); }},
    {"SaveAsUntitled",
     {"KEEP.BVN"},
     with(SAVE_MESSAGES, {MSG_RESTORE}),
     new_typed,
     [](Rig& r) { return save_file_as(r.session); }},
    {"CloseAnsweringNo",
     {"HOME.BVN"},
     {MSG_RESTORE},
     open_changed_home,
     [](Rig& r) {
         r.messages.answer(Button::no);
         return close_file(r.session);
     },
     Retry::never},
    {"CloseAnsweringYes",
     {"HOME.BVN"},
     SAVE_MESSAGES,
     open_changed_home,
     [](Rig& r) {
         r.messages.answer(Button::yes);
         return close_file(r.session);
     }},
    // All or nothing: a failed import leaves the data file exactly as it was.
    {"ToolImport",
     {"HOME.BVN"},
     with(SAVE_MESSAGES, {MSG_NOT_A_DATA_FILE, TOOL_SAID}),
     [](Rig& r) {
         write_home(r);
         put_bytes(r.dir / "ROWS.CSV", CSV_ROWS);
     },
     import_rows,
     Retry::when_untouched,
     true},
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

using Snapshot = std::vector<std::optional<std::string>>;

Snapshot snapshot(const Rig& rig, const Scenario& s) {
    Snapshot out;
    for (const std::string& name : s.watched) out.push_back(bytes_of(rig.dir / name));
    return out;
}

struct CleanRun {
    Snapshot before, after;
    std::set<int> messages;
    int calls = 0;
};

struct Plan {
    FileOp op;
    Fault fault;
    bool onwards;
};

std::string describe(const Plan& p, int nth) {
    static const char* const OPS[] = {"open",
                                      "close",
                                      "read",
                                      "write",
                                      "seek",
                                      "truncate",
                                      "sync",
                                      "size",
                                      "rename",
                                      "remove",
                                      "current_directory",
                                      "real_path",
                                      "identity",
                                      "path_identity",
                                      "set_attributes",
                                      "remove_unused",
                                      "hold",
                                      "any call"};
    static const char* const FAULTS[] = {"error", "short read", "disk full"};
    static_assert(std::size(OPS) == FILE_OP_COUNT + 1, "a name for every kind of call and for any");
    static_assert(std::size(FAULTS) == static_cast<std::size_t>(Fault::disk_full) + 1, "a name for every fault");
    std::ostringstream out;
    out << OPS[static_cast<int>(p.op)] << " #" << nth << (p.onwards ? " onwards" : " once") << ", "
        << FAULTS[static_cast<int>(p.fault)];
    return out.str();
}

class FaultLoop : public ::testing::TestWithParam<Scenario> {
protected:
    // Prepares a fresh rig and counts from the start of the command.
    static void prepare(Rig& rig, const Scenario& s) {
        s.prepare(rig);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        rig.messages.clear();
        rig.files.reset_counts();
    }

    static CleanRun clean_run(const Scenario& s) {
        Rig rig;
        CleanRun run;
        prepare(rig, s);
        run.before = snapshot(rig, s);
        EXPECT_TRUE(s.act(rig));
        run.after = snapshot(rig, s);
        for (int n : rig.messages.numbers()) run.messages.insert(n);
        run.calls = rig.files.calls(FileOp::any);
        for (int n : run.messages) EXPECT_EQ(s.failure_messages.count(n), 0u) << "message " << n << " without a fault";
        EXPECT_TRUE(run.after[0].has_value());
        return run;
    }

    // The state of every watched file after a failed or damaged run.
    static void check_files(const Scenario& s, const CleanRun& clean, const Snapshot& now) {
        for (std::size_t i = 0; i < s.watched.size(); ++i) {
            SCOPED_TRACE(s.watched[i]);
            const auto& old = clean.before[i];
            const auto& fresh = clean.after[i];
            if (now[i] == fresh) continue;
            if (!old) {
                EXPECT_FALSE(now[i].has_value()) << "a file that did not exist is neither absent nor complete";
                continue;
            }
            ASSERT_TRUE(now[i].has_value()) << "the data file is gone";
            ASSERT_EQ(now[i]->substr(0, old->size()), *old) << "the old content was changed";
            EXPECT_TRUE(whole_records(std::string_view(*now[i]).substr(old->size()), resources::FIELD_COUNT))
                << "a piece of a record was left at the end";
        }
    }

    // One run with one fault plan; false once no fault fired.
    static bool faulty_run(const Scenario& s, const CleanRun& clean, const Plan& plan, int nth) {
        SCOPED_TRACE(describe(plan, nth));
        Rig rig;
        prepare(rig, s);
        if (::testing::Test::HasFatalFailure()) return false;
        if (plan.onwards)
            rig.files.fail_from(plan.op, nth, plan.fault);
        else
            rig.files.fail(plan.op, nth, plan.fault);
        const bool done = s.act(rig);
        if (rig.files.faults_fired() == 0) {
            EXPECT_TRUE(done);
            EXPECT_EQ(snapshot(rig, s), clean.after);
            return false;
        }
        rig.files.clear_faults();
        const std::vector<int> shown = rig.messages.numbers();
        const Snapshot now = snapshot(rig, s);

        if (plan.fault == Fault::short_read) {
            // A short read is no failure: readers must ask again.
            EXPECT_TRUE(done);
            EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), clean.messages);
            EXPECT_EQ(now, clean.after);
            return true;
        }
        bool told = false;
        for (int n : shown) {
            const bool own = s.failure_messages.count(n) > 0;
            EXPECT_TRUE(own || clean.messages.count(n)) << "message " << n << " is not the command's";
            told = told || own;
        }
        if (!done) {
            EXPECT_TRUE(told) << "the command failed without a message";
        }
        check_files(s, clean, now);
        if (s.untouched_on_failure && !done) {
            EXPECT_EQ(now[0], clean.before[0]) << "a failed command changed the file";
        }

        const bool untouched = now[0] == clean.before[0];
        if (now[0] != clean.after[0] && (s.retry == Retry::always || (s.retry == Retry::when_untouched && untouched))) {
            rig.messages.clear();
            EXPECT_TRUE(s.act(rig)) << "the command cannot be repeated once the fault is gone";
            EXPECT_EQ(bytes_of(rig.dir / s.watched[0]), clean.after[0]) << "the repeated command lost something";
        }
        return true;
    }
};

TEST_P(FaultLoop, EveryFailingCallLeavesOldOrNewAndTheCommandCanBeRepeated) {
    const Scenario& s = GetParam();
    const CleanRun clean = clean_run(s);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(clean.calls, 0);
    const Plan plans[] = {
        {FileOp::any, Fault::error, false},       {FileOp::any, Fault::error, true},
        {FileOp::read, Fault::short_read, false}, {FileOp::read, Fault::short_read, true},
        {FileOp::write, Fault::disk_full, false}, {FileOp::write, Fault::disk_full, true},
    };
    int all_runs = 0;
    for (const Plan& plan : plans) {
        int runs = 0;
        for (int nth = 1; faulty_run(s, clean, plan, nth); ++nth) {
            ++runs;
            if (HasFatalFailure()) return;
        }
        // Every call of the clean run was failed in turn.
        if (plan.op == FileOp::any) {
            EXPECT_GE(runs, clean.calls) << describe(plan, runs);
        }
        all_runs += runs;
    }
    RecordProperty("faulty_runs", all_runs);
}

INSTANTIATE_TEST_SUITE_P(FileCommands, FaultLoop, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& test) { return test.param.name; });

}  // namespace
}  // namespace belvane::reliability
