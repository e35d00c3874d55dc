// The inventory data file (".BVN") and its primitives.
//
// A data file is text: header lines (a copy of the form definition), one "~"
// that closes the header, then records back to back, each its field value
// lines (LF-ended), its description (which may hold CR LF pairs) and a "~".
// A record is known only by the offset of its first byte; the RecordIndex,
// built by one scan, holds those offsets. Changes are appended as complete new
// copies; Save writes a compact copy and renames it over the file; Close
// without saving cuts the file back to its saved length.
//
// Invariants:
//  1. No file handle outlives a primitive: each opens, works and closes.
//  2. The file's bytes before saved_length are exactly those it had when it
//     was last opened, created or saved; only appends come after them.
//  3. An index entry is 0 (empty, and every later entry is 0 too), 1 (the
//     record shown, new and never written) or the offset of a complete record,
//     one that ends with its own "~". An entry is pointed at an appended copy
//     only once the whole copy is written.
//  4. No record written holds a "~" before its terminator, and no field value
//     line holds a control byte, so records never split or shift.
//  5. A save never leaves the data file half written: the compact copy is
//     written and synced beside it in a copy of its own (replace_file) and
//     renamed over it in one step; until the rename the data file is
//     untouched.
//  7. Nothing is written over a file another program changed: the identity
//     of the file (device, inode, size, modification time) is noted after
//     every read of its header and every write of ours, and an append, a
//     save or a cut-back first checks that the file is still that version.
//  8. Appended copies are the window's own until it saves or cuts them
//     back: from the first append on it holds the file exclusively (one lock,
//     no handle used for reading or writing), so another program is told the
//     file is in use rather than taking unsaved copies for records.
//  6. Entries 0..selected_count-1 are the selection, selected_count..
//     total_count-1 the rest, total_count <= INDEX_SIZE.
//
// States of an open file, and what moves between them:
//   unchanged --mark_changed(on) / append_record--> changed
//   changed --save_compact (replace_file)--> unchanged
//   save failure --> changed (data file as it was, no copy left)
//   any --another program writes the file--> nothing more is written; the
//        window offers to open the file again
//   changed --restore_file--> unchanged (bytes as at the last save)
//
// Every primitive shows its own message on failure and returns false; the
// caller only stops.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "resources/message_numbers.h"
#include "resources/resources.h"
#include "store/file_system.h"
#include "store/memory.h"
#include "store/messages.h"
#include "store/replace_file.h"

namespace belvane {

struct FormDefinition;

inline constexpr int INDEX_SIZE = 5000;
inline constexpr std::int32_t EMPTY_ENTRY = 0;
inline constexpr std::int32_t NEW_RECORD = 1;    // no record can start at offset 1
inline constexpr int SLOT_SIZE = 60;             // a field value: 59 characters and a NUL
inline constexpr int DESCRIPTION_SIZE = 1500;    // 1499 characters and a NUL
inline constexpr int APPEND_WARNING_EVERY = 20;  // message 34 after so many appends
inline constexpr int SCAN_BUFFER_SIZE = 10000;
inline constexpr int COPY_BLOCK_SIZE = 2398;
inline constexpr int HEADER_LINE_MAX = 1500;      // header lines when a form is loaded
inline constexpr int SAVE_LINE_MAX = 2400;        // header lines when saving
inline constexpr int FIELD_LINE_MAX = SLOT_SIZE;  // field value lines
inline constexpr char RECORD_END = '~';
inline constexpr std::string_view TEMP_NAME = "TEMP.BK";

inline constexpr std::string_view UNTITLED_NAME = "UNTITLED.BVN";
// The name New gives its file is string 4; the two must not drift apart.
static_assert(UNTITLED_NAME == resources::STRING_TABLE.text[resources::STR_UNTITLED_NAME],
              "the untitled name is string 4 of the string table");

struct RecordIndex {
    std::array<std::int32_t, INDEX_SIZE> entry{};

