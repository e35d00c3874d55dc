// belvane-tool: the inventory's data files from the command line, over the
// same primitives as the program.
//
//   belvane-tool new FILE.BVN                  a new, empty inventory
//   belvane-tool info FILE.BVN                 records, header and list layout
//   belvane-tool export [OPTIONS] FILE.BVN     the records as CSV on standard output
//   belvane-tool import [OPTIONS] FILE.BVN CSV the rows of CSV added, all or none
//   belvane-tool report FILE.BVN ...           the insurance report (report_command.h)
//
// Messages go to standard error with their texts. Exit status: 0 done,
// 1 refused or failed (the data file as it was), 2 wrong command line.
#include "tool/commands.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "resources/resources.h"
#include "store/data_file.h"
#include "store/field_values.h"
#include "store/form_definition.h"
#include "store/read_cache.h"
#include "store/record_pass.h"
#include "store/text_encoding.h"
#include "tool/csv.h"
#include "tool/import_values.h"
#include "tool/report_command.h"

namespace belvane {
namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr int MAX_RECORDS = INDEX_SIZE - 1;  // the program adds no record beyond

constexpr const char* USAGE =
    "Usage: belvane-tool COMMAND [OPTIONS] FILE.BVN [CSV]\n"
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
    "                        records and save the file, all or none: a bad row or\n"
    "                        value refuses the whole import, naming its row and\n"
    "                        column, and leaves the file as it was\n"
    "  report FILE.BVN [--group location|category|none] [--pdf OUT.pdf | --csv]\n"
    "         [--title TEXT] [--descriptions] [--paper a4|letter]\n"
    "                        the insurance report of every record, grouped by\n"
    "                        Location (the default), Category or not at all:\n"
    "                        with --csv (the default) the number of records and\n"
    "                        the totals of each group as CSV on standard output,\n"
    "                        with --pdf the whole report as a PDF file\n"
    "  --help                show this text\n"
    "\n"
    "Options of export and import:\n"
    "  --encoding utf-8      CSV text is UTF-8 (the default)\n"
    "  --encoding windows-1252\n"
    "                        CSV text is Windows-1252, the data file's own, for\n"
    "                        older programs\n"
    "  --raw                 cells as they are; without it, a cell that begins\n"
    "                        with = + - @, a tab or a CR (a formula to a\n"
    "                        spreadsheet) is written with an apostrophe in front,\n"
    "                        and import takes that one apostrophe off again\n"
    "\n"
    "Import takes dates as MM/DD/YY or MM/DD/YYYY (a four-digit year from 1920\n"
    "to 2019), amounts as the form shows them (1,234.50, 1234.5, $12), check\n"
    "boxes as Yes or No; an empty cell stays empty.\n"
    "\n"
    "A file of more records than belvane can open (5000) still works with\n"
    "info and export: export it, then import its rows into new files.\n"
    "\n"
    "Exit status: 0 done, 1 refused or failed, 2 wrong command line.\n";

void say(const std::string& text) { std::cerr << "belvane-tool: " << text << '\n'; }

enum class Encoding { utf8, windows1252 };

struct Options {
    bool raw = false;
    Encoding encoding = Encoding::utf8;
};

// A CSV cell as the data file's bytes. False when it holds a character the
// file cannot hold (or is no UTF-8); `bad` is then the offset of the first.
bool cell_to_bytes(std::string_view cell, Encoding encoding, std::string& bytes, std::size_t& bad) {
    if (encoding == Encoding::windows1252) {
        bytes.assign(cell);
        return true;
    }
    return utf8_to_windows1252(cell, bytes, &bad);
}

// The data file's bytes as a CSV cell.
std::string bytes_to_cell(std::string_view bytes, Encoding encoding) {
    return encoding == Encoding::windows1252 ? std::string(bytes) : windows1252_to_utf8(bytes);
}

// What cell_to_bytes refused, for a message.
std::string unholdable(std::string_view cell, std::size_t bad) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(cell.substr(bad), c);
    if (length == 0)
        return "bytes that are not UTF-8 text (if the file comes from an older program, try "
               "--encoding windows-1252)";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "the character \"" + std::string(cell.substr(bad, length)) + "\" (" + code +
           "), which the data file (Windows-1252) cannot hold";
}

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

// Locks the data file for the whole run (exclusively for a command that
// writes it), so that no other program writes it meanwhile, and tells what
// keeps it from being opened: missing, unreadable, a directory, in use.
bool hold_inventory(Tool& tool, const std::string& path, bool exclusive) {
    IoStatus status = tool.files.hold(path, exclusive);
    if (status == IoStatus::ok) return true;
    return report_open_failure(tool.services, path, status, MSG_NOT_A_DATA_FILE);
}

