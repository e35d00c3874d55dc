// The data file primitives: format, index, appends, saving, restoring, and
// what each leaves behind when a file operation fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "store/read_cache.h"
#include "store/record_pass.h"
#include "store_fixture.h"

namespace belvane::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both constants are set before main runs, in the order they stand here, because the second is
// built from the first. HEADER must therefore stay above SAVED_HEADER.
const std::string HEADER = new_file_bytes();
// A saved header writes each layout number followed by a blank.
const std::string SAVED_HEADER = [] {
    // HEADER is copied, then the eleven bytes of the layout line, its LF among them, give way to
    // twelve. SAVED_HEADER is thus one byte longer than HEADER. If the layout line were not found,
    // replace would throw before any test ran.
    std::string h = HEADER;
    return h.replace(h.find("2 3 4 10 9\n"), 11, "2 3 4 10 9 \n");
}();

TEST(NewFileBytes, AreTheDefinitionLinesEndedByLfThenTheTilde) {
    // The 34 bytes are the first six lines with their LFs: 11 + 2 + 2 + 11 + 4 + 4.
    EXPECT_EQ(HEADER.substr(0, 34), "QT_Belvane\n1\n0\n2 3 4 10 9\n-13\n700\n");
    EXPECT_EQ(HEADER.find('\r'), std::string::npos);
    // The tilde follows the last LF directly, so the number of LFs equals the number of definition
    // lines.
    EXPECT_EQ(std::count(HEADER.begin(), HEADER.end(), '\n'), resources::RECORD_LINE_COUNT);
    EXPECT_TRUE(HEADER.ends_with("\nP|Homeowner's Policy\n~"));
}

// An empty subclass gives the tests below the suite name Store while they use the fixture as it
// is.
class Store : public StoreTest {};

// The working directory belongs to the whole process and is not set back afterwards. The other
// tests don't notice, because path_of gives absolute paths.
TEST_F(Store, CreateFileWritesUntitledInTheCurrentDirectoryWithNoRecords) {
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    // The older file is there to show that create_file empties what it finds: any byte left of
    // this text would make the comparison with HEADER fail.
    write_bytes(path_of("UNTITLED.BVN"), "an older file that is replaced");
    ASSERT_TRUE(create_file(services, file));
    EXPECT_EQ(file.title, "UNTITLED.BVN");
    // The expected path comes from getcwd and not from dir, since the two can differ in spelling
    // when the scratch directory is reached through a link.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(file.path, std::string(cwd) + "/UNTITLED.BVN");
    EXPECT_EQ(read_bytes(file.path), HEADER);
    ASSERT_TRUE(load_form_definition(services, file, definition));
    ASSERT_TRUE(build_index(services, file));
    EXPECT_EQ(file.total_count, 0);
    EXPECT_EQ(file.selected_count, 0);
    // A zero entry marks the end of the index, so an empty file has it in the first place.
    EXPECT_EQ(file.index[0], 0);
    // data_start is the offset of the header's tilde, the last byte of the header, and so one less
    // than the length of a file without records.
    EXPECT_EQ(file.data_start, static_cast<std::int32_t>(HEADER.size() - 1));
    EXPECT_EQ(file.saved_length, static_cast<std::int32_t>(HEADER.size()));
    EXPECT_THAT(messages.numbers(), IsEmpty());
}

// Each entry is the offset of a record's first byte. A record ends with its tilde, so the next
// entry is the last one plus the record's full length, and the entry after the last record is 0.
TEST_F(Store, ThreeRecordsGiveThreeEntriesTheFirstRightAfterTheHeader) {
    std::string a = record({"Books", "Den", "Atlas"}), b = record({"", "", "Lamp"}),
                c = record({"China", "", ""}, "two\r\nlines");
    ASSERT_TRUE(open_bytes(HEADER + a + b + c));
    EXPECT_EQ(file.total_count, 3);
    EXPECT_EQ(file.selected_count, 3);
    EXPECT_EQ(file.index[0], file.data_start + 1);
    EXPECT_EQ(file.index[1], file.index[0] + static_cast<std::int32_t>(a.size()));
    EXPECT_EQ(file.index[2], file.index[1] + static_cast<std::int32_t>(b.size()));
    EXPECT_EQ(file.index[3], 0);
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[2], definition, v));
    EXPECT_EQ(v.field(0), "China");
    // Field 16 is the last of the 17. Reading it as empty, with the description intact after it,
    // shows that the lines were counted correctly.
    EXPECT_EQ(v.field(16), "");
    EXPECT_EQ(v.description_text(), "two\r\nlines");
}

// The same file is opened twice, once with LF and once with CR LF line ends, and the definition
// and record read from the second must match those from the first.
TEST_F(Store, CrLfLinesReadLikeLfLines) {
    // Puts a CR before each LF. The description "note" holds no line end, so it is the same in
    // both files.
    auto crlf = [](std::string text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    std::string rec = record({"Books", "Den", "Atlas", "Acme"}, "note");
    ASSERT_TRUE(open_bytes(HEADER + rec, "LF.BVN"));
    // A copy is needed because the second open_bytes loads into the same definition member.
    FormDefinition lf = definition;
    RecordValues lf_values;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, lf_values));

    ASSERT_TRUE(open_bytes(crlf(HEADER) + crlf(rec), "CRLF.BVN"));
    EXPECT_EQ(file.total_count, 1);
    EXPECT_EQ(definition.layout.entry, lf.layout.entry);
    EXPECT_EQ(definition.font.face_name(), "Arial");
    for (int i = 0; i < definition.field_count; ++i)
        EXPECT_EQ(definition.field(i).choices, lf.field(i).choices) << "field " << i;
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, v));
    for (int i = 0; i < definition.field_count; ++i) EXPECT_EQ(v.field(i), lf_values.field(i));
}

// Each case lists the lines that successive calls of read_line must give, including the empty ones
// after the end of the file.
TEST_F(Store, ReadLineEndsAtAnyControlByteAndSkipsOneLineEnd) {
    struct Case {
        std::string bytes;
        // The limit counts the terminating null, so a limit of 4 leaves room for three characters.
        int maximum;
        std::vector<std::string> lines;
    };
    // In the case with limit 4, "abcdef\n" gives "abc"; the "d" is then consumed where a line end
    // was expected, and the next call gives "ef". CR LF counts as one line end, so "\r\n\r\nx"
    // gives two empty lines and not four. Bytes from 0x80 up, such as 0xE9, are text and must not
    // be taken for control bytes where char is signed.
    const Case cases[] = {
        {"ab\r\ncd\ne", 60, {"ab", "cd", "e", ""}},
        {"ab\rcd", 60, {"ab", "cd"}},        // a lone CR ends the line
        {"a\tb\n", 60, {"a", "b"}},          // so does a tab
        {"\r\n\r\nx", 60, {"", "", "x"}},    // empty lines stay lines
        {"abcdef\n", 4, {"abc", "ef", ""}},  // a line past the limit loses a byte
        {"\xe9t\xe9\n\xfc", 60, {"\xe9t\xe9", "\xfc"}},
        {"", 60, {"", ""}},  // the end gives empty lines
    };
    for (const Case& c : cases) {
        write_bytes(path_of("lines"), c.bytes);
        // A new File for each case starts again at offset 0 and is given up at the end of the
        // round.
        File f(files);
        ASSERT_TRUE(f.open(path_of("lines"), OpenMode::read));
        for (const std::string& want : c.lines) {
            char buffer[60];
            // The result is true even past the end, where the line is empty. A caller cannot use
            // it to find the end of the file.
            ASSERT_TRUE(read_line(f, buffer, c.maximum));
            EXPECT_EQ(buffer, want) << "in " << ::testing::PrintToString(c.bytes);
        }
    }
}

// The signature has to match the whole line, as "QT_Belvanes" shows, and so does the version: 0
// and 1 are accepted, while 10 is refused although it begins with 1.
TEST_F(Store, CheckFileTestsSignatureAndVersion) {
    struct Case {
        const char* bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"QT_Belvane\n1\n0\n", true},       {"QT_Belvane\n0\n0\n", true},
        {"QT_Belvane\r\n1\r\n0\r\n", true}, {"QT_Belvane\n2\n0\n", false},
        {"QT_Belvane\n10\n0\n", false},     {"QT_Belvanes\n1\n0\n", false},
        {"Some other text\n1\n0\n", false}, {"", false},
    };
    for (const Case& c : cases) {
        write_bytes(path_of("x.BVN"), c.bytes);
        EXPECT_EQ(check_file(services, path_of("x.BVN")), c.accepted) << c.bytes;
    }
    // A missing file is refused like one of the wrong kind. check_file shows no message in any of
    // these cases and leaves that to its caller.
    EXPECT_FALSE(check_file(services, path_of("missing.BVN")));
    EXPECT_THAT(messages.numbers(), IsEmpty());
}

