#include "store/data_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "store/field_values.h"
#include "store/form_definition.h"

namespace belvane {

namespace {

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20; }

// Shows the error of a primitive (stop icon, the path in place of "%s").
bool fail_with(Services& services, int number, const std::string& path) {
    show_message_with(services.messages, number, BoxStyle::error, path);
    return false;
}

// The message of a failure that has one of its own (a full disk, a file in
// use, changed by another program, read-only), else message `otherwise`.
// Always false.
bool fail_status(Services& services, InventoryFile& file, IoStatus status, int otherwise, const std::string& path) {
    file.failure_told = true;
    switch (status) {
    case IoStatus::disk_full: return fail_with(services, MSG_DISK_FULL, path);
    case IoStatus::in_use: return fail_with(services, MSG_IN_USE, path);
    case IoStatus::denied: return fail_with(services, MSG_READ_ONLY, path);
    case IoStatus::changed:
        file.reopen_wanted =
            show_message_with(services.messages, MSG_CHANGED_ELSEWHERE, BoxStyle::question, file.path) == Button::yes;
        return false;
    default: break;
    }
    file.failure_told = false;
    return fail_with(services, otherwise, path);
}

// Whether the open file is still the version last read or written.
IoStatus check_identity(const InventoryFile& file, File& data) {
    if (!file.identity_known) return IoStatus::ok;
    FileIdentity now;
    if (IoStatus s = data.identity(now); s != IoStatus::ok) return s;
    return now.same_version(file.identity) ? IoStatus::ok : IoStatus::changed;
}

void append_cut(std::string& out, std::string_view text, std::size_t limit, bool single_line) {
    text = text.substr(0, limit);
    if (!single_line) {
        // Only tildes go: the text between them in one piece.
        std::size_t at = 0;
        for (std::size_t tilde; (tilde = text.find(RECORD_END, at)) != std::string_view::npos; at = tilde + 1)
            out.append(text.substr(at, tilde - at));
        out.append(text.substr(at));
        return;
    }
    for (char c : text) {
        if (c == RECORD_END || (single_line && is_control(c))) continue;
        out += c;
    }
}

// Collects output and writes it in large pieces.
class BufferedWriter {
public:
    explicit BufferedWriter(File& file) : file_(file) { pending_.reserve(FLUSH_AT + COPY_BLOCK_SIZE); }
    bool put(std::string_view data) {
        pending_.append(data);
        return pending_.size() < FLUSH_AT || flush();
    }
    bool flush() {
        bool ok = file_.write_all(pending_, status_);
        pending_.clear();
        return ok;
    }
    IoStatus status() const { return status_; }

private:
    static constexpr std::size_t FLUSH_AT = 64 * 1024;
    File& file_;
    std::string pending_;
    IoStatus status_ = IoStatus::ok;
};

// Reads the source file through a window, so that records that follow one
// another (the usual order after an open or a save) cost no seek or read
// each, while a record elsewhere (a sorted selection) costs one small read.
class RecordSource {
public:
    explicit RecordSource(File& file) : file_(file), window_(WINDOW_SIZE) {}

    // Copies the record at `offset` up to and including its "~". A record
    // cut off by the end of the file gets its "~", so the next record keeps
    // its own start.
    bool copy_record(std::int64_t offset, BufferedWriter& out) {
        if (offset < start_ || offset >= start_ + static_cast<std::int64_t>(filled_)) {
            bool follows = offset == start_ + static_cast<std::int64_t>(filled_);
            if (!fill(offset, follows ? WINDOW_SIZE : JUMP_SIZE)) return false;
        }
        std::size_t at = static_cast<std::size_t>(offset - start_);
        for (;;) {
            if (at >= filled_) {
                if (!fill(start_ + static_cast<std::int64_t>(filled_), WINDOW_SIZE)) return false;
                at = 0;
                if (filled_ == 0) return out.put(std::string_view(&RECORD_END, 1));
            }
            const char* begin = window_.data() + at;
            const char* end = static_cast<const char*>(std::memchr(begin, RECORD_END, filled_ - at));
            if (end != nullptr) return out.put(std::string_view(begin, end + 1));
            if (!out.put(std::string_view(begin, filled_ - at))) return false;
            at = filled_;
        }
    }

private:
    static constexpr std::size_t WINDOW_SIZE = 64 * 1024;
    static constexpr std::size_t JUMP_SIZE = 4096;  // more than most records