// Checks the data file and loads its form, as Open does.
bool load_inventory(Tool& tool, const std::string& path) {
    if (!check_file(tool.services, path)) {
        show_message(tool.messages, MSG_NOT_A_DATA_FILE, BoxStyle::information);
        return false;
    }
    tool.file = InventoryFile{};
    tool.file.path = path;
    tool.file.title = file_name_of(path);
    return load_form_definition(tool.services, tool.file, tool.definition);
}

// Checks, loads and indexes the data file, as Open does.
bool open_inventory(Tool& tool, const std::string& path) {
    return load_inventory(tool, path) && build_index(tool.services, tool.file);
}

// The offsets of every record after data_start, however many: the scan of
// build_index without the index's limit, so that a file the program cannot
// open still gives its records up. Message 51 on failure.
bool find_records(Tool& tool, std::vector<std::int32_t>& offsets) {
    offsets.clear();
    const InventoryFile& file = tool.file;
    File data(tool.files);
    std::vector<char> chunk(SCAN_BUFFER_SIZE);
    const std::int64_t last_start = static_cast<std::int64_t>(file.saved_length) - 1;
    std::int64_t offset = file.data_start;
    bool ok = data.open(file.path, OpenMode::read) && data.seek_to(file.data_start);
    while (ok) {
        std::size_t got = 0;
        ok = data.read_fully(chunk.data(), chunk.size(), got);
        if (!ok || got == 0) break;
        const std::string_view block(chunk.data(), got);
        for (std::size_t at = block.find(RECORD_END); at != std::string_view::npos;
             at = block.find(RECORD_END, at + 1)) {
            const std::int64_t o = offset + static_cast<std::int64_t>(at);
            if (o < last_start) offsets.push_back(static_cast<std::int32_t>(o + 1));
        }
        offset += static_cast<std::int64_t>(got);
    }
    if (!ok || !data.close()) {
        show_message_with(tool.messages, MSG_INDEX, BoxStyle::error, file.path);
        return false;
    }
    return true;
}

std::string field_label(int i) {
    return i < resources::FIELD_COUNT ? std::string(resources::FIELDS[static_cast<std::size_t>(i)].label)
                                      : "Field " + std::to_string(i);
}

std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// A cell's text in a message: quoted, and cut where it is long.
std::string shown(std::string_view cell) {
    constexpr std::size_t LONGEST = 40;
    if (cell.size() <= LONGEST) return quoted(cell);
    std::size_t cut = LONGEST;
    while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return quoted(std::string(cell.substr(0, cut)) + "...");
}

csv::Row heading(const FormDefinition& definition) {
    csv::Row row;
    for (int i = 0; i < definition.field_count; ++i) row.push_back(field_label(i));
    row.push_back("Description");
    return row;
}

int command_new(Tool& tool, const std::string& path) {
    if (!has_data_extension(path)) {
        show_message(tool.messages, MSG_WRONG_EXTENSION, BoxStyle::information);
        return EXIT_FAILED;
    }
    const IoStatus created = create_new_file_at(tool.services, path);
    if (created == IoStatus::exists) say(path + " already exists; new never replaces a file.");
    return created == IoStatus::ok ? EXIT_DONE : EXIT_FAILED;
}

int command_info(Tool& tool, const std::string& path) {
    std::vector<std::int32_t> records;
    if (!hold_inventory(tool, path, false) || !load_inventory(tool, path) || !find_records(tool, records))
        return EXIT_FAILED;
    const FormDefinition& d = tool.definition;
    std::ostringstream out;
    out << "File:        " << path << '\n' << "Records:     " << records.size();
    if (records.size() >= static_cast<std::size_t>(INDEX_SIZE))
        out << " (more than belvane can open: export them and import them into new files of at most " << MAX_RECORDS
            << " records)";
    out << '\n'
        << "Data start:  " << tool.file.data_start << '\n'
        << "Length:      " << tool.file.saved_length << " bytes\n"
        << "List layout:";
    for (int i = 0, n = d.layout.count(); i < n; ++i) {
        int field = d.layout.entry[static_cast<std::size_t>(i)];
        out << (i ? ", " : " ") << field << " " << (field < d.field_count ? field_label(field) : "?");
    }
    out << '\n'
        << "Font:        " << windows1252_to_utf8(d.font.face_name()) << ", height " << d.font.height << ", weight "
        << d.font.weight << (d.font.italic ? ", italic" : ", upright") << '\n'
        << "Fields:      " << d.field_count << '\n';
    std::cout << out.str();
    return std::cout.flush() ? EXIT_DONE : EXIT_FAILED;
}

