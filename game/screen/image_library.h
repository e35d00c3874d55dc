// The image library "tarvik.dat" and its PCX pictures: finding a named entry,
// decoding a picture straight into a display page, reading its palette.
//
// Library: a 0x70 tag and 121 bytes, then entries to the end of the file,
// each an 84-byte record (0x01, the 12-byte name key, the 32-bit data length
// at 14) followed by the data, a complete PCX file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display.h"

class GameFile;

// Result codes.
constexpr int PICTURE_OK = 0;
constexpr int PICTURE_CANNOT_OPEN = -1;
constexpr int PICTURE_READ_FAILED = -3;
constexpr int PICTURE_NOT_PCX = -5;
constexpr int PICTURE_WRONG_MODE = -7;
constexpr int LIBRARY_BAD_HEADER = -12;
constexpr int LIBRARY_BAD_ENTRY = -13;
constexpr int LIBRARY_NOT_FOUND = -14;

constexpr std::size_t LIBRARY_HEADER_SIZE = 122;
constexpr std::size_t LIBRARY_ENTRY_SIZE = 84;
constexpr std::size_t LIBRARY_KEY_SIZE = 12;
constexpr std::size_t PCX_HEADER_SIZE = 128;
// The read buffer graphics start-up hands over, and the reader's own when
// that allocation failed. Pictures stream through it, 10 bytes short of full.
constexpr std::size_t PICTURE_BUFFER_SIZE = 45056;
constexpr std::size_t BUILT_IN_BUFFER_SIZE = 2048 + 10;

// What graphics start-up tells the picture reader.
struct PictureReader {
    bool display_mode_set = false;   // told of the 640 x 350 16-colour mode
    std::uint8_t* buffer = nullptr;  // null: the built-in chunk
    std::size_t buffer_size = 0;
};
PictureReader& picture_reader();
void picture_reader_set_display();
void picture_reader_set_buffer(std::uint8_t* buffer, std::size_t size);

// The 12-byte directory key of a picture name ("sort.pcx" -> "SORT    .PCX").
// Bytes after the end of a shorter name stay 0.
void library_key(const char* name, char key[LIBRARY_KEY_SIZE]);

// Where an entry's data lies in the library.
struct LibraryEntryPlace {
    std::int64_t data_start = 0;
    std::uint32_t data_length = 0;
};

// Finds the named entry in the open library and returns 0 with its place in
// `entry`; or -12, -13, -14. Only the directory records are read.
int find_library_entry(GameFile& library, const char* name, LibraryEntryPlace& entry);

// Decodes the named picture into page 0 or 1 (another page gives -7) with its
// top-left corner at (x, y); nothing is written right of column 639 or below
// line 349. Data that ends before the last line leaves the lines drawn so far
// and gives -3.
int show_library_picture(const char* library_name, const char* picture_name, int x, int y, int page);

// Fills the palette record from the picture's header palette (border 0).
int read_library_palette(const char* library_name, const char* picture_name, PaletteRecord& palette);

// Loads the 16 palette registers and the border at once.
void apply_palette(const PaletteRecord& palette);