    bool fill(std::int64_t offset, std::size_t size) {
        filled_ = 0;
        start_ = offset;
        return file_.seek_to(offset) && file_.read_fully(window_.data(), size, filled_);
    }

    File& file_;
    std::vector<char> window_;
    std::int64_t start_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

// ---- RecordValues ------------------------------------------------------------

std::string_view RecordValues::field(int i) const {
    const auto& s = slot[static_cast<std::size_t>(i)];
    std::string_view all(s.data(), s.size());
    return all.substr(0, all.find('\0'));
}

void RecordValues::set_field(int i, std::string_view text) {
    auto& s = slot[static_cast<std::size_t>(i)];
    s.fill('\0');
    text = text.substr(0, std::min(text.find('\0'), std::size_t{SLOT_SIZE - 1}));
    std::copy(text.begin(), text.end(), s.begin());
}

std::string_view RecordValues::description_text() const {
    std::string_view all(description.data(), description.size());
    return all.substr(0, all.find('\0'));
}

void RecordValues::set_description(std::string_view text) {
    description.fill('\0');
    text = text.substr(0, std::min(text.find('\0'), std::size_t{DESCRIPTION_SIZE - 1}));
    std::copy(text.begin(), text.end(), description.begin());
}

void RecordValues::clear() {
    for (auto& s : slot) s.fill('\0');
    description.fill('\0');
}

// ---- Primitives --------------------------------------------------------------

bool read_line(File& file, char* buffer, int maximum) {
    if (maximum < 1 || maximum > SAVE_LINE_MAX) return false;
    buffer[0] = '\0';
    std::int64_t p = 0;
    if (!file.tell(p)) return false;
    // One byte past the limit, to see the LF of a CR LF that ends the line.
    char data[SAVE_LINE_MAX + 1];
    std::size_t got = 0;
    if (!file.read_fully(data, static_cast<std::size_t>(maximum) + 1, got)) return false;
    return file.seek_to(p + static_cast<std::int64_t>(scan_line(data, got, buffer, maximum)));
}

namespace {

// How many bytes at the start of `data` (at most `limit`) are not control
// characters; eight at a time where the machine is little-endian.
std::size_t printable_run(const char* data, std::size_t limit) {
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ONES = 0x0101010101010101u;
        constexpr std::uint64_t HIGHS = 0x8080808080808080u;
        for (; n + 8 <= limit; n += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + n, 8);
            // The high bit of every byte below 0x20, and perhaps of bytes
            // after it (a borrow), never before: the lowest one is the first.
            const std::uint64_t below = (word - ONES * 0x20) & ~word & HIGHS;
            if (below != 0) return n + static_cast<std::size_t>(std::countr_zero(below)) / 8;
        }
    }
    while (n < limit && !is_control(data[n])) ++n;
    return n;
}

}  // namespace

std::size_t scan_line(const char* data, std::size_t got, char* buffer, int maximum) {
    got = std::min(got, static_cast<std::size_t>(maximum) + 1);
    std::size_t copied = 0;
    std::size_t limit = std::min(got, static_cast<std::size_t>(maximum - 1));
    // Found first, then copied whole: every pass over the records reads
    // their lines here.
    copied = printable_run(data, limit);
    std::memcpy(buffer, data, copied);
    buffer[copied] = '\0';
    std::size_t skipped = 0;
    if (copied < got) {
        // The line end, or the byte after a line that filled the limit.
        skipped = 1;
        if (data[copied] == '\r' && copied + 1 < got && data[copied + 1] == '\n') skipped = 2;
    }
    return copied + skipped;
}

bool check_file(Services& services, const std::string& path) {
    DefinitionText definition;
    std::string signature, version;
    if (!open_definition_text(definition) || !read_definition_line(definition, signature, CHECK_LINE_MAX - 1) ||
        !read_definition_line(definition, version, CHECK_LINE_MAX - 1))
        return false;
    File data(services.files);
    if (!data.open(path, OpenMode::read)) return false;
    char line1[CHECK_LINE_MAX], line2[CHECK_LINE_MAX], line3[CHECK_LINE_MAX];
    bool read = read_line(data, line1, CHECK_LINE_MAX) && read_line(data, line2, CHECK_LINE_MAX) &&
                read_line(data, line3, CHECK_LINE_MAX);
    data.close();
    return read && signature == line1 && compare_text(version, line2) >= 0;
}

