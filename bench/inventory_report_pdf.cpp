// belvane-tool report as a backup job runs it: the insurance report of a
// 4999-record inventory written to a PDF file, the whole process from start
// to exit (belvane-tool, then its PDF writer in its place), against the
// same report's grouped totals as CSV in the same run, which reads and adds
// the same records without laying out or drawing a page. Runs alternate;
// the medians are printed with the goal: the PDF in under 2 s. The same
// with every description printed is shown beside it.
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "realistic_inventory.h"
#include "store/data_file.h"
#include "store/messages.h"

namespace {

using namespace belvane;

constexpr int RUNS = 7;
constexpr double GOAL_MS = 2000;

class SilentMessages final : public MessageSink {
public:
    Button show(int, BoxStyle, std::string_view, std::string_view) override { return Button::yes; }
};

struct Outcome {
    double ms = 0;
    bool ok = false;
};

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
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
    const std::string tool = BELVANE_TOOL;
    char pattern[] = "/tmp/bench-report-pdf-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::filesystem::path dir = pattern;
    auto at = [&](const char* name) { return (dir / name).string(); };

    PosixFileSystem files;
    SilentMessages messages;
    HeapMemory memory;
    Services services{files, messages, memory};
    const std::string house = at("HOUSE.BVN");
    if (!bench_data::write_inventory(services, house, bench_data::realistic_records())) return 1;
    // The machine's fonts are found once, as on any desktop that has run a
    // Qt program before; the timed runs then start as a user's would.
    if (!run({tool, "report", house, "--pdf", at("warm.pdf")}, at("warm.out")).ok) {
        std::printf("failed: belvane-tool report --pdf did not succeed (see %s)\n", dir.c_str());
        return 1;
    }

    std::vector<double> pdf_ms, csv_ms, described_ms;
    for (int r = 0; r < RUNS; ++r) {
        Outcome p = run({tool, "report", house, "--pdf", at("house.pdf"), "--paper", "a4"}, at("pdf.out"));
        Outcome c = run({tool, "report", house, "--csv"}, at("house.csv"));
        Outcome d = run({tool, "report", house, "--pdf", at("described.pdf"), "--paper", "a4", "--descriptions"},
                        at("described.out"));
        if (!p.ok || !c.ok || !d.ok) {
            std::printf("failed: a run did not succeed (pdf %d, csv %d, pdf with descriptions %d)\n", p.ok, c.ok, d.ok);
            return 1;
        }
        pdf_ms.push_back(p.ms);
        csv_ms.push_back(c.ms);
        described_ms.push_back(d.ms);
    }
    const auto pdf_size = static_cast<long long>(std::filesystem::file_size(at("house.pdf")));
    std::printf("%d records, medians of %d alternating runs\n", bench_data::REALISTIC_RECORDS, RUNS);
    auto line = [&](const char* what, double ms, bool goal) {
        std::printf("%-30s %8.1f ms   report --csv %8.1f ms   ratio %5.1f", what, ms, median(csv_ms),
                    ms / median(csv_ms));
        if (goal) std::printf("   goal < %.0f ms   %s", GOAL_MS, ms < GOAL_MS ? "met" : "MISSED");
        std::printf("\n");
    };
    line("report --pdf", median(pdf_ms), true);
    // Every description printed below its record: several times the text.
    line("report --pdf --descriptions", median(described_ms), false);
    std::printf("the PDF: %lld bytes\n", pdf_size);
    // BENCH_KEEP=1 keeps the files for a closer look.
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(dir);
    return 0;
}