// The first character decides, in either case: "yonder" is written as Yes, while " yes" begins
// with a blank and becomes No.
TEST_F(Store, CheckBoxValuesBeginningWithYAreChecked) {
    ASSERT_TRUE(open_bytes(HEADER));
    // The letter 'b' makes field 7 a check box for this test, so that record_bytes writes Yes or
    // No for it in place of the stored text.
    definition.fields[7].letter = 'b';
    for (auto [stored, written] : {std::pair{"yes", "Yes"},
                                   {"Y", "Yes"},
                                   {"yonder", "Yes"},
                                   {"No", "No"},
                                   {"", "No"},
                                   {" yes", "No"},
                                   {"true", "No"}}) {
        RecordValues v = values({"Books"});
        v.set_field(7, stored);
        std::istringstream lines(record_bytes(definition, v));
        std::string line;
        // Eight lines are read, for fields 0 to 7, and each overwrites the last, so line ends up
        // holding field 7.
        for (int i = 0; i <= 7; ++i) std::getline(lines, line);
        EXPECT_EQ(line, written) << stored;
    }
}

// A changed record is written as a new copy at the end of the file and its index entry is moved
// there. The old copy keeps its bytes, which is what lets restore_file undo the change.
TEST_F(Store, AppendPointsTheEntryAtTheNewCopyAndReadsBack) {
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    file.record_changed = true;
    RecordValues v =
        values({"Books", "D\xe9n", "\xc9tag\xe8re", "", "", "", "", "", "", "1,200.00"}, "line one\r\nline two\r\n");
    // The file has just been opened, so its saved length is also its end and therefore the offset
    // where the new copy must begin.
    std::int64_t before = file.saved_length;
    ASSERT_TRUE(append_record(services, file, 0, definition, v));
    EXPECT_EQ(file.index[0], before);
    EXPECT_FALSE(file.record_changed);
    EXPECT_EQ(file.appended_count, 1);
    RecordValues back;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, back));
    // Comparing the slots covers all the fields at once, the bytes above 0x7F among them.
    EXPECT_EQ(back.slot, v.slot);
    EXPECT_EQ(back.description_text(), "line one\r\nline two\r\n");
    EXPECT_THAT(messages.numbers(), IsEmpty());
}

// The reminder is message 34, shown on the 20th and the 40th append: i / 20 is 0 up to append 19,
// 1 from 20 to 39 and 2 at 40.
TEST_F(Store, EveryTwentiethAppendAsksForASaveAndASaveStartsTheCount) {
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    RecordValues v = values({"Books"});
    for (int i = 1; i <= 40; ++i) {
        ASSERT_TRUE(append_record(services, file, 0, definition, v));
        EXPECT_EQ(messages.numbers().size(), static_cast<std::size_t>(i / 20)) << "append " << i;
    }
    EXPECT_THAT(messages.numbers(), ElementsAre(34, 34));
    // The reminder asks nothing that the append depends on: the append it comes with has already
    // succeeded.
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::information);
    ASSERT_TRUE(save());
    EXPECT_EQ(file.appended_count, 0);
    // The bytes are read before open_bytes runs, so file.path is still set when it is needed,
    // although open_bytes then resets file.
    ASSERT_TRUE(open_bytes(read_bytes(file.path)));
    for (int i = 1; i <= 19; ++i) ASSERT_TRUE(append_record(services, file, 0, definition, v));
    // Nineteen more appends stay below the next reminder, so the two messages from before are
    // still the whole list.
    EXPECT_EQ(messages.numbers().size(), 2u);
}

// Appends add bytes behind the saved part and leave that part alone, so cutting the file at its
// saved length brings back the original exactly, however often one entry was changed.
TEST_F(Store, CloseWithoutSaveRestoresTheExactBytes) {
    std::string original = HEADER + record({"Books", "Den", "Atlas"}) + record({"", "", "Lamp"});
    ASSERT_TRUE(open_bytes(original));
    for (const char* name : {"Atlas 2", "Atlas 3", "Atlas 4"})
        ASSERT_TRUE(append_record(services, file, 0, definition, values({"Books", "Den", name})));
    EXPECT_GT(read_bytes(file.path).size(), original.size());
    ASSERT_TRUE(restore_file(services, file));
    EXPECT_EQ(read_bytes(file.path), original);
}

// Save follows the index and not the order on disk. The index here ends up as C, B2 and the new
// record, so A and the first copy of B, which no entry points to any more, drop out of the file.
TEST_F(Store, SaveWritesOnlyTheIndexedRecordsInIndexOrder) {
    std::string a = record({"Books", "", "A"}), b = record({"", "", "B"}), c = record({"", "", "C"}, "multi\r\nline");
    ASSERT_TRUE(open_bytes(HEADER + a + b + c));
    // Change B, add D, delete A, and put C first.
    ASSERT_TRUE(append_record(services, file, 1, definition, values({"", "", "B2"})));
    // Entry 0 now points at C, which takes A out of the index. Entry 2 is cleared because C has
    // moved, and is then taken by the new record.
    file.index[0] = file.index[2];
    file.index[2] = 0;
    // NEW_RECORD stands for a record that has no place on disk yet. Its content is in shown, and
    // current must name this entry so that save writes shown there.
    file.index[2] = NEW_RECORD;
    file.current = 2;
    file.record_changed = true;
    shown = values({"", "", "D"});
    // One record went and one came, so both counts are 3 again. They have to agree with the
    // entries in use.
    file.total_count = file.selected_count = 3;
    // A choice added in memory must reach the saved header too. It comes out ahead of Black, not
    // at the end of the list.
    definition.fields[6].add_choice("Beige");
    ASSERT_TRUE(save());
    EXPECT_THAT(copies_left(), IsEmpty());

    std::string saved = read_bytes(file.path);
    std::string header = saved.substr(0, saved.find('~') + 1);
    // The layout line is checked with its trailing blank, which is how a saved header differs from
    // a new one.
    EXPECT_NE(header.find("\n2 3 4 10 9 \n-13\n700\n0\nArial\n"), std::string::npos);
    EXPECT_NE(header.find("\nP|Beige|Black|Blue|"), std::string::npos);
    // C is compared byte for byte, so the CR LF inside its description must come through the save
    // unchanged.
    EXPECT_EQ(saved.substr(header.size()), c + record({"", "", "B2"}) + record({"", "", "D"}));

    // The result is opened again under another name, to show that the program can read what it
    // wrote.
    ASSERT_TRUE(open_bytes(saved, "AGAIN.BVN"));
    EXPECT_EQ(file.total_count, 3);
    EXPECT_EQ(file.data_start, static_cast<std::int32_t>(header.size() - 1));
    // The blank after the fifth number must not upset the reading: the first five entries are
    // those of the line, and the sixth is 41.
    EXPECT_THAT(std::vector<std::int16_t>(definition.layout.entry.begin(), definition.layout.entry.begin() + 6),
                ElementsAre(2, 3, 4, 10, 9, 41));
}

// The description is filled to DESCRIPTION_SIZE - 1 characters, the longest that is kept whole,
// and then taken through read, append and save.
TEST_F(Store, ALongDescriptionSurvivesReadAndSave) {
    std::string text;
    while (text.size() < DESCRIPTION_SIZE - 1) text += "word\r\n";
    // The loop may run past the limit by part of a "word\r\n", so the text is cut to the exact
    // length and need not end with a line end.
    text.resize(DESCRIPTION_SIZE - 1);
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"}, text)));
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, v));
    EXPECT_EQ(v.description_text(), text);
    ASSERT_TRUE(append_record(services, file, 0, definition, v));
    ASSERT_TRUE(save());
    EXPECT_TRUE(read_bytes(file.path).ends_with(text + "~"));
}

