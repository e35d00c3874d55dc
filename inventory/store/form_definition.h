// The form definition: what a data file's header says about its record form
// (list layout, font, the kind of each field and the choices of its pick
// list), read without any window system.
//
// Every new data file copies its header from the built-in RECORD text; from
// then on each file carries its own definition, which load_form_definition
// reads when the file is opened and save_compact writes back on save.
// The number of fields and their names come from the form's field table
// (resources::FIELDS), the stand-in for the form's dialog template.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resources.h"

namespace belvane {

struct InventoryFile;
struct Services;

enum class FieldKind { pick_list, edit, amount, date, check_box };

// "P", "E", "A", "D", "B" in either case; any other letter is an edit field.
FieldKind kind_of_letter(char letter);
// The letter a field of another kind than its letter is stored as.
char stored_letter(char found);

inline constexpr int PICK_LIST_MAX_CHOICES = 60;  // when grown through the menu

// Typing limits of the boxes, by kind.
inline constexpr int EDIT_TYPING_LIMIT = 58;
inline constexpr int DATE_TYPING_LIMIT = 50;
inline constexpr int PICK_TYPING_LIMIT = 23;
inline constexpr int AMOUNT_TYPING_LIMIT = 10;
int typing_limit(FieldKind kind);  // 0 for a check box: nothing is typed

struct FieldDefinition {
    char letter = 'E';                 // as found in the file, either case
    std::vector<std::string> choices;  // pick lists only; kept sorted, case ignored

    FieldKind kind() const { return kind_of_letter(letter); }

    // Puts `choice` where a sorted combo box list would (after the choices
    // that equal it without regard to case) and returns its position.
    int add_choice(std::string_view choice);
    // The position of a choice equal to `choice` without regard to case, or -1.
    int find_choice(std::string_view choice) const;
    void remove_choice(int position);
};

// Case-blind order of two choices, as a sorted list box keeps them.
bool choice_before(std::string_view a, std::string_view b);

// Whether a choice can stand in its header line: a "|" would split it into
// two, a control byte would end the line and shift every line after it, and
// a "~" is never part of a value.
bool storable_choice(std::string_view choice);

inline constexpr int LIST_LAYOUT_SIZE = 40;
inline constexpr std::int16_t LIST_LAYOUT_END = 41;  // fills the entries after the layout

struct ListLayout {
    std::array<std::int16_t, LIST_LAYOUT_SIZE> entry{};

    ListLayout() { entry.fill(LIST_LAYOUT_END); }
    // Entries before the first that is 40 or more.
    int count() const;
};

// Parses a header line 4: field numbers split at blanks, at most 40, a
// number outside 0..39 taken as 0.
ListLayout parse_list_layout(std::string_view line);
// Each number of the layout followed by one blank (no line end).
std::string list_layout_line(const ListLayout& layout);

inline constexpr int FACE_NAME_SIZE = 32;  // 31 characters and a NUL

struct FormFont {
    std::int16_t height = 0;  // negative: character height
    std::int16_t weight = 0;  // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::array<char, FACE_NAME_SIZE> face{};

    std::string_view face_name() const;
    void set_face_name(std::string_view name);  // keeps the first 31 characters
};

struct FormDefinition {
    std::string signature;  // header line 1
    std::string version;    // header line 2
    ListLayout layout;
    FormFont font;
    int field_count = resources::FIELD_COUNT;
    std::array<FieldDefinition, resources::MAX_FIELDS> fields;

    // The field of a field number (0 to MAX_FIELDS - 1): field numbers are
    // ints everywhere, as the form's controls and the record's slots take them.
    FieldDefinition& field(int number) { return fields[static_cast<std::size_t>(number)]; }
    const FieldDefinition& field(int number) const { return fields[static_cast<std::size_t>(number)]; }
};

// ---- The built-in definition text -----------------------------------------

inline constexpr int DEFINITION_LINE_MAX = 1500;  // the longest line create_file takes
inline constexpr int CHECK_LINE_MAX = 100;        // the lines check_file reads

struct DefinitionText {
    std::string_view text;  // up to, not including, its "^"
    std::size_t position = 0;
};

// The RECORD text, cut before its first "^" (searched from the second
// character on); false when there is none.
bool open_definition_text(DefinitionText& definition);

// The next line, at most `maximum` characters up to the first control
// character; the position then skips every control character that follows,
// so blank lines vanish and CR LF and LF read alike. False at the end.
bool read_definition_line(DefinitionText& definition, std::string& line, int maximum);

// Fills a definition from a header text (lines ended by LF or CR LF, the
// same reading as a data file's header): used for the built-in text.
FormDefinition parse_definition_text(std::string_view text);

// The definition every new file is created from.
FormDefinition built_in_definition();

// ---- Reading a data file's header -----------------------------------------

// The window-free part of loading a form: reads header lines 1 to 8 and one
// definition line per field from the data file at file.path, sets
// file.data_start (the position of the header's tilde) and file.saved_length.
// On failure shows message 49 with the path (59 when another program holds
// the file) and returns false.
bool load_form_definition(Services& services, InventoryFile& file, FormDefinition& definition);

}  // namespace belvane
