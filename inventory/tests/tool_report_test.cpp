// belvane-tool report as a script or a backup job runs it: the CSV of the
// grouped totals byte for byte, the PDF read back with pdftotext (words and
// their order, not spacing), and the other commands still free of Qt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "insurance_fixture.h"

namespace belvane::test_support {
namespace {

using ::testing::HasSubstr;

// status is the exit code, or -1 when the shell did not exit normally. out and err hold everything
// the run wrote to each stream.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the tool as a separate process on a data file written anew for each test, and gathers what
// it printed, its exit code and the text of its PDFs through external programs. Paths go through q
// before they join a command line, and PDF text goes through pdf_words before in_order searches
// it.
class ToolReportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        data = path_of("HOME.BVN");
        write_bytes(data, insurance_fixture_bytes());
    }

    // Both parameters reach the shell as they are. environment must therefore be assignments such
    // as DISPLAY=, which the shell applies to this one command, and paths inside arguments need q.
    ToolRun tool(const std::string& arguments, const std::string& environment = "") {
        std::string command = environment + " '" + std::string(BELVANE_TOOL) + "' " + arguments + " >'" +
                              path_of("out") + "' 2>'" + path_of("err") + "'";
        int raw = std::system(command.c_str());
        // Every run writes to the same two files, so their contents are copied into the result
        // before the next run replaces them.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(path_of("out")), read_bytes(path_of("err"))};
    }
    // Single quotes keep blanks in a path, as in "home report.pdf", within one argument. The path
    // itself must hold no single quote.
    std::string q(const std::string& path) const { return "'" + path + "'"; }

    // Returns standard output only. The exit status is dropped, and a command that cannot be
    // started gives an empty string, so callers judge by the text.
    static std::string shell(const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    // The PDF's text with every run of blanks and line ends as one blank.
    std::string pdf_words(const std::string& pdf, int page = 0) const {
        // Page 0 means the whole document; any other number is both first and last page, as in "
        // -f 2 -l 2".
        std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        std::string text = shell("pdftotext -layout" + pages + " " + q(pdf) + " -");
        std::string out;
        for (char c : text) {
            // Form feeds count as blanks too, so a page break reads like any other gap. Leading
            // blanks vanish, but one at the end may stay.
            char d = c == '\n' || c == '\f' || c == '\t' ? ' ' : c;
            if (d == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += d;
        }
        return out;
    }
    int pdf_pages(const std::string& pdf) const {
        std::string info = shell("pdfinfo " + q(pdf) + " 2>/dev/null");
        std::size_t at = info.find("Pages:");
        // 6 is the length of "Pages:"; stoi skips the blanks after it and stops at the line end. A
        // missing or unreadable PDF has no such line and gives 0.
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    }
    // Each of `words` after the one before it in `text`.
    static ::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& words) {
        std::size_t at = 0;
        for (const std::string& w : words) {
            std::size_t found = text.find(w, at);
            if (found == std::string::npos)
                return ::testing::AssertionFailure()
                       << "\"" << w << "\" not found after position " << at << " in: " << text;
            // The search resumes behind the match, so a word listed twice must occur twice. Other
            // text may stand between words, and taking the earliest match each time leaves the
            // most text for the rest.
            at = found + w.size();
        }
        return ::testing::AssertionSuccess();
    }

    std::string data;
};

// The total works only with exact decimal sums: the (none) row is 0.02 short of a round number,
// and the other rows add 1002441.50, which leaves the total ending in 1002441.48. Neither a 64-bit
// integer nor a double could hold that. Attic Nook comes after Living Room, so the rows are not in
// plain alphabetical order, and (none) stands last before the total.
const std::string LOCATION_CSV =
    "Location,Records,Purchase Price,Appraised Value,Insured Amount,Unreadable amounts\r\n"
    "Basement,1,250.00,0.00,0.00,1\r\n"
    "Kitchen,2,1001234.51,2000.00,1500.00,0\r\n"
    "Living Room,2,899.99,300.00,0.00,2\r\n"
    "Attic Nook,1,12.00,0.00,0.00,0\r\n"
    "Zebra Room,1,45.00,0.00,0.00,0\r\n"
    "(none),2,1999999999999999999999999999999999999999999999999999999.98,0.00,0.00,1\r\n"
    "Total,9,2000000000000000000000000000000000000000000000001002441.48,2300.00,1500.00,4\r\n";

TEST_F(ToolReportTest, CsvOfTheGroupedTotalsIsExact) {
    ToolRun r = tool("report " + q(data));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, LOCATION_CSV);
    EXPECT_EQ(r.err, "");
    // CSV by location is what the bare command gives, and options may stand before or after the
    // file.
    EXPECT_EQ(tool("report --csv " + q(data) + " --group location").out, LOCATION_CSV);