// A tilde inside a record would end it early, and a line end inside a field would shift the fields
// after it. Fields therefore lose both, and other control bytes too, while a description loses its
// tildes but keeps CR, LF and tab.
TEST_F(Store, NoTildeAndNoControlByteOfAFieldReachesTheFile) {
    ASSERT_TRUE(open_bytes(HEADER));
    RecordValues v = values({"Bo~oks", "a\tb\rc\nd", "x\x01y"}, "keep\r\nthis~ but no~ tilde\t!");
    ASSERT_TRUE(append_record(services, file, 0, definition, v));
    EXPECT_EQ(read_bytes(file.path).substr(HEADER.size()),
              record({"Books", "abcd", "xy"}, "keep\r\nthis but no tilde\t!"));
    // The saved length is moved to the new end of the file by hand, so that the appended record
    // counts as part of the saved file when the index is built again.
    file.saved_length = static_cast<std::int32_t>(read_bytes(file.path).size());
    ASSERT_TRUE(build_index(services, file));
    // A count of 1 confirms that just one tilde follows the header; one left over from the values
    // would have made a second record.
    EXPECT_EQ(file.total_count, 1);
}

// The limit is tested on both sides: a file with INDEX_SIZE records opens without a message, and
// one record more makes build_index refuse the whole file instead of showing part of it.
TEST_F(Store, MoreRecordsThanTheIndexHoldsAreRefused) {
    std::string many = HEADER;
    for (int i = 0; i < INDEX_SIZE; ++i) many += record({"Books"});
    ASSERT_TRUE(open_bytes(many));
    EXPECT_EQ(file.total_count, INDEX_SIZE);
    EXPECT_THAT(messages.numbers(), IsEmpty());
    // The member file keeps its path after the refusal, so the expected text below can be built
    // from it.
    EXPECT_FALSE(open_bytes(many + record({"Books"})));
    // Said as what it is, and how to get every record out again.
    EXPECT_THAT(messages.numbers(), ElementsAre(61));
    EXPECT_EQ(messages.shown()[0].text,
              "   " + file.path +
                  " holds more than 5000 records, more than Belvane can keep track of in one file.  None is lost: "
                  "belvane-tool export writes them all as CSV, and belvane-tool import puts them into new files of "
                  "up to 4999 records each.");
}

// build_index needs a buffer for its scan. When it gets none, it asks with message 47 and tries
// again for as long as the answer is retry.
TEST_F(Store, NoScanBufferAsksRetryOrCancel) {
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    // Two requests fail here. Both are answered with retry, so the question appears twice and the
    // third request succeeds.
    FailingMemory scarce(2);
    Services tight{files, messages, scarce};
    messages.answer(Button::retry);
    messages.answer(Button::retry);
    ASSERT_TRUE(build_index(tight, file));
    EXPECT_EQ(file.total_count, 1);
    EXPECT_THAT(messages.numbers(), ElementsAre(47, 47));
    EXPECT_EQ(messages.shown()[0].style, BoxStyle::retry_cancel);

    // With cancel, build_index gives up after the first question and returns false.
    FailingMemory none(1);
    Services empty{files, messages, none};
    messages.clear();
    messages.answer(Button::cancel);
    EXPECT_FALSE(build_index(empty, file));
    EXPECT_THAT(messages.numbers(), ElementsAre(47));
}

// A read may give fewer bytes than were asked for without being at its end or in error. Loading,
// indexing, reading a record and saving must each go on reading until they have what they need.
TEST_F(Store, ShortReadsChangeNothing) {
    std::string rec = record({"Books", "Den", "Atlas"}, "notes");
    std::string bytes = HEADER;
    for (int i = 0; i < 200; ++i) bytes += rec;
    files.fail_from(FileOp::read, 1, Fault::short_read);
    ASSERT_TRUE(open_bytes(bytes));
    EXPECT_EQ(file.total_count, 200);
    EXPECT_EQ(definition.fields[0].choices.size(), 21u);
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[199], definition, v));
    EXPECT_EQ(v.field(2), "Atlas");
    EXPECT_EQ(v.description_text(), "notes");
    ASSERT_TRUE(save());
    // No record was changed, so the saved file differs from the old one in the header's extra
    // blank alone. Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(read_bytes(file.path) == SAVED_HEADER + bytes.substr(HEADER.size()));
    // Without this check the test would also pass if no read had been cut short.
    EXPECT_GT(files.faults_fired(), 0);
}

// ---- Passes over many records ---------------------------------------------

// Records that test the line rule at its edges, with enough plain ones after
// them that the pass crosses several blocks of its cache.
std::string awkward_records() {
    // Records 0 to 2 are the special ones, 3 to 302 come from the loop, and 303 is the one without
    // a tilde: 304 in all.
    std::string bytes = record({"Books", "Den", "Atlas"}, "two\r\nlines");
    // 59 characters just fill a line. Of the 70 b's, the first 59 make field 1, the next one is
    // lost and the other 10 are read as the line after it, so the fields that follow are shifted
    // by one.
    bytes += record({std::string(59, 'a'), std::string(70, 'b'), "x\ty"}, "");  // full and overlong lines
    // Cutting three LFs off an empty record leaves 14, which together with the three CR LF lines
    // gives the 17 lines a record needs.
    bytes += "A\r\nB\r\nC\r\n" + record({}, std::string(1600, 'd')).substr(3);  // CR LF, long text
    for (int i = 0; i < 300; ++i)
        bytes += record({"Lamp " + std::to_string(i), "Hall"}, std::string(static_cast<std::size_t>(i * 5), 'n'));
    // The last record has no tilde and fewer than 17 lines. It still counts as a record, and its
    // missing fields read as empty.
    return bytes + "China\n\nPlate";  // cut off by the end
}

// A RecordPass keeps the file open across many reads. It must give the same values as read_record,
// which is called by itself for each record, and cost far fewer file calls.
TEST_F(Store, APassReadsEveryRecordAsReadRecordDoesWithOneOpen) {
    ASSERT_TRUE(open_bytes(HEADER + awkward_records()));
    ASSERT_EQ(file.total_count, 304);
    // The list holds 304 records going forward and 44 more going back in steps of 7, so the pass
    // makes 348 record reads.
    std::vector<int> order;
    for (int k = 0; k < file.total_count; ++k) order.push_back(k);
    // Forward, then backward and jumping about, as a sorted selection reads.
    for (int k = file.total_count - 1; k >= 0; k -= 7) order.push_back(k);
    // The counts are reset after the file was opened and indexed, so that what follows measures
    // the pass alone.
    files.reset_counts();
    RecordPass pass(services, file);
    std::vector<RecordValues> read(order.size());
    for (std::size_t n = 0; n < order.size(); ++n) ASSERT_TRUE(pass.read(file.index[order[n]], definition, read[n]));
    // The file is released here, before read_record opens it again for the comparison. The counts
    // below must be taken before that loop too, as its calls would be added to them.
    pass.close();
    // The limit on reads is one per 64 KiB of the file plus two. A file of 240,000 bytes, for
    // example, has 240,000 / 65,536 = 3 whole blocks and may take 5 reads.
    EXPECT_EQ(files.calls(FileOp::open), 1);
    // Each block of the file once, not a read per record or per line.
    EXPECT_LE(files.calls(FileOp::read), static_cast<int>(file.saved_length / (64 * 1024)) + 2);
    EXPECT_EQ(files.open_handles(), 0);
    for (std::size_t n = 0; n < order.size(); ++n) {
        RecordValues alone;
        ASSERT_TRUE(read_record(services, file, file.index[order[n]], definition, alone));
        for (int i = 0; i < definition.field_count; ++i)
            ASSERT_EQ(read[n].field(i), alone.field(i)) << "record " << order[n] << " field " << i;
        ASSERT_EQ(read[n].description_text(), alone.description_text()) << "record " << order[n];
    }
    EXPECT_EQ(read[1].field(0), std::string(59, 'a'));
    EXPECT_EQ(read[1].field(1), std::string(59, 'b'));
    EXPECT_EQ(read[2].field(1), "B");
    // The 1600 characters written are cut to the 1499 that a description can hold.
    EXPECT_EQ(read[2].description_text().size(), 1499u);
    EXPECT_EQ(read[303].field(2), "Plate");
    EXPECT_THAT(messages.numbers(), IsEmpty());
}

