// Selection and sorting of a 5000-record inventory against SQLite doing the
// same work on the same records, in a table of an on-disk database: a key
// search over the whole file, a sort of the whole selection by a text field,
// and a date range. Prints the ratio of each (ours / SQLite; at most 1 is the
// target).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "select/selection.h"
#include "select/sorting.h"
#include "store/data_file.h"
#include "store/field_values.h"
#include "store/form_definition.h"
#include "store/messages.h"

namespace {

using namespace belvane;

// Generates one set of records and stores it twice, as an inventory file and as an SQLite table,
// then times the same three jobs on each. The global `inventory` holds both copies: set_up must
// fill it before any benchmark runs, and tear_down releases it after the last. Selecting and
// sorting work on the index and selected count kept in memory, so both are put back at the start
// of each iteration. RatioReporter keeps the time of each run under its benchmark name, and main
// pairs a name with the same name prefixed by "sqlite_".
constexpr int RECORDS = 5000;
// ITEM and BOUGHT are positions in the record vector, and the SQL columns are named after the same
// positions. Moving a field means changing f2 or f10 in the queries too.
constexpr int ITEM = 2;
constexpr int BOUGHT = 10;

// Answers yes to any box at once, so no benchmark waits for a person.
class SilentMessages final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

// `services` is built from the three members above it, so they must stay declared before it.
struct Inventory {
    std::filesystem::path dir;
    PosixFileSystem files;
    SilentMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    InventoryFile file;
    // The index as build_index left it, in file order, from which each timed iteration starts.
    RecordIndex as_built;
    FormDefinition definition;
    sqlite3* db = nullptr;
};

Inventory* inventory = nullptr;

// Takes one draw from the generator for each call. The list must not be empty, since its size is
// the divisor.
std::string pick(std::mt19937& random, const std::vector<std::string>& from) { return from[random() % from.size()]; }

// Fields as a household would fill them: pick-list values, item names made of
// a few words, prices, dates across two centuries of two-digit years.
std::vector<std::vector<std::string>> make_records() {
    const std::vector<std::string> categories{
        "Books", "China", "Clocks", "Electronics", "Furniture", "Jewelry", "Lighting Fixtures", "Tools/Supplies"};
    const std::vector<std::string> rooms{"Attic", "Basement", "Den", "Garage", "Kitchen", "Living Room"};
    const std::vector<std::string> words{"Oak",   "Table", "Brass", "Lamp",   "Walnut", "Chair", "Silver",
                                         "Clock", "Radio", "Desk",  "Mirror", "Vase",   "Rug",   "Sofa"};
    const std::vector<std::string> makers{"Acme", "Hollis", "Marbury", "Tessin", "Ostrand", "Vell"};
    // A fixed seed, so that one build of the program times the same records in every run.
    std::mt19937 random(1995);
    std::vector<std::vector<std::string>> records;
    for (int r = 0; r < RECORDS; ++r) {
        // Places 0 to 16 are fields and 17 is the description. Place 5 is never filled; it is
        // still written as an empty line, which keeps the later fields in their places.
        std::vector<std::string> f(18);
        f[0] = pick(random, categories);
        f[1] = pick(random, rooms);
        // The record number makes every name different, so the sort meets no equal names. With two
        // draws from 14 words, about 27 names in 196 contain "Lamp", or roughly 690 of the 5000.
        f[2] = pick(random, words) + " " + pick(random, words) + " " + std::to_string(r);
        f[3] = pick(random, makers);
        f[4] = "M-" + std::to_string(random() % 9000 + 1000);
        f[6] = "Brown";
        f[7] = std::to_string(1950 + random() % 50);
        f[8] = std::to_string(random());
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%u.%02u", static_cast<unsigned>(random() % 900 + 1),
                      static_cast<unsigned>(random() % 100));
        f[9] = normalize_amount(buffer).view();
        // Days stop at 28, so every date exists in every month. The zero padding matters to the
        // SQL range query, which cuts the date at fixed positions.
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02u", static_cast<unsigned>(random() % 12 + 1),
                      static_cast<unsigned>(random() % 28 + 1), static_cast<unsigned>(random() % 100));
        f[10] = buffer;
        f[11] = pick(random, makers) + " Stores";
        f[12] = "Receipt";
        f[13] = "00/00/00";
        f[14] = "0.00";
        f[15] = "0.00";
        f[16] = "Homeowner's Policy";
        f[17] = "Bought for the " + pick(random, rooms) + ".\r\nKept in its box.";
        records.push_back(std::move(f));
    }
    return records;
}

