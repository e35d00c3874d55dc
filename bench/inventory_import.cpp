// Peak resident memory of belvane-tool import, the whole process as a user
// runs it, against its peer belvane-tool export of the same records:
//
//   a 64 MB CSV with a wrong heading (one endless row of commas, and rows
//   of a comma)               refused after its first row (target: under 32 MB)
//   a 64 MB CSV of good rows  refused once it passes the record limit
//   4999 full records         imported into a new file, then exported
//
// Each process is run on its own and measured with wait4. The kernel starts
// a child's peak from its parent's, so this program holds no large buffer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t HUGE_SIZE = 64u << 20;
constexpr long TARGET_KB = 32 * 1024;

const char* const HEADING =
    "Category,Location,Item Name,Manufacturer,Model #,Make,Color,Year,Serial #,Purchase Price,"
    "Purchase Date,Purchased From,Proof of Purchase,Warranty Expiration,Appraised Value,"
    "Insured Amount,Insurer,Description\r\n";

struct Run {
    int status = -1;
    long peak_kb = -1;
    double seconds = 0;
};

// Runs the tool with standard output to `out` (or /dev/null).
Run run_tool(const std::string& tool, std::vector<std::string> words, const std::string& out = "/dev/null") {
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.status = WEXITSTATUS(status);
    run.peak_kb = usage.ru_maxrss;
    return run;
}

// `unit` repeated to 64 MB after `first`.
void write_huge(const std::string& path, const std::string& first, const std::string& unit) {
    std::string block;
    while (block.size() < (1u << 20)) block += unit;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << first;
    for (std::size_t written = first.size(); written < HUGE_SIZE; written += block.size()) out << block;
}

// A full record: every value at its longest a user types, a description of
// 1400 characters.
std::string full_row(int i) {
    std::string row;
    auto text = [&](std::size_t length) {
        std::string v = "Value " + std::to_string(i) + " ";
        while (v.size() < length) v += "abcdefghij";
        v.resize(length);
        row += v + ",";
    };
    text(23), text(23), text(58), text(58), text(58), text(58), text(23), text(58), text(58);
    row += "\"1,234,567.50\",12/25/1995,";
    text(58), text(23);
    row += "01/31/05,\"999,999.00\",\"12,345.00\",";
    text(23);
    std::string description;
    while (description.size() < 1400) description += "A line of the description, \"quoted\"\r\n";
    description.resize(1400);
    return row + "\"" + [&] {
        std::string q;
        for (char c : description) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q;
    }() + "\"\r\n";
}

void print(const char* what, const Run& run, bool refused) {
    if (run.peak_kb < 0 || run.status != (refused ? 1 : 0)) {
        std::printf("%-52s not measured (exit status %d)\n", what, run.status);
        return;
    }
    std::printf("%-52s %6.1f MB %7.3f s (target: under %ld MB)\n", what, run.peak_kb / 1024.0, run.seconds,
                TARGET_KB / 1024);
}

}  // namespace

int main() {
    const std::string tool = (std::filesystem::canonical("/proc/self/exe").parent_path() / "belvane-tool").string();
    char pattern[] = "/tmp/bench-import-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::filesystem::path dir = pattern;
    const std::string home = (dir / "HOME.BVN").string(), csv = (dir / "rows.csv").string();
    if (run_tool(tool, {"new", home}).status != 0) {
        std::printf("belvane-tool new failed; nothing measured\n");
        return 1;
    }

    write_huge(csv, "", ",");
    print("import, 64 MB of commas (wrong heading)", run_tool(tool, {"import", home, csv}), true);
    write_huge(csv, "", ",\n");
    print("import, 64 MB of \",\" rows (wrong heading)", run_tool(tool, {"import", home, csv}), true);
    const std::string row = full_row(0);
    write_huge(csv, HEADING, row);
    print("import, 64 MB of full rows (past the limit)", run_tool(tool, {"import", home, csv}), true);

    {
        std::ofstream out(csv, std::ios::binary | std::ios::trunc);
        out << HEADING;
        for (int i = 0; i < 4999; ++i) out << full_row(i);
    }
    std::printf("4999 full records: CSV of %.1f MB\n", std::filesystem::file_size(csv) / 1048576.0);
    print("import of 4999 full records into a new file", run_tool(tool, {"import", home, csv}), false);
    print("  its peer: export of the same 4999 records", run_tool(tool, {"export", home}), false);

    // A child's figure starts from this process's own peak (the kernel
    // carries it over at exec), so it is kept small and shown.
    struct rusage self {};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf("(each figure includes this benchmark's own peak of %.1f MB)\n", self.ru_maxrss / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
