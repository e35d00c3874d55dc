// belvane-tool: the inventory's data files from the command line, over the
// same primitives as the program.
//
//   belvane-tool new FILE.BVN           a new, empty inventory
//   belvane-tool info FILE.BVN          records, header and list layout
//   belvane-tool export FILE.BVN        the records as CSV on standard output
//   belvane-tool import FILE.BVN CSV    appends the rows of CSV, then saves
//
// Messages go to standard error with their texts. Exit status: 0 done,
// 1 refused or failed (the data file as it was), 2 wrong command line.
#include "tool/commands.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "resources/resources.h"
#include "select/field_values.h"
#include "store/data_file.h"
#include "store/record_pass.h"
#include "tool/csv.h"
#include "window/core/form_definition.h"

namespace belvane {
namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr int MAX_RECORDS = INDEX_SIZE - 1;        // the program adds no record beyond
constexpr int MSG_NOT_BVN_EXTENSION = 14;
constexpr std::size_t CSV_SIZE_LIMIT = 64u << 20;  // far beyond 4999 full records

constexpr const char* USAGE =
    "Usage: belvane-tool COMMAND FILE.BVN [CSV]\n"
    "\n"
    "Works on belvane's inventory data files.\n"
    "\n"
    "Commands:\n"
    "  new FILE.BVN          create a new, empty inventory (never replaces a file)\n"
    "  info FILE.BVN         show the number of records, the header and the list layout\n"
    "  export FILE.BVN       write the records as CSV to standard output: a heading\n"
    "                        row of the field names and Description, then one row\n"
    "                        per record\n"
    "  import FILE.BVN CSV   add the rows of CSV (with the same heading row) as new\n"
    "                        records and save the file; a bad row refuses the whole\n"
    "                        import and leaves the file as it was\n"
    "  --help                show this text\n"
    "\n"
    "Exit status: 0 done, 1 refused or failed, 2 wrong command line.\n";

void say(const std::string& text) { std::cerr << "belvane-tool: " << text << '\n'; }

struct Tool {
    explicit Tool(Services s) : files(s.files), messages(s.messages), services(s) {}

