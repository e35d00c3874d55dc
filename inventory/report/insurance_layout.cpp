/*
 * Turns a finished insurance report into pages of positioned texts and rules. The Builder
 * constructor takes its line heights from the ReportMeasure and fixes the column widths; build()
 * then appends the cover, headings, rows and totals as blocks to one flow, and paginate() cuts
 * that flow into pages. Positions inside a Line are relative to its top until paginate() adds the
 * height reached on the page. Blocks name the heading to repeat by its index in repeats_, so a
 * heading is stored before the rows that refer to it. Asking for the least width runs the
 * constructor alone and stops before any column is placed.
 */
#include "report/insurance_layout.h"

#include <algorithm>

namespace belvane {

namespace {

// Lengths of UTF-8 prefixes that end on a character boundary.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps over one character: from 0 in a text that starts with a two-byte character it returns 2.
// `at` must lie inside the text, since the first step is taken without a check; wrap_line only
// passes lines that are not empty.
std::size_t next_boundary(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && continuation(text[at])) ++at;
    return at;
}

// The longest prefix of `text`, ending on a character boundary, no wider
// than `width`; at least one character.
std::size_t fitting_prefix(std::string_view text, int width, ReportStyle style, const ReportMeasure& m) {
    // Taking the first character even when it is too wide makes every round of wrap_line consume
    // something, so its loop ends at any width.
    std::size_t lo = next_boundary(text, 0);  // always taken
    // Most of the search rests on this test: once the whole text is known to be too wide, `hi` can
    // start at its end.
    if (m.width(text, style) <= width) return text.size();
    std::size_t hi = text.size();  // does not fit
    // Binary search between `lo`, which is accepted, and `hi`, which is too wide. With lo 1 and hi
    // 11 it tries 6; if that fits, 8 is next. It expects a longer prefix to be no narrower than a
    // shorter one.
    while (true) {
        std::size_t mid = lo + (hi - lo) / 2;
        while (mid > lo && mid < text.size() && continuation(text[mid])) --mid;
        // Moving back to a character boundary can bring `mid` down to `lo`; stopping here keeps
        // the loop from trying the same prefix again.
        if (mid <= lo) break;
        if (m.width(text.substr(0, mid), style) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Appends the pieces of one line that holds no line breaks. Blanks after a cut are dropped, so a
// continuation does not start with them, while blanks at the very start of the line stay.
void wrap_line(std::string_view line, int width, ReportStyle style, const ReportMeasure& m,
               std::vector<std::string>& out) {
    while (!line.empty()) {
        std::size_t fits = fitting_prefix(line, width, style, m);
        if (fits >= line.size()) {
            out.emplace_back(line);
            return;
        }
        // A blank just past what fits still breaks there: trailing blanks take no room.
        std::size_t blank = line.substr(0, fits + 1).rfind(' ');
        // With "red chair" and 5 bytes fitting, the blank at 3 gives "red" and then "chair". A
        // blank at 0 does not count, as cutting there would put out an empty piece. Without a
        // usable blank the word itself is cut at a character boundary.
        std::size_t cut = blank != std::string_view::npos && blank > 0 ? blank : fits;
        out.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
}

// One line of the flow: texts and rules placed from the line's top.
struct Line {
    int height = 0;
    std::vector<ReportText> texts;
    std::vector<ReportRule> rules;
};

// Lines that go on one page together when they can. A block taller than a
// page is split between its lines.
struct Block {
    // Must hold at least one line by the time it is paginated, because paginate() looks at the
    // first line of the block that follows a heading.
    std::vector<Line> lines;
    bool keep_with_next = false;  // a heading: never last on its page
    // An index into Builder::repeats_, or -1 for none.
    int repeat = -1;              // the heading block to repeat on a new page before this one

    int height() const {
        int h = 0;
        for (const Line& l : lines) h += l.height;
        return h;
    }
};

struct Column {
    // Left edge and width tile the page: the width includes the gap that keeps neighbouring
    // columns apart, and room() takes it off again for the text.
    int left = 0;
    int width = 0;
    // Amounts are set against the column's right edge, so their decimals line up; other columns
    // start at the left.
    bool amount = false;
    int field = -1;  // -1: the record number
};

// Lays out one report. It keeps references to the report, the options and the measure, so all
// three must outlive it. build() adds to blocks_ without clearing it, so one Builder serves for
// one layout.
class Builder {
public:
    // With `least_only` the columns are not laid out, only what they need
    // at the least is measured.
    Builder(const InsuranceReport& report, const ReportOptions& options, const ReportMeasure& m, int page_width,
            int page_height, bool least_only = false)
        : report_(report), options_(options), m_(m), width_(page_width), height_(page_height), least_only_(least_only) {
        lh_ = std::max(1, m.line_height(ReportStyle::regular));
        bh_ = std::max(1, m.line_height(ReportStyle::bold));
        // Two blanks' width is the unit of spacing between columns, and also of the indents in
        // descriptions and the cover.
        gap_ = std::max(1, m.width("  ", ReportStyle::regular));
        lay_out_columns();
    }

    // What the columns need at the least: every title word whole, and the
    // numbers, dates and choices whole up to their caps.
    int least_width() const { return least_width_; }

    std::vector<ReportPage> build() {
        cover();
        if (report_.grouping == ReportGrouping::none) {
            // The titles are built twice: one copy is stored for later pages and one goes into the
            // flow. The stored index must exist before the rows, which carry it.
            int titles = store_repeat(column_titles());
            add_block(column_titles(), true);
            for (const ReportGroup& group : report_.groups)
                for (const ReportRecord* record : group.rows) add_row(*record, titles);
        } else {
            // Each group puts a heading, its rows and a subtotal into the flow. The "(continued)"
            // copy of the heading is only stored, and appears when a page break falls within the
            // rows or before the subtotal.
            for (const ReportGroup& group : report_.groups) {
                std::string count =
                    std::to_string(group.rows.size()) + (group.rows.size() == 1 ? " record" : " records");
                Block heading = group_heading(group.name + " (" + count + ")");
                // Joining the column titles to the group heading makes them one block, so the two
                // move to a new page together when they fit there.
                append(heading, column_titles());
                add_block(std::move(heading), true);
                Block repeat = group_heading(group.name + " (continued)");
                append(repeat, column_titles());
                int repeat_at = store_repeat(std::move(repeat));
                for (const ReportRecord* record : group.rows) add_row(*record, repeat_at);
                add_block(total_line("Subtotal " + group.name + ", " + count, group.subtotals, false), false,
                          repeat_at);
            }
        }
        std::string all = std::to_string(report_.record_count) + (report_.record_count == 1 ? " record" : " records");
        // On a page of its own the grand total still has the column titles over it.
        add_block(total_line("Grand total, " + all, report_.totals, true), false, store_repeat(column_titles()));
        return paginate();
    }

private:
    // ---- Columns ---------------------------------------------------------------

    // The widest word of `text`, which a column should hold unbroken.
    int widest_word(std::string_view text, ReportStyle style) const {
        int widest = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string_view::npos) end = text.size();
            widest = std::max(widest, m_.width(text.substr(at, end - at), style));
            at = end + 1;
        }
        return widest;
    }

    // The word of `text` with the most bytes: the one that most likely
    // needs the most room, measured alone to keep the layout quick.
    static std::string_view longest_word(std::string_view text) {
        // Bytes, not characters, are counted, and the first of equally long words wins. Line
        // breaks end a word here too, as they do in wrap_report_text.
        std::string_view best;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find_first_of(" \r\n", at);
            if (end == std::string_view::npos) end = text.size();
            if (end - at > best.size()) best = text.substr(at, end - at);
            at = end + 1;
        }
        return best;
    }

    // Works out for each column a least and a most width, gives every column its least, and shares
    // the rest among the free texts. least_width_ is set before the early return, and columns_
    // stays empty in that case.
    void lay_out_columns() {
        // The record number, the six texts, then the chosen amounts. The
        // four free texts share what the others leave, by these weights.
        struct Wanted {
            int field;
            int weight;           // 0: as wide as its widest value, within a cap
            int least_chars = 0;  // room for at least this many characters
        };
        // The order matters: the seven text columns come first and the amounts after them, which
        // is what the test `i >= 7` below and the description's indent to column 1 count on.
        std::vector<Wanted> wanted{{-1, 0},
                                   {REPORT_ITEM_NAME, 30, 16},
                                   {REPORT_MANUFACTURER, 18, 10},
                                   {REPORT_MODEL, 12, 7},
                                   {REPORT_SERIAL, 16, 9},
                                   {REPORT_PURCHASE_DATE, 0},
                                   {REPORT_PROOF, 0}};
        for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
            if (options_.columns[static_cast<std::size_t>(a)])
                wanted.push_back({REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)], 0});

        const std::size_t n = wanted.size();
        // `least` is what a column needs, `most` is what its widest value would fill, and `word`
        // is its longest word, up to word_cap.
        std::vector<int> least(n), most(n), word(n);
        // A word longer than this may break inside.
        const int word_cap = m_.width("nnnnnnnnnnnnnnnnnnnn", ReportStyle::regular);
        for (std::size_t i = 0; i < n; ++i) {
            int field = wanted[i].field;
            std::string title = field < 0 ? "No." : report_field_label(field);
            // Titles may wrap at their blanks, so only the widest single word counts, measured in
            // the bold they are drawn in.
            least[i] = std::max(widest_word(title, ReportStyle::bold),
                                wanted[i].least_chars * m_.width("n", ReportStyle::regular));
            most[i] = least[i];
            word[i] = least[i];
            auto take = [&](std::string_view value, ReportStyle style) {
                // The full width of a free text matters only for sharing out spare room, so the
                // measuring is skipped when just the least width is asked for.
                if (wanted[i].weight == 0 || !least_only_) most[i] = std::max(most[i], m_.width(value, style));
                if (wanted[i].weight > 0)
                    word[i] = std::max(word[i], std::min(word_cap, m_.width(longest_word(value), style)));
            };
            for (const ReportGroup& group : report_.groups)
                for (const ReportRecord* record : group.rows)
                    take(field < 0 ? std::to_string(record->number) : display(field, record->field(field)),
                         ReportStyle::regular);
            for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
                if (field == REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)]) {
                    // Sums are measured as well as rows, since a bold total can be wider than any
                    // single amount above it.
                    take(report_.totals[static_cast<std::size_t>(a)], ReportStyle::bold);
                    for (const ReportGroup& group : report_.groups)
                        take(group.subtotals[static_cast<std::size_t>(a)], ReportStyle::bold);
                }
            // The gap is added to the title and value widths here; `word` is still without it, so
            // it gets its own below.
            least[i] += gap_;
            most[i] += gap_;
            // A free text wraps at its blanks, but a model or a serial number
            // has none: each column holds its longest word whole (up to a
            // cap), and the font is made smaller for it when need be.
            least[i] = std::max(least[i], word[i] + gap_);
            if (wanted[i].weight == 0) {
                // Numbers, dates and short choices stay whole, up to a cap:
                // an amount of 13 digits, a choice of 12 characters.
                int cap = gap_ + (field == REPORT_PROOF ? m_.width("nnnnnnnnnnnn", ReportStyle::regular)
                                                        : m_.width("0,000,000,000,000.00", ReportStyle::bold));
                // With 10 units a character and a gap of 20, an amount's cap is 220. A widest
                // value of 120 gives 140, and least and most then both become 140, provided the
                // title needs no more. The cap gives way to the title's words, never the reverse.
                most[i] = std::min(most[i], std::max(cap, least[i]));
                least[i] = std::max(least[i], most[i]);
            }
            most[i] = std::max(most[i], least[i]);
        }
        std::vector<int> widths = least;
        int used = 0;
        for (int w : widths) used += w;
        least_width_ = used;
        if (least_only_) return;
        // A used width of 1200 on a page of 900 turns a column of 200 into 150. The product is
        // taken in 64 bits so that it cannot overflow at high resolutions.
        if (used > width_) {
            // Too narrow for even the titles: everything shrinks alike.
            for (int& w : widths) w = std::max(1, static_cast<int>(static_cast<long long>(w) * width_ / used));
        } else {
            // What is left goes to the free texts by weight, none past its
            // widest value while another still wants room; then to all by weight.
            int left = width_ - used;
            // The first round stops each free text at its widest value; the second hands out what
            // remains by weight alone. With 100 units left and weights 30, 18, 12 and 16, the
            // shares are 39, 23, 15 and 21, if none is stopped, and 2 units remain.
            for (int round = 0; round < 2 && left > 0; ++round) {
                int weights = 0;
                for (std::size_t i = 0; i < n; ++i)
                    if (wanted[i].weight > 0 && (round == 1 || widths[i] < most[i])) weights += wanted[i].weight;
                // No weight in the first round means that every free text already has its widest
                // value, so the second round must still run.
                if (weights == 0) continue;
                int given = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (wanted[i].weight == 0 || (round == 0 && widths[i] >= most[i])) continue;
                    int share = static_cast<int>(static_cast<long long>(left) * wanted[i].weight / weights);
                    if (round == 0) share = std::min(share, most[i] - widths[i]);
                    widths[i] += share;
                    given += share;
                }
                left -= given;
                // Shares round down, so a small remainder can give everyone 0; it is left for the
                // last column.
                if (given == 0) break;
            }
        }
        int x = 0;
        for (std::size_t i = 0; i < n; ++i) {
            bool amount = i >= 7;
            // The last column runs to the page's right edge and so takes up what rounding left
            // over; otherwise its amounts would end short of the rules.
            int w = i + 1 == n ? std::max(1, width_ - x) : widths[i];
            columns_.push_back({x, w, amount, wanted[i].field});
            x += w;
        }
    }

    // The width text may fill. The gap stays free on the right of a text column and on the left of
    // an amount. At least 1, so that wrapping has a width to work with.
    int room(const Column& c) const { return std::max(1, c.width - gap_); }

    // Texts of one cell, wrapped in its column, from the line's top.
    void put_cell(Line& line, std::vector<Line>& more, const Column& c, std::string_view text, ReportStyle style,
                  int line_height) {
        // The first wrapped line goes into `line`, the later ones into `more`, which all cells of
        // a row share and lengthen as needed. An empty text gives no lines and leaves the cell
        // blank.
        std::vector<std::string> lines = wrap_report_text(text, room(c), style, m_);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Each wrapped line of an amount is measured by itself, so every one of them ends at
            // the right edge.
            int x = c.amount ? c.left + c.width - m_.width(lines[i], style) : c.left;
            ReportText t{x, 0, lines[i], style};
            if (i == 0) {
                line.texts.push_back(std::move(t));
            } else {
                while (more.size() < i) more.push_back(Line{line_height, {}, {}});
                more[i - 1].texts.push_back(std::move(t));
            }
        }
    }

    // A row of cells as lines of the flow; `texts[i]` goes in column i.
    std::vector<Line> cells(const std::vector<std::string>& texts, ReportStyle style) {
        // The result has at least one line even when all texts are empty; column_titles() and
        // total_line() use the first or last line without asking.
        int h = style == ReportStyle::regular ? lh_ : bh_;
        Line first{h, {}, {}};
        std::vector<Line> more;
        for (std::size_t i = 0; i < columns_.size() && i < texts.size(); ++i)
            put_cell(first, more, columns_[i], texts[i], style, h);
        std::vector<Line> out{std::move(first)};
        for (Line& l : more) out.push_back(std::move(l));
        return out;
    }

    Block column_titles() {
        std::vector<std::string> titles;
        for (const Column& c : columns_) titles.push_back(c.field < 0 ? "No." : report_field_label(c.field));
        Block b;
        b.lines = cells(titles, ReportStyle::bold);
        // The rule's place is read from the height before the next statement raises it. With lh_
        // 16 and a bold line of 18, the rule lies at 20 and the line grows to 22, leaving a little
        // space below.
        b.lines.back().rules.push_back({0, width_, b.lines.back().height + lh_ / 8, false});
        b.lines.back().height += lh_ / 4;
        b.keep_with_next = true;
        return b;
    }

    Block group_heading(const std::string& text) {
        Block b;
        // Having neither text nor rule marks this line as mere space, which paginate() leaves out
        // at the top of a page.
        b.lines.push_back(Line{lh_ / 2, {}, {}});  // space above
        for (const std::string& l : wrap_report_text(text, width_, ReportStyle::bold, m_))
            b.lines.push_back(Line{bh_, {{0, 0, l, ReportStyle::bold}}, {}});
        b.keep_with_next = true;
        return b;
    }

    // Moves over the lines only; `to` keeps its own keep_with_next and repeat.
    static void append(Block& to, Block from) {
        for (Line& l : from.lines) to.lines.push_back(std::move(l));
    }

    // The description goes into the same block as the row, so a record stays on one page if it
    // fits on one.
    void add_row(const ReportRecord& record, int repeat) {
        std::vector<std::string> texts;
        for (const Column& c : columns_)
            texts.push_back(c.field < 0 ? std::to_string(record.number) : display(c.field, record.field(c.field)));
        Block b;
        b.lines = cells(texts, ReportStyle::regular);
        if (options_.descriptions && !record.description.empty()) {
            // Descriptions start one gap to the right of the item name column and may run to the
            // page's right edge.
            int indent = columns_.size() > 1 ? columns_[1].left : 0;
            std::string_view d = record.description;
            for (const std::string& l :
                 wrap_report_text(d, std::max(1, width_ - indent - gap_), ReportStyle::regular, m_))
                b.lines.push_back(Line{lh_, {{indent + gap_, 0, l, ReportStyle::regular}}, {}});
        }
        b.repeat = repeat;
        blocks_.push_back(std::move(b));
    }

    // Dates not entered show as nothing rather than "00/00/00".
    static std::string display(int field, const std::string& value) {
        // Both the column measuring and the rows go through here, so a date that is not shown does
        // not widen its column.
        if (field == REPORT_PURCHASE_DATE && value == "00/00/00") return {};
        return value;
    }

    Block total_line(const std::string& label, const AmountTexts& amounts, bool grand) {
        std::vector<std::string> texts(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i)
            for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
                if (columns_[i].field == REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)])
                    texts[i] = amounts[static_cast<std::size_t>(a)];
        // The label spans the text columns.
        std::size_t first_amount = 0;
        while (first_amount < columns_.size() && !columns_[first_amount].amount) ++first_amount;
        Block b;
        // The space above a total carries a rule, so unlike a heading's space it is kept at the
        // top of a page.
        b.lines.push_back(Line{grand ? lh_ / 2 : lh_ / 4, {}, {}});
        int rule_left = first_amount < columns_.size() ? columns_[first_amount].left : 0;
        // With lh_ 16 a subtotal's rule lies at 2 in a space of 4, and the grand total's at 6 in a
        // space of 8. The subtotal's rule covers the amount columns only; the grand total's is
        // heavy and crosses the page.
        b.lines.back().rules.push_back({grand ? 0 : rule_left, width_, b.lines.back().height - lh_ / 8, grand});
        // A stand-alone column from the page's left edge to the first amount, or across the whole
        // page when no amounts are chosen. Its gap keeps the label clear of the figures.
        Column label_column{0, first_amount < columns_.size() ? columns_[first_amount].left : width_, false, 0};
        std::vector<Line> lines = cells(texts, ReportStyle::bold);
        std::vector<Line> more;
        put_cell(lines[0], more, label_column, label, ReportStyle::bold, bh_);
        // The label's first line is already in lines[0], so its extra line i belongs in lines[i +
        // 1]. New lines are added only where the label wraps further than the amounts.
        for (std::size_t i = 0; i < more.size(); ++i) {
            if (i + 1 >= lines.size()) lines.push_back(Line{bh_, {}, {}});
            for (ReportText& t : more[i].texts) lines[i + 1].texts.push_back(std::move(t));
        }
        for (Line& l : lines) b.lines.push_back(std::move(l));
        return b;
    }

    // ---- The cover block -----------------------------------------------------------

    void cover() {
        Block b;
        for (const std::string& l : wrap_report_text(options_.title, width_, ReportStyle::title, m_))
            b.lines.push_back(Line{m_.line_height(ReportStyle::title), {{0, 0, l, ReportStyle::title}}, {}});
        b.lines.push_back(Line{lh_ / 2, {}, {}});

        // The facts are gathered before any is placed, because the values start to the right of
        // the widest label.
        std::vector<std::pair<std::string, std::string>> facts;
        facts.emplace_back("File:", options_.file_path);
        facts.emplace_back("Printed:", long_date(options_.printed));
        facts.emplace_back("Records:", std::to_string(report_.record_count) +
                                           (options_.whole_file ? ", the whole file" : ", the current selection"));
        facts.emplace_back("Grouped by:", report_.grouping == ReportGrouping::none ? std::string("not grouped")
                                                                                   : grouping_name(report_.grouping));
        for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
            if (options_.columns[static_cast<std::size_t>(a)])
                facts.emplace_back(
                    "Total " + report_field_label(REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)]) + ":",
                    report_.totals[static_cast<std::size_t>(a)]);
        facts.emplace_back("No " + report_field_label(REPORT_PROOF) + ":", records(report_.no_proof));
        facts.emplace_back(report_field_label(REPORT_WARRANTY) + " after today:",
                           records(report_.warranty_after_today));

        // The amounts of the chosen columns that do not read as amounts.
        std::vector<const UnreadableAmount*> named;
        // Each record counts once, however many of its amounts are named: two in the same record
        // read "2 amounts in 1 record".
        std::vector<int> in_records;
        for (const UnreadableAmount& u : report_.unreadable)
            for (int a = 0; a < REPORT_AMOUNT_COUNT; ++a)
                if (options_.columns[static_cast<std::size_t>(a)] &&
                    u.field == REPORT_AMOUNT_FIELDS[static_cast<std::size_t>(a)]) {
                    named.push_back(&u);
                    if (std::find(in_records.begin(), in_records.end(), u.record) == in_records.end())
                        in_records.push_back(u.record);
                }
        std::string left_out =
            named.empty() ? std::string("none")
                          : std::to_string(named.size()) + (named.size() == 1 ? " amount in " : " amounts in ") +
                                records(static_cast<int>(in_records.size())) +
                                (named.size() == 1 ? " does not read as an amount:" : " do not read as amounts:");
        facts.emplace_back("Left out of the totals:", left_out);

        int label_width = 0;
        for (auto& f : facts) label_width = std::max(label_width, m_.width(f.first, ReportStyle::regular));
        // Stopping at the middle of the page leaves the values at least about half its width when
        // a label is long.
        int value_x = std::min(label_width + 2 * gap_, width_ / 2);
        for (auto& [label, value] : facts) {
            std::vector<std::string> lines =
                wrap_report_text(value, std::max(1, width_ - value_x), ReportStyle::regular, m_);
            // An empty value wraps to no lines at all; the blank one added here lets its label
            // still be printed.
            if (lines.empty()) lines.emplace_back();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                Line l{lh_, {}, {}};
                if (i == 0) l.texts.push_back({0, 0, label, ReportStyle::regular});
                l.texts.push_back({value_x, 0, lines[i], ReportStyle::regular});
                b.lines.push_back(std::move(l));
            }
        }
        for (const UnreadableAmount* u : named) {
            std::string item = u->item.empty() ? std::string("(no item name)") : u->item;
            std::string text = "Record " + std::to_string(u->record) + ", " + item + ": " +
                               report_field_label(u->field) + " \"" + u->value + "\"";
            for (const std::string& l :
                 wrap_report_text(text, std::max(1, width_ - value_x - gap_), ReportStyle::regular, m_))
                b.lines.push_back(Line{lh_, {{value_x + gap_, 0, l, ReportStyle::regular}}, {}});
        }
        b.lines.push_back(Line{lh_, {}, {}});
        blocks_.push_back(std::move(b));
    }

    static std::string records(int n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

    // ---- Pages ---------------------------------------------------------------------

    void add_block(Block b, bool keep_with_next, int repeat = -1) {
        // The arguments replace whatever the block was built with, so the keep_with_next set by
        // column_titles() or group_heading() has no say here.
        b.keep_with_next = keep_with_next;
        b.repeat = repeat;
        blocks_.push_back(std::move(b));
    }

    // Keeps a block out of the flow and returns its index, which stays valid while repeats_ grows,
    // as a pointer would not.
    int store_repeat(Block b) {
        repeats_.push_back(std::move(b));
        return static_cast<int>(repeats_.size()) - 1;
    }

    // Fills pages from top to bottom, line by line. With a height of 1000, lh_ 20, bh_ 22 and a
    // one-line title, the flow runs from 42 to 960 and the foot stands at 980, a line's height
    // below the flow.
    std::vector<ReportPage> paginate() {
        std::vector<std::string> title_lines = wrap_report_text(options_.title, width_, ReportStyle::bold, m_);
        const int top = static_cast<int>(title_lines.size()) * bh_ + lh_;
        // On a page too low for title and foot, the flow still gets a height of 1; each line is
        // then placed on a page of its own.
        const int bottom = std::max(top + 1, height_ - 2 * lh_);
        std::vector<ReportPage> pages;
        int y = 0;
        bool page_empty = true;
        auto place = [&](const Line& line) {
            ReportPage& page = pages.back();
            // Texts are copied, not moved, since a stored heading may be placed on many pages.
            for (ReportText t : line.texts) {
                t.y += y;
                page.texts.push_back(std::move(t));
            }
            for (ReportRule r : line.rules) {
                r.y += y;
                page.rules.push_back(r);
            }
            y += line.height;
            page_empty = false;
        };
        auto new_page = [&](int repeat) {
            pages.emplace_back();
            ReportPage& page = pages.back();
            int ty = 0;
            for (const std::string& l : title_lines) {
                page.texts.push_back({(width_ - m_.width(l, ReportStyle::bold)) / 2, ty, l, ReportStyle::bold});
                ty += bh_;
            }
            page.rules.push_back({0, width_, ty + lh_ / 4, false});
            y = top;
            page_empty = true;
            // The first line placed clears page_empty, so only space that leads the heading is
            // dropped.
            if (repeat >= 0) {
                for (const Line& l : repeats_[static_cast<std::size_t>(repeat)].lines)
                    if (!(page_empty && l.texts.empty() && l.rules.empty()))  // no space above at the top
                        place(l);
            }
            // A page that holds just the title and a repeated heading counts as empty. A line too
            // tall for the rest of it is then placed anyway, instead of leaving a page with
            // nothing but headings.
            page_empty = true;
        };
        // place() writes to the last page, so one must exist before the first block; the cover
        // needs no heading above it.
        new_page(-1);
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            // A heading needs the blocks it heads and the first line after them.
            int need = 0;
            // A heading 60 high followed by a row of three lines of 20 needs 80: itself and the
            // row's first line. A block that is no heading needs its full height.
            std::size_t j = i;
            while (j < blocks_.size() && blocks_[j].keep_with_next) need += blocks_[j++].height();
            need += j < blocks_.size() ? (j == i ? blocks_[j].height() : blocks_[j].lines.front().height) : 0;
            const Block& b = blocks_[i];
            // Starts a new page so that the block stays whole. On an empty page this would gain
            // nothing, so a taller block goes on to be split below.
            if (!page_empty && y + need > bottom) new_page(b.repeat);
            for (const Line& line : b.lines) {
                // Reached with too little room only by blocks that cannot stay whole; the rest
                // continues under the same repeated heading.
                if (!page_empty && y + line.height > bottom) new_page(b.repeat);
                if (page_empty && line.texts.empty() && line.rules.empty())
                    continue;  // no space above at the top of a page
                place(line);
            }
        }
        // The feet come last because "of N" needs the final number of pages.
        const int pages_count = static_cast<int>(pages.size());
        for (int p = 0; p < pages_count; ++p) {
            std::string foot = page_of(p + 1, pages_count);
            pages[static_cast<std::size_t>(p)].texts.push_back(
                {(width_ - m_.width(foot, ReportStyle::regular)) / 2, height_ - lh_, foot, ReportStyle::regular});
        }
        return pages;
    }

    const InsuranceReport& report_;
    const ReportOptions& options_;
    const ReportMeasure& m_;
    int width_, height_;
    int lh_ = 1, bh_ = 1, gap_ = 1;
    bool least_only_ = false;
    int least_width_ = 0;
    std::vector<Column> columns_;
    std::vector<Block> blocks_;
    // Headings held for later pages, apart from blocks_ so that they take no room in the flow
    // unless a page break calls for them.
    std::vector<Block> repeats_;
};

}  // namespace

std::string page_of(int page, int pages) { return "Page " + std::to_string(page) + " of " + std::to_string(pages); }

std::vector<std::string> wrap_report_text(std::string_view text, int width, ReportStyle style,
                                          const ReportMeasure& measure) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    // Each round takes the text up to the next line break and wraps it on its own. Two breaks in a
    // row keep an empty line between them.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view hard = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (hard.empty())
            lines.emplace_back();
        else
            wrap_line(hard, std::max(1, width), style, measure, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
        // CR LF counts as one break, and a break at the very end adds no empty line:
        // "a\r\n\r\nb\n" gives "a", "" and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        if (start == text.size()) break;
    }
    return lines;
}

int insurance_report_least_width(const InsuranceReport& report, const ReportOptions& options,
                                 const ReportMeasure& measure) {
    // The page size of 1 by 1 has no effect, since the constructor returns before it compares the
    // columns with the page.
    return Builder(report, options, measure, 1, 1, true).least_width();
}

std::vector<ReportPage> lay_out_insurance_report(const InsuranceReport& report, const ReportOptions& options,
                                                 const ReportMeasure& measure, int page_width, int page_height) {
    return Builder(report, options, measure, std::max(1, page_width), std::max(1, page_height)).build();
}

}  // namespace belvane