namespace {

// The bytes of a new data file: each line of the built-in definition,
// LF-ended, then "~". False when there is no definition.
bool new_file_content(std::string& content) {
    DefinitionText definition;
    if (!open_definition_text(definition)) return false;
    std::string line;
    while (read_definition_line(definition, line, DEFINITION_LINE_MAX)) {
        content += line;
        content += '\n';
    }
    content += RECORD_END;
    return true;
}

}  // namespace

IoStatus create_new_file_at(Services& services, const std::string& path) {
    std::string content;
    if (!new_file_content(content)) return fail_with(services, MSG_CREATE, path), IoStatus::error;
    File data(services.files);
    // O_EXCL: the test for a file there and its creation are one step, so
    // nothing that bears the name is replaced, whatever its mode.
    const IoStatus opened = data.try_open(path, OpenMode::create_new);
    if (opened == IoStatus::exists) return opened;
    if (opened != IoStatus::ok) return fail_with(services, MSG_CREATE, path), IoStatus::error;
    bool written = data.set_attributes(nullptr) == IoStatus::ok && data.write_all(content) && data.sync();
    if (!data.close() || !written) {
        // The file is this run's own, and half a file is no inventory.
        services.files.remove(path);
        return fail_with(services, MSG_CREATE, path), IoStatus::error;
    }
    return IoStatus::ok;
}

bool create_file_at(Services& services, const std::string& path) {
    std::string content;
    if (!new_file_content(content)) return fail_with(services, MSG_CREATE, path);
    File data(services.files);
    if (!data.open(path, OpenMode::create)) return fail_with(services, MSG_CREATE, path);
    bool written = data.write_all(content);
    if (!data.close() || !written) return fail_with(services, MSG_CREATE, path);
    return true;
}

bool create_file(Services& services, InventoryFile& file) {
    std::string directory;
    if (services.files.current_directory(directory) != IoStatus::ok || directory.empty()) {
        show_message(services.messages, MSG_CREATE, BoxStyle::error);
        return false;
    }
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += UNTITLED_NAME;
    if (!create_file_at(services, path)) return false;
    file.path = path;
    file.title = UNTITLED_NAME;
    return true;
}

bool build_index(Services& services, InventoryFile& file) {
    std::unique_ptr<char[]> buffer;
    while (!(buffer = services.memory.obtain(SCAN_BUFFER_SIZE))) {
        if (show_message(services.messages, MSG_NO_SCAN_MEMORY, BoxStyle::retry_cancel) != Button::retry) return false;
    }
    int count = 0;
    auto finish = [&](bool ok, int message = MSG_INDEX) {
        for (int i = count; i < INDEX_SIZE; ++i) file.index[i] = EMPTY_ENTRY;
        file.selected_count = file.total_count = static_cast<std::int16_t>(count);
        return ok ? true : fail_with(services, message, file.path);
    };
    File data(services.files);
    const IoStatus opened = data.try_open(file.path, OpenMode::read);
    if (opened == IoStatus::in_use) return finish(false, MSG_IN_USE);
    if (opened != IoStatus::ok || !data.seek_to(file.data_start)) return finish(false);
    // The tilde that ends the last record is the file's last byte and starts none.
    const std::int64_t last_start = static_cast<std::int64_t>(file.saved_length) - 1;
    std::int64_t offset = file.data_start;
    for (;;) {
        std::size_t got = 0;
        if (!data.read_fully(buffer.get(), SCAN_BUFFER_SIZE, got)) return finish(false);
        if (got == 0) break;
        const std::string_view chunk(buffer.get(), got);
        for (std::size_t at = chunk.find(RECORD_END); at != std::string_view::npos;
             at = chunk.find(RECORD_END, at + 1)) {
            std::int64_t o = offset + static_cast<std::int64_t>(at);
            if (o >= last_start) continue;
            // More records than the index holds: indexing part of them would
            // let the next save drop the rest.
            if (count == INDEX_SIZE) return finish(false, MSG_TOO_MANY_RECORDS);
            file.index[count++] = static_cast<std::int32_t>(o + 1);
        }
        offset += static_cast<std::int64_t>(got);
    }
    data.close();
    return finish(true);
}

