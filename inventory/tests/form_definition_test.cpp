// The form definition: the built-in RECORD text, the field table, reading a
// data file's header and writing it back on save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace belvane::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string HEADER = new_file_bytes();

std::vector<std::int16_t> layout_of(const ListLayout& layout) { return {layout.entry.begin(), layout.entry.end()}; }

// Fills the unused places with the end mark, so that a whole layout is compared and not just its
// front.
std::vector<std::int16_t> layout_then_ends(std::vector<std::int16_t> front) {
    front.resize(LIST_LAYOUT_SIZE, LIST_LAYOUT_END);
    return front;
}

// The header of a new file with line `number` (1-based) replaced.
std::string header_with(int number, const std::string& line, std::string h = HEADER) {
    // Steps over number - 1 newlines and replaces up to the next one, which stays, so the lines
    // after it keep their numbers. The number must be that of an existing line.
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i) begin = h.find('\n', begin) + 1;
    return h.replace(begin, h.find('\n', begin) - begin, line);
}

class FormDefinitionTest : public StoreTest {
protected:
    // The header line `number` of the file as saved now.
    std::string saved_line(int number) {
        // Each call saves the file anew. EXPECT is used because ASSERT cannot return from a
        // function that has a result.
        EXPECT_TRUE(save());
        std::istringstream in(read_bytes(file.path));
        std::string line;
        // getline takes off the newline alone, so a carriage return written into the file would
        // make a comparison fail.
        for (int i = 0; i < number; ++i) std::getline(in, line);
        return line;
    }
};

TEST(FieldTable, HoldsTheSeventeenFieldsWithTheirControlsAndLabels) {
    // The place in this list is the field number used by layouts, definitions and header lines: 6
    // is Color and 9 is Purchase Price.
    const char* labels[] = {"Category",
                            "Location",
                            "Item Name",
                            "Manufacturer",
                            "Model #",
                            "Make",
                            "Color",
                            "Year",
                            "Serial #",
                            "Purchase Price",
                            "Purchase Date",
                            "Purchased From",
                            "Proof of Purchase",
                            "Warranty Expiration",
                            "Appraised Value",
                            "Insured Amount",
                            "Insurer"};
    // Ends the test on another count, before the loop could ask for fields that do not exist.
    ASSERT_EQ(resources::FIELDS.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(resources::field_resource(i).label, labels[i]);
        // The ids follow from the field number, so field 9 has control 10009 and label 11009.
        EXPECT_EQ(resources::field_resource(i).control_id, 10000 + i);
        EXPECT_EQ(resources::field_resource(i).label_id, 11000 + i);
    }
    EXPECT_EQ(resources::FIELDS[9].control, resources::ControlType::amount);
    EXPECT_EQ(resources::FIELDS[13].control, resources::ControlType::date);
    EXPECT_EQ(resources::FIELDS[16].control_rect.width, 206);
}

TEST(DefinitionText, IsTheRecordResourceUpToItsCaret) {
    DefinitionText text;
    ASSERT_TRUE(open_definition_text(text));
    EXPECT_TRUE(text.text.starts_with("QT_Belvane\r\n1\r\n0\r\n2 3 4 10 9\r\n-13\r\n700\r\n0\r\nArial\r\n"));
    EXPECT_TRUE(text.text.ends_with("P|Homeowner's Policy\r\n"));
    std::string line;
    int lines = 0;
    while (read_definition_line(text, line, DEFINITION_LINE_MAX)) ++lines;
    // Eight lines before the fields and one for each of the 17 fields.
    EXPECT_EQ(lines, 25);
}

TEST(DefinitionText, BlankLinesAndLineEndsDoNotMatter) {
    DefinitionText text;
    ASSERT_TRUE(open_definition_text(text));
    std::string spaced;
    // Puts blank lines with both kinds of line end after each line. The reader has to skip them,
    // or the lines behind would be taken for the wrong fields.
    for (char c : text.text) spaced += c == '\n' ? std::string("\n\r\n\n") : std::string(1, c);
    FormDefinition a = parse_definition_text(text.text), b = parse_definition_text(spaced);
    EXPECT_EQ(a.layout.entry, b.layout.entry);
    EXPECT_EQ(a.font.face_name(), b.font.face_name());
    for (int i = 0; i < a.field_count; ++i) {
        EXPECT_EQ(a.field(i).letter, b.field(i).letter);
        EXPECT_EQ(a.field(i).choices, b.field(i).choices);
    }
}

