// The graphics layer the game draws with, under the operation names it was
// written against: EGA 640 x 350, 16 colours, two pages, image blocks,
// justified text in our own font, solid and patterned bars. All drawing goes
// to the active page (always page 0 in this game); setvisualpage picks the
// page shown. It works on platform().display.
#pragma once

#include <cstddef>
#include <cstdint>

// Drivers and modes for initgraph.
constexpr int DETECT = 0;
constexpr int EGA = 3;
constexpr int EGAHI = 1;  // 640 x 350, 16 colours, 2 pages

// Result codes of graphresult.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;

// putimage modes.
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int OR_PUT = 2;
constexpr int AND_PUT = 3;
constexpr int NOT_PUT = 4;

// Text justification and style.
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;

// Fill patterns for setfillstyle.
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int USER_FILL = 12;

// The drawing state of the layer; reset by initgraph.
struct GraphicsState {
    int result = grOk;  // the code graphresult reports next
    bool initialised = false;
    int active_page = 0;
    int colour = 15;
    int fill_pattern = SOLID_FILL;
    int fill_colour = 15;
    int justify_h = LEFT_TEXT;
    int justify_v = TOP_TEXT;
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int char_size = 1;
};
GraphicsState& graphics_state();

void initgraph(int* driver, int* mode, const char* driver_path);
// The last result, cleared to grOk by the call.
int graphresult();
const char* grapherrormsg(int code);
void closegraph();
void setvisualpage(int page);
void cleardevice();

// Size in bytes of the image block of the area (4 + rows x 4 planes x
// ceil(width / 8) + 2): 326 for 26 x 20, 38 for 8 x 8.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the area of the active page into `bitmap` (imagesize bytes): width-1,
// height-1, then per row the plane slices 3, 2, 1, 0. Pixels off the screen
// read as 0.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Draws an image block with its top-left corner at (x, y), to the pixel.
// Draws nothing when the image would pass the right or left edge or start
// above the top; cuts it at the bottom edge.
void putimage(int x, int y, const void* bitmap, int op);
// The same for a block of known size: draws nothing when the block's own
// header asks for more bytes than `size`.
void putimage(int x, int y, const std::uint8_t* bitmap, std::size_t size, int op);

void setcolor(int colour);
void setfillstyle(int pattern, int colour);
// Fills the rectangle (corners in any order, cut at the screen) with the
// fill pattern and colour; no outline.
void bar(int left, int top, int right, int bottom);

void settextjustify(int horizontal, int vertical);
void settextstyle(int font, int direction, int char_size);
// Draws the text at (x, y) with the current justification, colour and style.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
