/*
 * Draws into the active page of the platform's display, using colours, patterns and text settings
 * kept in the file's one `state`. The setters only store values there; bar, putimage and outtextxy
 * read what they need when called. Those three fetch the display, return at once when none is
 * installed, set their pixels and then report the changed area in a single touch, whose corners
 * are inclusive. initgraph resets `state`, so settings belong after it.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"
#include "platform/platform.h"

namespace {

GraphicsState state;

// Fill patterns 2..11, 8 rows of 8 pixels, a set bit in the fill colour.
constexpr std::array<std::array<std::uint8_t, 8>, 10> FILL_PATTERNS = {{
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // back slashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light back slashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

Display* display() { return platform().display; }

// Low byte first, whatever the machine's byte order: the bytes 0x19, 0x00 give 25.
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Both colours are 4-bit indices. NOT_PUT masks its result because ~ sets the upper bits too: 5
// becomes 10. An unknown op acts as COPY_PUT.
int combine(int dst, int src, int op) {
    switch (op) {
    case XOR_PUT: return dst ^ src;
    case OR_PUT: return dst | src;
    case AND_PUT: return dst & src;
    case NOT_PUT: return ~src & 15;
    default: return src;
    }
}

bool on_screen(int x, int y) { return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT; }

// Sets the pixel if it is on the screen and widens `drawn` to hold it.
void plot(Display& d, int x, int y, int colour, ScreenRect& drawn) {
    if (!on_screen(x, y)) return;
    d.set_pixel(state.active_page, x, y, colour);
    drawn = bounding_rect(drawn, {x, y, x + 1, y + 1});
}

}  // namespace

GraphicsState& graphics_state() { return state; }

void initgraph(int* driver, int* mode, const char*) {
    Display* d = display();
    // A null pointer counts as an unsupported request. With DETECT the incoming *mode is ignored
    // and both values are filled in below.
    const bool wanted = driver && mode && (*driver == DETECT || (*driver == EGA && *mode == EGAHI));
    if (!d || !wanted) {
        state.result = d ? grInvalidMode : grNotDetected;
        return;
    }
    // The window opens before anything is reset, so a failure changes only the result code and
    // keeps the earlier settings. Without a video service the display alone is used.
    if (platform().video && !platform().video->open_video()) {
        state.result = grNotDetected;
        return;
    }
    if (*driver == DETECT) {
        *driver = EGA;
        *mode = EGAHI;
    }
    // This also puts the result back to grOk, so an error left by an earlier attempt does not
    // outlive a successful start.
    state = GraphicsState{};
    state.initialised = true;
    d->graphics_mode = true;
    d->clear_page(0);
    d->clear_page(1);
    d->visible_page = 0;
    d->set_palette(DEFAULT_PALETTE);
}

int graphresult() {
    const int result = state.result;
    state.result = grOk;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialised";
    case grNotDetected: return "No graphics display could be opened";
    case grInvalidMode: return "Invalid graphics mode for the selected driver";
    default: return "Graphics error";
    }
}

void closegraph() {
    // Makes a second call, or one without a successful initgraph, leave the video service alone.
    if (!state.initialised) return;
    state.initialised = false;
    if (Display* d = display()) d->graphics_mode = false;
    if (platform().video) platform().video->close_video();
}

void setvisualpage(int page) {
    Display* d = display();
    // Showing the page already visible returns early, so it causes no redraw.
    if (!d || page < 0 || page >= PAGE_COUNT || d->visible_page == page) return;
    d->visible_page = page;
    d->touch(page);
}

void cleardevice() {
    if (Display* d = display()) d->clear_page(state.active_page);
}

unsigned imagesize(int left, int top, int right, int bottom) {
    // The absolute difference lets the corners come in any order; both corners belong to the area,
    // hence the + 1.
    const unsigned width = static_cast<unsigned>(std::abs(right - left) + 1);
    const unsigned height = static_cast<unsigned>(std::abs(bottom - top) + 1);
    return 4 + height * 4 * ((width + 7) / 8) + 2;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
    Display* d = display();
    if (!d || !bitmap) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const int width = right - left + 1, height = bottom - top + 1;
    const int slice = (width + 7) / 8;
    auto* out = static_cast<std::uint8_t*>(bitmap);
    // The loop below only sets bits, so the block must start as zeros. This also clears the two
    // bytes at the end, which nothing else writes.
    std::memset(out, 0, imagesize(left, top, right, bottom));
    out[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
    out[1] = static_cast<std::uint8_t>((width - 1) >> 8);
    out[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    out[3] = static_cast<std::uint8_t>((height - 1) >> 8);
    std::uint8_t* row = out + 4;
    for (int j = 0; j < height; ++j, row += 4 * slice) {
        for (int i = 0; i < width; ++i) {
            const int x = left + i, y = top + j;
            const int colour = on_screen(x, y) ? d->pixel(state.active_page, x, y) : 0;
            // Each plane has its own slice in the row, plane 3 first. For a width of 26 a slice is
            // 4 bytes, so pixel 10 of plane 0 is bit 0x20 of byte 12 + 1.
            for (int p = 0; p < PLANE_COUNT; ++p)
                if ((colour >> p) & 1) row[(3 - p) * slice + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
}

void putimage(int x, int y, const std::uint8_t* bitmap, std::size_t size, int op) {
    Display* d = display();
    if (!d || !bitmap || size < 4) return;
    const int width = get16(bitmap) + 1, height = get16(bitmap + 2) + 1;
    // The header is checked before any pixel data is read. Even its largest size, 65536 x 65536,
    // needs 2147483654 bytes, which still fits a 32-bit unsigned.
    if (imagesize(0, 0, width - 1, height - 1) > size) return;
    if (x < 0 || y < 0 || x + width > SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    const int slice = (width + 7) / 8;
    // Only the bottom is cut: a 20-row image at y = 340 draws 10 rows.
    const int rows = std::min(height, SCREEN_HEIGHT - y);
    const std::uint8_t* row = bitmap + 4;
    for (int j = 0; j < rows; ++j, row += 4 * slice) {
        for (int i = 0; i < width; ++i) {
            const int bit = 0x80 >> (i % 8);
            int colour = 0;
            for (int p = 0; p < PLANE_COUNT; ++p)
                if (row[(3 - p) * slice + i / 8] & bit) colour |= 1 << p;
            // A plain copy does not depend on the old pixel, so the read is skipped.
            const int dst = op == COPY_PUT ? 0 : d->pixel(state.active_page, x + i, y + j);
            d->set_pixel(state.active_page, x + i, y + j, combine(dst, colour, op));
        }
    }
    d->touch(state.active_page, x, y, x + width - 1, y + rows - 1);
}

void putimage(int x, int y, const void* bitmap, int op) {
    if (!bitmap) return;
    const auto* bytes = static_cast<const std::uint8_t*>(bitmap);
    // The size comes from the block's own header, so the size test in the other putimage passes by
    // construction. The caller must supply a block that really holds that many bytes.
    putimage(x, y, bytes, imagesize(0, 0, get16(bytes), get16(bytes + 2)), op);
}

void setcolor(int colour) { state.colour = colour & 15; }

void setfillstyle(int pattern, int colour) {
    // A pattern outside 0..12 falls back to solid, which keeps the table index in bar within
    // range.
    state.fill_pattern = (pattern >= EMPTY_FILL && pattern <= USER_FILL) ? pattern : SOLID_FILL;
    state.fill_colour = colour & 15;
}

void bar(int left, int top, int right, int bottom) {
    Display* d = display();
    if (!d) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    // The corners are already in order, so a bar wholly off the screen ends with left > right or
    // top > bottom, and the loops draw nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SCREEN_WIDTH - 1);
    bottom = std::min(bottom, SCREEN_HEIGHT - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            int colour = state.fill_colour;
            if (state.fill_pattern == EMPTY_FILL) {
                colour = 0;
            } else if (state.fill_pattern > SOLID_FILL && state.fill_pattern < USER_FILL) {
                const auto& pattern = FILL_PATTERNS[static_cast<std::size_t>(state.fill_pattern - 2)];
                // The pattern is anchored to the screen, not to the bar, so neighbouring bars join
                // without a seam. The top bit is the leftmost pixel: row value 0x01 colours only x
                // % 8 == 7. Clear bits are painted in colour 0, not left as they were.
                if (!((pattern[static_cast<std::size_t>(y % 8)] << (x % 8)) & 0x80)) colour = 0;
            }
            d->set_pixel(state.active_page, x, y, colour);
        }
    }
    // A bar cut away entirely has reversed corners and must not be reported.
    if (left <= right && top <= bottom) d->touch(state.active_page, left, top, right, bottom);
}

void settextjustify(int horizontal, int vertical) {
    state.justify_h = std::clamp(horizontal, LEFT_TEXT, RIGHT_TEXT);
    state.justify_v = std::clamp(vertical, BOTTOM_TEXT, TOP_TEXT);
}

void settextstyle(int font, int direction, int char_size) {
    state.font = font;
    state.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    state.char_size = std::clamp(char_size, 1, 10);
}

int textwidth(const char* text) {
    if (!text) return 0;
    // Counts a full advance for the last character too, so the gap after it is part of the width
    // used for justification.
    return static_cast<int>(std::strlen(text)) * GLYPH_ADVANCE * font_scale(state.char_size);
}

int textheight(const char*) { return GLYPH_LINE_HEIGHT * font_scale(state.char_size); }

void outtextxy(int x, int y, const char* text) {
    Display* d = display();
    if (!d || !text) return;
    const int scale = font_scale(state.char_size);
    const int along = textwidth(text), across = textheight(text);
    // Offsets that the justification moves the start by, along and across.
    const int shift_h = state.justify_h == CENTER_TEXT ? 1 : state.justify_h == RIGHT_TEXT ? 2 : 0;
    // The shifts count half lengths: for text 80 pixels long, a shift of 1 moves the start by 40
    // and 2 by 80.
    const int shift_v = state.justify_v == CENTER_TEXT ? 1 : state.justify_v == BOTTOM_TEXT ? 2 : 0;
    int ox, oy;
    if (state.direction == HORIZ_DIR) {
        ox = x - along * shift_h / 2;
        oy = y - across * shift_v / 2;
    } else {
        // Rotated a quarter turn to read upwards; (ox, oy) is the bottom left.
        ox = x - across * shift_h / 2;
        // Upward text starts at its bottom end, so the shift works in reverse: with TOP_TEXT the
        // start lies the whole length below y, with BOTTOM_TEXT at y itself.
        oy = y + along * (2 - shift_v) / 2;
    }
    ScreenRect drawn{};
    for (std::size_t n = 0; text[n]; ++n) {
        // The cast keeps character codes above 127 from turning negative where char is signed.
        const std::uint8_t* rows = glyph_rows(static_cast<unsigned char>(text[n]));
        const int base = static_cast<int>(n) * GLYPH_ADVANCE;
        for (int gy = 0; gy < GLYPH_ROWS; ++gy) {
            for (int gx = 0; gx < GLYPH_WIDTH; ++gx) {
                // Bit 4 is the leftmost glyph column, so gx = 0 tests 0x10 and gx = 4 tests 0x01.
                if (!((rows[gy] << gx) & 0x10)) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        // u runs along the text and v across it, both in enlarged pixels; each
                        // glyph dot becomes a scale x scale square. Horizontal text maps them to x
                        // and y, upward text turns u into a climb from the row just above oy.
                        const int u = (base + gx) * scale + sx, v = gy * scale + sy;
                        if (state.direction == HORIZ_DIR)
                            plot(*d, ox + u, oy + v, state.colour, drawn);
                        else
                            plot(*d, ox + v, oy - 1 - u, state.colour, drawn);
                    }
            }
        }
    }
    // `drawn` excludes its right and bottom edges while touch includes them, hence the - 1. Text
    // wholly off the screen leaves it empty.
    if (!drawn.empty()) d->touch(state.active_page, drawn.x0, drawn.y0, drawn.x1 - 1, drawn.y1 - 1);
}
