// fuzz-seeds: the first inputs of the fuzz targets, written by the
// programs' own writers, so that fuzzing starts from files as people have
// them: a data file saved and one with unsaved appends, the CSV of its
// records, the settings and score files the game writes, the tuning file
// with the built-in tables, the game's picture library and sprite sheet.
//
// Usage: fuzz-seeds CORPUS_DIR TARVIK_DAT PARTICLE_BIN
// Each seed goes to CORPUS_DIR/<target>/. Exit status 0, or 1 when a writer
// failed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "assets/library_writer.h"
#include "files/score_table.h"
#include "files/settings_file.h"
#include "flow/scores.h"
#include "game_fuzz_host.h"
#include "state/round_state.h"
#include "state/settings.h"
#include "state/tuning.h"
#include "store/data_file.h"
#include "store/form_definition.h"
#include "tool/csv.h"

namespace {

namespace fs = std::filesystem;
using namespace belvane;

fs::path corpus;
bool failed = false;

void check(bool ok, const char* what) {
    if (!ok) {
        std::cerr << "fuzz-seeds: " << what << " failed\n";
        failed = true;
    }
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    check(static_cast<bool>(in), path.c_str());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void seed(const char* target, const char* name, std::string_view bytes) {
    const fs::path dir = corpus / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out), name);
}

class Quiet final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::ok; }
};

// A value of the field's kind, as the record form would hold it.
std::string value_for(const FormDefinition& d, int field, int record) {
    switch (d.field(field).kind()) {
    case FieldKind::amount: return record ? "1,234.50" : "0.00";
    case FieldKind::date: return record ? "12/31/95" : "00/00/00";
    case FieldKind::check_box: return record ? "Yes" : "No";
    case FieldKind::pick_list: return record ? "Lighting Fixtures" : "Books";
    default: return "Item " + std::to_string(field) + (record ? " \xe9t\xe9" : "");
    }
}

void inventory_seeds(const fs::path& work) {
    PosixFileSystem files;
    Quiet messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    const std::string path = (work / "HOME.BVN").string();
    InventoryFile file;
    file.path = path;
    FormDefinition d;
    check(create_file_at(services, path) && load_form_definition(services, file, d) && build_index(services, file),
          "a new data file");

    csv::Row heading;
    for (int i = 0; i < d.field_count; ++i) heading.emplace_back(resources::FIELDS[static_cast<std::size_t>(i)].label);
    heading.emplace_back("Description");
    std::string table = csv::format_row(heading);
    for (int k = 0; k < 3; ++k) {
        RecordValues values;
        csv::Row row;
        for (int i = 0; i < d.field_count; ++i) {
            values.set_field(i, value_for(d, i, k));
            row.emplace_back(values.field(i));
        }
        values.set_description(k == 1 ? "Brass, with its shade\r\nBought at auction, \"as is\"" : "");
        row.emplace_back(values.description_text());
        table += csv::format_row(row);
        file.record_changed = true;
        check(append_record(services, file, k, d, values), "an append");
        file.selected_count = file.total_count = static_cast<std::int16_t>(k + 1);
    }
    seed("fuzz_inventory_file", "appended.bvn", read_file(path));
    seed("fuzz_inventory_csv", "written.csv", table);
    seed("fuzz_inventory_import", "written.csv", table);

    file.record_changed = false;  // every record is in; the save only compacts
    check(save_compact(services, file, d, RecordValues{}, path), "a save");
    const std::string saved = read_file(path);
    seed("fuzz_inventory_file", "saved.bvn", saved);

    // The selection target takes the field letters, a key and two bounds first.
    std::string letters;
    for (int i = 0; i < d.field_count; ++i) letters += d.field(i).letter;
    seed("fuzz_inventory_select", "saved", letters + "Item" + "01/01/90" + "12/31/99" + saved);
}

void game_file_seeds(const fs::path& work) {
    ::setenv(SETTINGS_DIRECTORY_VARIABLE, work.c_str(), 1);
    HeadlessPlatform& host = fuzz_host();

    game_settings() = GameSettings{};
    write_settings();
    seed("fuzz_game_param", "built_in.srt", read_file(work / SETTINGS_FILE));
    game_settings().level = 5;
    game_settings().sound = 0;
    game_settings().line_length = 4;
    game_settings().stack_height = 5;
    game_settings().n_objects = 7;
    game_settings().n_stacks = 5;
    write_settings();
    seed("fuzz_game_param", "changed.srt", read_file(work / SETTINGS_FILE));

    // Three results of the built-in group; the target's first byte 0 picks it.
    game_settings() = GameSettings{};
    const char* const names[] = {"Alice", "Bob", "Carol"};
    for (int k = 0; k < 3; ++k) {
        round_state().stacks_done = static_cast<std::int16_t>(k + 1);
        round_state().score = static_cast<std::uint16_t>(500 * (k + 1));
        host.advance_us(60'000'000);
        host.flush();
        // Keys from a later tick on, so that the screens' flush_keys leave them.
        std::uint32_t at = host.peek_ticks() + 4;
        for (const char* c = names[k]; *c; ++c, at += 2) host.push_key(*c, at);
        host.push_key('\r', at);
        if (record_result()) std::abort();
    }
    seed("fuzz_game_scores", "three_results", std::string(1, '\0') + read_file(work / SCORE_FILE));

    // The tuning file is written by hand: a title line before each table.
    const TuningTables t{};
    std::string tuning;
    const auto table = [&tuning](const char* title, const auto& values) {
        tuning += title;
        tuning += "\r\n";
        for (auto v : values) tuning += std::to_string(v) + " ";
        tuning += "\r\n";
    };
    table("Arrival base by level", t.arrival_base);
    table("Arrival factor by line fill", t.arrival_factor);
    table("Move points by level", t.move_points);
    table("Stack bonus by level", t.stack_bonus);
    table("Level interval", t.level_interval);
    table("Stacks factor", t.stacks_factor);
    seed("fuzz_game_system", "built_in.srt", tuning);
}

void game_art_seeds(const fs::path& library, const fs::path& sheet) {
    // The pictures target reads a whole library after a byte with bit 0 set
    // and two drawing offsets, or one picture after a byte with bit 0 clear.
    seed("fuzz_game_pictures", "tarvik.dat", std::string("\x01\x00\x00", 3) + read_file(library));
    IndexedImage image(40, 24);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.at(x, y) = static_cast<std::uint8_t>((x / 5 + y / 3) % 16);
    const ByteVector pcx = encode_pcx(image);
    seed("fuzz_game_pictures", "stripes.pcx", std::string("\x00\x10\x20", 3) + std::string(pcx.begin(), pcx.end()));
    seed("fuzz_game_sprites", "particle.bin", read_file(sheet));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fuzz-seeds CORPUS_DIR TARVIK_DAT PARTICLE_BIN\n";
        return 2;
    }
    corpus = argv[1];
    char pattern[] = "/tmp/fuzz-seeds-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const fs::path work = pattern;
    inventory_seeds(work);
    game_file_seeds(work);
    game_art_seeds(argv[2], argv[3]);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return failed ? 1 : 0;
}