// read_fields takes the first count fields and leaves the rest of the values empty. The counts
// tested run from none to all of them.
TEST_F(Store, APassReadsTheFirstFieldsAloneAsAWholeReadDoes) {
    ASSERT_TRUE(open_bytes(HEADER + awkward_records()));
    RecordPass pass(services, file);
    RecordValues whole, first;
    for (int count : {0, 1, 2, 3, definition.field_count}) {
        // The step grows with the count, so a count of 0 visits each record, while a count of 17
        // visits every 18th and keeps the test short.
        for (int k = 0; k < file.total_count; k += count + 1) {
            ASSERT_TRUE(pass.read(file.index[k], definition, whole));
            // What the buffer held before is never seen through it.
            ASSERT_TRUE(pass.read(file.index[(k + 1) % file.total_count], definition, first));
            // At this point first holds the following record, wrapping round at the end. Anything
            // that read_fields did not clear would show up as that record's text.
            ASSERT_TRUE(pass.read_fields(file.index[k], count, first));
            for (int i = 0; i < definition.field_count; ++i)
                ASSERT_EQ(first.field(i), i < count ? whole.field(i) : "") << "record " << k << " field " << i;
            ASSERT_EQ(first.description_text(), "") << "record " << k;
        }
    }
    EXPECT_THAT(messages.numbers(), IsEmpty());
}

// With true as its second argument the cache keeps file content after the file is closed. The test
// checks that this content is used while the file is unchanged and dropped once it has changed.
TEST_F(Store, AKeepingCacheReadsAnUnchangedFileOnceAndNeverServesAStaleOne) {
    const std::string path = path_of("KEPT.BVN");
    write_bytes(path, HEADER + awkward_records());
    ReadCache cache(files, true);
    auto read_all = [&] {
        File f(cache);
        // The buffer is larger than the file, so read_fully stops at the end of the file, and got
        // tells how much of the buffer is real.
        std::string all(300 * 1024, '\0');
        std::size_t got = 0;
        EXPECT_TRUE(f.open(path, OpenMode::read));
        EXPECT_TRUE(f.read_fully(all.data(), all.size(), got));
        EXPECT_TRUE(f.close());
        return all.substr(0, got);
    };
    const std::string first = read_all();
    // Taken after the first pass over the file, so a second one served from memory leaves the
    // number as it is.
    const int reads = files.calls(FileOp::read);
    EXPECT_EQ(read_all(), first);
    EXPECT_EQ(files.calls(FileOp::read), reads) << "the second open is served from what was kept";

    {  // A write through the cache: the next open reads the file again.
        File w(cache);
        ASSERT_TRUE(w.open(path, OpenMode::write));
        // Overwriting the first byte leaves the length as it was, so the size alone could not show
        // that the kept content is out of date.
        ASSERT_TRUE(w.seek_to(0));
        ASSERT_TRUE(w.write_all("X"));
        ASSERT_TRUE(w.close());
    }
    EXPECT_EQ(read_all(), "X" + first.substr(1));
    // A change behind its back that alters the size is seen too.
    write_bytes(path, first + "more");
    EXPECT_EQ(read_all(), first + "more");
    EXPECT_EQ(files.open_handles(), 0);
}

// A single record is fetched in one read and not line by line. Record 2 is used because it has CR
// LF lines and the longest description.
TEST_F(Store, ReadRecordTakesTheRecordInOneRead) {
    ASSERT_TRUE(open_bytes(HEADER + awkward_records()));
    files.reset_counts();
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[2], definition, v));
    EXPECT_EQ(files.calls(FileOp::read), 1);
    EXPECT_EQ(v.field(0), "A");
}

// Whichever call fails first, the caller gets false, one message 55 and empty values, so that it
// cannot show the content of another record by mistake.
TEST_F(Store, APassThatCannotReadShowsMessage55AndReleasesTheFile) {
    ASSERT_TRUE(open_bytes(HEADER + awkward_records()));
    for (FileOp op : {FileOp::open, FileOp::read, FileOp::seek}) {
        messages.clear();
        files.reset_counts();
        files.fail(op, 1);
        {
            // The inner block ends the pass before the handles are counted, as its destructor is
            // what releases the file here.
            RecordPass pass(services, file);
            RecordValues v;
            EXPECT_FALSE(pass.read(file.index[5], definition, v));
            EXPECT_EQ(v.field(0), "");
        }
        EXPECT_THAT(messages.numbers(), ElementsAre(55));
        EXPECT_EQ(files.open_handles(), 0);
        files.clear_faults();
        // Reading the first fields alone fails the same way.
        messages.clear();
        files.fail(op, 1);
        {
            RecordPass pass(services, file);
            RecordValues v;
            // A value is put in beforehand to show that a failed read_fields clears what the
            // caller passed in.
            v.set_field(0, "stale");
            EXPECT_FALSE(pass.read_fields(file.index[5], 3, v));
            EXPECT_EQ(v.field(0), "");
        }
        EXPECT_THAT(messages.numbers(), ElementsAre(55));
        EXPECT_EQ(files.open_handles(), 0);
        files.clear_faults();
    }
}

// ---- Failures: each primitive shows its own message and leaves what it should.

struct FailureCase {
    // The name serves twice: it becomes the last part of the test's name, so it must be letters,
    // digits and underscores, and PrintTo shows it in failure reports.
    const char* name;
    FileOp op;
    // Says which call of op fails, counted from 1 after SetUp has reset the counts. The number
    // depends on the order in which a primitive makes its calls and has to follow any change to
    // that order.
    int nth;
    Fault fault;
    // The message numbers expected, in the order they are shown.
    std::vector<int> messages;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Each suite below derives its own class from this one, so that it can have its own list of cases.
class PrimitiveFailure : public StoreTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The file is opened and indexed before the fault is set. The fault can then strike nothing
    // but the primitive under test.
    void SetUp() override {
        StoreTest::SetUp();
        original = HEADER + record({"Books", "Den", "Atlas"}) + record({"", "", "Lamp"});
        ASSERT_TRUE(open_bytes(original));
        files.reset_counts();
        files.fail(GetParam().op, GetParam().nth, GetParam().fault);
    }
    // Called after the primitive has failed. Besides the messages it checks that the fault really
    // struck, since a case whose call number is never reached would test nothing, and that no
    // handle was left open.
    void expect_messages() {
        EXPECT_EQ(messages.numbers(), GetParam().messages);
        for (const auto& shown_message : messages.shown()) {
            EXPECT_EQ(shown_message.style, BoxStyle::error);
            EXPECT_EQ(shown_message.title, "Belvane");
        }
        EXPECT_GT(files.faults_fired(), 0);
        EXPECT_EQ(files.open_handles(), 0);
    }
    std::string original;
};

class ReadRecordFailure : public PrimitiveFailure {};
// Record 1 is read, not record 0, so the read starts behind another record and depends on its
// seek.
TEST_P(ReadRecordFailure, ShowsMessage55) {
    RecordValues v;
    EXPECT_FALSE(read_record(services, file, file.index[1], definition, v));
    expect_messages();
}
INSTANTIATE_TEST_SUITE_P(Store, ReadRecordFailure,
                         ::testing::Values(FailureCase{"open", FileOp::open, 1, Fault::error, {55}},
                                           FailureCase{"seek", FileOp::seek, 1, Fault::error, {55}},
                                           FailureCase{"read", FileOp::read, 1, Fault::error, {55}}),
                         [](const auto& test) { return std::string(test.param.name); });

class BuildIndexFailure : public PrimitiveFailure {};
// Building the index reads and must not write, so the file is compared with its original bytes
// even though the call failed.
TEST_P(BuildIndexFailure, ShowsMessage51) {
    EXPECT_FALSE(build_index(services, file));
    expect_messages();
    EXPECT_EQ(read_bytes(file.path), original);
}
INSTANTIATE_TEST_SUITE_P(Store, BuildIndexFailure,
                         ::testing::Values(FailureCase{"open", FileOp::open, 1, Fault::error, {51}},
                                           FailureCase{"seek", FileOp::seek, 1, Fault::error, {51}},
                                           FailureCase{"read", FileOp::read, 1, Fault::error, {51}}),
                         [](const auto& test) { return std::string(test.param.name); });

class AppendFailure : public PrimitiveFailure {};
// After a failed append the change must still be waiting in memory and the file must end where it
// did before. That includes a failure of close, which comes when the new copy has already been
// written and has to be cut off again.
TEST_P(AppendFailure, ShowsMessage53AndLeavesEntryAndFileAsTheyWere) {
    file.record_changed = true;
    std::int32_t entry = file.index[1];
    EXPECT_FALSE(append_record(services, file, 1, definition, values({"", "", "Lamp 2"})));
    expect_messages();
    EXPECT_EQ(file.index[1], entry);
    EXPECT_TRUE(file.record_changed);
    EXPECT_EQ(file.appended_count, 0);
    EXPECT_EQ(read_bytes(file.path), original);
}
// A full disk has its own message, 60, while the other failures share 53.
INSTANTIATE_TEST_SUITE_P(Store, AppendFailure,
                         ::testing::Values(FailureCase{"open", FileOp::open, 1, Fault::error, {53}},
                                           FailureCase{"seek", FileOp::seek, 1, Fault::error, {53}},
                                           FailureCase{"write", FileOp::write, 1, Fault::error, {53}},
                                           FailureCase{"disk_full", FileOp::write, 1, Fault::disk_full, {60}},
                                           FailureCase{"identity", FileOp::identity, 1, Fault::error, {53}},
                                           FailureCase{"close", FileOp::close, 1, Fault::error, {53}}),
                         [](const auto& test) { return std::string(test.param.name); });

