// "param.srt", "system.srt" and the score table "result.srt": the readers'
// replacement rules, the writer's exact bytes, and the rules by which a
// result enters the table.
#include <cstring>
#include <tuple>
#include <vector>

#include "flow/scores.h"
#include "flow_fixture.h"
#include "platform/keyboard.h"

namespace {

// Exercises the settings reader and writer, the score table and the name entry against real files
// in the fixture's private folder, each of the file tests starting from an empty one. A typical
// test writes a file's bytes, calls the reader and checks the shared settings, tuning tables or
// score table; writer tests compare the bytes left behind. That state is global, so tests
// overwrite it with other values before a read, to prove that the result came from the read. Tests
// that need a name queue their keys first, because the entry then runs to its end inside one call.
std::string param_file(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

struct SettingsCase {
    int line;          // 0..6
    std::string text;  // what that line holds
    int expected;
};

class SettingsFile : public FlowTest {
protected:
    // Maps a line number of "param.srt", counted from 0, to the setting held there. The order of
    // the array must stay that of the file's lines, and the index is not checked, so it must lie
    // in 0..6.
    static int field(int line) {
        const GameSettings& s = game_settings();
        const int values[7] = {s.level, s.sound, s.line_length, s.buffer_size, s.stack_height, s.n_objects, s.n_stacks};
        return values[line];
    }
};

TEST_F(SettingsFile, EachValueIsReplacedWhenOutsideItsOwnRange) {
    // Limits are probed from both sides where they matter: level 8 stays and 9 becomes 0. The
    // sound value has no range and keeps only its low eight bits, so 256 gives 0 and -1 gives 255.
    // Buffer has 5 as its sole outcome here, as both 4 and 6 turn into it.
    const std::vector<SettingsCase> cases = {
        {0, "9   ; Level", 0},
        {0, "-1   ; Level", 0},
        {0, "8   ; Level", 8},
        {0, "99999999999999", 0},
        {1, "0   ; Sound", 0},
        {1, "1   ; Sound", 1},
        {1, "256   ; Sound", 0},
        {1, "-1", 255},
        {2, "0   ; Line", 7},
        {2, "1", 1},
        {3, "4   ; Buffer", 5},
        {3, "6", 5},
        {4, "3   ; Stack", 7},
        {4, "8", 7},
        {4, "4", 4},
        {5, "9   ; N objects", 4},
        {5, "8", 8},
        {6, "2   ; N stacks", 3},
        {6, "7", 7},
        // No number on the line: the built-in value.
        {2, "; Line", 7},
        {1, "", 1},
    };
    for (const SettingsCase& c : cases) {
        // All seven values are acceptable, so the one line swapped in below is the only cause of a
        // replacement.
        std::vector<std::string> lines = {"3", "1", "6", "5", "5", "6", "4"};
        lines[static_cast<std::size_t>(c.line)] = c.text;
        write("param.srt", param_file(lines));
        // Clears what the previous case left, so a value cannot pass by surviving from it.
        game_settings() = {};
        read_settings();
        EXPECT_EQ(field(c.line), c.expected) << "line " << c.line + 1 << " \"" << c.text << "\"";
    }
}

TEST_F(SettingsFile, ValuesAreCheckedOnlyAgainstTheirOwnRanges) {
    write("param.srt", param_file({"2", "0", "3", "5", "4", "4", "7"}));
    read_settings();
    // The unary plus hands the macro a copy. The settings are packed, with a one-byte sound
    // between two-byte values, and a packed field cannot be bound to the reference that EXPECT_EQ
    // takes.
    EXPECT_EQ(+game_settings().n_objects, 4);
    EXPECT_EQ(+game_settings().n_stacks, 7) << "4 kinds and 7 stacks pass, though the menu would not allow them";
    EXPECT_EQ(+game_settings().level, 2);
    EXPECT_EQ(+game_settings().line_length, 3);
    EXPECT_EQ(+game_settings().stack_height, 4);
}

TEST_F(SettingsFile, ShortFilesAndLongLinesKeepTheirPlaces) {
    // The 9 stands far along the first line and must be skipped with it. If the reader cut long
    // lines into pieces, 9 would be taken for the sound and each later value would slip by one
    // line. The last line has no line end at all.
    write("param.srt", std::string("4") + std::string(200, ' ') + "9\r\n0\n5");  // LF alone also ends a line
    // A stale value that differs from the built-in 3, so the check below shows that the reader
    // resets settings whose lines are missing.
    game_settings().n_stacks = 6;
    read_settings();
    EXPECT_EQ(+game_settings().level, 4);
    EXPECT_EQ(+game_settings().sound, 0);
    EXPECT_EQ(+game_settings().line_length, 5);
    EXPECT_EQ(+game_settings().n_stacks, 3) << "missing lines give the built-in values";
}

TEST_F(SettingsFile, TheWriterProducesDosLinesThatReadBackTheSame) {
    game_settings() = {6, 0, 4, 5, 5, 7, 5};
    write_settings();
    EXPECT_EQ(read("param.srt"),
              "6   ; Level\r\n0   ; Sound\r\n4   ; Line\r\n5   ; Buffer\r\n5   ; Stack\r\n7   ; N objects\r\n"
              "5   ; N stacks\r\n");
    // Without this reset the comparison would succeed even if the reader did nothing.
    game_settings() = {};
    read_settings();
    const GameSettings expected{6, 0, 4, 5, 5, 7, 5};
    EXPECT_EQ(std::memcmp(&game_settings(), &expected, sizeof expected), 0);
}

TEST_F(SettingsFile, WithoutVornTheBuiltInSettingsApplyAndNothingIsWritten) {
    // The private folder is also the current directory, so a reader falling back to the current
    // directory would find this file and load level 5.
    write("param.srt", param_file({"5", "0", "3", "5", "4", "8", "6"}));
    ::unsetenv("VORN");
    // The same values as in the file: the built-in ones can then appear only if the reader puts
    // them back itself.
    game_settings() = {5, 0, 3, 5, 4, 8, 6};
    read_settings();
    const GameSettings built_in{};
    EXPECT_EQ(std::memcmp(&game_settings(), &built_in, sizeof built_in), 0);
    EXPECT_EQ(+game_settings().sound, 1);
    game_settings().level = 3;
    write_settings();
    // A write would have made the first character 3, the level set just above.
    EXPECT_EQ(read("param.srt").substr(0, 1), "5") << "the file in the current directory is not touched";
    ::setenv("VORN", "", 1);
    write_settings();
    EXPECT_EQ(read("param.srt").substr(0, 1), "5") << "an empty VORN counts as not set";
}

TEST_F(SettingsFile, AnyLengthOfVornWorks) {
    // Two names of 60 letters push the path past 120 characters, too long for a small fixed path
    // buffer.
    const std::filesystem::path deep = dir / std::string(60, 'd') / std::string(60, 'e');
    std::filesystem::create_directories(deep);
    ::setenv("VORN", deep.c_str(), 1);
    game_settings().level = 7;
    write_settings();
    game_settings() = {};
    read_settings();
    EXPECT_EQ(+game_settings().level, 7);
}

TEST_F(SettingsFile, SystemSrtReplacesTheTuningTables) {
    // Each table is one text line followed by its numbers. The eight arrival factors are split 2 +
    // 6 over two lines, so the reader must count values and not lines.
    write("system.srt",
          "Tuning\r\n1 2 3 4 5 6 7 8 9\r\nArrivals\r\n10 11\r\n12 13 14 15 16 17\r\n"
          "   \r\nMoves\r\n21 22 23 24 25 26 27 28 29\r\nBonus\r\n31 32 33 34 35 36 37 38 39\r\n"
          "Levels\r\n41 42 43 44 45 46 47 48 49\r\nStacks\r\n-1 0 70000 4 5\r\n");
    read_settings();
    const TuningTables& t = tuning_tables();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(t.arrival_base, (std::array<std::int16_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(t.arrival_factor, (std::array<std::int16_t, 8>{10, 11, 12, 13, 14, 15, 16, 17}))
        << "values run on over line ends";
    EXPECT_EQ(t.move_points[0], 21) << "blank lines after a table are skipped before its text line";
    EXPECT_EQ(t.stack_bonus[8], 39);
    EXPECT_EQ(t.level_interval[4], 45);
    // 70000 does not fit 16 bits and is stored as 70000 - 65536 = 4464.
    EXPECT_EQ(t.stacks_factor, (std::array<std::int16_t, 5>{-1, 0, static_cast<std::int16_t>(70000), 4, 5}))
        << "values are not validated";
}

TEST_F(SettingsFile, MissingOrMalformedSystemSrtKeepsTheBuiltInTables) {
    read_settings();
    const TuningTables built_in{};
    EXPECT_EQ(tuning_tables().stack_bonus, built_in.stack_bonus);
    // The x stands where the fourth number belongs. Reading ends there for the whole file, so the
    // ones of the second table must not arrive either.
    write("system.srt", "T\r\n9 9 9 x 9\r\nA\r\n1 1 1 1 1 1 1 1\r\n");
    read_settings();
    EXPECT_EQ(tuning_tables().arrival_base, (std::array<std::int16_t, 9>{9, 9, 9, 16, 13, 11, 9, 8, 7}))
        << "the values read before the fault stay, the rest keep theirs";
    EXPECT_EQ(tuning_tables().arrival_factor, built_in.arrival_factor);
}

// The score table.

class ScoreFile : public FlowTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it prepares the round and the folder that the lines below
        // and the tests build on.
        FlowTest::SetUp();
        host.date_time = {1992, 3, 15, 9, 30, 0};
        // A result counts only if at least one stack was completed; with 0 here no test could
        // enter a score.
        round_state().stacks_done = 2;
    }
    // Plays the result with a name typed and Enter.
    void enter(std::uint16_t score, const std::string& name = "Zed") {
        round_state().score = score;
        // The keys must be queued before record_result, which returns only when the name entry is
        // over. An empty return value means that the program goes on, unlike after Esc.
        type_text(name + "\r");
        EXPECT_EQ(record_result(), std::nullopt);
    }
    std::vector<ScoreRecord> file_records() const {
        const std::string bytes = read("result.srt");
        // The division drops an incomplete record at the end, so the copy below takes whole
        // records only.
        std::vector<ScoreRecord> out(bytes.size() / sizeof(ScoreRecord));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(ScoreRecord));
        return out;
    }
};

TEST_F(ScoreFile, TheFirstResultIsAppendedByteForByte) {
    game_settings().level = 2;
    enter(1234, "Anna");
    // Numbers are stored low byte first: 1234 is 0x04D2, hence d2 04. The four ff bytes are
    // position -1, for a record not yet in the file. The length is given because the text holds
    // zero bytes, at the first of which a plain C string would end. The parts add up to 6 + 13 + 4
    // + 4 + 9 = 36.
    const std::string expected(
        "\x01\x02\xff\xff\xff\xff"                              // new, 2 stacks, appended
        "\x02\x00\x01\x07\x00\x05\x00\x07\x00\x04\x00\x03\x00"  // the settings
        "\xd2\x04\x00\x00"                                      // 1234
        "\xc8\x07\x0f\x03"                                      // 1992, 15 March
        "Anna\0\0\0\0\0",
        36);
    EXPECT_EQ(read("result.srt"), expected);
}

TEST_F(ScoreFile, TenPerGroupAnEqualScoreIsRefusedOneMoreReplacesTheTenthInPlace) {
    std::vector<ScoreRecord> records;
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Scores 100 to 190 land at the even indexes and the other group at the odd ones, so a
        // place within the group differs from a place in the file.
        records.push_back(record(100 + 10 * i));
        records.push_back(record(5, 5, 3, "other"));  // another group between them
    }
    write("result.srt", bytes_of(records));
    const std::string before = read("result.srt");

