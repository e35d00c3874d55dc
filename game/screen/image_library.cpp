/*
 * Finds a named PCX picture in the library file and decodes it straight into the display's bit
 * planes, or reads just its palette. open_entry turns the two names into an open file and the
 * place of the entry's data; ChunkReader then streams that data through a buffer, and RunDecoder
 * expands it for show_library_picture. The display flag and the buffer live in the shared
 * picture_reader() record and should be set before pictures are shown. Without a usable buffer a
 * small static one serves. Failures come back as negative codes.
 */
#include "screen/image_library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "files/data_path.h"
#include "files/game_files.h"
#include "platform/platform.h"

namespace {

// Assembles the bytes low end first, whatever the machine's own order. Each byte is widened before
// its shift, so a top byte of 0x80 or more cannot run into a sign bit.
std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// The entry's data, streamed through the read buffer one chunk at a time and
// never read past the entry's length.
class ChunkReader {
public:
    // size must be above 10, or the subtraction wraps around. The buffer is borrowed and must stay
    // untouched by others while the reader is in use.
    ChunkReader(GameFile& file, std::int64_t start, std::uint32_t length, std::uint8_t* buffer, std::size_t size)
        : file_(file), offset_(start), remaining_(length), buffer_(buffer), chunk_(size - 10) {}

    // Reads the next chunk; false on a read error or at the end of the data.
    bool fill() {
        // Capping the request at remaining_ keeps the reader from running into the next entry's
        // record. New data overwrites the old chunk, so bytes not yet consumed would be lost.
        const std::size_t want = std::min<std::size_t>(chunk_, remaining_);
        filled_ = 0;
        if (want && !file_.read_fully_at(offset_, buffer_, want, filled_)) filled_ = 0;
        offset_ += static_cast<std::int64_t>(filled_);
        remaining_ -= static_cast<std::uint32_t>(filled_);
        at_ = 0;
        return filled_ > 0;
    }
    std::size_t available() const { return filled_ - at_; }
    const std::uint8_t* data() const { return buffer_ + at_; }
    void skip(std::size_t n) { at_ += std::min(n, available()); }
    // The next byte, or -1 once the data is used up.
    int next() {
        if (at_ == filled_ && !fill()) return -1;
        return buffer_[at_++];
    }

private:
    GameFile& file_;
    std::int64_t offset_;
    std::uint32_t remaining_;
    std::uint8_t* buffer_;
    std::size_t chunk_;
    std::size_t filled_ = 0, at_ = 0;
};

// Run-length decoding: a byte with both top bits set repeats the next byte
// (its low six bits) times; any other byte stands for itself. Runs may go on
// across scan lines and chunks.
class RunDecoder {
public:
    // An unfinished run stays in count_ and value_ between calls, so one decoder must serve the
    // whole picture.
    explicit RunDecoder(ChunkReader& in) : in_(in) {}

    // Decodes up to `count` bytes into `out`, or past them when `out` is
    // null; fewer only when the data ends.
    std::size_t read(std::uint8_t* out, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            // What is left of an earlier run goes out before any new input is looked at.
            if (count_ > 0) {
                const std::size_t n = std::min(count_, count - done);
                if (out) std::memset(out + done, value_, n);
                count_ -= n;
                done += n;
                continue;
            }
            if (in_.available() == 0 && !in_.fill()) return done;
            const std::uint8_t* p = in_.data();
            const std::size_t available = in_.available();
            std::size_t i = 0;
            while (i < available && done < count) {
                const std::uint8_t b = p[i];
                // The bytes 41 C3 07 (hex) decode to 41 07 07 07. A single value of C0 or above
                // therefore has to be stored as a run of one: C1 followed by the value.
                if ((b & 0xC0) != 0xC0) {
                    if (out) out[done] = b;
                    ++done;
                    ++i;
                    continue;
                }
                if (i + 1 == available) break;  // the repeated byte is in the next chunk
                count_ = b & 0x3Fu;
                value_ = p[i + 1];
                i += 2;
                const std::size_t n = std::min(count_, count - done);
                if (out) std::memset(out + done, value_, n);
                count_ -= n;
                done += n;
            }
            in_.skip(i);
            // Handles a run split between two chunks: with C5 as the last byte here and 20 as the
            // first of the next chunk, next() returns C5, refills, returns 20, and five bytes of
            // 20 are pending. The test of i + 1 comes before p[i] so that p is not read past the
            // chunk, and p must not be used after next() has refilled the buffer.
            if (done < count && i + 1 == available && count_ == 0 && (p[i] & 0xC0) == 0xC0) {
                const int header = in_.next();
                const int value = in_.next();
                if (value < 0) return done;
                count_ = static_cast<std::size_t>(header & 0x3F);
                value_ = static_cast<std::uint8_t>(value);
            }
        }
        return done;
    }

private:
    ChunkReader& in_;
    std::size_t count_ = 0;
    std::uint8_t value_ = 0;
};