class CompactFailure : public PrimitiveFailure {};
// No change is pending here, so save has nothing to append and begins with the copy at once. The
// call numbers in the cases rely on that, as an append would add calls of its own in front.
TEST_P(CompactFailure, ShowsItsMessageAndLeavesTheDataFileUntouched) {
    EXPECT_FALSE(save());
    expect_messages();
    EXPECT_EQ(read_bytes(file.path), original);
    EXPECT_THAT(copies_left(), IsEmpty());
}
// The first open is the copy, the second the data file read from, and the third the target to be
// locked. The 25 header lines take one read each, so read 12 falls among them and read 26 is the
// first for the records. A failed rename has its own message, 52, and a full disk has 60.
INSTANTIATE_TEST_SUITE_P(
    Store, CompactFailure,
    ::testing::Values(FailureCase{"create", FileOp::open, 1, Fault::error, {54}},
                      FailureCase{"open_source", FileOp::open, 2, Fault::error, {54}},
                      FailureCase{"header_read", FileOp::read, 1, Fault::error, {54}},
                      FailureCase{"field_line_read", FileOp::read, 12, Fault::error, {54}},
                      FailureCase{
                          "record_position", FileOp::seek, 51, Fault::error, {54}},  // after 25 lines' tell and seek
                      FailureCase{"record_read", FileOp::read, 26, Fault::error, {54}},
                      FailureCase{"write", FileOp::write, 1, Fault::error, {54}},
                      FailureCase{"disk_full", FileOp::write, 1, Fault::disk_full, {60}},
                      FailureCase{"attributes", FileOp::set_attributes, 1, Fault::error, {54}},
                      FailureCase{"sync", FileOp::sync, 1, Fault::error, {54}},
                      FailureCase{"close_source", FileOp::close, 1, Fault::error, {54}},
                      FailureCase{"lock_target", FileOp::open, 3, Fault::error, {54}},
                      FailureCase{"rename", FileOp::rename, 1, Fault::error, {52}},
                      FailureCase{"resolve", FileOp::real_path, 1, Fault::error, {54}}),
    [](const auto& test) { return std::string(test.param.name); });

// Save first appends the record shown if it has changed. When that fails, the append reports 53,
// then save adds 54 and stops without touching the file, and record_changed stays set so that the
// edit can be saved later.
TEST_F(Store, AFailedFirstAppendStopsTheSaveWith53Then54) {
    std::string original = HEADER + record({"Books"});
    ASSERT_TRUE(open_bytes(original));
    file.record_changed = true;
    shown = values({"Books", "Den"});
    files.fail(FileOp::write, 1, Fault::error);
    EXPECT_FALSE(save());
    EXPECT_THAT(messages.numbers(), ElementsAre(53, 54));
    EXPECT_TRUE(file.record_changed);
    EXPECT_EQ(read_bytes(file.path), original);

    // A full disk says so, once.
    messages.clear();
    // The change is still pending after the first failure, so the second save tries the same
    // append again. This time the message is not followed by 54.
    files.fail(FileOp::write, 1, Fault::disk_full);
    EXPECT_FALSE(save());
    EXPECT_THAT(messages.numbers(), ElementsAre(60));
    EXPECT_EQ(messages.shown()[0].text, "   The disk is full: " + file.path +
                                            " could not be written.  Nothing was changed.  Make room on "
                                            "the disk and try again.");
    EXPECT_EQ(read_bytes(file.path), original);
}

// The rename is the last step that can leave the old file in place. If it fails, the finished copy
// has to be removed and the old file must still be whole.
TEST_F(Store, AFailedRenameShows52AndLeavesTheDataFileUntouched) {
    std::string original = HEADER + record({"Books"}) + record({"China"});
    ASSERT_TRUE(open_bytes(original));
    // The first record is dropped from the index, so a save that went through would change the
    // file. Unchanged bytes afterwards therefore mean something.
    file.index[0] = file.index[1];
    file.index[1] = 0;
    files.fail(FileOp::rename, 1);
    EXPECT_FALSE(save());
    EXPECT_THAT(messages.numbers(), ElementsAre(52));
    // The message names the file with its links resolved, so the expected text is built from
    // realpath.
    char real[PATH_MAX];
    ASSERT_NE(::realpath(file.path.c_str(), real), nullptr);
    EXPECT_EQ(messages.shown()[0].text,
              "   An error occurred while trying to rename a temporary file to " + std::string(real) + ".");
    EXPECT_EQ(read_bytes(file.path), original);
    EXPECT_THAT(copies_left(), IsEmpty());
}

// Each round opens a new file and appends to it, since restore_file needs something to cut off.
// Setting the fault after that keeps it away from the preparation.
TEST_F(Store, RestoreFailureShows50) {
    for (FileOp op : {FileOp::open, FileOp::size, FileOp::truncate, FileOp::close}) {
        ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
        ASSERT_TRUE(append_record(services, file, 0, definition, values({"Books 2"})));
        messages.clear();
        files.fail(op, 1);
        EXPECT_FALSE(restore_file(services, file));
        EXPECT_THAT(messages.numbers(), ElementsAre(50));
        // Cleared before the next round, whose open_bytes goes through the same file system.
        files.clear_faults();
    }
}

// Here the file has become shorter than its saved length. Truncating to a length beyond the end
// would fill the gap with zero bytes, so restore_file must leave such a file alone and still
// report success.
TEST_F(Store, RestoreNeverPadsAShorterFile) {
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    write_bytes(file.path, HEADER);
    ASSERT_TRUE(restore_file(services, file));
    EXPECT_EQ(read_bytes(file.path), HEADER);
}

// A failed create leaves the path empty, so that the caller does not take the inventory for an
// open file. A full disk gets message 56 here too, not 60.
TEST_F(Store, CreateFailureShows56) {
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    for (FileOp op : {FileOp::current_directory, FileOp::open, FileOp::write, FileOp::close}) {
        messages.clear();
        files.fail(op, 1, Fault::disk_full);
        InventoryFile fresh;
        EXPECT_FALSE(create_file(services, fresh));
        EXPECT_THAT(messages.numbers(), ElementsAre(56));
        EXPECT_TRUE(fresh.path.empty());
        files.clear_faults();
    }
}

// Opening, measuring, seeking and reading can each fail during loading, and all of them lead to
// the same message.
TEST_F(Store, LoadFailureShows49WithThePath) {
    for (FileOp op : {FileOp::open, FileOp::read, FileOp::seek, FileOp::size}) {
        write_bytes(path_of("HOME.BVN"), HEADER);
        messages.clear();
        // The expression gives 1 for open and size and 3 for read and seek. Loading thus fails on
        // its third read or seek, when some lines have already been taken in.
        files.fail(op, 3 - (op == FileOp::open ? 2 : op == FileOp::size ? 2 : 0));
        file.path = path_of("HOME.BVN");
        EXPECT_FALSE(load_form_definition(services, file, definition));
        EXPECT_THAT(messages.numbers(), ElementsAre(49));
        EXPECT_EQ(messages.shown()[0].text, "   An error occurred while trying to load the file " + file.path + ".");
        files.clear_faults();
    }
}