    // No keys are queued, because a refused score must not ask for a name.
    round_state().score = 100;
    EXPECT_EQ(record_result(), std::nullopt);
    EXPECT_EQ(read("result.srt"), before) << "a score equal to the tenth does not enter";
    EXPECT_EQ(error_beeps(), 0);

    enter(101, "Best");
    const auto after = file_records();
    ASSERT_EQ(after.size(), 20u) << "the file keeps ten records of the group";
    EXPECT_EQ(+after[0].score, 101u) << "the lowest record's place is taken";
    EXPECT_STREQ(after[0].name, "Best");
    EXPECT_EQ(+after[0].new_entry, 1);
    for (std::size_t i = 1; i < after.size(); i += 2) {
        EXPECT_EQ(std::memcmp(&after[i], &records[i], sizeof(ScoreRecord)), 0) << "other groups are untouched";
    }
    for (std::size_t i = 2; i < after.size(); i += 2) {
        EXPECT_EQ(+after[i].score, +records[i].score);
        EXPECT_EQ(+after[i].new_entry, 0);
        // Positions are byte offsets: the record at index 2 starts at 2 * 36 = 72.
        EXPECT_EQ(+after[i].position, static_cast<std::int32_t>(i * 36)) << "written at their own places";
    }
}

TEST_F(ScoreFile, LoadTakesTheGroupsRecordsBestFirst) {
    // Groups are told apart by the numbers of objects and stacks. The 50 belongs to 6 and 4, so
    // 70, 20 and 5 remain; 70 is the third record and therefore has position 72.
    write("result.srt", bytes_of({record(5), record(50, 6, 4), record(70), record(20)}));
    ASSERT_EQ(load_scores(), 3);
    EXPECT_EQ(+score_table().slots[0].score, 70u);
    EXPECT_EQ(+score_table().slots[0].position, 72);
    EXPECT_EQ(+score_table().slots[2].score, 5u);
    game_settings().n_objects = 6;
    game_settings().n_stacks = 4;
    EXPECT_EQ(load_scores(), 1);
}

