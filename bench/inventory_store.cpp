// The data file of a 5000-record inventory: indexing, opening and saving,
// each against the plain file work it cannot avoid, measured in the same run.
//
//   build_index            against a chunked read that only counts "~" bytes
//                          (target: at most 1.5x)
//   open to first record   load_form_definition + build_index + read_record, in ms
//   save                   save_compact (replace_file) against a plain
//                          copy synced and renamed the same way (target: at most 2x)
//   belvane-tool info      peak memory of the process (target: under 16 MB)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/form_definition.h"

// Builds an inventory in a scratch directory through the store's own calls, then times store
// operations and plain system calls on that same file. The benchmarks reach it through the global
// `bench`, so build_inventory must first have set the path, definition and index they use.
// RatioReporter gathers the times in milliseconds, and main divides them once all have run. Last,
// belvane-tool is started as a child process to measure its peak memory, and any error message
// counted along the way fails the whole run.
extern char** environ;

namespace {

using namespace belvane;

// Tied to the store's own constant, so a change there also changes the size of the test file and
// the range that BM_save_sorted reverses.
constexpr int RECORDS = INDEX_SIZE;
constexpr std::size_t COPY_CHUNK = 64 * 1024;

// Answers ok to every message and counts all but MSG_SAVE_SOON. main checks the count at the end,
// which catches an error that was reported although the call itself returned success.
class CountingMessages final : public MessageSink {
public:
    Button show(int number, BoxStyle, std::string_view, std::string_view) override {
        if (number != MSG_SAVE_SOON) ++errors;
        return Button::ok;
    }
    int errors = 0;
};

// Lives in main for the whole run. `services` is built from the three members before it, so their
// order matters.
struct Bench {
    std::filesystem::path dir;
    std::string data_path;
    std::string copy_path;
    PosixFileSystem files;
    CountingMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    InventoryFile file;
    FormDefinition definition;
};

Bench* bench = nullptr;

// Does not return, so callers need no error path after it.
void fail(const char* what) {
    std::fprintf(stderr, "bench_inventory_store: %s\n", what);
    std::exit(1);
}

// Records of realistic length and variety, written through append_record.
void build_inventory(Bench& b) {
    // A writable array, because mkdtemp replaces the X's in place with the name it has chosen.
    char pattern[] = "/tmp/bench-store-XXXXXX";
    if (!::mkdtemp(pattern)) fail("no scratch directory");
    b.dir = pattern;
    b.data_path = (b.dir / "HOME.BVN").string();
    b.copy_path = (b.dir / "COPY.BVN").string();
    if (!create_file_at(b.services, b.data_path)) fail("cannot create the inventory");
    b.file.path = b.data_path;
    if (!load_form_definition(b.services, b.file, b.definition) || !build_index(b.services, b.file))
        fail("cannot open the new inventory");
    const char* categories[] = {"Books", "China", "Electronics", "Furniture", "Jewelry", "Tools/Supplies"};
    const char* rooms[] = {"Attic", "Basement", "Den", "Garage", "Kitchen", "Living Room"};
    RecordValues v;
    for (int i = 0; i < RECORDS; ++i) {
        v.clear();
        // The room changes only after all six categories have passed, which gives 36 combinations.
        // Record 13 gets categories[1], "China", and rooms[2], "Den".
        v.set_field(0, categories[i % 6]);
        v.set_field(1, rooms[(i / 6) % 6]);
        v.set_field(2, "Item number " + std::to_string(i));
        v.set_field(3, "Maker " + std::to_string(i % 97));
        v.set_field(4, "M-" + std::to_string(i * 7 % 1000));
        v.set_field(7, std::to_string(1970 + i % 50));
        v.set_field(8, "SN" + std::to_string(100000 + i));
        v.set_field(9, std::to_string(i % 900 + 10) + ".00");
        char date[16];
        // Months run from 01 to 09 and years from 90 to 99: record 13 gives "05/15/93".
        std::snprintf(date, sizeof date, "%02d/15/9%d", i % 9 + 1, i % 10);
        v.set_field(10, date);
        v.set_field(13, "00/00/00");
        v.set_field(14, "0.00");
        v.set_field(15, "0.00");
        // Every third record, starting with the first, has an empty description, so both kinds are
        // indexed and copied.
        v.set_description(i % 3 ? "Bought new.\r\nKept in its box." : "");
        if (!append_record(b.services, b.file, i, b.definition, v)) fail("cannot append");
    }
    // Set here once all records are appended, so that the save below works on a file whose total
    // and selection cover every record.
    b.file.total_count = b.file.selected_count = RECORDS;
    // Saved once, so that the file is compact and every later save writes it unchanged.
    if (!save_compact(b.services, b.file, b.definition, v, b.data_path)) fail("cannot save the inventory");
    // The save has rewritten the file, so the definition and index are loaded again from what is
    // now on disk. The benchmarks use this state.
    if (!load_form_definition(b.services, b.file, b.definition) || !build_index(b.services, b.file) ||
        b.file.total_count != RECORDS)
        fail("the saved inventory does not read back");
}

void BM_count_tildes(benchmark::State& state) {
    std::vector<char> buffer(SCAN_BUFFER_SIZE);
    for (auto _ : state) {
        // Opening and closing are inside the timed loop, since build_index is likewise given only
        // a file that it has to read for itself.
        int fd = ::open(bench->data_path.c_str(), O_RDONLY);
        long tildes = 0;
        ssize_t n;
        // Zero at the end of the file and -1 on an error both end the loop.
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            const std::string_view block(buffer.data(), static_cast<std::size_t>(n));
            // Each search resumes one past the last hit. In "a~b~" it finds 1 and 3, then searches
            // from 4, the block's length, and stops with a count of 2.
            for (std::size_t at = block.find('~'); at != std::string_view::npos; at = block.find('~', at + 1)) ++tildes;
        }
        ::close(fd);
        benchmark::DoNotOptimize(tildes);
    }
}