// Failing every call of a save in turn: the data file is always wholly the
// old file or wholly the new one, and a failure is always reported.
TEST_F(Store, SaveIsAllOrNothingAtEveryFailurePoint) {
    // The first record is deleted and a new one is pending, so the save has to append, copy and
    // rename. That puts the calls of all three steps among the failure points.
    std::string original = HEADER + record({"Books", "", "A"}) + record({"", "", "B"});
    std::string expected = SAVED_HEADER + record({"", "", "B"}) + record({"", "", "C"});
    // n is the call that fails, and each round starts again from the original file. The loop ends
    // with the first round in which save finishes before call n is reached, so no number of calls
    // has to be written down here.
    for (int n = 1;; ++n) {
        ASSERT_TRUE(open_bytes(original));
        file.index[0] = file.index[1];
        file.index[1] = NEW_RECORD;
        file.current = 1;
        file.record_changed = true;
        shown = values({"", "", "C"});
        messages.clear();
        files.reset_counts();
        // The kind of fault alternates: odd calls fail with a plain error and even ones with a
        // full disk.
        files.fail(FileOp::any, n, n % 2 ? Fault::error : Fault::disk_full);
        bool saved = save();
        bool fired = files.faults_fired() > 0;
        EXPECT_EQ(files.open_handles(), 0) << "failure point " << n;
        std::string now = read_bytes(file.path);
        // A save may succeed although the fault fired, if the call that failed did not matter to
        // the result. The file must then be the complete new one.
        if (saved) {
            EXPECT_TRUE(now == expected) << "failure point " << n;
        } else {
            // A save that fails without a fault would be wrong in itself, so this is checked
            // before anything else. The record appended ahead of the copy may remain, as no old
            // byte is changed by it.
            EXPECT_TRUE(fired);
            EXPECT_FALSE(messages.numbers().empty()) << "failure point " << n;
            // Wholly old, perhaps with the shown record appended whole.
            EXPECT_TRUE(now == original || now == original + record({"", "", "C"})) << "failure point " << n;
        }
        if (!fired) break;
        // Ends the loop if save should keep making calls without limit; 500 is well above what one
        // save is expected to need.
        ASSERT_LT(n, 500);
    }
}

// Failing every call of an append in turn: the entry points at a complete
// copy or stays as it was, and the file holds the new copy whole or not at all.
TEST_F(Store, AppendIsAllOrNothingAtEveryFailurePoint) {
    // The same method as for save, for a single append. This time odd calls meet a full disk and
    // even ones a plain error.
    std::string original = HEADER + record({"Books", "", "A"});
    std::string changed = record({"Books", "", "A2"}, "more\r\ntext");
    for (int n = 1;; ++n) {
        ASSERT_TRUE(open_bytes(original));
        std::int32_t before = file.index[0];
        file.record_changed = true;
        messages.clear();
        files.reset_counts();
        files.fail(FileOp::any, n, n % 2 ? Fault::disk_full : Fault::error);
        bool appended = append_record(services, file, 0, definition, values({"Books", "", "A2"}, "more\r\ntext"));
        bool fired = files.faults_fired() > 0;
        EXPECT_EQ(files.open_handles(), 0) << "failure point " << n;
        std::string now = read_bytes(file.path);
        // The new copy must begin at the old end of the file, and the entry must point there.
        if (appended) {
            EXPECT_EQ(now, original + changed) << "failure point " << n;
            EXPECT_EQ(file.index[0], static_cast<std::int32_t>(original.size()));
        } else {
            // A full disk is told as such where the call reports it.
            if (n % 2)
                EXPECT_THAT(messages.numbers(), ElementsAre(::testing::AnyOf(53, 60))) << "failure point " << n;
            else
                EXPECT_THAT(messages.numbers(), ElementsAre(53)) << "failure point " << n;
            // A copy written in part has to be cut off again. Without that, the next index would
            // be built over a broken record.
            EXPECT_EQ(now, original) << "failure point " << n;
            EXPECT_EQ(file.index[0], before);
            EXPECT_TRUE(file.record_changed);
        }
        if (!fired) break;
        ASSERT_LT(n, 100);
    }
}

// Eight primitives run one after the other on one file, each using what the ones before it left in
// file and definition.
TEST_F(Store, NoPrimitiveLeavesAFileOpen) {
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    ASSERT_TRUE(create_file(services, file));
    ASSERT_TRUE(check_file(services, file.path));
    ASSERT_TRUE(load_form_definition(services, file, definition));
    ASSERT_TRUE(build_index(services, file));
    ASSERT_TRUE(append_record(services, file, 0, definition, values({"Books"})));
    RecordValues v;
    ASSERT_TRUE(read_record(services, file, file.index[0], definition, v));
    ASSERT_TRUE(save());
    ASSERT_TRUE(restore_file(services, file));
    // Each of the eight calls opens a file, and save opens more than one, so the total must be
    // above 8. This also shows that they all use the file system that counts the handles.
    EXPECT_GT(files.calls(FileOp::open), 8);
    EXPECT_EQ(files.open_handles(), 0);
}