    // Grouping only divides the records differently, so the Total row is the same as for
    // locations.
    r = tool("report " + q(data) + " --group category --csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Category,Records,Purchase Price,Appraised Value,Insured Amount,Unreadable amounts\r\n"
              "Books,1,12.00,0.00,0.00,0\r\n"
              "Clocks,2,1000000.01,300.00,0.00,1\r\n"
              "Electronics,1,899.99,0.00,0.00,1\r\n"
              "Furniture,1,1234.50,2000.00,1500.00,0\r\n"
              "Jewelry,2,1999999999999999999999999999999999999999999999999999999.98,0.00,0.00,1\r\n"
              "Lawn Equipment,1,250.00,0.00,0.00,1\r\n"
              "Tools/Supplies,1,45.00,0.00,0.00,0\r\n"
              "Total,9,2000000000000000000000000000000000000000000000001002441.48,2300.00,1500.00,4\r\n");

    // With no grouping only the Total row is left, and the first column is headed Group.
    r = tool("report " + q(data) + " --group none");
    EXPECT_EQ(r.out,
              "Group,Records,Purchase Price,Appraised Value,Insured Amount,Unreadable amounts\r\n"
              "Total,9,2000000000000000000000000000000000000000000000001002441.48,2300.00,1500.00,4\r\n");
}

TEST_F(ToolReportTest, PdfHoldsTheCoverBlockGroupsRowsAndTotalsInOrder) {
    const std::string before = read_bytes(data);
    const std::string pdf = path_of("home report.pdf");
    ToolRun r = tool("report " + q(data) + " --pdf " + q(pdf) + " --title 'Home of J. Doe' --paper a4");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("9 records"));
    EXPECT_EQ(read_bytes(data), before);
    // No partly written file may stay beside the finished PDF.
    EXPECT_FALSE(file_exists(pdf + ".part"));
    // Stops here if the PDF cannot be read, since the text checks below would then only add noise.
    ASSERT_EQ(pdf_pages(pdf), 1);
    std::string words = pdf_words(pdf);
    // The title is listed twice because it has to appear twice before the file line. Amounts in
    // the PDF have thousands separators, unlike the CSV: Kitchen is 1,234.50 + 1,000,000.01 =
    // 1,001,234.51.
    EXPECT_TRUE(in_order(words, {"Home of J. Doe",
                                 "Home of J. Doe",
                                 "File: " + data,
                                 "Records: 9, the whole file",
                                 "Grouped by: Location",
                                 "Total Purchase Price:",
                                 "Total Appraised Value: 2,300.00",
                                 "Total Insured Amount: 1,500.00",
                                 "No Proof of Purchase: 5 records",
                                 "Warranty Expiration after today: 2 records",
                                 "Left out of the totals:",
                                 "4 amounts in 4 records do not read as amounts:",
                                 "Record 8, Mower: Appraised Value \"12.345\"",
                                 "Record 6, Necklace: Insured Amount \"n/a\"",
                                 "Basement (1 record)",
                                 "Mower",
                                 "Subtotal Basement, 1 record",
                                 "250.00",
                                 "Kitchen (2 records)",
                                 "Oak table",
                                 "1,234.50",
                                 "Cuckoo clock",
                                 "1,000,000.01",
                                 "Subtotal Kitchen, 2 records",
                                 "1,001,234.51",
                                 "2,000.00",
                                 "1,500.00",
                                 "Living Room (2 records)",
                                 "Television",
                                 "Mantel clock",
                                 "Attic Nook (1 record)",
                                 "Zebra Room (1 record)",
                                 "(none) (2 records)",
                                 "Ring",
                                 "Necklace",
                                 "Grand total, 9 records",
                                 "Page 1 of 1"}));
}