TEST(DefinitionText, ReadsALineUpToTheMaximum) {
    // A line longer than the maximum is not cut but continued by the next read: with 4, "abcdef"
    // comes as "abcd" and "ef". The last line needs no line end.
    DefinitionText text{"abcdef\r\nxy", 0};
    std::string line;
    ASSERT_TRUE(read_definition_line(text, line, 4));
    EXPECT_EQ(line, "abcd");
    ASSERT_TRUE(read_definition_line(text, line, 4));
    EXPECT_EQ(line, "ef");
    ASSERT_TRUE(read_definition_line(text, line, 4));
    EXPECT_EQ(line, "xy");
    EXPECT_FALSE(read_definition_line(text, line, 4));
}

TEST_F(FormDefinitionTest, ANewFileGivesTheBuiltInDefinition) {
    ASSERT_TRUE(open_bytes(HEADER));
    std::string kinds;
    for (int i = 0; i < definition.field_count; ++i) kinds += definition.field(i).letter;
    EXPECT_EQ(definition.field_count, 17);
    // Letter i belongs to field i: the A at 9 is Purchase Price and the D at 13 is Warranty
    // Expiration, in agreement with the control types of the field table.
    EXPECT_EQ(kinds, "PPEEEEPEEADEPDAAP");
    EXPECT_EQ(layout_of(definition.layout), layout_then_ends({2, 3, 4, 10, 9}));
    EXPECT_EQ(definition.font.height, -13);
    EXPECT_EQ(definition.font.weight, 700);
    EXPECT_EQ(definition.font.italic, 0);
    EXPECT_EQ(definition.font.face_name(), "Arial");
    EXPECT_THAT(definition.fields[6].choices,
                ElementsAre("Black", "Blue", "Brown", "Green", "Orange", "Purple", "Red", "White", "Yellow"));
    EXPECT_EQ(definition.fields[0].choices.size(), 21u);
    EXPECT_EQ(definition.fields[1].choices.size(), 17u);
    EXPECT_THAT(definition.fields[12].choices, ElementsAre("Appraisal", "Check", "Photo", "Receipt", "Video"));
    EXPECT_THAT(definition.fields[16].choices, ElementsAre("Homeowner's Policy"));
    // These are the five fields with the letter P. Their lists must be in the order of
    // choice_before, whatever order the text gives them in.
    for (int i : {0, 1, 6, 12, 16})
        EXPECT_TRUE(std::is_sorted(definition.field(i).choices.begin(), definition.field(i).choices.end(),
                                   [](auto& a, auto& b) { return choice_before(a, b); }));
    // The definition made without a file must match the one read back from a new file.
    FormDefinition built_in = built_in_definition();
    EXPECT_EQ(built_in.layout.entry, definition.layout.entry);
    EXPECT_EQ(built_in.fields[0].choices, definition.fields[0].choices);
}

TEST_F(FormDefinitionTest, ListLayoutLines) {
    struct Case {
        std::string line;
        std::vector<std::int16_t> layout;
        std::string saved;
    };
    std::string many, many_saved;
    // 45 numbers are written and the first 40 kept. The remainder of 17 keeps each one a valid
    // field number.
    for (int i = 0; i < 45; ++i) many += std::to_string(i % 17) + " ";
    for (int i = 0; i < 40; ++i) many_saved += std::to_string(i % 17) + " ";
    std::vector<std::int16_t> forty;
    for (int i = 0; i < 40; ++i) forty.push_back(static_cast<std::int16_t>(i % 17));
    // A number outside the fields, such as 45 or -1, and a word that is no number become 0 and
    // keep their place. Extra blanks vanish, and on saving each entry is followed by one blank. An
    // empty line means no entries and is saved empty.
    const Case cases[] = {
        {"2  3 45 -1 9", {2, 3, 0, 0, 9}, "2 3 0 0 9 "},
        {"  7 ", {7}, "7 "},
        {"", {}, ""},
        {many, forty, many_saved},
        {"x 5", {0, 5}, "0 5 "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open_bytes(header_with(4, c.line)));
        EXPECT_EQ(layout_of(definition.layout), layout_then_ends(c.layout)) << c.line;
        EXPECT_EQ(saved_line(4), c.saved) << c.line;
    }
}