// On success the file stays open in the caller's object, since the entry's data is still to be
// read from it.
int open_entry(const char* library_name, const char* picture_name, GameFile& file, LibraryEntryPlace& entry) {
    if (!library_name) return PICTURE_CANNOT_OPEN;
    // Finding the library's place takes a little memory; without it the
    // library cannot be opened.
    std::string path;
    try {
        path = data_file_path(library_name);
    } catch (const std::exception&) {
        return PICTURE_CANNOT_OPEN;
    }
    if (!file.open(path, GameFileMode::read)) return PICTURE_CANNOT_OPEN;
    return find_library_entry(file, picture_name, entry);
}

}  // namespace

void picture_reader_set_display() { picture_reader().display_mode_set = true; }

// The reader does not own the buffer, which must live as long as pictures are shown. The least
// size accepted leaves a chunk of more than 128 bytes, so the first chunk can hold a complete PCX
// header.
void picture_reader_set_buffer(std::uint8_t* buffer, std::size_t size) {
    // A buffer too small for a chunk is no buffer.
    const bool usable = buffer && size > PCX_HEADER_SIZE + 10;
    picture_reader().buffer = usable ? buffer : nullptr;
    picture_reader().buffer_size = usable ? size : 0;
}

void library_key(const char* name, char key[LIBRARY_KEY_SIZE]) {
    std::memset(key, 0, LIBRARY_KEY_SIZE);
    if (!name) return;
    std::size_t out = 0;
    for (const char* in = name; *in && out < LIBRARY_KEY_SIZE; ++out) {
        char c = *in;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // A dot before position 8 writes a space without moving on in the name, which pads the
        // base to eight characters; at position 8 the dot itself is copied. A dot beyond position
        // 8 fills the rest with spaces. The key has no terminating zero, hence the memcmp when it
        // is compared.
        if (c == '.' && out != 8) {
            key[out] = ' ';
        } else {
            key[out] = c;
            ++in;
        }
    }
}

// The first entry with a matching key wins. The data length is taken from the record as it stands,
// so data that ends early is noticed only when it is read.
int find_library_entry(GameFile& library, const char* name, LibraryEntryPlace& entry) {
    char key[LIBRARY_KEY_SIZE];
    library_key(name, key);
    std::array<std::uint8_t, LIBRARY_HEADER_SIZE> header{};
    std::size_t got = 0;
    if (!library.is_open() || !library.read_fully_at(0, header.data(), header.size(), got) || got != header.size() ||
        header[0] != 0x70)
        return LIBRARY_BAD_HEADER;
    // The directory is walked entry by entry, each skip by the entry's own
    // length; an entry past the end of the file ends the walk.
    std::array<std::uint8_t, LIBRARY_ENTRY_SIZE> record{};
    for (std::int64_t at = LIBRARY_HEADER_SIZE;;) {
        // The regular end of the library and a record cut short both end up here as "not found".
        if (!library.read_fully_at(at, record.data(), record.size(), got) || got != record.size())
            return LIBRARY_NOT_FOUND;
        if (record[0] != 0x01) return LIBRARY_BAD_ENTRY;
        const std::uint32_t length = get32(&record[14]);
        at += static_cast<std::int64_t>(LIBRARY_ENTRY_SIZE);
        if (std::memcmp(&record[1], key, LIBRARY_KEY_SIZE) == 0) {
            entry.data_start = at;
            entry.data_length = length;
            return PICTURE_OK;
        }
        // Steps over the data to the next record: the first one lies at 122, so with 1000 bytes of
        // data the second is at 122 + 84 + 1000 = 1206. Every pass moves at least 84 bytes on, so
        // the walk ends.
        at += length;
    }
}