// A save replaces the data file by a new one; the inventory keeps the
// permissions its owner gave it (a private file stays private).
TEST_F(Store, SaveKeepsThePermissionsOfTheDataFile) {
    // The new file is created by the process, so without a step of its own it would not get these
    // modes. Three different ones are tried so that a match by chance is ruled out.
    for (mode_t mode : std::initializer_list<mode_t>{0600, 0640, 0664}) {
        ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
        // Changing the mode alters neither the size nor the time of the last write, so save does
        // not take it for a change by another program.
        ASSERT_EQ(::chmod(file.path.c_str(), mode), 0);
        file.record_changed = true;
        shown = values({"Books", "Den"});
        ASSERT_TRUE(save());
        struct stat st {};
        ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
        // The mask takes off the bits for the file type and leaves the twelve permission bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

// The copy is created under a name of its own: a data file that bears the
// name the copy would take is saved like any other.
TEST_F(Store, ADataFileNamedLikeTheCompactCopySavesLikeAnyOther) {
    // The lower-case name is the same file as TEMP.BK on a file system that ignores case. The data
    // file is unlinked at the end of each round, because copies_left would otherwise count it as a
    // copy.
    for (const char* name : {"TEMP.BK", "temp.bk"}) {
        ASSERT_TRUE(open_bytes(HEADER + record({"Books"}), name));
        file.record_changed = true;
        shown = values({"Books", "Den"});
        messages.clear();
        EXPECT_TRUE(save()) << name;
        EXPECT_THAT(messages.numbers(), IsEmpty());
        EXPECT_EQ(read_bytes(file.path), SAVED_HEADER + record({"Books", "Den"})) << name;
        ::unlink(file.path.c_str());
        EXPECT_THAT(copies_left(), IsEmpty());
    }
}

// A data file kept as a link to a file elsewhere (another disk, say): the
// save replaces the file the link names, and the link stays a link.
TEST_F(Store, SavingThroughALinkUpdatesTheFileItNamesAndKeepsTheLink) {
    // A relative link is resolved from the folder it stands in, and HOME.BVN leads to the data
    // file through LINK.BVN, so save has to follow more than one step.
    ASSERT_EQ(::mkdir(path_of("disk").c_str(), 0700), 0);
    write_bytes(path_of("disk/HOME.BVN"), HEADER + record({"Books"}));
    ASSERT_EQ(::symlink("disk/HOME.BVN", path_of("LINK.BVN").c_str()), 0);              // relative
    ASSERT_EQ(::symlink(path_of("LINK.BVN").c_str(), path_of("HOME.BVN").c_str()), 0);  // a chain
    file = InventoryFile{};
    file.path = path_of("HOME.BVN");
    ASSERT_TRUE(load_form_definition(services, file, definition) && build_index(services, file));
    file.record_changed = true;
    shown = values({"Books", "Den"});
    ASSERT_TRUE(save());
    EXPECT_THAT(messages.numbers(), IsEmpty());
    // lstat looks at the link itself where stat would follow it. Renaming the copy onto the link's
    // own path would have put a plain file in its place.
    struct stat st {};
    ASSERT_EQ(::lstat(file.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(path_of("LINK.BVN").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_bytes(path_of("disk/HOME.BVN")), SAVED_HEADER + record({"Books", "Den"}));
    // Both folders are checked for a leftover copy, the one holding the links and the one holding
    // the real file.
    EXPECT_FALSE(file_exists(path_of("TEMP.BK")));
    EXPECT_FALSE(file_exists(path_of("disk/TEMP.BK")));
}

// The copy has to be made in the real folder of the target, because a rename works only within one
// file system. replace_file reports the path it settled on in target.
TEST_F(Store, ASaveTargetIsResolvedThroughLinksAndItsDirectory) {
    ASSERT_EQ(::mkdir(path_of("disk").c_str(), 0700), 0);
    write_bytes(path_of("disk/HOME.BVN"), HEADER);
    ASSERT_EQ(::symlink("disk/HOME.BVN", path_of("LINK.BVN").c_str()), 0);
    ASSERT_EQ(::symlink("disk", path_of("shelf").c_str()), 0);
    char real_dir[PATH_MAX];
    // The scratch directory may itself be reached through a link, so the expected paths start from
    // its resolved form.
    ASSERT_NE(::realpath(dir.c_str(), real_dir), nullptr);
    const std::string real = real_dir;
    struct Case {
        std::string target, expected;
    };
    // The cases are a link to a file, a path through a linked folder and "..", and two files that
    // do not exist yet. For those the folder is resolved and the name is added as it stands.
    for (const Case& c :
         {Case{path_of("LINK.BVN"), real + "/disk/HOME.BVN"},
          Case{path_of("shelf/../disk/HOME.BVN"), real + "/disk/HOME.BVN"},
          Case{path_of("shelf/NEW.BVN"), real + "/disk/NEW.BVN"}, Case{path_of("NEW.BVN"), real + "/NEW.BVN"}}) {
        // The writer puts nothing into the copy, so each target ends up empty. That doesn't matter
        // here, as the paths are what is compared.
        ReplaceResult r = replace_file(files, c.target, [](File&) { return IoStatus::ok; });
        EXPECT_TRUE(r.ok()) << c.target;
        EXPECT_EQ(r.target, c.expected) << c.target;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(path_of("LINK.BVN").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A directory that is not there cannot take the copy.
    ASSERT_TRUE(open_bytes(HEADER));
    // The open file lies in a folder that exists, and just the target's folder is missing. The
    // message still names the open file, as the one being copied.
    EXPECT_FALSE(save_compact(services, file, definition, shown, path_of("gone/NEW.BVN")));
    EXPECT_THAT(messages.numbers(), ElementsAre(54));
    EXPECT_EQ(messages.shown()[0].text,
              "   An error occurred while trying to copy " + file.path + " to a temporary file.");
}

// A link may lead to a data file that really bears the copy's name.
TEST_F(Store, ALinkToADataFileNamedTempBkSavesIt) {
    ASSERT_EQ(::mkdir(path_of("disk").c_str(), 0700), 0);
    write_bytes(path_of("disk/TEMP.BK"), HEADER + record({"Books"}));
    ASSERT_EQ(::symlink("disk/TEMP.BK", path_of("HOME.BVN").c_str()), 0);
    file = InventoryFile{};
    file.path = path_of("HOME.BVN");
    ASSERT_TRUE(load_form_definition(services, file, definition) && build_index(services, file));
    file.record_changed = true;
    shown = values({"Books", "Den"});
    EXPECT_TRUE(save());
    EXPECT_THAT(messages.numbers(), IsEmpty());
    EXPECT_EQ(read_bytes(path_of("disk/TEMP.BK")), SAVED_HEADER + record({"Books", "Den"}));
}

// Whatever is planted under a name the save's copy may take, a symbolic or
// a hard link to a file of the user's, is never written through: the file
// it leads to keeps its bytes and its mode, and the save still succeeds.
TEST_F(Store, PlantedLinksAtTheCopysNamesAreNeverWrittenThrough) {
    struct Case {
        const char* name;
        bool hard;
    };
    // The victim has mode 0640 and the data file 0604. As the two differ, a mode set on the wrong
    // file would show.
    for (const Case& c : {Case{"symbolic", false}, Case{"hard", true}}) {
        const std::string victim = path_of(std::string("victim-") + c.name);
        write_bytes(victim, "the user's own letter");
        ASSERT_EQ(::chmod(victim.c_str(), 0640), 0);
        ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
        ASSERT_EQ(::chmod(file.path.c_str(), 0604), 0);
        // TEMP.BK, and the first names after it of this process.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Attempt 0 gives TEMP.BK and the later ones give numbered names. With three names
            // taken, save has to go on to another one.
            std::string name = copy_name(dir, attempt);
            ::unlink(name.c_str());
            // A symbolic link could be followed when the copy is opened, while a hard link is the
            // victim under a second name. Opening either for writing would change the victim's
            // bytes, so the copy has to be a file newly created.
            int made = c.hard ? ::link(victim.c_str(), name.c_str()) : ::symlink(victim.c_str(), name.c_str());
            ASSERT_EQ(made, 0);
        }
        file.record_changed = true;
        shown = values({"Books", "Den"});
        messages.clear();
        EXPECT_TRUE(save()) << c.name;
        EXPECT_THAT(messages.numbers(), IsEmpty());
        EXPECT_EQ(read_bytes(file.path), SAVED_HEADER + record({"Books", "Den"})) << c.name;
        EXPECT_EQ(read_bytes(victim), "the user's own letter") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
        ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u) << c.name;
        // For a hard link lstat shows a plain file, so the expected answer depends on the case.
        // The call's own success shows that the name is still there.
        ASSERT_EQ(::lstat(path_of("TEMP.BK").c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), !c.hard) << "a planted name stays as it was";
        // Clears the planted names before the next round plants the other kind.
        for (const std::string& left : copies_left()) ::unlink(left.c_str());
    }
}

// A TEMP.BK left by a save that never finished is cleared away by the next
// save; one that a save at work holds (locked) is left to it.
TEST_F(Store, ALeftoverCopyIsRemovedOnlyWhenNoSaveHoldsIt) {
    // The first save meets a TEMP.BK that nobody has locked and removes it. The second meets one
    // that is locked, leaves it and takes another name for its own copy.
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    write_bytes(path_of("TEMP.BK"), "half a copy");
    ASSERT_TRUE(save());
    EXPECT_THAT(copies_left(), IsEmpty());

    write_bytes(path_of("TEMP.BK"), "a copy being written");
    // A flock lock belongs to the open file and not to the process, so this handle conflicts with
    // save's own attempt to lock the file even though both are in one process. Opening for reading
    // is enough for it.
    int held = ::open(path_of("TEMP.BK").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    file.record_changed = true;
    shown = values({"Books", "Den"});
    EXPECT_TRUE(save());
    EXPECT_EQ(read_bytes(file.path), SAVED_HEADER + record({"Books", "Den"}));
    EXPECT_EQ(read_bytes(path_of("TEMP.BK")), "a copy being written");
    ::close(held);
    // Closing the handle releases the lock, but the file stays until another save comes by. It is
    // the sole copy left, so save has removed the one it made.
    EXPECT_THAT(copies_left(), ElementsAre(path_of("TEMP.BK")));
}

// A crash while "TEMP.BK" was taken leaves a copy under a numbered name:
// the next save in that folder removes it unless a save holds it, and
// leaves every other name alone.
TEST_F(Store, ANumberedCopyLeftByACrashIsRemovedByTheNextSave) {
    // Five names are judged in one save: a free numbered copy goes, while a locked one, a name
    // without numbers, a link and the file behind that link all stay.
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    write_bytes(path_of("TEMP-99999-0.BK"), "left by a crash");
    write_bytes(path_of("TEMP-99999-1.BK"), "a copy being written");
    write_bytes(path_of("TEMP-notes.BK"), "the user's own");
    write_bytes(path_of("victim"), "the user's own letter");
    ASSERT_EQ(::symlink(path_of("victim").c_str(), path_of("TEMP-99999-2.BK").c_str()), 0);
    const int held = ::open(path_of("TEMP-99999-1.BK").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    file.record_changed = true;
    shown = values({"Books", "Den"});
    EXPECT_TRUE(save());
    ::close(held);
    EXPECT_EQ(read_bytes(file.path), SAVED_HEADER + record({"Books", "Den"}));
    EXPECT_FALSE(file_exists(path_of("TEMP-99999-0.BK")));
    EXPECT_EQ(read_bytes(path_of("TEMP-99999-1.BK")), "a copy being written");
    EXPECT_EQ(read_bytes(path_of("TEMP-notes.BK")), "the user's own");
    EXPECT_EQ(read_bytes(path_of("victim")), "the user's own letter");
    struct stat st {};
    // lstat is used because file_exists follows a link and would report on the file behind it.
    EXPECT_EQ(::lstat(path_of("TEMP-99999-2.BK").c_str(), &st), 0) << "a link is never removed";
}

// Many saves of different files in one folder at the same moment: every
// file keeps its own records, and every save succeeds.
TEST_F(Store, ManySavesInOneFolderAtOnceKeepEachFileItsOwn) {
    // Eight threads save 25 times each, all in one folder and one process, so their copies compete
    // for the same names. No thread may take another's copy for a leftover or rename it onto its
    // own file.
    constexpr int WRITERS = 8;
    constexpr int ROUNDS = 25;
    std::vector<std::thread> writers;
    // The threads count their failures here and the main thread checks the sum, so that no test
    // assertion runs inside a thread.
    std::atomic<int> failures{0};
    for (int w = 0; w < WRITERS; ++w) {
        std::string name = "FILE" + std::to_string(w) + ".BVN";
        write_bytes(path_of(name), HEADER);
        // w and name are captured by value because the loop changes them while the thread runs.
        // The rest is captured by reference and outlives the threads, which are joined below.
        writers.emplace_back([&, w, name] {
            // Each thread has services, file and definition of its own. What the threads share is
            // the folder, which is the thing under test.
            PosixFileSystem own_files;
            ScriptedMessages own_messages;
            HeapMemory own_memory;
            Services own{own_files, own_messages, own_memory};
            InventoryFile f;
            f.path = path_of(name);
            f.title = name;
            FormDefinition d;
            for (int round = 0; round < ROUNDS; ++round) {
                RecordValues v;
                v.set_field(0, "writer " + std::to_string(w));
                v.set_field(1, "round " + std::to_string(round));
                f.record_changed = true;
                // Each round reads the file again from disk, adds one record behind the last and
                // saves. A lost or mixed-up save would therefore be missing from all later rounds
                // too.
                bool ok = load_form_definition(own, f, d) && build_index(own, f);
                f.current = f.total_count;
                f.index[f.current] = NEW_RECORD;
                ok = ok && save_compact(own, f, d, v, f.path);
                // A message counts as a failure even if the save returned true, since saving
                // beside others should not trouble the user.
                if (!ok || !own_messages.numbers().empty()) ++failures;
            }
        });
    }
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int w = 0; w < WRITERS; ++w) {
        std::string expected = SAVED_HEADER;
        // The records must stand in the order of the rounds, 25 in each file.
        for (int round = 0; round < ROUNDS; ++round)
            expected += record({"writer " + std::to_string(w), "round " + std::to_string(round)});
        EXPECT_TRUE(read_bytes(path_of("FILE" + std::to_string(w) + ".BVN")) == expected) << "file " << w;
    }
    EXPECT_THAT(copies_left(), IsEmpty());
}

// A save keeps the owner and group of the file it replaces, where the
// process may set them; the copy is private (0600) until it gets the final
// mode just before the rename.
TEST_F(Store, ASaveKeepsOwnerAndGroupAndItsCopyIsPrivateUntilTheRename) {
    ASSERT_TRUE(open_bytes(HEADER + record({"Books"})));
    ASSERT_EQ(::chmod(file.path.c_str(), 0664), 0);
    // Giving a file to another owner takes root's rights. Without them the test still runs, but
    // owner and group are then just those of the process.
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(::chown(file.path.c_str(), 4321, 8765), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.path.c_str(), &before), 0);
    std::uint32_t mode_while_written = 0;
    // The mode is read inside the writer, while the copy is still being filled. It should be 0600
    // although the target has 0664, so that nobody else can read the copy before it is complete.
    ReplaceResult r = replace_file(files, file.path, [&](File& copy) {
        FileIdentity id;
        if (copy.identity(id) == IoStatus::ok) mode_while_written = id.mode & 07777;
        return copy.write_all("new bytes") ? IoStatus::ok : IoStatus::error;
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(mode_while_written, 0600u);
    struct stat after {};
    ASSERT_EQ(::stat(file.path.c_str(), &after), 0);
    EXPECT_EQ(read_bytes(file.path), "new bytes");
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A different inode number shows that the file was replaced by a rename and not overwritten in
    // place.
    EXPECT_NE(after.st_ino, before.st_ino);
    // The identity in the result must describe the new file, so that a later check for changes
    // compares with the right one. Device, inode and size come from stat here, while the time is
    // taken from the result itself.
    EXPECT_TRUE(r.identity.same_version(
        FileIdentity{static_cast<std::uint64_t>(after.st_dev), static_cast<std::uint64_t>(after.st_ino),
                     static_cast<std::int64_t>(after.st_size), r.identity.modified_ns}));
}

// The last argument of replace_file, if not null, is the version of the target that the caller has
// seen. Any other version found there stops the replacement.
TEST_F(Store, ReplaceFileRefusesWhatItMustNotReplace) {
    write_bytes(path_of("HOME.BVN"), "old");
    ASSERT_EQ(::mkdir(path_of("folder.BVN").c_str(), 0700), 0);
    FileIdentity stale;
    ASSERT_EQ(posix.path_identity(path_of("HOME.BVN"), stale), IoStatus::ok);
    // A size one byte off is enough to make the identity describe another version.
    stale.size += 1;
    auto writes = [](File& copy) { return copy.write_all("new") ? IoStatus::ok : IoStatus::error; };
    struct Case {
        const char* name;
        std::string target;
        const FileIdentity* expected;
        IoStatus status;
    };
    // A target that has gone missing counts as changed when a version was expected. Without an
    // expected version, a missing folder is reported as not_found.
    for (const Case& c : {Case{"directory", path_of("folder.BVN"), nullptr, IoStatus::is_directory},
                          Case{"changed", path_of("HOME.BVN"), &stale, IoStatus::changed},
                          Case{"gone", path_of("GONE.BVN"), &stale, IoStatus::changed},
                          Case{"no folder", path_of("none/NEW.BVN"), nullptr, IoStatus::not_found}}) {
        ReplaceResult r = replace_file(files, c.target, writes, c.expected);
        EXPECT_EQ(r.status, c.status) << c.name;
    }
    // A failed write takes its copy away and tells why.
    ReplaceResult full = replace_file(files, path_of("HOME.BVN"), [](File&) { return IoStatus::disk_full; });
    EXPECT_EQ(full.status, IoStatus::disk_full);
    EXPECT_EQ(full.step, ReplaceStep::write);
    EXPECT_EQ(read_bytes(path_of("HOME.BVN")), "old");
    EXPECT_THAT(copies_left(), IsEmpty());
    EXPECT_EQ(files.open_handles(), 0);
}

// Another program writes the file while it is open here: nothing is
// appended, saved or cut back over its version, and the user is asked
// whether to open it again.
TEST_F(Store, AFileChangedByAnotherProgramIsNeverWrittenOver) {
    // The two changes look different from outside: a rename puts another file under the path,
    // while an append leaves the same file with a new size. Both have to be noticed.
    struct Change {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    const std::string theirs = SAVED_HEADER + record({"Theirs"}) + record({"Theirs 2"});
    for (const Change& c : {
             Change{"replaced",
                    [&](const std::string& p) {
                        write_bytes(p + ".new", theirs);
                        ASSERT_EQ(::rename((p + ".new").c_str(), p.c_str()), 0);
                    }},
             Change{"appended",
                    [&](const std::string& p) {
                        std::ofstream(p, std::ios::app | std::ios::binary) << record({"Theirs"});
                    }},
         }) {
        ASSERT_TRUE(open_bytes(HEADER + record({"Mine"})));
        c.apply(file.path);
        // The bytes are noted after the other program's change, and every call below must leave
        // them as they are.
        const std::string now = read_bytes(file.path);
        messages.clear();
        // Answering no to the question leaves reopen_wanted false, and the append still fails. The
        // answer decides about opening the file again, not about writing over it.
        messages.answer(Button::no);
        EXPECT_FALSE(append_record(services, file, 0, definition, values({"Mine 2"}))) << c.name;
        EXPECT_THAT(messages.numbers(), ElementsAre(58));
        EXPECT_EQ(messages.shown()[0].style, BoxStyle::question);
        EXPECT_FALSE(file.reopen_wanted);
        messages.clear();
        messages.answer(Button::yes);
        // With a change pending, save fails at its append. The question must appear once and not
        // again for the save, and no message 54 may follow it.
        file.record_changed = true;
        EXPECT_FALSE(save()) << c.name;
        EXPECT_THAT(messages.numbers(), ElementsAre(58));
        EXPECT_TRUE(file.reopen_wanted);
        // Without a pending change there is no append to notice the difference, so save has to
        // make the check for itself.
        file.record_changed = false;
        messages.clear();
        messages.answer(Button::no);
        EXPECT_FALSE(save()) << c.name;
        EXPECT_THAT(messages.numbers(), ElementsAre(58));
        // Cutting the file at the saved length would remove the record that the other program
        // appended. restore_file therefore leaves the file alone and reports success.
        EXPECT_TRUE(restore_file(services, file));
        EXPECT_EQ(read_bytes(file.path), now) << c.name;
        EXPECT_THAT(copies_left(), IsEmpty());
    }
}

}  // namespace
}  // namespace belvane::test_support
