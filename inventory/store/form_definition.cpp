/*
 * Turns the header of a data file into a FormDefinition: eight lines for the form as a whole, then
 * one line for each field. The same two line parsers serve the built-in text, which is cut into
 * lines in memory, and a file on disk, which is read through File. The two sources differ when
 * lines run out: the built-in text yields empty lines, while a file fails to load. Pick-list
 * choices are kept sorted by their case-folded text, and searches fold case as well.
 */
#include "store/form_definition.h"

#include <algorithm>

#include "store/data_file.h"
#include "store/field_values.h"

namespace belvane {

FieldKind kind_of_letter(char letter) {
    switch (letter) {
    case 'P':
    case 'p': return FieldKind::pick_list;
    case 'A':
    case 'a': return FieldKind::amount;
    case 'D':
    case 'd': return FieldKind::date;
    case 'B':
    case 'b': return FieldKind::check_box;
    default: return FieldKind::edit;
    }
}

// Keeps the letter in the case it was found in. Anything unknown becomes 'E', which agrees with
// kind_of_letter, where an unknown letter is an edit field.
char stored_letter(char found) {
    switch (found) {
    case 'P':
    case 'p':
    case 'A':
    case 'a':
    case 'D':
    case 'd':
    case 'B':
    case 'b':
    case 'E':
    case 'e': return found;
    default: return 'E';
    }
}

int typing_limit(FieldKind kind) {
    switch (kind) {
    case FieldKind::pick_list: return PICK_TYPING_LIMIT;
    case FieldKind::amount: return AMOUNT_TYPING_LIMIT;
    case FieldKind::date: return DATE_TYPING_LIMIT;
    case FieldKind::check_box: return 0;
    case FieldKind::edit: break;
    }
    return EDIT_TYPING_LIMIT;
}

namespace {

std::string folded(std::string_view text) {
    std::string copy(text);
    fold_case(copy);
    return copy;
}

}  // namespace

bool choice_before(std::string_view a, std::string_view b) { return compare_text(folded(a), folded(b)) < 0; }

bool storable_choice(std::string_view choice) {
    // A '|' inside a choice would split it in two when the field line is read back, and a byte
    // below 0x20 ends a line in read_definition_line. The cast keeps bytes from 0x80 up from
    // counting as negative where char is signed. An empty choice passes.
    return std::none_of(choice.begin(), choice.end(),
                        [](char c) { return c == '|' || c == '~' || static_cast<unsigned char>(c) < 0x20; });
}

// The binary search needs choices to be sorted by choice_before already. Duplicates are kept, a
// new one going after its equals: "pear" added to "apple", "Pear", "plum" lands at position 2.
int FieldDefinition::add_choice(std::string_view choice) {
    // After every choice it does not sort before, as a sorted list inserts.
    auto at =
        std::upper_bound(choices.begin(), choices.end(), choice,
                         [](std::string_view c, const std::string& existing) { return choice_before(c, existing); });
    // The insert may move the whole list, so the position is counted from the iterator it returns.
    at = choices.insert(at, std::string(choice));
    return static_cast<int>(at - choices.begin());
}

// Gives the first of several choices equal but for case, or -1, which remove_choice ignores.
int FieldDefinition::find_choice(std::string_view choice) const {
    std::string key = folded(choice);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (folded(choices[i]) == key) return static_cast<int>(i);
    return -1;
}

void FieldDefinition::remove_choice(int position) {
    if (position >= 0 && position < static_cast<int>(choices.size())) choices.erase(choices.begin() + position);
}

// The first entry of LIST_LAYOUT_SIZE or more ends the list, whatever follows it.
int ListLayout::count() const {
    int n = 0;
    while (n < LIST_LAYOUT_SIZE && entry[static_cast<std::size_t>(n)] < LIST_LAYOUT_SIZE) ++n;
    return n;
}

ListLayout parse_list_layout(std::string_view line) {
    ListLayout layout;
    std::size_t taken = 0;
    std::size_t i = 0;
    while (i < line.size() && taken < LIST_LAYOUT_SIZE) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = line.find(' ', i);
        if (end == std::string_view::npos) end = line.size();
        std::int32_t number = read_number(line.substr(i, end - i));
        // A number out of range is stored as 0 rather than skipped, so the numbers after it keep
        // their places.
        layout.entry[taken++] = static_cast<std::int16_t>(number >= 0 && number < LIST_LAYOUT_SIZE ? number : 0);
        i = end;
    }
    return layout;
}

std::string list_layout_line(const ListLayout& layout) {
    std::string line;
    for (int i = 0, n = layout.count(); i < n; ++i) {
        line += std::to_string(layout.entry[static_cast<std::size_t>(i)]);
        // The last number gets a blank too; parse_list_layout skips it.
        line += ' ';
    }
    return line;
}

// The view points into this font's own array and holds only while that stays unchanged.
std::string_view FormFont::face_name() const {
    std::string_view all(face.data(), face.size());
    return all.substr(0, all.find('\0'));
}

void FormFont::set_face_name(std::string_view name) {
    // Clearing first removes the tail of a longer former name, and the cut below leaves room for a
    // closing null. The name must not be a view into this same array, which is emptied before the
    // copy.
    face.fill('\0');
    name = name.substr(0, FACE_NAME_SIZE - 1);
    std::copy(name.begin(), name.end(), face.begin());
}