void parse_record(const char* data, std::size_t got, int field_count, RecordValues& values) {
    values.clear();
    field_count = std::clamp(field_count, 0, resources::MAX_FIELDS);
    std::size_t at = 0;
    for (int i = 0; i < field_count; ++i)
        at += scan_line(data + at, got - at, values.slot[static_cast<std::size_t>(i)].data(), FIELD_LINE_MAX);
    // As much as a description can hold, so a long one survives being read.
    const std::size_t length = std::min(got - at, std::size_t{DESCRIPTION_SIZE - 1});
    const char* text = data + at;
    const char* end = static_cast<const char*>(std::memchr(text, RECORD_END, length));
    std::copy(text, end ? end : text + length, values.description.begin());
}

bool read_record(Services& services, const InventoryFile& file, std::int32_t offset, const FormDefinition& definition,
                 RecordValues& values) {
    values.clear();
    File data(services.files);
    // A file another program holds for its whole run (belvane-tool) says so.
    if (data.try_open(file.path, OpenMode::read) == IoStatus::in_use) return fail_with(services, MSG_IN_USE, file.path);
    if (!data.is_open() || !data.seek_to(offset)) return fail_with(services, MSG_READ_RECORD, file.path);
    char bytes[RECORD_READ_MAX];
    std::size_t got = 0;
    const int fields = std::clamp(definition.field_count, 0, resources::MAX_FIELDS);
    if (!data.read_fully(bytes, record_read_size(fields), got)) return fail_with(services, MSG_READ_RECORD, file.path);
    data.close();
    parse_record(bytes, got, fields, values);
    return true;
}

std::string record_bytes(const FormDefinition& definition, const RecordValues& values) {
    std::string out;
    out.reserve(static_cast<std::size_t>(definition.field_count) * 16 + 64);
    for (int i = 0; i < definition.field_count; ++i) {
        std::string_view value = values.field(i);
        if (definition.field(i).kind() == FieldKind::check_box)
            out += value_is_checked(value) ? "Yes" : "No";
        else
            append_cut(out, value, SLOT_SIZE - 1, true);
        out += '\n';
    }
    append_cut(out, values.description_text(), DESCRIPTION_SIZE - 1, false);
    out += RECORD_END;
    return out;
}

bool append_record(Services& services, InventoryFile& file, int entry, const FormDefinition& definition,
                   const RecordValues& values) {
    file.failure_told = false;
    if (entry < 0 || entry >= INDEX_SIZE) return fail_with(services, MSG_APPEND, file.path);
    const std::string bytes = record_bytes(definition, values);
    // Held from before the first append until the save (rule 8); the opens
    // below are then this program's own.
    if (file.hold_while_changed && !file.holding) {
        if (IoStatus s = services.files.hold(file.path, true); s != IoStatus::ok)
            return fail_status(services, file, s, MSG_APPEND, file.path);
        file.holding = true;
    }
    // Nothing of ours is in the file yet: the hold ends with the failure.
    auto fail_unwritten = [&](IoStatus s) {
        if (!file.identity_known || file.identity.size <= file.saved_length) release_file(services, file);
        return fail_status(services, file, s, MSG_APPEND, file.path);
    };
    File data(services.files);
    if (IoStatus s = data.try_open(file.path, OpenMode::write); s != IoStatus::ok) return fail_unwritten(s);
    // Checked with the file locked, so no other writer can come in between.
    if (IoStatus s = check_identity(file, data); s != IoStatus::ok) {
        data.close();
        // Another program's version: none of it is ours to hold.
        if (s == IoStatus::changed) release_file(services, file);
        return fail_unwritten(s);
    }
    std::int64_t end = 0;
    if (!data.seek_end(end) || end > INT32_MAX - static_cast<std::int64_t>(bytes.size()))
        return fail_with(services, MSG_APPEND, file.path);
    IoStatus status = IoStatus::ok;
    FileIdentity written_identity;
    bool written = data.write_all(bytes, status);
    if (written) {
        status = data.identity(written_identity);
        written = status == IoStatus::ok;
    }
    if (!written) {
        // No partial record stays behind, and the file is known as it is now.
        data.truncate(end);
        if (data.identity(file.identity) != IoStatus::ok) file.identity_known = false;
    }
    if (!data.close() && written) {
        // The copy may not have reached the file; take it off again. Until
        // that works the file is as our write left it: still ours.
        file.identity = written_identity;
        File again(services.files);
        if (again.open(file.path, OpenMode::write) && again.truncate(end)) {
            if (again.identity(file.identity) != IoStatus::ok) file.identity_known = false;
        }
        written = false;
        status = IoStatus::error;
    }
    if (!written) return fail_unwritten(status);
    file.identity = written_identity;
    file.identity_known = true;
    file.index[entry] = static_cast<std::int32_t>(end);
    file.record_changed = false;
    ++file.appended_count;
    if (file.appended_count % APPEND_WARNING_EVERY == 0)
        show_message(services.messages, MSG_SAVE_SOON, BoxStyle::information);
    return true;
}

