// belvane-tool export and import as a person runs them, whole processes from
// start to exit, against the sqlite3 shell doing the same on the same rows in
// the same run: export of a 4999-record inventory against
// `sqlite3 -csv -header` of the same table, import of its CSV into an empty
// inventory against `.import --csv` into an empty database. Also the bytes
// export reads (the process's rchar in /proc/PID/io) against the data
// file's size. Runs alternate and the medians are printed with their goals.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "realistic_inventory.h"
#include "store/data_file.h"
#include "store/messages.h"

namespace {

using namespace belvane;

constexpr int RUNS = 11;

class SilentMessages final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

struct Outcome {
    double ms = 0;
    long long read_bytes = 0;  // rchar: every byte the process passed to read()
    bool ok = false;
};

long long rchar_of(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// Runs `argv` with standard output to `out`, timed from the fork to its exit.
Outcome run(const std::vector<std::string>& argv, const std::string& out) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(127);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    Outcome outcome;
    if (pid < 0) return outcome;
    siginfo_t info{};
    // Waited for but not reaped, so its counters can still be read.
    ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    const auto end = std::chrono::steady_clock::now();
    outcome.read_bytes = rchar_of(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.ms = std::chrono::duration<double, std::milli>(end - start).count();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string find_sqlite3() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        std::string path = std::string(dir) + "/sqlite3";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

void verdict(const char* what, double ours, double peer, double goal, const char* peer_name) {
    std::printf("%-22s %8.1f ms   %-28s %8.1f ms   ratio %.2f   goal <= %.1f   %s\n", what, ours, peer_name, peer,
                ours / peer, goal, ours / peer <= goal ? "met" : "MISSED");
}

}  // namespace

int main() {
    const std::string tool = BELVANE_TOOL;
    const std::string sqlite3 = find_sqlite3();
    if (sqlite3.empty()) {
        std::printf("skipped: the sqlite3 shell is not installed (scripts/install-deps installs it)\n");
        return 0;
    }
    char pattern[] = "/tmp/bench-tool-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::filesystem::path dir = pattern;
    auto at = [&](const char* name) { return (dir / name).string(); };

    PosixFileSystem files;
    SilentMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    const auto records = bench_data::realistic_records();
    const std::string house = at("HOUSE.BVN");
    if (!bench_data::write_inventory(services, house, records)) return 1;
    const auto file_size = static_cast<long long>(std::filesystem::file_size(house));

    // The CSV both importers read, and the table the sqlite3 export reads.
    const std::string rows = at("rows.csv");
    if (!run({tool, "export", house}, rows).ok ||
        !run({sqlite3, at("house.db"), ".import --csv " + rows + " items"}, at("setup.out")).ok) {
        std::printf("failed: the export or the sqlite3 table could not be made\n");
        return 1;
    }
    std::printf("%d records, %lld bytes (%.0f bytes a record), in %s\n", bench_data::REALISTIC_RECORDS, file_size,
                static_cast<double>(file_size) / bench_data::REALISTIC_RECORDS, dir.c_str());

    std::vector<double> export_ms, sqlite_export_ms, import_ms, sqlite_import_ms, export_read;
    for (int r = 0; r < RUNS; ++r) {
        Outcome e = run({tool, "export", house}, at("out.csv"));
        Outcome s = run({sqlite3, "-csv", "-header", at("house.db"), "SELECT * FROM items;"}, at("out-sqlite.csv"));
        // Each import starts from an empty inventory and an empty database.
        const std::string empty = at("EMPTY.BVN");
        std::filesystem::remove(empty);
        std::filesystem::remove(at("empty.db"));
        if (!create_file_at(services, empty)) return 1;
        Outcome i = run({tool, "import", empty, rows}, at("import.out"));
        Outcome q = run({sqlite3, at("empty.db"), ".import --csv " + rows + " items"}, at("import-sqlite.out"));
        if (!e.ok || !s.ok || !i.ok || !q.ok) {
            std::printf(
                "failed: a run did not succeed (export %d, sqlite3 export %d, import %d, "
                "sqlite3 import %d)\n",
                e.ok, s.ok, i.ok, q.ok);
            return 1;
        }
        export_ms.push_back(e.ms);
        sqlite_export_ms.push_back(s.ms);
        import_ms.push_back(i.ms);
        sqlite_import_ms.push_back(q.ms);
        export_read.push_back(static_cast<double>(e.read_bytes));
    }
    std::printf("medians of %d alternating runs\n", RUNS);
    verdict("belvane-tool export", median(export_ms), median(sqlite_export_ms), 1.0, "sqlite3 -csv -header");
    verdict("belvane-tool import", median(import_ms), median(sqlite_import_ms), 1.0, "sqlite3 .import --csv");
    const double read = median(export_read);
    std::printf("%-22s %8.0f bytes  data file %lld bytes         ratio %.2f   goal <= 1.1   %s\n", "export data read",
                read, file_size, read / static_cast<double>(file_size),
                read <= 1.1 * static_cast<double>(file_size) ? "met" : "MISSED");
    // BENCH_KEEP=1 keeps the files for a closer look (perf, strace).
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(dir);
    return 0;
}
