// belvane as installed desktop software: its command line, a data file named
// there opened as Open opens a chosen one (the same checks and messages),
// and the help document found beside the program, with a topic for each
// dialog that opens it.
#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include "report/qt/list_layout_dialog.h"
#include "report/qt/list_view_dialog.h"
#include "select/qt/selection_dialogs.h"
#include "select/qt/sort_dialog.h"
#include "window/qt/launch.h"
#include "window/qt/single_instance.h"
#include "window_fixture.h"

namespace belvane::window::test {
namespace {

// Keeps an empty argument as an element: args({""}) is a list of one empty string, which the
// parser must tell apart from no argument at all.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list) out << QString::fromUtf8(a);
    return out;
}

TEST(BelvaneCommandLine, OptionsAndOneFileAreRead) {
    CommandLine line = parse_command_line({});
    EXPECT_FALSE(line.help || line.version);
    EXPECT_TRUE(line.file.isEmpty());
    EXPECT_TRUE(line.error.isEmpty());

    // The path comes back exactly as given and is not looked up here. A missing file is reported
    // later, when the name is opened.
    line = parse_command_line(args({"/home/ann/HOME.BVN"}));
    EXPECT_EQ(line.file, QStringLiteral("/home/ann/HOME.BVN"));
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_TRUE(parse_command_line(args({"--help"})).help);
    EXPECT_TRUE(parse_command_line(args({"-h"})).help);
    EXPECT_TRUE(parse_command_line(args({"--version"})).version);
    // After "--" a name that starts with a dash is a file.
    EXPECT_EQ(parse_command_line(args({"--", "-odd.BVN"})).file, QStringLiteral("-odd.BVN"));
    // A lone dash is taken as a file name without a "--" before it.
    EXPECT_EQ(parse_command_line(args({"-"})).file, QStringLiteral("-"));
}

TEST(BelvaneCommandLine, WrongCommandLinesGiveAReason) {
    // An unknown option, two files, an empty name, and an unknown option after a file. The last
    // shows that a file name does not end the options; "--" does that.
    for (const QStringList& wrong : {args({"--bogus"}), args({"A.BVN", "B.BVN"}), args({""}), args({"A.BVN", "-x"})})
        EXPECT_FALSE(parse_command_line(wrong).error.isEmpty()) << wrong.join(' ').toStdString();
}

TEST(BelvaneCommandLine, UsageAndVersion) {
    EXPECT_TRUE(usage_text().contains(QStringLiteral("FILE.BVN")));
    EXPECT_TRUE(usage_text().contains(QStringLiteral("--version")));
    EXPECT_TRUE(version_text().startsWith(QStringLiteral("belvane ")));
}

// The main window as main() builds it: its file dialogs behind the preset
// that a named file answers.
class NamedFileTest : public WindowTest {
protected:
    // The window and open_named must share the same preset_. With any other dialogs behind the
    // window, the name given to open_named_file would not reach its Open.
    void SetUp() override {
        WindowTest::SetUp();
        window_ = std::make_unique<MainWindow>(Services{files_, messages_, memory_}, preset_);
        window_->show();
    }
    // The result is taken first, then pending events run, so that the title and counters are up to
    // date when a test reads them.
    bool open_named(const std::string& file_path) {
        const bool opened = open_named_file(w(), preset_, QString::fromStdString(file_path));
        QApplication::processEvents();
        return opened;
    }
    // Wraps dialogs_: an ask that no name answers passes through to the scripted dialogs, where
    // open_asks counts it.
    PresetFileDialogs preset_{dialogs_};
};

TEST_F(NamedFileTest, ANamedDataFileOpensWithoutTheDialog) {
    const std::string file_path = make_inventory("HOME.BVN", 3);
    ASSERT_TRUE(open_named(file_path));
    EXPECT_EQ(dialogs_.open_asks, 0);
    EXPECT_TRUE(messages_.numbers().empty());
    EXPECT_EQ(title(), QStringLiteral("Belvane - HOME.BVN"));
    EXPECT_EQ(s().file.path, file_path);
    EXPECT_EQ(s().file.total_count, 3);
    EXPECT_EQ(counter(COUNTER_TOTAL), QStringLiteral("3"));

    // The name answered that one Open only: the next one asks.
    messages_.answer(Button::yes);
    // HOME.BVN is still open, so the command asks about closing it first. The queued yes lets it
    // go on to the dialog, and open_asks goes from 0 to 1.
    run(CMD_OPEN);
    EXPECT_EQ(dialogs_.open_asks, 1);
}

TEST_F(NamedFileTest, ARelativeNameOpensTheFileOfTheCurrentDirectory) {
    make_inventory("Attic.bvn", 1);
    // Relies on the fixture's directory being the current one. The bare name must be stored as the
    // full path, and the lower case extension is accepted.
    ASSERT_TRUE(open_named("Attic.bvn"));
    EXPECT_EQ(s().file.path, path("Attic.bvn"));
    EXPECT_EQ(title(), QStringLiteral("Belvane - Attic.bvn"));
}

TEST_F(NamedFileTest, OpensChecksAndMessagesApply) {
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is written and
        // the file closed before it is opened below.
        std::ofstream(path("notes.txt")) << "hello\n";
        EXPECT_FALSE(open_named(path("notes.txt")));
        EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_WRONG_EXTENSION});
    }
    // numbers() is compared as a whole list, so a message left from the step before would make the
    // next comparison fail.
    messages_.clear();
    {
        std::ofstream(path("BROKEN.BVN")) << "not an inventory\n";
        EXPECT_FALSE(open_named(path("BROKEN.BVN")));
        EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_NOT_A_DATA_FILE});
    }
    messages_.clear();
    {
        // Built by the same helper as the files that do open, so the refusal comes from its name.
        make_inventory("UNTITLED.BVN", 0);
        EXPECT_FALSE(open_named(path("UNTITLED.BVN")));
        EXPECT_EQ(messages_.numbers(), std::vector<int>{MSG_UNTITLED_CHOSEN});
    }
    EXPECT_FALSE(w().form_exists());
    EXPECT_EQ(title(), QStringLiteral("Belvane"));
    EXPECT_EQ(dialogs_.open_asks, 0);
}