bool sql(sqlite3* db, const char* statement) {
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Stops the program at the first failed check, as ratios from half-built data would mean nothing.
void set_up() {
    inventory = new Inventory;
    Inventory& inv = *inventory;
    inv.dir = std::filesystem::temp_directory_path() / ("belvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(inv.dir);
    inv.file.path = (inv.dir / "HOUSE.BVN").string();
    const auto records = make_records();
    if (!create_file_at(inv.services, inv.file.path)) std::abort();
    {
        // Appends after what create_file_at has written. The inner block closes the stream, so all
        // records are flushed before the file is read back below.
        std::ofstream out(inv.file.path, std::ios::binary | std::ios::app);
        for (const auto& f : records) {
            // Each of the 17 fields ends with a newline, while the description, which has line
            // breaks of its own, ends with "~".
            for (std::size_t i = 0; i < 17; ++i) out << f[i] << '\n';
            out << f[17] << '~';
        }
    }
    // Checks the records written by hand above: the store's own reader must find exactly RECORDS
    // of them.
    if (!load_form_definition(inv.services, inv.file, inv.definition) || !build_index(inv.services, inv.file) ||
        inv.file.total_count != RECORDS)
        std::abort();
    inv.as_built = inv.file.index;

    const std::string db_path = (inv.dir / "house.db").string();
    if (sqlite3_open(db_path.c_str(), &inv.db) != SQLITE_OK) std::abort();
    std::string create = "CREATE TABLE items (";
    for (int i = 0; i < 17; ++i) create.append("f").append(std::to_string(i)).append(" TEXT, ");
    create.append("description TEXT)");
    sql(inv.db, create.c_str());
    // One transaction around all the inserts; without it SQLite would commit each row separately.
    sql(inv.db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    std::string marks = "?";
    for (int i = 1; i < 18; ++i) marks += ",?";
    sqlite3_prepare_v2(inv.db, ("INSERT INTO items VALUES (" + marks + ")").c_str(), -1, &insert, nullptr);
    for (const auto& f : records) {
        // SQLite numbers parameters from 1, hence i + 1. The statement must be reset after each
        // step before it can be bound again.
        for (int i = 0; i < 18; ++i)
            sqlite3_bind_text(insert, i + 1, f[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (!sql(inv.db, "COMMIT")) std::abort();
}

void tear_down() {
    // The database is closed before its directory is removed, and the object goes last because it
    // holds the path.
    sqlite3_close(inventory->db);
    std::filesystem::remove_all(inventory->dir);
    delete inventory;
}

// Runs a query to its end, the way a caller collects the row ids.
long long run_query(const char* query) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(inventory->db, query, -1, &statement, nullptr) != SQLITE_OK) std::abort();
    // Summing the row ids makes use of each row and gives the caller one value to pass to
    // DoNotOptimize.
    long long sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) sum += sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return sum;
}

// Each run starts from the file's own order with every record selected.
void run_request(benchmark::State& state, const SelectionRequest& request) {
    for (auto _ : state) {
        // Restored inside the timed loop, so the cost of copying the index counts against our side
        // of the ratio.
        inventory->file.index = inventory->as_built;
        inventory->file.selected_count = RECORDS;
        benchmark::DoNotOptimize(
            run_selection(inventory->services, inventory->file, inventory->definition, request, {}));
    }
    state.counters["selected"] = inventory->file.selected_count;
}

void select_by_key(benchmark::State& state) {
    run_request(state, {SelectionSource::whole_file, ResultMode::replace, ITEM, KeyValueTest{"lamp", false}});
}

void sqlite_select_by_key(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(run_query("SELECT rowid FROM items WHERE lower(f2) LIKE '%lamp%'"));
}

void sort_by_text(benchmark::State& state) {
    SortCounter counter;
    for (auto _ : state) {
        inventory->file.index = inventory->as_built;
        inventory->file.selected_count = RECORDS;
        benchmark::DoNotOptimize(
            sort_selection(inventory->services, inventory->file, inventory->definition, ITEM, {}, counter, nullptr));
    }
}

void sqlite_sort_by_text(benchmark::State& state) {
    // The sum does not depend on the order, but with no index on lower(f2) SQLite must still sort
    // all rows before returning the first.
    for (auto _ : state) benchmark::DoNotOptimize(run_query("SELECT rowid FROM items ORDER BY lower(f2)"));
}

void select_date_range(benchmark::State& state) {
    // These bounds must stay in step with '600101' and '791231' in the SQL query.
    run_request(state, {SelectionSource::whole_file, ResultMode::replace, BOUGHT, RangeTest{"1/1/60", "12/31/79"}});
}

// The same comparison of YY/MM/DD keys, in SQL.
void sqlite_select_date_range(benchmark::State& state) {
    // The date "03/07/65" becomes "650307": year from position 7, month from 1, day from 4. Keys
    // in that order compare as text in date order, and this one lies in the range.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            run_query("SELECT rowid FROM items WHERE substr(f10,7,2)||substr(f10,1,2)||substr(f10,4,2)"
                      " BETWEEN '600101' AND '791231'"));
}

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the ratios follow it
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A later run with the same name replaces the earlier one. No benchmark here sets its own
        // time unit, so the two times of a ratio can be divided as they are.
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    set_up();
    benchmark::RegisterBenchmark("select_by_key", select_by_key);
    benchmark::RegisterBenchmark("sqlite_select_by_key", sqlite_select_by_key);
    benchmark::RegisterBenchmark("sort_by_text", sort_by_text);
    benchmark::RegisterBenchmark("sqlite_sort_by_text", sqlite_sort_by_text);
    benchmark::RegisterBenchmark("select_date_range", select_date_range);
    benchmark::RegisterBenchmark("sqlite_select_date_range", sqlite_select_date_range);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* name : {"select_by_key", "sort_by_text", "select_date_range"}) {
        const auto ours = reporter.times.find(name);
        const auto theirs = reporter.times.find(std::string("sqlite_") + name);
        // A command-line filter can leave out either half of a pair; no ratio is printed then.
        if (ours == reporter.times.end() || theirs == reporter.times.end()) continue;
        std::printf("ratio %-20s %.2f (belvane / SQLite, target <= 1)\n", name, ours->second / theirs->second);
    }
    tear_down();
    benchmark::Shutdown();
    return 0;
}