// The cells of a row as export writes them.
std::string export_row(csv::Row& row, const Options& options) {
    for (std::string& cell : row) {
        cell = bytes_to_cell(cell, options.encoding);
        if (!options.raw) cell = csv::protect_cell(std::move(cell));
    }
    return csv::format_row(row);
}

int command_export(Tool& command, const std::string& path, const Options& options) {
    // The check, the header, the record scan and the records themselves
    // share one cache, so the data file is read once.
    ReadCache cache(command.files, true);
    Tool tool(Services{cache, command.messages, command.services.memory});
    // Export needs no index, so it also serves a file with more records than
    // the index holds.
    std::vector<std::int32_t> records;
    if (!hold_inventory(tool, path, false) || !load_inventory(tool, path) || !find_records(tool, records))
        return EXIT_FAILED;
    // Rows go out in large pieces rather than one write each.
    constexpr std::size_t FLUSH_AT = 64 * 1024;
    csv::Row row = heading(tool.definition);
    std::string pending = export_row(row, options);
    auto flush = [&] {
        std::cout.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
    };
    RecordValues values;
    // One open of the data file and one read-ahead cache for every record.
    RecordPass pass(tool.services, tool.file);
    for (std::int32_t offset : records) {
        if (!pass.read(offset, tool.definition, values)) {
            flush();
            std::cout.flush();
            return EXIT_FAILED;
        }
        row.clear();
        for (int i = 0; i < tool.definition.field_count; ++i) row.emplace_back(values.field(i));
        row.emplace_back(values.description_text());
        pending += export_row(row, options);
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

// Turns one CSV row into the record the form would hold: each cell taken
// only when it means one value for certain. Empty when it is fine, else
// where and what is wrong ("column 11 ("Purchase Date"): ...").
std::string row_to_record(const FormDefinition& d, const csv::Row& row, const Options& options, RecordValues& values) {
    values.clear();
    const int columns = d.field_count + 1;
    for (int i = 0; i < columns; ++i) {
        const bool is_description = i == d.field_count;
        const std::string name =
            "column " + std::to_string(i + 1) + " (" + quoted(is_description ? "Description" : field_label(i)) + ")";
        const std::string cell =
            options.raw ? row[static_cast<std::size_t>(i)] : csv::unprotect_cell(row[static_cast<std::size_t>(i)]);
        std::string value;
        std::size_t bad = 0;
        if (!cell_to_bytes(cell, options.encoding, value, bad)) return name + ": holds " + unholdable(cell, bad);
        if (value.find(RECORD_END) != std::string::npos)
            return name + ": holds a \"~\", which the data file keeps for the end of a record";
        if (is_description) {
            if (value.find('\0') != std::string::npos) return name + ": holds a zero byte";
            value = import_values::description_line_ends(value);
            if (value.size() > DESCRIPTION_SIZE - 1)
                return name + ": is " + std::to_string(value.size()) +
                       " characters long (line breaks count two); it can hold at most " +
                       std::to_string(DESCRIPTION_SIZE - 1);
            values.set_description(value);
            break;
        }
        for (char c : value)
            if (static_cast<unsigned char>(c) < 0x20) return name + ": holds a line break or another control character";
        const FieldKind kind = d.field(i).kind();
        if (kind == FieldKind::pick_list && value.find('|') != std::string::npos)
            return name + ": holds a \"|\", which a pick-list value cannot hold";
        std::string reason;
        std::optional<std::string> stored = value;
        if (kind == FieldKind::date)
            stored = import_values::date(value, reason);
        else if (kind == FieldKind::amount)
            stored = import_values::amount(value, reason);
        else if (kind == FieldKind::check_box)
            stored = import_values::check_box(value, reason);
        // Messages are UTF-8 whatever the CSV's encoding.
        if (!stored) return name + ": " + shown(windows1252_to_utf8(value)) + " " + reason;
        if (stored->size() > SLOT_SIZE - 1)
            return name + ": is " + std::to_string(stored->size()) + " characters long; it can hold at most " +
                   std::to_string(SLOT_SIZE - 1);
        values.set_field(i, *stored);
    }
    if (d.field_count >= 3 && values.field(0).empty() && values.field(1).empty() && values.field(2).empty())
        return quoted(field_label(0)) + ", " + quoted(field_label(1)) + " and " + quoted(field_label(2)) +
               " are all empty; a record needs at least one of them";
    return {};
}

int command_import(Tool& tool, const std::string& path, const std::string& csv_path, const Options& options) {
    if (!hold_inventory(tool, path, true) || !open_inventory(tool, path)) return EXIT_FAILED;
    const FormDefinition& d = tool.definition;
    InventoryFile& file = tool.file;

    File source(tool.files);
    if (!source.open(csv_path, OpenMode::read)) {
        say("cannot read " + csv_path + ".");
        return EXIT_FAILED;
    }
    csv::RowReader reader(
        [&source](char* buffer, std::size_t size, std::size_t& got) { return source.read_fully(buffer, size, got); });
    auto refuse = [&](int row, const std::string& problem) {
        // "row 3, column 11 (...): ..." for a cell, "row 3: ..." for the row.
        const char* join = problem.starts_with("column ") ? ", " : ": ";
        say(csv_path + ", row " + std::to_string(row) + join + problem + ". Nothing was imported.");
        return false;
    };
    auto refuse_reading = [&] { return refuse(reader.row_number(), reader.error()); };

    // The heading comes first, and a wrong one stops the import before
    // anything else is read.
    csv::Row row;
    csv::RowReader::Result first = reader.next(row);
    if (first == csv::RowReader::Result::error) return refuse_reading(), EXIT_FAILED;
    if (first == csv::RowReader::Result::end || row != heading(d)) {
        std::string expected = csv::format_row(heading(d));
        expected.resize(expected.size() - 2);
        refuse(1, "the first row must be the heading " + expected);
        return EXIT_FAILED;
    }

    // The new file is the compact copy of the old one with the rows after
    // its records, written row by row and renamed over the data file once:
    // a refused row, a failure or a crash leaves the data file as it was.
    const std::size_t columns = static_cast<std::size_t>(d.field_count) + 1;
    int adding = 0;
    MoreRecords rows = [&](const std::function<bool(std::string_view)>& put) {
        RecordValues values;
        for (;;) {
            csv::RowReader::Result r = reader.next(row);
            if (r == csv::RowReader::Result::end) return true;
            if (r == csv::RowReader::Result::error) return refuse_reading();
            const int number = reader.row_number();
            if (row.size() != columns)
                return refuse(number, "it has " + std::to_string(row.size()) + " values; each row needs " +
                                          std::to_string(columns) + " (the fields and Description)");
            if (file.total_count + adding + 1 > MAX_RECORDS)
                return refuse(number, path + " holds " + std::to_string(file.total_count) +
                                          " records; with the rows from here on it would pass the limit of " +
                                          std::to_string(MAX_RECORDS));
            std::string problem = row_to_record(d, row, options, values);
            if (!problem.empty()) return refuse(number, problem);
            if (!put(record_bytes(d, values))) return false;
            ++adding;
        }
    };
    RecordValues none;
    if (!save_compact(tool.services, file, d, none, path, rows)) return EXIT_FAILED;
    std::cout << "Imported " << adding << (adding == 1 ? " record" : " records") << " into " << path
              << "; it now holds " << file.total_count + adding << ".\n";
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
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "report") return command_report(services, argc, argv);
    const bool takes_options = command == "export" || command == "import";
    Options options;
    std::vector<std::string> operands;
    bool usage_error = false, options_end = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (options_end || !takes_options || !word.starts_with("--")) {
            operands.push_back(word);
        } else if (word == "--") {
            options_end = true;
        } else if (word == "--raw") {
            options.raw = true;
        } else if (word == "--encoding" || word.starts_with("--encoding=")) {
            std::string name = word.size() > 10 ? word.substr(11) : (i + 1 < argc ? argv[++i] : "");
            fold_case(name);
            if (name == "utf-8" || name == "utf8") {
                options.encoding = Encoding::utf8;
            } else if (name == "windows-1252" || name == "cp1252") {
                options.encoding = Encoding::windows1252;
            } else {
                say("unknown encoding \"" + name + "\"; use utf-8 or windows-1252.");
                usage_error = true;
            }
        } else {
            say("unknown option " + word + ".");
            usage_error = true;
        }
    }
    const std::size_t needed = command == "import" ? 2 : 1;
    const bool known = command == "new" || command == "info" || command == "export" || command == "import";
    if (usage_error || !known || operands.size() != needed) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    Tool tool(services);
    const std::string& path = operands[0];
    if (command == "new") return command_new(tool, path);
    if (command == "info") return command_info(tool, path);
    if (command == "export") return command_export(tool, path, options);
    return command_import(tool, path, operands[1], options);
}

}  // namespace belvane