TEST_F(NamedFileTest, AMissingFileIsNamedInTheLoadMessage) {
    EXPECT_FALSE(open_named(path("GONE.BVN")));
    // Stops the test if no message came, because front() on an empty list is undefined.
    ASSERT_EQ(messages_.numbers(), std::vector<int>{MSG_LOAD_FILE});
    EXPECT_NE(messages_.shown().front().text.find("GONE.BVN"), std::string::npos);
    EXPECT_FALSE(w().form_exists());
    // A failed open must not leave a new, empty file behind.
    EXPECT_FALSE(std::filesystem::exists(path("GONE.BVN")));
}

TEST_F(NamedFileTest, CancellingTheCloseOfTheOpenFileKeepsItAndForgetsTheName) {
    const std::string first = make_inventory("FIRST.BVN", 2);
    const std::string second = make_inventory("SECOND.BVN", 1);
    ASSERT_TRUE(open_named(first));
    messages_.answer(Button::no);  // do not close FIRST.BVN
    EXPECT_FALSE(open_named(second));
    EXPECT_EQ(s().file.path, first);
    // A name left in the preset would answer the next Open, which would then load SECOND.BVN
    // without showing a dialog.
    EXPECT_FALSE(preset_.has_preset());
    EXPECT_EQ(dialogs_.open_asks, 0);
}

TEST(BelvaneHelp, TheHelpDocumentIsFoundBesideTheProgram) {
    application();
    const QFileInfo help(help_document_path());
    EXPECT_EQ(help.fileName(), QStringLiteral("belvane-help.html"));
    EXPECT_TRUE(help.isFile()) << help.filePath().toStdString();
}

TEST(BelvaneHelp, TheDocumentHoldsATopicForEveryDialogContext) {
    application();
    QFile help(help_document_path());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << help.fileName().toStdString();
    const QByteArray document = help.readAll();
    EXPECT_TRUE(document.contains("id=\"contents\""));
    // The number is searched for with both quotes, so a context 12 is not satisfied by a topic
    // with the id 120.
    for (int context : {dialogs::HELP_SELECT_BY_KEY, dialogs::HELP_SELECT_BY_RANGE, dialogs::HELP_SORT,
                        report::HELP_LIST_LAYOUT, report::HELP_LIST_VIEW})
        EXPECT_TRUE(document.contains("id=\"" + QByteArray::number(context) + "\"")) << context;
}

}  // namespace
}  // namespace belvane::window::test

namespace belvane::window::test {
namespace {

TEST(SingleInstanceFiles, ASecondStartHandsItsFileToTheFirst) {
    application();
    // The process number in the key keeps two test runs at the same time from taking each other
    // for the first instance.
    const QString key = QStringLiteral("belvane-desktop-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    int activations = 0;
    QStringList files;
    QObject::connect(&first, &SingleInstance::activation_requested, [&] { ++activations; });
    QObject::connect(&first, &SingleInstance::open_requested, [&](const QString& f) { files << f; });

    // Blanks and letters outside ASCII show that the name crosses between the instances whole and
    // in an encoding that keeps it.
    const QString named = QStringLiteral("/home/ann/Möbel und Geräte/HAUS.BVN");
    {
        // The second instance is gone before the third starts, so its message must arrive even
        // though its sender no longer exists.
        SingleInstance second(key);
        EXPECT_FALSE(second.claim(named));
    }
    {
        SingleInstance third(key);  // without a file: only to the front
        EXPECT_FALSE(third.claim());
    }
    // The signals need a running event loop, which qWait provides. The loop ends as soon as both
    // starts have arrived, or after about five seconds.
    for (int waited = 0; activations < 2 && waited < 5000; waited += 10) QTest::qWait(10);
    EXPECT_EQ(activations, 2);
    // Two activations but one file: a start without a name must not request an open with an empty
    // one.
    EXPECT_EQ(files, QStringList{named});
}

}  // namespace
}  // namespace belvane::window::test

namespace belvane::window::test {
namespace {

TEST_F(NamedFileTest, AHandedOverFileWaitsForTheOpenDialogToClose) {
    make_inventory("LATER.BVN", 1);
    QDialog busy(&w());
    busy.setModal(true);
    busy.show();
    QApplication::processEvents();
    // Without an active modal dialog the file could open at once, and the wait below would prove
    // nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &busy);
    open_named_file_when_free(w(), preset_, QString::fromStdString(path("LATER.BVN")));
    // Events run during this wait, so an open that ignored the dialog would have time to show
    // itself.
    QTest::qWait(400);
    EXPECT_FALSE(w().form_exists());
    busy.close();
    for (int waited = 0; !w().form_exists() && waited < 3000; waited += 20) QTest::qWait(20);
    EXPECT_EQ(title(), QStringLiteral("Belvane - LATER.BVN"));
}

}  // namespace
}  // namespace belvane::window::test