namespace {

// Header lines 1 to 8 as load_form reads them.
void set_header_line(FormDefinition& definition, int number, std::string_view line) {
    switch (number) {
    case 1: definition.signature = line; break;
    case 2: definition.version = line; break;
    case 4: definition.layout = parse_list_layout(line); break;
    case 5: definition.font.height = static_cast<std::int16_t>(read_number(line)); break;
    case 6: definition.font.weight = static_cast<std::int16_t>(read_number(line)); break;
    case 7: definition.font.italic = static_cast<std::uint8_t>(read_number(line) & 0xFF); break;
    case 8: definition.font.set_face_name(line); break;
    default: break;  // line 3 is reserved
    }
}

// A field's definition line: its kind letter and, for a pick list, the
// choices from the third character on, split at "|" (an empty piece is an
// empty choice).
void set_field_line(FieldDefinition& field, std::string_view line) {
    field = FieldDefinition{};
    field.letter = stored_letter(line.empty() ? 'E' : line[0]);
    if (field.kind() != FieldKind::pick_list || line.size() < 2) return;
    std::string_view rest = line.substr(2);
    // The piece is added before the test for a last bar, so "P red||blue" gives three choices,
    // sorted as "", "blue", "red", and "P " gives a single empty one.
    for (;;) {
        std::size_t bar = rest.find('|');
        // A hand-edited header may hold a piece the form could not keep.
        if (storable_choice(rest.substr(0, bar))) field.add_choice(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
    }
}

inline constexpr int HEADER_LINES = 8;

}  // namespace

bool open_definition_text(DefinitionText& definition) {
    std::string_view text = resources::record_text();
    // The search starts at the second character, so a caret in first place does not end the text.
    std::size_t caret = text.size() > 1 ? text.find('^', 1) : std::string_view::npos;
    if (caret == std::string_view::npos) return false;
    definition.text = text.substr(0, caret);
    definition.position = 0;
    return true;
}

// A run of control characters counts as one line end: "ab", CR LF CR LF, "cd" reads as two lines,
// with no empty one between. A line longer than the maximum goes on in the next call.
bool read_definition_line(DefinitionText& definition, std::string& line, int maximum) {
    line.clear();
    std::string_view text = definition.text;
    std::size_t& at = definition.position;
    if (at >= text.size()) return false;
    auto is_control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    while (at < text.size() && !is_control(text[at]) && static_cast<int>(line.size()) < maximum) line += text[at++];
    while (at < text.size() && is_control(text[at])) ++at;
    return true;
}

FormDefinition parse_definition_text(std::string_view text) {
    FormDefinition definition;
    DefinitionText reader{text, 0};
    std::string line;
    for (int number = 1; number <= HEADER_LINES; ++number) {
        read_definition_line(reader, line, DEFINITION_LINE_MAX);
        set_header_line(definition, number, line);
    }
    for (int i = 0; i < definition.field_count; ++i) {
        // Once the text is used up the line comes back empty, which makes the remaining fields
        // plain edit fields.
        read_definition_line(reader, line, DEFINITION_LINE_MAX);
        set_field_line(definition.field(i), line);
    }
    return definition;
}

FormDefinition built_in_definition() {
    DefinitionText text;
    if (!open_definition_text(text)) return FormDefinition{};
    return parse_definition_text(text.text);
}

bool load_form_definition(Services& services, InventoryFile& file, FormDefinition& definition) {
    // Everything is read into a local first, so a failed load leaves both definition and file as
    // they were.
    FormDefinition loaded;
    File data(services.files);
    char line[HEADER_LINE_MAX];
    const IoStatus opened = data.try_open(file.path, OpenMode::read);
    // A file another program holds for its whole run (belvane-tool) says so.
    if (opened == IoStatus::in_use) {
        show_message_with(services.messages, MSG_IN_USE, BoxStyle::error, file.path);
        return false;
    }
    bool ok = opened == IoStatus::ok;
    for (int number = 1; ok && number <= HEADER_LINES; ++number) {
        ok = read_line(data, line, HEADER_LINE_MAX);
        if (ok) set_header_line(loaded, number, line);
    }
    for (int i = 0; ok && i < loaded.field_count; ++i) {
        ok = read_line(data, line, HEADER_LINE_MAX);
        if (ok) set_field_line(loaded.field(i), line);
    }
    std::int64_t position = 0;
    std::int64_t length = 0;
    FileIdentity identity;
    // The position after the last field line is where the data starts. The length limit lets it
    // fit the 32-bit fields below. The identity comes from the open handle, so it describes the
    // file just read even if another was renamed over its path.
    ok = ok && data.tell(position) && data.size(length) && length <= INT32_MAX &&
         data.identity(identity) == IoStatus::ok;
    // Closed before the message below, so the file is not kept open while that is shown. Nothing
    // was written, so the result of the close does not matter.
    data.close();
    if (!ok) {
        show_message_with(services.messages, MSG_LOAD_FILE, BoxStyle::error, file.path);
        return false;
    }
    definition = std::move(loaded);
    file.data_start = static_cast<std::int32_t>(position);
    file.saved_length = static_cast<std::int32_t>(length);
    file.identity = identity;
    file.identity_known = true;
    file.reopen_wanted = false;
    return true;
}

}  // namespace belvane