IoStatus write_compact(Services& services, const InventoryFile& file, const FormDefinition& definition, File& out_file,
                       const MoreRecords& more) {
    File source(services.files);
    if (IoStatus s = source.try_open(file.path, OpenMode::read); s != IoStatus::ok) return s;
    if (IoStatus s = check_identity(file, source); s != IoStatus::ok) return s;

    BufferedWriter out(out_file);
    char line[SAVE_LINE_MAX];
    auto copy_line = [&] { return read_line(source, line, SAVE_LINE_MAX) && out.put(line) && out.put("\n"); };
    auto replace_line = [&](const std::string& text) {
        return read_line(source, line, SAVE_LINE_MAX) && out.put(text) && out.put("\n");
    };
    const FormFont& font = definition.font;
    bool ok = copy_line() && copy_line() && copy_line() && replace_line(list_layout_line(definition.layout)) &&
              replace_line(std::to_string(font.height)) && replace_line(std::to_string(font.weight)) &&
              replace_line(std::to_string(static_cast<unsigned>(font.italic))) &&
              replace_line(std::string(font.face_name()));
    for (int i = 0; ok && i < definition.field_count; ++i) {
        ok = read_line(source, line, SAVE_LINE_MAX);
        if (!ok) break;
        if (line[0] == 'P' || line[0] == 'p') {
            std::string rebuilt(1, line[0]);
            for (const std::string& choice : definition.field(i).choices) {
                // The last guard of the header: such a choice would split
                // or shift its lines on the next open.
                if (!storable_choice(choice)) continue;
                rebuilt += '|';
                rebuilt += choice;
            }
            ok = out.put(rebuilt);
        } else {
            ok = out.put(line);
        }
        ok = ok && out.put("\n");
    }
    ok = ok && out.put(std::string_view(&RECORD_END, 1));

    RecordSource records(source);
    for (int k = 0; ok && k < INDEX_SIZE; ++k) {
        std::int32_t entry = file.index[k];
        if (entry <= EMPTY_ENTRY) break;
        if (entry == NEW_RECORD) continue;  // never written, so nothing to copy
        ok = records.copy_record(entry, out);
    }
    if (ok && more) {
        bool put_failed = false;
        auto put = [&](std::string_view bytes) {
            put_failed = put_failed || !out.put(bytes);
            return !put_failed;
        };
        // Stopped without a failed put: `more` has said why itself.
        if (!more(put) && !put_failed) return IoStatus::cancelled;
        ok = !put_failed;
    }
    ok = ok && out.flush();
    if (!ok) return out.status() == IoStatus::ok ? IoStatus::error : out.status();
    return source.close() ? IoStatus::ok : IoStatus::error;
}

bool report_replace_failure(Services& services, InventoryFile& file, const ReplaceResult& result) {
    const std::string& target = result.target.empty() ? file.path : result.target;
    switch (result.status) {
    case IoStatus::cancelled: return false;  // the content's writer has told why
    case IoStatus::disk_full:
    case IoStatus::in_use:
    case IoStatus::changed: return fail_status(services, file, result.status, MSG_COPY_TO_TEMP, target);
    case IoStatus::denied:
        // The target itself may not be written, or its folder takes no new
        // file (the copy): either is told as read-only, naming what is.
        if (result.step == ReplaceStep::lock) return fail_status(services, file, result.status, 0, target);
        if (result.step == ReplaceStep::create)
            return fail_status(services, file, result.status, 0, directory_of(target));
        break;
    default: break;
    }
    file.failure_told = false;
    return fail_with(services, result.step == ReplaceStep::rename ? MSG_RENAME_TEMP : MSG_COPY_TO_TEMP,
                     result.step == ReplaceStep::rename ? target : file.path);
}