    std::int32_t& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
    std::int32_t operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
    void clear() { entry.fill(EMPTY_ENTRY); }
};
static_assert(sizeof(RecordIndex) == 20000, "the index is 5000 32-bit offsets");

// The record shown: one NUL-ended 60-byte slot per field and the description.
struct RecordValues {
    std::array<std::array<char, SLOT_SIZE>, resources::MAX_FIELDS> slot{};
    std::array<char, DESCRIPTION_SIZE> description{};

    std::string_view field(int i) const;
    void set_field(int i, std::string_view text);  // cut to 59 characters
    std::string_view description_text() const;
    void set_description(std::string_view text);  // cut to 1499 characters
    void clear();
};

struct InventoryFile {
    std::string path;               // full path of the data file
    std::string title;              // its name without directory
    std::int32_t data_start = 0;    // offset of the header's "~"
    std::int32_t saved_length = 0;  // length when opened, created, saved
    RecordIndex index;
    std::int16_t current = 0;
    std::int16_t selected_count = 0;
    std::int16_t total_count = 0;
    bool record_changed = false;
    bool file_changed = false;
    std::int16_t appended_count = 0;
    // The file as this program last read or wrote it (rule 7).
    FileIdentity identity;
    bool identity_known = false;
    // Set when the user answered Yes to message 58: the caller opens the
    // file again, giving up the unsaved changes.
    bool reopen_wanted = false;
    // Set when the last failure was told by its own message (disk full, in
    // use, changed, read-only), so no general one follows it.
    bool failure_told = false;
    // With hold_while_changed (the window), from the first append that is
    // not saved yet the file system holds the file (FileSystem::hold)
    // against every other program until a save or a cut-back, so that no
    // import or export takes those copies for records of their own (rule 8);
    // holding tells that it does.
    bool hold_while_changed = false;
    bool holding = false;
};

// What the primitives reach the outside through.
struct Services {
    FileSystem& files;
    MessageSink& messages;
    MemorySource& memory;
};

// Reads one line at the file's position into `buffer` (at most maximum - 1
// bytes and a NUL): it ends at the first control byte, a CR LF pair counts as
// one line end, and the position is left after the line end. At the end of
// the file the line is empty. False only when the file cannot be read or
// positioned.
bool read_line(File& file, char* buffer, int maximum);

// The line rule of read_line over `got` bytes already read from the start of
// a line (at most maximum + 1 of them are looked at): copies the line into
// `buffer` and returns how many bytes the line and its line end take up.
// For readers that fetch several lines at once; maximum is 1..2400.
std::size_t scan_line(const char* data, std::size_t got, char* buffer, int maximum);

// Whether the file at `path` is a data file of this program: line 1 equal to
// the definition's, line 2 not after the definition's. Shows nothing.
bool check_file(Services& services, const std::string& path);

// Writes a new data file at `path`, replacing one there: each line of the
// built-in definition, LF-ended, then "~". Message 56 on failure.
bool create_file_at(Services& services, const std::string& path);

// As create_file_at, but only where nothing bears the name yet: a file of
// any mode (even one this process cannot read), a link or a directory
// there gives `exists`, shows nothing and is left alone. The new file gets
// the permissions of a new file (0666 less the umask). `error` after
// message 56, with nothing left at `path`.
IoStatus create_new_file_at(Services& services, const std::string& path);

// create_file_at of "UNTITLED.BVN" in the current directory; sets the path
// and title of `file`.
bool create_file(Services& services, InventoryFile& file);

// Fills the index with the offsets of the records after data_start; sets
// selected_count and total_count. A file with more records than the index
// holds is refused (message 61) rather than indexed in part; message 51 for
// a file that cannot be read, 59 for one another program holds.
bool build_index(Services& services, InventoryFile& file);

// Reads the record at `offset` into `values`, in one read of its bytes.
// Message 55 on failure (59 when another program holds the file).
bool read_record(Services& services, const InventoryFile& file, std::int32_t offset, const FormDefinition& definition,
                 RecordValues& values);

// The most bytes from a record's offset that reading it looks at: a field
// line takes at most FIELD_LINE_MAX + 1 bytes with its line end, the
// description at most DESCRIPTION_SIZE - 1.
constexpr std::size_t record_read_size(int field_count) {
    return static_cast<std::size_t>(field_count) * (FIELD_LINE_MAX + 1) + (DESCRIPTION_SIZE - 1);
}
inline constexpr std::size_t RECORD_READ_MAX = record_read_size(resources::MAX_FIELDS);

// Fills `values` from the bytes read from a record's offset by the line rule
// of read_line: `got` of them, record_read_size(field_count) or all there
// are up to the end of the file.
void parse_record(const char* data, std::size_t got, int field_count, RecordValues& values);

// Appends the record shown at the end of the file and points index entry
// `entry` at it, then clears record_changed and counts the append (message
// 34 every 20th). The first append holds the file (rule 8) when the file
// asks for it. On failure the
// entry and the file are as they were and record_changed stays set; the
// message is 60 for a full disk, 59 in use, 58 changed by another program
// (nothing written), 65 read-only, else 53.
bool append_record(Services& services, InventoryFile& file, int entry, const FormDefinition& definition,
                   const RecordValues& values);

// The record as append_record writes it: tildes removed everywhere, control
// bytes removed from field values, check boxes as "Yes"/"No".
std::string record_bytes(const FormDefinition& definition, const RecordValues& values);

// Records a copy takes after those of the index: it is called with `put`,
// which writes bytes at the end of the copy (whole records, each ended by its
// "~") and returns false when they could not be written. It returns false to
// stop the copy, having said why itself unless a put failed.
using MoreRecords = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// Writes the compact copy of the open file into `out` (open, at offset 0):
// the header from `definition` (layout, font, pick lists as they are now),
// the records of the index in index order and then those of `more`. The
// data file must still be the version last read or written (else
// `changed`). Shows nothing; returns the first failure, or `cancelled` when
// `more` stopped on its own. For the content of replace_file.
IoStatus write_compact(Services& services, const InventoryFile& file, const FormDefinition& definition, File& out,
                       const MoreRecords& more = {});

// Save, and every rewrite of a data file: appends the record shown first
// when record_changed is set, then replaces `target` (through its links)
// with the compact copy and the records of `more` by replace_file; when
// `target` is the open file itself it must still be the version last read
// or written. On failure the data file is as it was (apart from the appended
// record), no copy is left, and a message tells what failed: 60 disk full,
// 59 in use, 58 changed by another program, 65 read-only (the file, or its
// folder when no copy can be made there), 52 the rename, 54 anything else
// (none when `more` stopped the copy and said why).
bool save_compact(Services& services, InventoryFile& file, const FormDefinition& definition, const RecordValues& shown,
                  const std::string& target, const MoreRecords& more = {});

// The message for a replace_file of the data file that failed (as listed at
// save_compact); returns false.
bool report_replace_failure(Services& services, InventoryFile& file, const ReplaceResult& result);

// The message for a data file that cannot be opened at all: 62 missing, 63
// unreadable, 64 a directory, 59 in use; `otherwise` for any other status.
// Returns false.
bool report_open_failure(Services& services, const std::string& path, IoStatus status, int otherwise);

// Cuts the file back to saved_length. Message 50 on failure. A file that
// another program changed is left as it is (what was appended to the old
// version went with it). Either way the hold of rule 8 ends.
bool restore_file(Services& services, InventoryFile& file);

// Ends the hold of rule 8 (after a save, a cut-back, or when the file is
// given up).
void release_file(Services& services, InventoryFile& file);

// Whether the file is still the version last read or written (rule 7), so
// the index still points at its records. When another program has changed,
// replaced or removed it: message 58, its answer kept in reopen_wanted, and
// false. A file that cannot be looked at just now is left to the reads that
// follow to report.
bool check_unchanged(Services& services, InventoryFile& file);

}  // namespace belvane