TEST_F(ToolReportTest, EveryPageOfALongReportHasTheTitleAndItsNumber) {
    std::string bytes = insurance_fixture_bytes();
    for (int i = 1; i <= 150; ++i)
        bytes += record({"Books", "Den", "Book " + std::to_string(i), "", "", "", "", "", "", "10.00"});
    // Replaces the file from SetUp with the 9 fixture records followed by 150 more, hence the 159
    // in the grand total.
    write_bytes(data, bytes);
    const std::string pdf = path_of("long.pdf");
    ToolRun r = tool("report " + q(data) + " --pdf " + q(pdf) + " --group none --paper letter");
    ASSERT_EQ(r.status, 0) << r.err;
    int pages = pdf_pages(pdf);
    // At least three pages, so that one is neither the first nor the last.
    ASSERT_GT(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        std::string words = pdf_words(pdf, p);
        // No --title is given here, so the file name is what each page is searched for.
        EXPECT_TRUE(in_order(words, {"HOME.BVN, ", "Page " + std::to_string(p) + " of " + std::to_string(pages)}))
            << "page " << p;
        // The column titles head every page's rows.
        EXPECT_THAT(words, HasSubstr("Item Name")) << "page " << p;
    }
    std::string all = pdf_words(pdf);
    // The blank after each number keeps "Book 1 " from matching Book 10 or Book 150.
    EXPECT_TRUE(in_order(all, {"Book 1 ", "Book 75 ", "Book 150 ", "Grand total, 159 records"}));
}

TEST_F(ToolReportTest, OtherCommandsNeedNoQtAndTheReportNoDisplay) {
    // belvane-tool itself does not link Qt; only its PDF writer does.
    EXPECT_EQ(shell("ldd '" + std::string(BELVANE_TOOL) + "' | grep -c Qt"), "0\n");
    // A Qt program that tried to use this platform, or to reach a display, would fail to start.
    const std::string broken = "QT_QPA_PLATFORM=nonexistent DISPLAY= WAYLAND_DISPLAY=";
    ToolRun r = tool("info " + q(data), broken);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Records:     9\n"));
    r = tool("export " + q(data), broken);
    EXPECT_EQ(r.status, 0) << r.err;
    r = tool("report " + q(data), broken);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, LOCATION_CSV);
    // The PDF writer uses the offscreen platform whatever is asked for.
    r = tool("report " + q(data) + " --pdf " + q(path_of("x.pdf")), broken);
    EXPECT_EQ(r.status, 0) << r.err;
    // An exit code of 0 alone would not show that a readable PDF was written.
    EXPECT_EQ(pdf_pages(path_of("x.pdf")), 1);
}

// Status 2 stands for a command line that is refused, 1 for a file that cannot be read or written.
TEST_F(ToolReportTest, WrongCommandLinesAndFilesAreRefusedAndNothingChanges) {
    const std::string before = read_bytes(data);
    // A second data file, so that --pdf is tried on one that is not the report's own input as well
    // as on the input itself.
    write_bytes(path_of("OTHER.BVN"), before);
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"report", 2, "report needs the data file"},
        {"report " + q(data) + " --group rooms", 2, "--group takes location, category or none"},
        {"report " + q(data) + " --group", 2, "--group needs"},
        {"report " + q(data) + " --pdf a.pdf --csv", 2, "give one of --pdf OUT.pdf and --csv"},
        {"report " + q(data) + " --pdf " + q(path_of("OTHER.BVN")), 2, "must not be a data file"},
        {"report " + q(data) + " --pdf " + q(data), 2, "must not be a data file"},
        {"report " + q(data) + " --colour", 2, "unknown option --colour"},
        {"report " + q(path_of("MISSING.BVN")), 1, "not a true Belvane"},
        {"report " + q(data) + " --pdf " + q(path_of("no/such/dir/out.pdf")), 1, "cannot write"},
    };
    for (const Case& c : cases) {
        ToolRun r = tool(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.arguments;
        // Standard output stays empty on refusal, so a script that redirects it gets no half
        // report.
        EXPECT_EQ(r.out, "") << c.arguments;
    }
    // Compared once after all cases, so a write to either data file by any of them shows here.
    EXPECT_EQ(read_bytes(data), before);
    EXPECT_EQ(read_bytes(path_of("OTHER.BVN")), before);
}

}  // namespace
}  // namespace belvane::test_support