int show_library_picture(const char* library_name, const char* picture_name, int x, int y, int page) {
    GameFile file;
    LibraryEntryPlace entry;
    if (const int found = open_entry(library_name, picture_name, file, entry); found != PICTURE_OK) return found;

    // One static buffer for all calls, so two pictures must not be decoded at the same time.
    static std::array<std::uint8_t, BUILT_IN_BUFFER_SIZE> built_in;
    std::uint8_t* buffer = picture_reader().buffer ? picture_reader().buffer : built_in.data();
    const std::size_t size = picture_reader().buffer ? picture_reader().buffer_size : built_in.size();
    ChunkReader in(file, entry.data_start, entry.data_length, buffer, size);
    if (!in.fill()) return PICTURE_READ_FAILED;
    if (in.data()[0] != 0x0A) return PICTURE_NOT_PCX;
    Display* display = platform().display;
    if (!display || !display->graphics_mode || !picture_reader().display_mode_set) return PICTURE_WRONG_MODE;
    if (page < 0 || page >= PAGE_COUNT) return PICTURE_WRONG_MODE;
    if (in.available() < PCX_HEADER_SIZE) return PICTURE_READ_FAILED;

    const std::uint8_t* h = in.data();
    // The header stores inclusive corners: 0 to 639 is a width of 640.
    const int width = get16(h + 8) - get16(h + 4) + 1;
    const int height = get16(h + 10) - get16(h + 6) + 1;
    const int bytes_per_line = get16(h + 66);
    in.skip(PCX_HEADER_SIZE);
    if (width <= 0 || height <= 0 || bytes_per_line == 0) return PICTURE_OK;

    RunDecoder runs(in);
    // The part of each slice that lands on the screen: whole bytes of the
    // picture's width, cut at column 639 (and at column 0 for a negative x).
    const auto slice = static_cast<std::size_t>(bytes_per_line);
    // Pictures land on whole bytes, eight pixels apart: x = 13 starts at pixel 8. The division
    // rounds towards zero, so x = -12 gives column -1.
    const int first_column = x / 8;
    const auto visible = static_cast<std::size_t>(
        std::max(0, std::min({(width + 7) / 8, bytes_per_line, BYTES_PER_LINE - first_column})));
    // before counts the bytes left of the screen. With x = -16 and a picture 640 wide at 80 bytes
    // a line, first_column is -2, before is 2 and shown is 78, stored from column 0.
    const std::size_t before = std::min(static_cast<std::size_t>(std::max(0, -first_column)), slice);
    const std::size_t shown = visible > before ? visible - before : 0;
    const std::size_t page_base = static_cast<std::size_t>(page) * PAGE_SIZE;
    int result = PICTURE_OK;
    // Lines above the screen are still decoded, because the data can only be read in sequence;
    // lines below it end the loop.
    for (int n = 0; n < height && y + n < SCREEN_HEIGHT && result == PICTURE_OK; ++n) {
        const int row = y + n;
        for (int p = 0; p < PLANE_COUNT; ++p) {
            std::uint8_t* out = nullptr;
            if (row >= 0 && shown > 0)
                out = &display->planes[static_cast<std::size_t>(p)][page_base +
                                                                    static_cast<std::size_t>(row) * BYTES_PER_LINE +
                                                                    static_cast<std::size_t>(first_column) + before];
            // All three parts are taken from the stream even when nothing is stored, or the next
            // plane would start at the wrong byte. wanted never exceeds slice, so rest cannot
            // wrap.
            const std::size_t wanted = before + shown, rest = slice - wanted;
            if (runs.read(nullptr, before) != before || runs.read(out, shown) != shown ||
                runs.read(nullptr, rest) != rest) {
                result = PICTURE_READ_FAILED;
                break;
            }
        }
    }
    // Done after a failed read too, since the lines decoded before it have already changed the
    // page.
    display->touch(page);
    return result;
}

// Needs no display: the 16 colour triples fill bytes 16 to 63 of the header, so the first 64 bytes
// are enough.
int read_library_palette(const char* library_name, const char* picture_name, PaletteRecord& palette) {
    GameFile file;
    LibraryEntryPlace entry;
    if (const int found = open_entry(library_name, picture_name, file, entry); found != PICTURE_OK) return found;
    std::array<std::uint8_t, 64> start{};
    std::size_t got = 0;
    if (entry.data_length < start.size() || !file.read_fully_at(entry.data_start, start.data(), start.size(), got) ||
        got != start.size())
        return PICTURE_READ_FAILED;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t r = start[16 + 3 * i], g = start[17 + 3 * i], b = start[18 + 3 * i];
        // Packs two bits of each component into a six-bit EGA colour: bit 6 goes to the weak
        // intensity bits 5 to 3 and bit 3 to the strong ones, 2 to 0. Levels 55, AA and FF (hex)
        // thus set the weak bit, the strong bit or both; red AA, green 55, blue 00 gives 4 + 16 =
        // 20.
        palette[i] = static_cast<std::uint8_t>(((r >> 6) & 1) << 5 | ((g >> 6) & 1) << 4 | ((b >> 6) & 1) << 3 |
                                               ((r >> 3) & 1) << 2 | ((g >> 3) & 1) << 1 | ((b >> 3) & 1));
    }
    palette[16] = 0;
    return PICTURE_OK;
}

// Masks a copy to six bits, border included, and leaves the caller's record as it was. Without a
// display it does nothing.
void apply_palette(const PaletteRecord& palette) {
    if (!platform().display) return;
    PaletteRecord registers;
    for (std::size_t i = 0; i < registers.size(); ++i) registers[i] = palette[i] & 0x3F;
    platform().display->set_palette(registers);
}