void BM_build_index(benchmark::State& state) {
    for (auto _ : state) {
        if (!build_index(bench->services, bench->file)) fail("build_index failed");
        benchmark::DoNotOptimize(bench->file.index.entry.data());
    }
}

void BM_open_to_first_record(benchmark::State& state) {
    RecordValues v;
    for (auto _ : state) {
        // A new file object and definition in each iteration, so nothing loaded earlier shortens
        // the opening. The order is fixed: the index supplies the entry that read_record needs.
        InventoryFile file;
        file.path = bench->data_path;
        FormDefinition definition;
        if (!load_form_definition(bench->services, file, definition) || !build_index(bench->services, file) ||
            !read_record(bench->services, file, file.index[0], definition, v))
            fail("open failed");
        benchmark::DoNotOptimize(v.slot.data());
    }
}

void BM_save(benchmark::State& state) {
    RecordValues none;
    for (auto _ : state) {
        // Saves the file over itself. As it is already compact, every iteration starts from the
        // same contents.
        if (!save_compact(bench->services, bench->file, bench->definition, none, bench->data_path)) fail("save failed");
    }
}

// A save after the selection was sorted: the records are copied in another
// order than they stand in the file.
void BM_save_sorted(benchmark::State& state) {
    // Works on a copy, so the reversed index does not reach the benchmarks that share bench->file.
    InventoryFile sorted = bench->file;
    std::reverse(sorted.index.entry.begin(), sorted.index.entry.begin() + RECORDS);
    std::string temp = (bench->dir / "TEMP.BK").string();
    for (auto _ : state) {
        File out(bench->files);
        // Writes to a file of its own, leaving the data file in its order. The chain stops at the
        // first failure, and the result of close counts as well, because a write error may show
        // only there.
        if (!out.open(temp, OpenMode::create) ||
            write_compact(bench->services, sorted, bench->definition, out) != IoStatus::ok || !out.close())
            fail("save failed");
    }
    std::filesystem::remove(temp);
}

// The least a safe save must do: read the file, write a copy, sync it,
// rename it over the target and sync the directory.
void BM_plain_synced_copy(benchmark::State& state) {
    std::vector<char> buffer(COPY_CHUNK);
    std::string temp = (bench->dir / "COPY.TMP").string();
    for (auto _ : state) {
        int in = ::open(bench->data_path.c_str(), O_RDONLY);
        // Truncated each time, so an iteration never writes over a longer leftover. The temporary
        // file is in the target's directory, as rename cannot cross file systems.
        int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ssize_t n;
        // A short write counts as a failure and is not continued.
        while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) fail("copy failed");
        ::fsync(out);
        ::close(out);
        ::close(in);
        // Comes after the fsync, so the new name never stands for data that has not been synced.
        // The directory is synced afterwards because the rename is a change to the directory, not
        // to the file.
        if (::rename(temp.c_str(), bench->copy_path.c_str()) != 0) fail("rename failed");
        int d = ::open(bench->dir.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(d);
        ::close(d);
    }
}