TEST_F(ScoreFile, TornAndGarbageFilesNeverCrashAndAppendAfterTheLastWholeRecord) {
    std::string bytes = bytes_of({record(30)});
    bytes += std::string(20, '\xff');  // a torn record
    write("result.srt", bytes);
    EXPECT_EQ(load_scores(), 1);
    enter(40);
    const auto after = file_records();
    // One whole record and 20 torn bytes make 56. The new record goes to offset 36 and covers the
    // tail, giving 72; appending at the end would give 92.
    ASSERT_EQ(read("result.srt").size(), 72u);
    EXPECT_EQ(+after[1].score, 40u) << "the new record replaces the torn tail instead of following it";
    EXPECT_EQ(load_scores(), 2);

    std::string garbage(36 * 12 + 7, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
    for (std::size_t i = 0; i < 12; ++i) {  // some records of the group, with no name end
        // Bytes 15 to 18 of a record are the numbers of objects and stacks, here 4 and 3, so all
        // twelve records match the current group and the table's limit of ten takes effect.
        garbage[36 * i + 15] = 4;
        garbage[36 * i + 16] = 0;
        garbage[36 * i + 17] = 3;
        garbage[36 * i + 18] = 0;
    }
    write("result.srt", garbage);
    const int n = load_scores();
    EXPECT_EQ(n, 10);
    // Eight characters is the longest name, so the loader has to end each name itself, whatever
    // the file holds.
    for (int i = 0; i < n; ++i) EXPECT_LE(std::strlen(score_table().slots[i].name), 8u);
    EXPECT_EQ(show_scores(n, 0), std::nullopt);  // draws whatever the bytes hold
}

TEST_F(ScoreFile, ARoundWithoutACompletedStackShowsNothingAndWritesNothing) {
    round_state().stacks_done = 0;
    display().clear_page(0);
    // A marker pixel: a score screen would wipe it.
    display().set_pixel(0, 5, 5, 9);
    enter(500);
    EXPECT_FALSE(exists("result.srt"));
    EXPECT_EQ(display().pixel(0, 5, 5), 9) << "no score screen";
}

TEST_F(ScoreFile, WithoutVornAllGroupsShareOneTableOfTenInMemory) {
    ::unsetenv("VORN");
    for (int i = 0; i < 6; ++i) enter(static_cast<std::uint16_t>(10 + i));
    game_settings().n_objects = 7;
    game_settings().n_stacks = 5;
    // Twelve results are now entered, 10 to 15 and 100 to 105. The best ten are 105 down to 100
    // and then 15 down to 12, so slot 9 holds 12 from the first group.
    for (int i = 0; i < 6; ++i) enter(static_cast<std::uint16_t>(100 + i));
    EXPECT_EQ(load_scores(), 10);
    EXPECT_EQ(+score_table().slots[0].score, 105u);
    EXPECT_EQ(+score_table().slots[9].score, 12u) << "the two lowest fell out";
    EXPECT_EQ(+score_table().slots[0].settings.n_objects, 7);
    EXPECT_EQ(+score_table().slots[9].settings.n_objects, 4);
    EXPECT_FALSE(exists("result.srt"));
}

TEST_F(ScoreFile, ADemonstrationResultIsTypedAsPcDemoThenForgotten) {
    for (bool with_vorn : {true, false}) {
        if (!with_vorn) ::unsetenv("VORN");
        write("result.srt", bytes_of({record(30)}));
        const std::string before = read("result.srt");
        // Fills the table first, so that the snapshot has something to lose if the demonstration's
        // result were kept.
        load_scores();
        const ScoreTable table_before = score_table();
        demo_mode() = 1;
        round_state().score = 90;
        const std::uint32_t start = now();
        // Nothing is queued here: the demonstration supplies its own keys, which take 8 * 6 = 48
        // ticks. The upper limit leaves 20 ticks for everything else.
        EXPECT_EQ(record_result(), std::nullopt);
        const std::uint32_t took = now() - start;
        EXPECT_GE(took, 8u * DEMO_NAME_TICKS) << "eight keys, one every 6 ticks";
        EXPECT_LT(took, 8u * DEMO_NAME_TICKS + 20);
        EXPECT_EQ(read("result.srt"), before);
        EXPECT_EQ(std::memcmp(&score_table(), &table_before, sizeof score_table()), 0);
        demo_mode() = 0;
    }
}

TEST_F(ScoreFile, ShowScoresDrawsTheLayoutsFormats) {
    // Each draw_text call is checked by the text it draws: a row drawn with
    // the right format matches the same text drawn at the same place.
    ScoreRecord r = record(4321, 4, 3, "Bo");
    r.new_entry = 1;
    score_table().slots[0] = r;
    score_table().slots[1] = record(7);
    EXPECT_EQ(show_scores(2, 0), std::nullopt);
    // The whole display is copied, because the expected picture is drawn on the same page next.
    Display shown = display();

    display().clear_page(0);
    draw_text(376, 57, 12, "4");
    draw_text(510, 57, 12, "3");
    // The new entry is drawn with 14 and the older one, 18 pixels lower, with 12. Names are padded
    // to eight characters.
    draw_text(122, 115, 14, "Bo      ");
    draw_text(230, 115, 14, " 2. 3.93");
    // From here x is the right edge of the text, so the numbers end at 380 and 500. The setting is
    // global and must go back to left before the next name is drawn.
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    draw_text(380, 115, 14, "1 ");
    draw_text(500, 115, 14, "   4321");
    draw_text(380, 133, 12, "1 ");
    draw_text(500, 133, 12, "      7");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    draw_text(122, 133, 12, "X       ");
    draw_text(230, 133, 12, " 2. 3.93");
    EXPECT_EQ(shown.planes, display().planes);
    EXPECT_EQ(graphics_state().justify_h, LEFT_TEXT);
}

class NameEntry : public FlowTest {
protected:
    // One byte more than the longest name, for the closing zero.
    char name[SCORE_NAME_LENGTH + 1] = {};
    void type(std::initializer_list<int> keys) {
        type_keys(keys);
        EXPECT_EQ(enter_name(122, 115, name), std::nullopt);
    }
};

TEST_F(NameEntry, NineCharactersTheNinthIsRefused) {
    // The i is refused with a beep and the entry goes on, so Enter still accepts the first eight.
    type({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', KEY_ENTER});
    EXPECT_STREQ(name, "abcdefgh");
    EXPECT_EQ(error_beeps(), 1);
}

TEST_F(NameEntry, BackspaceAndLeftTakeBackAndAnEmptyNameBeeps) {
    // The first Backspace finds nothing to erase and causes the only beep. Later Backspace removes
    // the x and Left removes the y, leaving "Ann" for the last a.
    type({KEY_BACKSPACE, 'A', 'n', 'x', KEY_BACKSPACE, 'n', 'y', KEY_LEFT, 'a', KEY_ENTER});
    EXPECT_STREQ(name, "Anna");
    EXPECT_EQ(error_beeps(), 1);
}

TEST_F(NameEntry, ExtendedKeysAreRefusedAndTheTimeOutKeepsWhatWasTyped) {
    // Right takes a letter chosen with Up or Down; none is shown here, so it beeps and adds
    // nothing.
    type({'J', KEY_RIGHT, 'o'});  // then nothing: the entry times out
    EXPECT_STREQ(name, "Jo");
    EXPECT_EQ(error_beeps(), 1);
}

TEST_F(NameEntry, UpAndDownChooseALetterRightTakesItEnterTakesTheOneShown) {
    // A game controller's name: Up from the cursor shows A, Down shows Z,
    // both wrap round the letters and digits.
    type({KEY_UP, KEY_UP, KEY_RIGHT,              // B
          KEY_DOWN, KEY_DOWN, KEY_UP, KEY_RIGHT,  // Z, Y, Z
          KEY_UP, KEY_DOWN, KEY_RIGHT,            // A, then 9 past the wrap
          KEY_RIGHT,                              // nothing chosen: refused
          KEY_DOWN, KEY_LEFT,                     // a chosen letter is taken back first
          'x', KEY_DOWN, KEY_ENTER});             // typing still works; Enter takes the Z shown
    EXPECT_STREQ(name, "BZ9xZ");
    EXPECT_EQ(error_beeps(), 1);
}

TEST_F(NameEntry, TheEighthLetterMayBeChosenButNoNinth) {
    // Up and Right supply the eighth letter. The second Up finds the name full, so it beeps and
    // shows nothing, and Enter has no further letter to take.
    type({'a', 'b', 'c', 'd', 'e', 'f', 'g', KEY_UP, KEY_RIGHT, KEY_UP, KEY_ENTER});
    EXPECT_STREQ(name, "abcdefgA");
    EXPECT_EQ(error_beeps(), 1);
}

TEST_F(NameEntry, ErasingRestoresTheBackground) {
    display().clear_page(0);
    const auto blank = display().planes;
    type({'W', 'M', KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    EXPECT_EQ(display().planes, blank) << "characters and cursor are wiped where they were drawn";
    // B is reached and left again, A is dropped with Left, and Z is taken and then erased. Only
    // the last A, accepted by Enter, remains.
    type({KEY_UP, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_DOWN, KEY_RIGHT, KEY_BACKSPACE, KEY_UP, KEY_ENTER});
    EXPECT_STREQ(name, "A");
    // The accepted A is still on the page and would spoil the comparison with the blank one.
    display().clear_page(0);
    type({KEY_UP, KEY_DOWN, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(display().planes, blank) << "the letters chosen are wiped as well";
}

TEST_F(NameEntry, EscEndsTheProgramWithoutWriting) {
    // This fixture sets no completed stack itself, and without one record_result would return
    // before asking for a name.
    round_state().stacks_done = 1;
    round_state().score = 10;
    type_text("Ab\x1b");
    const Ending end = record_result();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_FALSE(exists("result.srt"));
    // Checks the table as well as the file: a result stored before the name was finished would be
    // counted here.
    EXPECT_EQ(load_scores(), 0) << "nothing is kept";
}

}  // namespace

TEST(ScoreDate, ShowsMonthDayAndTheYearsLastTwoDigits) {
    struct Case {
        std::uint16_t year;
        std::uint8_t month, day;
        const char* text;
    } const cases[] = {
        {1992, 3, 15, " 3.15.92"},
        {1999, 12, 31, "12.31.99"},
        {2000, 1, 1, " 1. 1. 0"},
        {2026, 12, 20, "12.20.26"},
    };
    for (const Case& c : cases) {
        ScoreRecord record{};
        record.year = c.year;
        record.month = c.month;
        record.day = c.day;
        char text[16];
        score_date_text(record, text);
        EXPECT_STREQ(text, c.text) << c.year;
    }
}