    FileSystem& files;
    MessageSink& messages;
    Services services;
    InventoryFile file;
    FormDefinition definition;
};

bool has_data_extension(const std::string& path) {
    std::string name = file_name_of(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    fold_case(extension);
    return extension == "bvn";
}

// Checks, loads and indexes the data file, as Open does.
bool open_inventory(Tool& tool, const std::string& path) {
    if (!check_file(tool.services, path)) {
        show_message(tool.messages, MSG_NOT_A_DATA_FILE, BoxStyle::information);
        return false;
    }
    tool.file = InventoryFile{};
    tool.file.path = path;
    tool.file.title = file_name_of(path);
    return load_form_definition(tool.services, tool.file, tool.definition) &&
           build_index(tool.services, tool.file);
}

std::string field_label(int i) {
    return i < resources::FIELD_COUNT ? std::string(resources::FIELDS[static_cast<std::size_t>(i)].label)
                                      : "Field " + std::to_string(i);
}

std::string quoted(const std::string& text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

csv::Row heading(const FormDefinition& definition) {
    csv::Row row;
    for (int i = 0; i < definition.field_count; ++i) row.push_back(field_label(i));
    row.push_back("Description");
    return row;
}

int command_new(Tool& tool, const std::string& path) {
    if (!has_data_extension(path)) {
        show_message(tool.messages, MSG_NOT_BVN_EXTENSION, BoxStyle::information);
        return EXIT_FAILED;
    }
    File existing(tool.files);
    if (existing.open(path, OpenMode::read)) {
        say(path + " already exists; new never replaces a file.");
        return EXIT_FAILED;
    }
    return create_file_at(tool.services, path) ? EXIT_DONE : EXIT_FAILED;
}

int command_info(Tool& tool, const std::string& path) {
    if (!open_inventory(tool, path)) return EXIT_FAILED;
    const FormDefinition& d = tool.definition;
    std::ostringstream out;
    out << "File:        " << path << '\n'
        << "Records:     " << tool.file.total_count << '\n'
        << "Data start:  " << tool.file.data_start << '\n'
        << "Length:      " << tool.file.saved_length << " bytes\n"
        << "List layout:";
    for (int i = 0, n = d.layout.count(); i < n; ++i) {
        int field = d.layout.entry[static_cast<std::size_t>(i)];
        out << (i ? ", " : " ") << field << " " << (field < d.field_count ? field_label(field) : "?");
    }
    out << '\n'
        << "Font:        " << d.font.face_name() << ", height " << d.font.height << ", weight "
        << d.font.weight << (d.font.italic ? ", italic" : ", upright") << '\n'
        << "Fields:      " << d.field_count << '\n';
    std::cout << out.str();
    return std::cout.flush() ? EXIT_DONE : EXIT_FAILED;
}

int command_export(Tool& tool, const std::string& path) {
    if (!open_inventory(tool, path)) return EXIT_FAILED;
    // Rows go out in large pieces rather than one write each.
    constexpr std::size_t FLUSH_AT = 64 * 1024;
    std::string pending = csv::format_row(heading(tool.definition));
    auto flush = [&] {
        std::cout.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
    };
    RecordValues values;
    // One open of the data file and one read-ahead cache for every record.
    RecordPass pass(tool.services, tool.file);
    for (int k = 0; k < tool.file.total_count; ++k) {
        if (!pass.read(tool.file.index[k], tool.definition, values)) {
            flush();
            std::cout.flush();
            return EXIT_FAILED;
        }
        csv::Row row;
        for (int i = 0; i < tool.definition.field_count; ++i) row.emplace_back(values.field(i));
        row.emplace_back(values.description_text());
        pending += csv::format_row(row);
        if (pending.size() >= FLUSH_AT) flush();
    }
    flush();
    std::cout.flush();
    if (!std::cout) {
        say("the records could not be written to standard output.");
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

bool read_whole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > CSV_SIZE_LIMIT) return false;
    in.seekg(0);
    text.assign(static_cast<std::size_t>(size), '\0');
    return static_cast<bool>(in.read(text.data(), size));
}

// Turns one CSV row into the record the form would hold, normalising dates
// and amounts as the form does when a box is left. Empty when it is fine,
// else what is wrong with it.
std::string row_to_record(const FormDefinition& d, const csv::Row& row, RecordValues& values) {
    values.clear();
    for (int i = 0; i < d.field_count; ++i) {
        const std::string& text = row[static_cast<std::size_t>(i)];
        std::string name = quoted(field_label(i));
        FieldKind kind = d.fields[static_cast<std::size_t>(i)].kind();
        if (text.find(RECORD_END) != std::string::npos)
            return name + " holds a \"~\", which the data file keeps for the end of a record";
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x20)
                return name + " holds a line break or another control character";
        if (kind == FieldKind::pick_list && text.find('|') != std::string::npos)
            return name + " holds a \"|\", which a pick-list value cannot hold";
        std::string value = text;
        if (kind == FieldKind::date) {
            NormalizedDate date = normalize_date(value);
            if (!validate_date(date.text.view()))
                return name + " holds \"" + text + "\", which is not a valid date (MM/DD/YY)";
            value = date.text.view();
        } else if (kind == FieldKind::amount) {
            value = normalize_amount(value).view();
        }
        if (value.size() > SLOT_SIZE - 1)
            return name + " is " + std::to_string(value.size()) + " characters long; it can hold at most " +
                   std::to_string(SLOT_SIZE - 1);
        values.set_field(i, value);
    }
    const std::string& description = row.back();
    if (description.find(RECORD_END) != std::string::npos)
        return "\"Description\" holds a \"~\", which the data file keeps for the end of a record";
    if (description.find('\0') != std::string::npos)
        return "\"Description\" holds a zero byte";
    if (description.size() > DESCRIPTION_SIZE - 1)
        return "\"Description\" is " + std::to_string(description.size()) +
               " characters long; it can hold at most " + std::to_string(DESCRIPTION_SIZE - 1);
    values.set_description(description);
    if (d.field_count >= 3 && values.field(0).empty() && values.field(1).empty() && values.field(2).empty())
        return quoted(field_label(0)) + ", " + quoted(field_label(1)) + " and " + quoted(field_label(2)) +
               " are all empty; a record needs at least one of them";
    return {};
}

int command_import(Tool& tool, const std::string& path, const std::string& csv_path) {
    std::string text;
    if (!read_whole(csv_path, text)) {
        say("cannot read " + csv_path + ".");
        return EXIT_FAILED;
    }
    csv::ParseResult parsed = csv::parse(text);
    if (!parsed.error.empty()) {
        say(csv_path + ", row " + std::to_string(parsed.error_row) + ": " + parsed.error +
            ". Nothing was imported.");
        return EXIT_FAILED;
    }
    if (!open_inventory(tool, path)) return EXIT_FAILED;
    const FormDefinition& d = tool.definition;
    const std::size_t columns = static_cast<std::size_t>(d.field_count) + 1;
    if (parsed.rows.empty() || parsed.rows[0] != heading(d)) {
        std::string expected = csv::format_row(heading(d));
        expected.resize(expected.size() - 2);
        say(csv_path + ", row 1: the first row must be the heading " + expected +
            ". Nothing was imported.");
        return EXIT_FAILED;
    }
    const int adding = static_cast<int>(parsed.rows.size()) - 1;
    if (tool.file.total_count + adding > MAX_RECORDS) {
        say(path + " holds " + std::to_string(tool.file.total_count) + " records; with " +
            std::to_string(adding) + " more it would pass the limit of " + std::to_string(MAX_RECORDS) +
            ". Nothing was imported.");
        return EXIT_FAILED;
    }
    // Every row is checked before the data file is touched; each is turned
    // into its record again when it is appended, so no more than one record
    // is held at a time.
    RecordValues values;
    for (int r = 1; r <= adding; ++r) {
        const csv::Row& row = parsed.rows[static_cast<std::size_t>(r)];
        std::string problem;
        if (row.size() != columns)
            problem = "it has " + std::to_string(row.size()) + " values; each row needs " +
                      std::to_string(columns) + " (the fields and Description)";
        else
            problem = row_to_record(d, row, values);
        if (!problem.empty()) {
            say(csv_path + ", row " + std::to_string(r + 1) + ": " + problem + ". Nothing was imported.");
            return EXIT_FAILED;
        }
    }
    InventoryFile& file = tool.file;
    for (int r = 1; r <= adding; ++r) {
        row_to_record(d, parsed.rows[static_cast<std::size_t>(r)], values);
        int entry = file.total_count;
        file.record_changed = true;
        if (!append_record(tool.services, file, entry, d, values)) {
            restore_file(tool.services, file);
            return EXIT_FAILED;
        }
        file.selected_count = file.total_count = static_cast<std::int16_t>(entry + 1);
    }
    std::string temp = temp_path_beside(path);
    RecordValues none;
    if (!compact_to_temp(tool.services, file, d, none, temp) ||
        !replace_with_temp(tool.services, temp, path)) {
        restore_file(tool.services, file);
        return EXIT_FAILED;
    }
    std::cout << "Imported " << adding << (adding == 1 ? " record" : " records") << " into " << path
              << "; it now holds " << file.total_count << ".\n";
    return EXIT_DONE;
}

}  // namespace

Button StderrMessages::show(int number, BoxStyle style, std::string_view, std::string_view text) {
    // Asking to save soon makes no sense while an import that saves at
    // its end is running.
    if (number == MSG_SAVE_SOON) return Button::ok;
    std::size_t start = text.find_first_not_of(' ');
    say(std::string(text.substr(start == std::string_view::npos ? text.size() : start)));
    switch (style) {
    case BoxStyle::question: return Button::no;
    case BoxStyle::retry_cancel: return Button::cancel;
    default: return Button::ok;
    }
}

int run_tool(int argc, char** argv, Services services) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << USAGE;
        return EXIT_DONE;
    }
    std::string command = argc > 1 ? argv[1] : "";
    int operands = argc - 2;
    bool known = ((command == "new" || command == "info" || command == "export") && operands == 1) ||
                 (command == "import" && operands == 2);
    if (!known) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    Tool tool(services);
    std::string path = argv[2];
    if (command == "new") return command_new(tool, path);
    if (command == "info") return command_info(tool, path);
    if (command == "export") return command_export(tool, path);
    return command_import(tool, path, argv[3]);
}

}  // namespace belvane