TEST_F(FormDefinitionTest, PickListLinesKeepTheirLetterAndSortTheirChoices) {
    // The letter is matched without regard to case but saved as it was read, so "p" does not turn
    // into "P".
    ASSERT_TRUE(open_bytes(header_with(9 + 6, "p|b|a|C|B")));
    EXPECT_EQ(definition.fields[6].letter, 'p');
    EXPECT_EQ(definition.fields[6].kind(), FieldKind::pick_list);
    EXPECT_THAT(definition.fields[6].choices, ElementsAre("a", "b", "B", "C"));
    EXPECT_EQ(saved_line(9 + 6), "p|a|b|B|C");
}

TEST_F(FormDefinitionTest, EmptyPiecesAreEmptyChoicesAndALoneLetterHasNone) {
    ASSERT_TRUE(open_bytes(header_with(9 + 6, "P|z||y")));
    // The empty piece between the two bars is a choice of its own and sorts first.
    EXPECT_THAT(definition.fields[6].choices, ElementsAre("", "y", "z"));
    ASSERT_TRUE(open_bytes(header_with(9 + 6, "P")));
    EXPECT_TRUE(definition.fields[6].choices.empty());
    // No bar is written for an empty list, since a bar would be read back as one empty choice.
    EXPECT_EQ(saved_line(9 + 6), "P");
}

// A choice with "|", "~" or a control byte would split or shift the
// header's lines: one read from a hand-edited header is dropped, and one
// that reached a list all the same is never written.
TEST_F(FormDefinitionTest, ChoicesThatWouldBreakTheHeaderAreNeitherReadNorWritten) {
    ASSERT_TRUE(open_bytes(header_with(9 + 6, "P|Den|Ce~llar|Attic")));
    EXPECT_THAT(definition.fields[6].choices, ElementsAre("Attic", "Den"));
    // Pushed straight into the list, past the reader, so that the save alone has to keep them out.
    // "Den|Cellar", for example, would come back as two choices.
    for (const char* bad : {"Den|Cellar", "Ce~llar", "Tab\there", "Two\r\nlines", "\x01"})
        definition.fields[6].choices.push_back(bad);
    ASSERT_TRUE(save());
    // Every other line as it was (the layout line gains its trailing blank).
    EXPECT_EQ(read_bytes(file.path), header_with(4, "2 3 4 10 9 ", header_with(9 + 6, "P|Attic|Den")));
}

TEST_F(FormDefinitionTest, OtherLettersAreEditFieldsCopiedAsTheyWere) {
    // The whole line is kept, not just its letter, so "Something else" survives a load and a save
    // although it is treated as a plain edit field.
    for (std::string line : {"X", "", "e", "Something else"}) {
        ASSERT_TRUE(open_bytes(header_with(9 + 2, line)));
        EXPECT_EQ(definition.fields[2].kind(), FieldKind::edit) << line;
        EXPECT_EQ(saved_line(9 + 2), line);
    }
    ASSERT_TRUE(open_bytes(header_with(9 + 2, "b")));
    EXPECT_EQ(definition.fields[2].kind(), FieldKind::check_box);
}

TEST_F(FormDefinitionTest, FontLines) {
    std::string h = header_with(5, "  -20");
    // Each call starts from the result of the one before. Without passing h on, the earlier
    // replacements would be lost.
    h = header_with(6, "400", h);
    h = header_with(7, "258", h);  // only the low byte is kept: 2
    h = header_with(8, std::string(40, 'F'), h);
    ASSERT_TRUE(open_bytes(h));
    // Leading blanks are skipped and the sign is kept.
    EXPECT_EQ(definition.font.height, -20);
    EXPECT_EQ(definition.font.weight, 400);
    EXPECT_EQ(definition.font.italic, 2);
    // The 40 letters are cut to 31, and the save below writes the cut name.
    EXPECT_EQ(definition.font.face_name(), std::string(31, 'F'));
    EXPECT_EQ(saved_line(8), std::string(31, 'F'));
    // 258 is 256 + 2. The reduced value is saved, so the number that stood in the file is not
    // restored.
    EXPECT_EQ(saved_line(7), "2");
}