bool save_compact(Services& services, InventoryFile& file, const FormDefinition& definition, const RecordValues& shown,
                  const std::string& target, const MoreRecords& more) {
    if (file.record_changed && !append_record(services, file, file.current, definition, shown)) {
        // A failure told by its own message needs no second one.
        if (file.failure_told) return false;
        return fail_with(services, MSG_COPY_TO_TEMP, file.path);
    }
    // Saved over itself, the file must still be the version we know.
    std::string real_target, real_file;
    if (services.files.real_path(target, real_target) != IoStatus::ok ||
        services.files.real_path(file.path, real_file) != IoStatus::ok)
        return fail_with(services, MSG_COPY_TO_TEMP, file.path);
    const bool over_itself = real_target == real_file;
    ReplaceResult result = replace_file(
        services.files, real_target, [&](File& out) { return write_compact(services, file, definition, out, more); },
        over_itself && file.identity_known ? &file.identity : nullptr);
    if (!result.ok()) {
        if (result.status == IoStatus::changed) release_file(services, file);
        return report_replace_failure(services, file, result);
    }
    file.appended_count = 0;
    if (over_itself) file.identity = result.identity;
    // Saved over itself, nothing unsaved is left to hold; saved elsewhere,
    // the caller cuts the old file back (restore_file), which ends the hold.
    if (over_itself) release_file(services, file);
    return true;
}

bool report_open_failure(Services& services, const std::string& path, IoStatus status, int otherwise) {
    int number = otherwise;
    std::string real;
    FileIdentity there;
    switch (status) {
    case IoStatus::not_found:
        // Something that is not a regular file (a FIFO, a device) counts as
        // no file when opened, but it is there: it is no data file.
        if (services.files.real_path(path, real) != IoStatus::ok ||
            services.files.path_identity(real, there) != IoStatus::ok)
            number = MSG_NO_SUCH_FILE;
        break;
    case IoStatus::denied: number = MSG_CANNOT_READ; break;
    case IoStatus::is_directory: number = MSG_IS_DIRECTORY; break;
    case IoStatus::in_use: number = MSG_IN_USE; break;
    default: break;
    }
    if (number == MSG_NOT_A_DATA_FILE)
        show_message(services.messages, number, BoxStyle::information);
    else
        show_message_with(services.messages, number, BoxStyle::error, path);
    return false;
}

void release_file(Services& services, InventoryFile& file) {
    if (!file.holding) return;
    services.files.release();
    file.holding = false;
}

bool check_unchanged(Services& services, InventoryFile& file) {
    if (!file.identity_known) return true;
    File data(services.files);
    IoStatus same = data.try_open(file.path, OpenMode::read);
    if (same == IoStatus::ok) same = check_identity(file, data);
    data.close();
    if (same != IoStatus::changed && same != IoStatus::not_found) return true;
    return fail_status(services, file, IoStatus::changed, MSG_READ_RECORD, file.path);
}

bool restore_file(Services& services, InventoryFile& file) {
    // The hold ends however the cut-back goes: the window gives the copies up.
    struct Release {
        Services& services;
        InventoryFile& file;
        ~Release() { release_file(services, file); }
    } release{services, file};
    File data(services.files);
    std::int64_t length = 0;
    if (!data.open(file.path, OpenMode::write)) return fail_with(services, MSG_RESTORE, file.path);
    // Another program's version of the file is its own: cutting it at our
    // saved length would destroy what it wrote.
    IoStatus same = check_identity(file, data);
    if (same == IoStatus::changed) return data.close();
    if (same != IoStatus::ok || !data.size(length)) return fail_with(services, MSG_RESTORE, file.path);
    // Only ever cut: a file shorter than its saved length is not padded out.
    if (length > file.saved_length && !data.truncate(file.saved_length))
        return fail_with(services, MSG_RESTORE, file.path);
    if (!data.close()) return fail_with(services, MSG_RESTORE, file.path);
    return true;
}

}  // namespace belvane