// Keeps the mean time of each benchmark, in milliseconds, for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            double ms = run.GetAdjustedRealTime();
            // The adjusted time is in the unit of the run itself: 2,500,000 ns and 2,500 us both
            // become 2.5 ms, and milliseconds pass through unchanged.
            switch (run.time_unit) {
            case benchmark::kNanosecond: ms /= 1e6; break;
            case benchmark::kMicrosecond: ms /= 1e3; break;
            case benchmark::kSecond: ms *= 1e3; break;
            default: break;
            }
            std::string name = run.benchmark_name();
            // Drops what follows the first slash, so "save/repeats:3" is kept as "save". A name
            // without a slash is kept whole.
            ms_[name.substr(0, name.find('/'))] = ms;
        }
    }
    // Gives 0 for a benchmark that did not run, for instance when filtered out. main tests its
    // divisors for this before using them.
    double ms(const std::string& name) const {
        auto it = ms_.find(name);
        return it == ms_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> ms_;
};

// Runs `belvane-tool info` on the inventory and returns its peak resident
// memory in kilobytes, or -1.
long tool_peak_kb(const std::string& tool) {
    // A copy, because argv takes pointers to non-const characters.
    std::string data = bench->data_path;
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("info"), data.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null, so that it does not mix with the figures
    // printed here.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // Waiting must come before getrusage, which counts only children that have ended and been
    // waited for. A tool that ends with an error gives no figure.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    struct rusage usage {};
    if (::getrusage(RUSAGE_CHILDREN, &usage) != 0) return -1;
    return usage.ru_maxrss;  // the largest child so far: this is the only one
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench b;
    bench = &b;
    build_inventory(b);
    std::printf("inventory: %d records, %d bytes\n", RECORDS, b.file.saved_length);

    // The names given here are the keys that main looks up in the reporter, so the two must be
    // changed together.
    benchmark::RegisterBenchmark("count_tildes", BM_count_tildes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("build_index", BM_build_index)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open_to_first_record", BM_open_to_first_record)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_synced_copy", BM_plain_synced_copy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save", BM_save)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("compact_sorted", BM_save_sorted)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double tildes = reporter.ms("count_tildes");
    double copy = reporter.ms("plain_synced_copy");
    std::printf("\n");
    // Skips the lines whose divisor was not measured. A build_index of 6 ms against a count of 4
    // ms prints 1.50x.
    if (tildes > 0) {
        std::printf("build_index / plain chunked tilde count: %.2fx (target: at most 1.5x)\n",
                    reporter.ms("build_index") / tildes);
        std::printf("open to first record: %.3f ms (plain chunked tilde count: %.3f ms, %.2fx)\n",
                    reporter.ms("open_to_first_record"), tildes, reporter.ms("open_to_first_record") / tildes);
    }
    if (copy > 0)
        std::printf(
            "save (save_compact) / plain synced copy: %.2fx "
            "(target: at most 2x)\n",
            reporter.ms("save") / copy);
    if (copy > 0)
        std::printf("write_compact of a reversed index / plain synced copy: %.2fx\n",
                    reporter.ms("compact_sorted") / copy);

    // Looked for beside this program's own executable, so the current directory does not matter.
    std::string tool = (std::filesystem::canonical("/proc/self/exe").parent_path() / "belvane-tool").string();
    long kb = tool_peak_kb(tool);
    // A missing or failing tool is only reported; the timings above still stand.
    if (kb < 0)
        std::printf("peak memory of belvane-tool info: not measured (%s did not run)\n", tool.c_str());
    else
        std::printf("peak memory of belvane-tool info: %.1f MB (target: under 16 MB)\n", kb / 1024.0);

    // Checked before the scratch directory is removed, so the inventory remains for a closer look
    // after a failure.
    if (b.messages.errors != 0) fail("a primitive reported a failure during the run");
    std::filesystem::remove_all(b.dir);
    return 0;
}