TEST_F(FormDefinitionTest, AHeaderCutShortReadsAsEmptyLines) {
    // The bytes end after the layout line. The missing field lines read as empty, which makes edit
    // fields, and the records would begin at the very end of the file, so there are none.
    ASSERT_TRUE(open_bytes("QT_Belvane\n1\n0\n2 3\n"));
    EXPECT_EQ(layout_of(definition.layout), layout_then_ends({2, 3}));
    EXPECT_EQ(definition.fields[0].kind(), FieldKind::edit);
    EXPECT_EQ(file.total_count, 0);
    EXPECT_EQ(file.data_start, file.saved_length);
}

TEST(Choices, AddKeepsTheListSortedWithoutRegardToCase) {
    FieldDefinition field{'P', {}};
    // Choices that differ only in case are both kept, in the order they were added: "Apple" came
    // before "apple", and "banana" before "Banana".
    for (const char* c : {"banana", "Apple", "cherry", "apple", "Banana"}) field.add_choice(c);
    EXPECT_THAT(field.choices, ElementsAre("Apple", "apple", "banana", "Banana", "cherry"));
    EXPECT_EQ(field.find_choice("CHERRY"), 4);
    EXPECT_EQ(field.find_choice("plum"), -1);
    field.remove_choice(0);
    // An index outside the list is ignored.
    field.remove_choice(99);
    EXPECT_THAT(field.choices, ElementsAre("apple", "banana", "Banana", "cherry"));
}

TEST(Messages, PutTheTextInPlaceOfPercentSLiterally) {
    // The path itself holds %s, %d and %n. They must appear unchanged, which shows that the path
    // is put in as text and is not used as a format or replaced a second time.
    EXPECT_EQ(message_text_with(55, "/home/%s%d%n.BVN"),
              "   An error occurred while trying to load a record from /home/%s%d%n.BVN.");
    EXPECT_EQ(message_text(15),
              "   The file you selected is not a true Belvane (version 1) data file or else it has  "
              "become corrupted.");
    EXPECT_EQ(message_text(56), "   An error occurred while trying to create a new file.");
    // A message with no place for a text comes out unchanged.
    EXPECT_EQ(message_text_with(56, "ignored"), message_text(56));
    EXPECT_EQ(message_text(6), "");
}

TEST(Messages, AreCutToTheirLimits) {
    for (int n = 1; n < resources::STRING_NUMBER_END; ++n) EXPECT_LE(message_text(n).size(), MESSAGE_MAX_LENGTH);
    std::string long_path(400, 'p');
    std::string text = message_text_with(52, long_path);
    // The text is cut at its end, so the message stays readable and the path loses its tail.
    EXPECT_EQ(text.size(), MESSAGE_WITH_MAX_LENGTH);
    EXPECT_TRUE(text.starts_with("   An error occurred while trying to rename a temporary file to ppp"));
}

TEST(Messages, GoToTheSinkTitledWithTheProgramName) {
    ScriptedMessages sink;
    sink.answer(Button::yes);
    EXPECT_EQ(show_message(sink, 37, BoxStyle::question), Button::yes);
    // The one queued answer was used by the question before, so this message comes back with ok.
    EXPECT_EQ(show_message_with(sink, 44, BoxStyle::information, "Purchase Date"), Button::ok);
    // Makes sure that both entries exist before they are read by index.
    ASSERT_THAT(sink.numbers(), ElementsAre(37, 44));
    EXPECT_EQ(sink.shown()[0].title, "Belvane");
    EXPECT_TRUE(sink.shown()[1].text.starts_with("   The Purchase Date field contains an invalid date."));
}

TEST(StringTable, HoldsTheProgramWideValues) {
    EXPECT_EQ(resources::string_text(1), "Belvane");
    EXPECT_EQ(resources::string_text(2), "Inventory Files (*.BVN)|*.bvn|");
    EXPECT_EQ(resources::string_text(3), "BVN");
    EXPECT_EQ(resources::string_text(4), "UNTITLED.BVN");
    EXPECT_TRUE(resources::string_text(5).starts_with("16 14 19 16 12 12 11 08 16 16 12 16 16 12 16 16 14 00"));
    // A text of one blank is kept as it is and differs from a number without a text, which gives
    // an empty string.
    EXPECT_EQ(resources::string_text(17), " ");
    EXPECT_EQ(resources::string_text(31), "or refer to help if you have any questions!");
    EXPECT_EQ(resources::string_text(12), "");
    // The end number is one past the last valid one, and asking for it still gives an empty text.
    EXPECT_EQ(resources::string_text(resources::STRING_NUMBER_END), "");
}

}  // namespace
}  // namespace belvane::test_support
