#include "assets/sprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "assets/art_palette.h"
#include "assets/glyphs.h"
#include "assets/raster.h"

namespace art {

namespace {

using Tile = IndexedImage;

Tile blank_tile() { return Tile(TILE_W, TILE_H, BLACK); }

// ---------------------------------------------------------------------------
// Sockets: every free cell of the line, the buffer, the stacks and the exit
// path is a recess in a steel tray; objects sit in them.

Tile socket() {
    Tile t(TILE_W, TILE_H, STEEL);
    fill_rect(t, 1, 1, 24, 18, NAVY);
    hline(t, 1, 24, 1, BLACK);  // the recess is lit from the upper left
    vline(t, 1, 1, 18, BLACK);
    hline(t, 2, 24, 18, SKY);
    vline(t, 24, 2, 18, SKY);
    return t;
}

// ---------------------------------------------------------------------------
// Objects: 12 shapes in 8 colours. Shapes are told apart without colour.

constexpr double OBJ_CX = 13.0;
constexpr double OBJ_CY = 9.8;
constexpr double OBJ_R = 10.4;  // horizontal radius in pixels

// Shape tests in a unit square with y down, corrected for the tall pixels.
bool shape_ball(double x, double y) { return x * x + y * y <= 0.90; }
bool shape_box(double x, double y) {
    double ax = std::fabs(x), ay = std::fabs(y);
    return ax <= 0.80 && ay <= 0.80 &&
           (ax - 0.55) * (ax - 0.55) * (ax > 0.55) + (ay - 0.55) * (ay - 0.55) * (ay > 0.55) <= 0.0625;
}
bool shape_diamond(double x, double y) { return std::fabs(x) * 0.95 + std::fabs(y) * 0.92 <= 0.95; }
bool shape_triangle(double x, double y) { return y <= 0.78 && y >= -0.98 && std::fabs(x) <= (y + 0.98) * 0.58; }
bool shape_star(double x, double y) {
    static const std::vector<Point> star = [] {
        std::vector<Point> p;
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + i * M_PI / 5;
            double r = (i % 2 == 0) ? 1.10 : 0.50;
            p.push_back({r * std::cos(a) * 1.05, r * std::sin(a) + 0.10});
        }
        return p;
    }();
    return in_polygon(star, x, y);
}
bool shape_heart(double x, double y) {
    double u = x * 1.12, v = -(y * 1.12) + 0.22;  // y up for the classic curve
    double a = u * u + v * v - 1.0;
    return a * a * a - u * u * v * v * v <= 0.0;
}
bool shape_cross(double x, double y) {
    double ax = std::fabs(x), ay = std::fabs(y);
    return (ax <= 0.34 && ay <= 0.95) || (ay <= 0.34 && ax <= 0.95);
}
bool shape_ring(double x, double y) {
    double r = x * x + y * y;
    return r <= 0.92 && r >= 0.22;
}
bool shape_moon(double x, double y) {
    double dx = x - 0.42, dy = y + 0.18;
    return x * x + y * y <= 0.88 && dx * dx + dy * dy >= 0.50;
}
bool shape_drop(double x, double y) {
    double dy = y - 0.26;
    if (x * x + dy * dy <= 0.70 * 0.70) return true;
    // the point: straight flanks running into the round body
    return y >= -1.0 && y <= 0.26 && std::fabs(x) <= (y + 1.0) * 0.56;
}
bool shape_hourglass(double x, double y) {
    double ax = std::fabs(x), ay = std::fabs(y);
    if (ay > 0.90) return false;
    if (ay >= 0.72) return ax <= 0.80;  // the caps
    return ax <= 0.14 + 0.78 * ay;
}
bool shape_bolt(double x, double y) {
    static const std::vector<Point> bolt = {{-0.08, -1.0}, {0.80, -1.0},  {0.36, -0.22}, {0.86, -0.22},
                                            {-0.48, 1.0},  {-0.06, 0.10}, {-0.64, 0.10}};
    return in_polygon(bolt, x, y);
}

using ShapeFn = bool (*)(double, double);

struct ShapeDef {
    ShapeFn inside;
    double depth;  // bevel depth: large for round, small for flat shapes
};

// Rows 11 and 10 are in every round, so they are the plainest shapes.
constexpr ShapeDef SHAPES[12] = {
    {shape_diamond, 3.0},   {shape_triangle, 2.5}, {shape_star, 2.2}, {shape_heart, 5.0},
    {shape_cross, 2.0},     {shape_ring, 2.2},     {shape_moon, 3.0}, {shape_drop, 5.0},
    {shape_hourglass, 2.0}, {shape_bolt, 2.0},     {shape_box, 2.6},  {shape_ball, 9.0},
};

Shading shading_of(Colour c, double depth) {
    switch (c) {
    case RED: return {BLACK, BROWN, RED, AMBER, WHITE, depth};
    case AMBER: return {BLACK, BROWN, AMBER, YELLOW, WHITE, depth};
    case YELLOW: return {BLACK, AMBER, YELLOW, WHITE, WHITE, depth};
    case GREEN: return {BLACK, SLATE, GREEN, YELLOW, WHITE, depth};
    case CYAN: return {BLACK, STEEL, CYAN, WHITE, WHITE, depth};
    case BLUE: return {BLACK, STEEL, BLUE, LAVENDER, WHITE, depth};  // not navy: that is the floor
    case MAGENTA: return {BLACK, BLUE, MAGENTA, LAVENDER, WHITE, depth};
    default: return {BLACK, SILVER, WHITE, WHITE, WHITE, depth};
    }
}

Mask object_mask(int row) {
    ShapeFn f = SHAPES[row].inside;
    return sample_mask(TILE_W, TILE_H, [f](double px, double py) {
        return f((px - OBJ_CX) / OBJ_R, (py - OBJ_CY) * PIXEL_ASPECT / OBJ_R);
    });
}

// The box is drawn as a cube seen from above: a light top, a front in the
// object's colour and a dark side, so it reads as a block, not a disc.
Tile cube_tile(int column) {
    Tile t = socket();
    Shading sh = shading_of(OBJECT_COLOURS[column], 1.0);
    const std::vector<Point> top = {{5, 6}, {9, 3}, {22, 3}, {18, 6}};
    const std::vector<Point> front = {{5, 6}, {18, 6}, {18, 17}, {5, 17}};
    const std::vector<Point> side = {{18, 6}, {22, 3}, {22, 14}, {18, 17}};
    Mask all = sample_mask(TILE_W, TILE_H, [&](double x, double y) {
        return in_polygon(top, x, y) || in_polygon(front, x, y) || in_polygon(side, x, y);
    });
    paint_mask(t, all, BLACK, 1, 1);
    fill_polygon(t, front, sh.base);
    fill_polygon(t, top, sh.light);
    fill_polygon(t, side, sh.dark);
    outline_mask(t, all, BLACK);
    hline(t, 6, 17, 6, sh.shine);  // the lit front edge
    line(t, 18, 6, 21, 4, sh.shine);
    return t;
}

Tile object_tile(int row, int column) {
    if (SHAPES[row].inside == shape_box) return cube_tile(column);
    Tile t = socket();
    Mask m = object_mask(row);
    paint_mask(t, m, BLACK, 1, 1);  // drop shadow on the socket floor
    shade_mask(t, m, shading_of(OBJECT_COLOURS[column], SHAPES[row].depth));
    return t;
}

// A free cell of a started stack: the socket tinted with the colour of the
// kind that began it, and a small ring of that colour in the middle.
Tile marker_tile(int column) {
    Tile t = socket();
    Colour c = OBJECT_COLOURS[column];
    for (int y = 2; y <= 17; ++y)
        for (int x = 2; x <= 23; ++x)
            if (dither_on(x, y, 2)) put(t, x, y, c);
    Mask ring = sample_mask(TILE_W, TILE_H, [](double px, double py) {
        double u = (px - OBJ_CX) / 3.6, v = (py - OBJ_CY) * PIXEL_ASPECT / 3.6;
        double r = u * u + v * v;
        return r <= 1.0 && r >= 0.30;
    });
    paint_mask(t, ring, c);
    return t;
}

// ---------------------------------------------------------------------------
// Steel bars: the borders round the stacks, the wall at their closed ends and
// the caps of the line. One look for all, lit from the upper left.

void hbar(Tile& t, int x0, int x1, int y0, int y1) {
    fill_rect(t, x0, y0, x1, y1, STEEL);
    hline(t, x0, x1, y0, SKY);
    hline(t, x0, x1, y1, NAVY);
}

void vbar(Tile& t, int x0, int x1, int y0, int y1) {
    fill_rect(t, x0, y0, x1, y1, STEEL);
    vline(t, x0, y0, y1, SKY);
    vline(t, x1, y0, y1, NAVY);
}

// Rows of the horizontal bars above and below the stacks, and columns of the
// wall beside their closed ends.
constexpr int TOP_BAR_Y0 = 14, TOP_BAR_Y1 = 19;
constexpr int BOTTOM_BAR_Y0 = 0, BOTTOM_BAR_Y1 = 5;
constexpr int WALL_X0 = 0, WALL_X1 = 7;

// A corner where a horizontal bar (rows y0..y1) turns into the wall.
void bar_corner(Tile& t, int y0, int y1) {
    fill_rect(t, WALL_X0, y0, WALL_X1, y1, STEEL);
    bool top = y0 == TOP_BAR_Y0;
    if (top) {
        hline(t, WALL_X0, WALL_X1, y0, SKY);
        vline(t, WALL_X1, y0 + 1, y1, NAVY);
    } else {
        hline(t, WALL_X0, WALL_X1, y1, NAVY);
        vline(t, WALL_X1, y0, y1, NAVY);
        put(t, WALL_X1, y0, STEEL);
    }
}

// Round end of the wall, towards the opening.
void wall_end_down(Tile& t, int y_end) {
    vbar(t, WALL_X0, WALL_X1, 0, y_end);
    hline(t, WALL_X0 + 1, WALL_X1, y_end, NAVY);
    put(t, WALL_X1, y_end, BLACK);
}

void wall_end_up(Tile& t, int y_start) {
    vbar(t, WALL_X0, WALL_X1, y_start, TILE_H - 1);
    hline(t, WALL_X0, WALL_X1 - 1, y_start, SKY);
    put(t, WALL_X1, y_start, BLACK);
}

Tile border_above() {
    Tile t = blank_tile();
    hbar(t, 0, TILE_W - 1, TOP_BAR_Y0, TOP_BAR_Y1);
    return t;
}

Tile border_below() {
    Tile t = blank_tile();
    hbar(t, 0, TILE_W - 1, BOTTOM_BAR_Y0, BOTTOM_BAR_Y1);
    return t;
}

// ---------------------------------------------------------------------------
// The cursor column: a dim track beside the stacks' open ends, and the lit
// path from the end of the buffer to the selected stack, ending in an arrow.

constexpr int TRACK_X = 12;                // the dim track, 2 pixels wide
constexpr int PATH_X0 = 10, PATH_X1 = 15;  // the vertical path
constexpr int PATH_Y0 = 7, PATH_Y1 = 12;   // the horizontal path

void track(Tile& t, int y0, int y1) {
    vline(t, TRACK_X, y0, y1, SLATE);
    vline(t, TRACK_X + 1, y0, y1, STEEL);
}

// The lit path: amber with a yellow core, edged in brown.
void path_v(Tile& t, int y0, int y1) {
    fill_rect(t, PATH_X0, y0, PATH_X1, y1, AMBER);
    vline(t, PATH_X0, y0, y1, BROWN);
    vline(t, PATH_X1, y0, y1, BROWN);
    vline(t, PATH_X0 + 2, y0, y1, YELLOW);
    vline(t, PATH_X0 + 3, y0, y1, YELLOW);
}

void path_h(Tile& t, int x0, int x1) {
    fill_rect(t, x0, PATH_Y0, x1, PATH_Y1, AMBER);
    hline(t, x0, x1, PATH_Y0, BROWN);
    hline(t, x0, x1, PATH_Y1, BROWN);
    hline(t, x0, x1, PATH_Y0 + 2, YELLOW);
    hline(t, x0, x1, PATH_Y0 + 3, YELLOW);
}

// The joint where the path turns: a square of path with a round inner core.
void path_joint(Tile& t) {
    fill_rect(t, PATH_X0, PATH_Y0, PATH_X1, PATH_Y1, AMBER);
    fill_rect(t, PATH_X0 + 2, PATH_Y0 + 2, PATH_X0 + 3, PATH_Y0 + 3, YELLOW);
}

void path_arrow(Tile& t) {
    // A head pointing right into the stack's open end.
    for (int x = 16; x <= 25; ++x) {
        int half = (25 - x) * 6 / 9;
        for (int y = 10 - half - 1; y <= 9 + half + 1; ++y) put(t, x, y, AMBER);
        put(t, x, 10 - half - 2, BROWN);
        put(t, x, 9 + half + 2, BROWN);
        if (half >= 1) {
            put(t, x, 9, YELLOW);
            put(t, x, 10, YELLOW);
        }
    }
    put(t, 25, 9, WHITE);
    put(t, 25, 10, WHITE);
}

enum PathFrom { FROM_NONE, FROM_LEFT, FROM_ABOVE, FROM_BELOW };
enum PathTo { TO_NONE, TO_UP, TO_DOWN, TO_STACK };

Tile cursor_cell(PathFrom from, PathTo to) {
    Tile t = blank_tile();
    track(t, 0, TILE_H - 1);
    if (from == FROM_ABOVE) path_v(t, 0, PATH_Y1);
    if (from == FROM_BELOW) path_v(t, PATH_Y0, TILE_H - 1);
    if (from == FROM_LEFT) path_h(t, 0, PATH_X1);
    if (to == TO_UP) path_v(t, 0, PATH_Y1);
    if (to == TO_DOWN) path_v(t, PATH_Y0, TILE_H - 1);
    if (to == TO_STACK) path_h(t, PATH_X0, 17);
    if (from != FROM_NONE && to != TO_NONE && !(from == FROM_ABOVE && to == TO_DOWN)) path_joint(t);
    if (to == TO_STACK) path_arrow(t);
    return t;
}

Tile cursor_vertical() {
    Tile t = blank_tile();
    track(t, 0, TILE_H - 1);
    path_v(t, 0, TILE_H - 1);
    return t;
}

// The ends of the column sit on the rows of the borders: the bar runs in
// from the stacks and closes round the end of the track.
Tile cursor_end(bool top) {
    Tile t = blank_tile();
    if (top) {
        track(t, TOP_BAR_Y0, TILE_H - 1);
        hbar(t, 8, TILE_W - 1, TOP_BAR_Y0, TOP_BAR_Y1);
        fill_rect(t, 8, TOP_BAR_Y0, 9, TOP_BAR_Y0, BLACK);
        put(t, 8, TOP_BAR_Y1, BLACK);
        vline(t, 8, TOP_BAR_Y0 + 1, TOP_BAR_Y1 - 1, SKY);
    } else {
        track(t, 0, BOTTOM_BAR_Y1);
        hbar(t, 8, TILE_W - 1, BOTTOM_BAR_Y0, BOTTOM_BAR_Y1);
        put(t, 8, BOTTOM_BAR_Y0, BLACK);
        vline(t, 8, BOTTOM_BAR_Y0 + 1, BOTTOM_BAR_Y1 - 1, SKY);
    }
    return t;
}

// ---------------------------------------------------------------------------
// The line's ends and the arrival timer bars above and below it.

// The gate between the line and the buffer: a steel plate, as tall as the
// sockets either side, with a channel and a chevron pointing on.
Tile line_end() {
    Tile t(TILE_W, TILE_H, STEEL);
    hline(t, 1, 24, 1, SKY);
    hline(t, 1, 24, 18, NAVY);
    fill_rect(t, 2, 5, 23, 14, NAVY);
    hline(t, 2, 23, 5, BLACK);
    vline(t, 2, 5, 14, BLACK);
    hline(t, 3, 23, 14, SKY);
    vline(t, 23, 6, 14, SKY);
    for (int i = 0; i < 4; ++i) {
        line(t, 9 + i, 6, 14 + i, 9, CYAN);
        line(t, 9 + i, 13, 14 + i, 10, CYAN);
    }
    return t;
}

// The left end of the line and of both timer bars: a bracket with the
// arrival chute in the middle. The serifs are as tall as the timer bars,
// and the chute's right edge is a socket rim, so the pieces run on.
constexpr int TIMER_Y0 = 6, TIMER_Y1 = 13;

Tile line_cap(int part) {
    Tile t = blank_tile();
    if (part == 0) {
        vbar(t, 14, 19, TIMER_Y0, TILE_H - 1);
        hbar(t, 14, TILE_W - 1, TIMER_Y0, TIMER_Y1);
        vline(t, 14, TIMER_Y0, TIMER_Y1, SKY);
        put(t, 19, TIMER_Y1, STEEL);
    } else if (part == 2) {
        vbar(t, 14, 19, 0, TIMER_Y1);
        hbar(t, 14, TILE_W - 1, TIMER_Y0, TIMER_Y1);
        vline(t, 14, TIMER_Y0, TIMER_Y1 - 1, SKY);
    } else {
        vbar(t, 14, 19, 0, TILE_H - 1);
        fill_rect(t, 20, 0, 25, 19, STEEL);
        fill_rect(t, 20, 2, 24, 17, NAVY);
        hline(t, 20, 24, 2, BLACK);
        hline(t, 20, 24, 17, SKY);
        // An arrow pointing into the line: objects arrive from here.
        for (int i = 0; i < 5; ++i) vline(t, 3 + i, 6 + i, 13 - i, CYAN);
        vline(t, 8, 10, 9, CYAN);
        fill_rect(t, 3, 9, 3, 10, CYAN);
    }
    for (int i = 0; i < 3; ++i) vline(t, i, 0, TILE_H - 1, FRAME_EDGE[i]);
    return t;
}

// A segment of the arrival timer. The same tile serves above and below the
// line, so it is symmetric top to bottom.
Tile timer_cell(bool filled, bool right_end) {
    Tile t = blank_tile();
    int x1 = right_end ? 22 : 25;
    fill_rect(t, 0, TIMER_Y0, x1, TIMER_Y1, STEEL);
    if (filled) {
        fill_rect(t, 1, TIMER_Y0 + 1, x1 - 1, TIMER_Y1 - 1, RED);
        fill_rect(t, 1, TIMER_Y0 + 2, x1 - 1, TIMER_Y1 - 2, AMBER);
        fill_rect(t, 1, TIMER_Y0 + 3, x1 - 1, TIMER_Y1 - 3, YELLOW);
    } else {
        fill_rect(t, 1, TIMER_Y0 + 1, x1 - 1, TIMER_Y1 - 1, NAVY);
        dither_rect(t, 1, TIMER_Y0 + 3, x1 - 1, TIMER_Y1 - 3, NAVY, STEEL, 4);
    }
    if (right_end) {
        put(t, x1, TIMER_Y0, BLACK);
        put(t, x1, TIMER_Y1, BLACK);
    }
    return t;
}

// ---------------------------------------------------------------------------
// Key hints: keycaps, dark when idle and yellow while their key is pressed.

struct KeyLook {
    std::uint8_t light, face, dark, symbol;
};

KeyLook key_look(bool lit) { return lit ? KeyLook{WHITE, YELLOW, AMBER, BLACK} : KeyLook{SILVER, SLATE, BLACK, WHITE}; }

// A keycap over the pixels x0..x1 of a strip of tiles; lit caps sit one
// pixel lower, pressed down.
void keycap(IndexedImage& img, int x0, int x1, bool lit) {
    KeyLook k = key_look(lit);
    int y0 = lit ? 2 : 1, y1 = lit ? 18 : 17;
    fill_rect(img, x0 + 1, y0, x1 - 1, y1, k.face);
    vline(img, x0, y0 + 1, y1 - 1, k.face);
    vline(img, x1, y0 + 1, y1 - 1, k.face);
    hline(img, x0 + 1, x1 - 1, y0, k.light);
    vline(img, x0, y0 + 1, y1 - 2, k.light);
    hline(img, x0 + 1, x1 - 1, y1, k.dark);
    vline(img, x1, y0 + 1, y1 - 1, k.dark);
    hline(img, x0 + 2, x1 - 1, y1 - 1, k.dark);
    if (!lit) hline(img, x0 + 1, x1 - 1, y1 + 1, BLACK);
}

// An arrow glyph pointing in direction d (0 left, 1 right, 2 up, 3 down).
void arrow_glyph(Tile& t, int d, std::uint8_t c, int dy) {
    const double cx = 12.5, cy = 8.5 + dy;
    fill_shape(
        t,
        [&](double x, double y) {
            double u = x - cx, v = (y - cy) * PIXEL_ASPECT;
            if (d == 0) u = -u;
            if (d == 2 || d == 3) {
                double w = u;
                u = (d == 2) ? -v : v;
                v = w;
            }
            // pointing to +u: a head and a shaft
            if (u >= 0.5 && u <= 6.5 && std::fabs(v) <= (6.5 - u) * 1.0) return true;
            return u >= -6.0 && u < 0.5 && std::fabs(v) <= 1.6;
        },
        c);
}

// Key hints sit on the navy panel of the board picture.
constexpr std::uint8_t KEY_PANEL = NAVY;

Tile arrow_key(int d, bool lit) {
    Tile t(TILE_W, TILE_H, KEY_PANEL);
    keycap(t, 2, 23, lit);
    arrow_glyph(t, d, key_look(lit).symbol, lit ? 1 : 0);
    return t;
}

Tile tab_key(bool lit) {
    Tile t(TILE_W, TILE_H, KEY_PANEL);
    keycap(t, 1, 24, lit);
    TextStyle s;
    s.colour = key_look(lit).symbol;
    int dy = lit ? 1 : 0;
    draw_string(t, 5, 3 + dy, "Tab", s);
    // A two-way arrow under the word: Tab turns the pipe round.
    std::uint8_t c = key_look(lit).symbol;
    hline(t, 6, 19, 13 + dy, c);
    vline(t, 7, 12 + dy, 14 + dy, c);
    vline(t, 18, 12 + dy, 14 + dy, c);
    put(t, 8, 11 + dy, c), put(t, 8, 15 + dy, c);
    put(t, 17, 11 + dy, c), put(t, 17, 15 + dy, c);
    return t;
}

// The Space bar spans two cells.
std::pair<Tile, Tile> space_key(bool lit) {
    IndexedImage wide(2 * TILE_W, TILE_H, KEY_PANEL);
    keycap(wide, 2, 2 * TILE_W - 3, lit);
    TextStyle s;
    s.colour = key_look(lit).symbol;
    draw_centred(wide, TILE_W, 5 + (lit ? 1 : 0), "Space", s);
    return {crop(wide, 0, 0, TILE_W, TILE_H), crop(wide, TILE_W, 0, TILE_W, TILE_H)};
}

// ---------------------------------------------------------------------------
// The direction indicator: a loop of arrows round the buffer, clockwise or
// anticlockwise, in two 5 x 2 pictures above and below it. Tab turns the
// buffer's content round and the loop with it.

constexpr int IND_W = 5 * TILE_W, IND_H = 2 * TILE_H;

IndexedImage indicator_picture(bool upper, bool clockwise) {
    IndexedImage img(IND_W, IND_H, BLACK);
    // The loop is an ellipse round the buffer's middle, 10 pixels below the
    // upper picture's bottom edge (or above the lower picture's top edge).
    const double cx = IND_W / 2.0, cy = upper ? IND_H + 10.0 : -10.0;
    const double rx = 57.0, ry = 40.0;
    // The arrow points at the buffer at the end the loop runs to.
    bool head_right = (upper == clockwise);
    Mask band = sample_mask(IND_W, IND_H, [&](double x, double y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        double r = std::sqrt(u * u + v * v);
        if (r < 0.87 || r > 1.0) return false;
        double edge = upper ? IND_H - 7.0 : 7.0;  // leave room for the head
        return upper ? y <= edge : y >= edge;
    });
    Mask head = sample_mask(IND_W, IND_H, [&](double x, double y) {
        double hx = head_right ? cx + rx * 0.935 : cx - rx * 0.935;
        double tip = upper ? IND_H - 0.5 : 0.5;
        double base = upper ? IND_H - 10.0 : 10.0;
        double t = (y - base) / (tip - base);
        if (t < 0.0 || t > 1.0) return false;
        return std::fabs(x - hx) <= (1.0 - t) * 8.0;
    });
    for (int y = 0; y < IND_H; ++y)
        for (int x = 0; x < IND_W; ++x)
            if (head.at(x, y)) band.set(x, y);
    Shading s{NAVY, STEEL, CYAN, WHITE, WHITE, 2.5};
    shade_mask(img, band, s);
    return img;
}

// ---------------------------------------------------------------------------
// Counters: seven-segment figures on a dark strip; unlit segments glimmer.

// Segments a..g as rectangles in the cell.
struct Seg {
    int x0, y0, x1, y1;
    bool horizontal;
};
constexpr Seg SEGMENTS[7] = {
    {8, 2, 17, 3, true},      // a top
    {17, 3, 18, 9, false},    // b upper right
    {17, 10, 18, 16, false},  // c lower right
    {8, 16, 17, 17, true},    // d bottom
    {7, 10, 8, 16, false},    // e lower left
    {7, 3, 8, 9, false},      // f upper left
    {8, 9, 17, 10, true},     // g middle
};
constexpr std::uint8_t DIGIT_SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

Tile display_strip() {
    Tile t(TILE_W, TILE_H, NAVY);
    hline(t, 0, TILE_W - 1, 0, BLACK);
    hline(t, 0, TILE_W - 1, TILE_H - 1, STEEL);
    return t;
}

void segment(Tile& t, const Seg& s, bool on) {
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x) {
            // Cut the corners so that segments meet in points.
            bool corner = s.horizontal ? ((x == s.x0 || x == s.x1) && true) : ((y == s.y0 || y == s.y1) && true);
            if (corner) continue;
            if (on)
                put(t, x, y, (s.horizontal ? y == s.y0 : x == s.x0) ? WHITE : YELLOW);
            else if (dither_on(x, y, 3))
                put(t, x, y, STEEL);
        }
}

Tile digit_tile(int d) {
    Tile t = display_strip();
    std::uint8_t bits = d >= 0 ? DIGIT_SEGMENTS[d] : 0;
    for (int i = 0; i < 7; ++i)
        if (!(bits & (1 << i))) segment(t, SEGMENTS[i], false);
    for (int i = 0; i < 7; ++i)
        if (bits & (1 << i)) segment(t, SEGMENTS[i], true);
    return t;
}

// Sound on: a speaker with waves; off: a speaker with a cross.
Tile sound_tile(bool on) {
    Tile t = display_strip();
    std::uint8_t c = on ? YELLOW : SILVER;
    fill_rect(t, 4, 7, 7, 12, c);
    for (int i = 0; i < 5; ++i) vline(t, 8 + i, 7 - i - 1, 12 + i + 1, c);
    if (on) {
        for (int r = 0; r < 2; ++r) {
            double rad = 4.0 + r * 4.0;
            for (int y = 2; y <= 17; ++y)
                for (int x = 13; x <= 24; ++x) {
                    double u = x + 0.5 - 11.0, v = (y + 0.5 - 10.0) * PIXEL_ASPECT;
                    double d = std::sqrt(u * u + v * v);
                    if (u > 0 && std::fabs(d - rad) <= 0.8 && std::fabs(v) < u * 1.3) put(t, x, y, YELLOW);
                }
        }
    } else {
        for (int i = 0; i < 7; ++i) {
            put(t, 15 + i, 6 + i, RED), put(t, 16 + i, 6 + i, RED);
            put(t, 21 - i, 6 + i, RED), put(t, 22 - i, 6 + i, RED);
        }
    }
    return t;
}

// ---------------------------------------------------------------------------
// Menu options: plates of 3 or 4 cells with their label. A 3-cell plate is
// followed by the value cell (a digit or the sound sign).

constexpr int PLATE_CELLS_MAX = 4;

std::vector<Tile> option_tiles(const std::string& label, int cells, bool highlighted) {
    const int w = cells * TILE_W;
    IndexedImage img(w, TILE_H, BLACK);
    const bool closed_right = cells == PLATE_CELLS_MAX;
    const int x1 = closed_right ? w - 2 : w - 1;
    std::uint8_t light = highlighted ? WHITE : SKY;
    std::uint8_t face_top = highlighted ? YELLOW : STEEL;
    std::uint8_t face_bottom = highlighted ? AMBER : NAVY;
    std::uint8_t dark = highlighted ? BROWN : BLACK;
    gradient_rect(img, 1, 1, x1, 18, {face_top, face_top, face_bottom});
    hline(img, 2, x1, 1, light);
    vline(img, 1, 2, 17, light);
    hline(img, 2, x1, 18, dark);
    if (closed_right) vline(img, x1, 2, 18, dark);
    put(img, 1, 1, BLACK), put(img, 1, 18, BLACK);
    if (closed_right) put(img, x1, 1, BLACK), put(img, x1, 18, BLACK);
    TextStyle s;
    s.bold = true;
    s.spacing = 1;
    s.colour = highlighted ? BLACK : WHITE;
    s.shadow = highlighted ? -1 : BLACK;
    int text_x = highlighted ? 16 : 10;
    if (highlighted) {
        // A pointer as well as the colour marks the chosen option.
        for (int i = 0; i < 5; ++i) vline(img, 5 + i, 5 + i, 14 - i, BLACK);
        vline(img, 10, 9, 10, BLACK);
    }
    std::string caps;
    for (char ch : label) caps += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    draw_string(img, text_x, 6, caps, s);
    std::vector<Tile> tiles;
    for (int i = 0; i < cells; ++i) tiles.push_back(crop(img, i * TILE_W, 0, TILE_W, TILE_H));
    return tiles;
}

// ---------------------------------------------------------------------------
// Game over: the letters that scroll through the line, in sockets.

Tile letter_tile(char ch) {
    Tile t = socket();
    if (ch == ' ') return t;
    char s[2] = {ch, 0};
    Mask thin = big_text_mask(s, 2, 1, 1);
    // Place the 10 x 14 capital in the middle of the socket, one column bolder.
    Mask m(TILE_W, TILE_H);
    const int ox = 7, oy = 3;
    for (int y = 0; y < thin.height; ++y)
        for (int x = 0; x < thin.width; ++x)
            if (thin.at(x, y)) m.set(x + ox, y + oy), m.set(x + ox + 1, y + oy);
    paint_mask(t, m, BLACK, 1, 1);
    outline_mask(t, m, BLACK);
    IndexedImage fill(TILE_W, TILE_H);
    gradient_rect(fill, 0, oy, TILE_W - 1, oy + 13, {YELLOW, AMBER, RED, RED});
    for (int y = 0; y < TILE_H; ++y)
        for (int x = 0; x < TILE_W; ++x)
            if (m.at(x, y)) put(t, x, y, fill.at(x, y));
    return t;
}

void set_tiles(SpriteImages& sheet, int first, const std::vector<Tile>& tiles) {
    for (const Tile& tile : tiles) sheet[first++] = tile;
}

}  // namespace

SpriteImages draw_sprites() {
    SpriteImages sheet(blank_tile());

    for (int column = 0; column < 8; ++column) sheet[FIRST_MARKER + column] = marker_tile(column);
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 8; ++column) sheet[FIRST_KIND_CODE + 8 * row + column] = object_tile(row, column);

    auto [space_l, space_r] = space_key(false);
    auto [space_lit_l, space_lit_r] = space_key(true);
    sheet[TILE_SPACE_LEFT] = space_l, sheet[TILE_SPACE_RIGHT] = space_r;
    sheet[TILE_SPACE_LIT_LEFT] = space_lit_l, sheet[TILE_SPACE_LIT_RIGHT] = space_lit_r;

    // Cursor column.
    sheet[TILE_CURSOR_TOP_END] = cursor_end(true);
    sheet[TILE_CURSOR_BOTTOM_END] = cursor_end(false);
    sheet[TILE_CURSOR_FIRST_SELECTED] = cursor_cell(FROM_BELOW, TO_STACK);
    sheet[TILE_CURSOR_FIRST] = cursor_cell(FROM_NONE, TO_NONE);
    sheet[TILE_CURSOR_PASSING] = cursor_vertical();
    sheet[TILE_CURSOR_UPPER_SELECTED] = cursor_cell(FROM_BELOW, TO_STACK);
    sheet[TILE_CURSOR_CENTRE_UP] = cursor_cell(FROM_LEFT, TO_UP);
    sheet[TILE_CURSOR_CENTRE_SELECTED] = cursor_cell(FROM_LEFT, TO_STACK);
    sheet[TILE_CURSOR_CENTRE_DOWN] = cursor_cell(FROM_LEFT, TO_DOWN);
    sheet[TILE_CURSOR_STACK] = cursor_cell(FROM_NONE, TO_NONE);
    sheet[TILE_CURSOR_LOWER_SELECTED] = cursor_cell(FROM_ABOVE, TO_STACK);
    sheet[TILE_CURSOR_LAST] = cursor_cell(FROM_NONE, TO_NONE);
    sheet[TILE_CURSOR_LAST_SELECTED] = cursor_cell(FROM_ABOVE, TO_STACK);

    // Borders and the wall at the stacks' closed ends (exit path block).
    sheet[TILE_BORDER_ABOVE] = border_above();
    sheet[TILE_BORDER_BELOW] = border_below();
    {
        Tile t = blank_tile();  // top corner, the wall going down
        hbar(t, 0, WALL_X1, TOP_BAR_Y0, TOP_BAR_Y1);
        vbar(t, WALL_X0, WALL_X1, TOP_BAR_Y0 + 1, TILE_H - 1);
        hline(t, 0, WALL_X1 - 1, TOP_BAR_Y0, SKY);
        put(t, WALL_X1, TOP_BAR_Y0, STEEL);
        sheet[TILE_WALL_TOP_CORNER] = t;
    }
    {
        Tile t = blank_tile();  // top corner with the opening right below
        bar_corner(t, TOP_BAR_Y0, TOP_BAR_Y1);
        sheet[TILE_WALL_TOP_CORNER_OPEN] = t;
    }
    {
        Tile t = blank_tile();
        vbar(t, WALL_X0, WALL_X1, 0, TILE_H - 1);
        sheet[TILE_WALL] = t;
    }
    {
        Tile t = blank_tile();
        wall_end_down(t, 17);
        sheet[TILE_WALL_END_ABOVE] = t;
    }
    {
        Tile t = blank_tile();
        wall_end_up(t, 2);
        sheet[TILE_WALL_END_BELOW] = t;
    }
    {
        Tile t = blank_tile();  // bottom corner, the wall coming down into it
        vbar(t, WALL_X0, WALL_X1, 0, BOTTOM_BAR_Y1);
        hbar(t, 0, WALL_X1, BOTTOM_BAR_Y0, BOTTOM_BAR_Y1);
        vline(t, WALL_X0, 0, BOTTOM_BAR_Y0, SKY);
        fill_rect(t, WALL_X0 + 1, 0, WALL_X1 - 1, BOTTOM_BAR_Y0, STEEL);
        vline(t, WALL_X1, 0, BOTTOM_BAR_Y1, NAVY);
        sheet[TILE_WALL_BOTTOM_CORNER] = t;
    }
    {
        Tile t = blank_tile();  // bottom corner with the opening right above
        bar_corner(t, BOTTOM_BAR_Y0, BOTTOM_BAR_Y1);
        sheet[TILE_WALL_BOTTOM_CORNER_OPEN] = t;
    }

    sheet[TILE_LINE_END] = line_end();
    sheet[EMPTY_CELL] = socket();

    // Key hints.
    sheet[TILE_KEY_LEFT] = arrow_key(0, false), sheet[TILE_KEY_LEFT_LIT] = arrow_key(0, true);
    sheet[TILE_KEY_RIGHT] = arrow_key(1, false), sheet[TILE_KEY_RIGHT_LIT] = arrow_key(1, true);
    sheet[TILE_KEY_UP] = arrow_key(2, false), sheet[TILE_KEY_UP_LIT] = arrow_key(2, true);
    sheet[TILE_KEY_DOWN] = arrow_key(3, false), sheet[TILE_KEY_DOWN_LIT] = arrow_key(3, true);
    sheet[TILE_KEY_TAB] = tab_key(false), sheet[TILE_KEY_TAB_LIT] = tab_key(true);

    // Arrival timer.
    sheet[TILE_PROGRESS_OFF] = timer_cell(false, false);
    sheet[TILE_PROGRESS_END_OFF] = timer_cell(false, true);
    sheet[TILE_PROGRESS_ON] = timer_cell(true, false);
    sheet[TILE_PROGRESS_END_ON] = timer_cell(true, true);

    sheet[TILE_LINE_CAP_TOP] = line_cap(0);
    sheet[TILE_LINE_CAP_MIDDLE] = line_cap(1);
    sheet[TILE_LINE_CAP_BOTTOM] = line_cap(2);

    // Direction indicator, two variants above and below the buffer; each
    // picture is 5 x 2 tiles.
    auto cut_indicator = [&](const IndexedImage& pic, int first) {
        for (int i = 0; i < 5; ++i) {
            sheet[first + i] = crop(pic, i * TILE_W, 0, TILE_W, TILE_H);
            sheet[first + INDICATOR_SECOND_ROW + i] = crop(pic, i * TILE_W, TILE_H, TILE_W, TILE_H);
        }
    };
    cut_indicator(indicator_picture(true, true), TILE_INDICATOR_UPPER_1);
    cut_indicator(indicator_picture(false, true), TILE_INDICATOR_LOWER_1);
    cut_indicator(indicator_picture(true, false), TILE_INDICATOR_UPPER_0);
    cut_indicator(indicator_picture(false, false), TILE_INDICATOR_LOWER_0);

    sheet[TILE_BLANK] = blank_tile();
    for (int d = 0; d < 10; ++d) sheet[TILE_DIGIT_0 + d] = digit_tile(d);
    sheet[TILE_DIGIT_BLANK] = digit_tile(-1);
    sheet[TILE_SOUND_ON] = sound_tile(true);
    sheet[TILE_SOUND_OFF] = sound_tile(false);

    // Menu options: highlighted from their first number, normal
    // MENU_NORMAL_OFFSET numbers further on.
    struct Option {
        const char* label;
        int highlighted_first;
        int cells;
    };
    const Option options[] = {{"Play", TILE_MENU_PLAY, 4},     {"Objects", TILE_MENU_OBJECTS, 3},
                              {"Scores", TILE_MENU_SCORES, 4}, {"Stacks", TILE_MENU_STACKS, 3},
                              {"Save", TILE_MENU_SAVE, 4},     {"Level", TILE_MENU_LEVEL, 3},
                              {"Sound", TILE_MENU_SOUND, 3}};
    for (const Option& o : options) {
        set_tiles(sheet, o.highlighted_first, option_tiles(o.label, o.cells, true));
        set_tiles(sheet, o.highlighted_first + MENU_NORMAL_OFFSET, option_tiles(o.label, o.cells, false));
    }

    const char* game_over = "GAME OVER";
    for (int i = 0; i < GAME_OVER_LETTERS; ++i) sheet[TILE_GAME_OVER_FIRST + i] = letter_tile(game_over[i]);

    return sheet;
}

std::vector<int> used_tile_numbers() {
    std::vector<int> n;
    auto run = [&](int first, int count) {
        for (int k = first; k < first + count; ++k) n.push_back(k);
    };
    run(FIRST_MARKER, 8);
    run(FIRST_KIND_CODE, 8 * 12);
    // clang-format off
    for (int k : {TILE_SPACE_LEFT, TILE_SPACE_RIGHT, TILE_SPACE_LIT_LEFT, TILE_SPACE_LIT_RIGHT, TILE_CURSOR_TOP_END,
                  TILE_WALL_TOP_CORNER, TILE_BORDER_ABOVE, TILE_CURSOR_FIRST_SELECTED, TILE_CURSOR_FIRST,
                  TILE_BORDER_BELOW, TILE_WALL_END_ABOVE, TILE_CURSOR_PASSING, TILE_CURSOR_UPPER_SELECTED,
                  TILE_CURSOR_CENTRE_UP, TILE_CURSOR_CENTRE_SELECTED, TILE_CURSOR_CENTRE_DOWN, TILE_WALL_END_BELOW,
                  TILE_CURSOR_STACK, TILE_CURSOR_LOWER_SELECTED, TILE_WALL, TILE_CURSOR_LAST,
                  TILE_CURSOR_LAST_SELECTED, TILE_WALL_TOP_CORNER_OPEN, TILE_WALL_BOTTOM_CORNER_OPEN,
                  TILE_CURSOR_BOTTOM_END, TILE_LINE_END, EMPTY_CELL, TILE_WALL_BOTTOM_CORNER, TILE_KEY_LEFT_LIT,
                  TILE_KEY_RIGHT_LIT, TILE_KEY_LEFT, TILE_KEY_RIGHT, TILE_KEY_TAB, TILE_KEY_TAB_LIT, TILE_KEY_UP,
                  TILE_KEY_UP_LIT, TILE_KEY_DOWN, TILE_KEY_DOWN_LIT, TILE_PROGRESS_OFF, TILE_PROGRESS_END_OFF,
                  TILE_PROGRESS_ON, TILE_PROGRESS_END_ON, TILE_LINE_CAP_TOP, TILE_LINE_CAP_MIDDLE,
                  TILE_LINE_CAP_BOTTOM})
        n.push_back(k);
    // clang-format on
    for (int first : {TILE_INDICATOR_LOWER_1, TILE_INDICATOR_LOWER_0, TILE_INDICATOR_UPPER_1, TILE_INDICATOR_UPPER_0}) {
        run(first, 5);
        run(first + INDICATOR_SECOND_ROW, 5);
    }
    run(TILE_BLANK, 1);
    run(TILE_DIGIT_0, 10);
    for (int k : {TILE_DIGIT_BLANK, TILE_SOUND_ON, TILE_SOUND_OFF}) n.push_back(k);
    const std::pair<int, int> options[] = {{TILE_MENU_PLAY, 4},   {TILE_MENU_OBJECTS, 3}, {TILE_MENU_SCORES, 4},
                                           {TILE_MENU_STACKS, 3}, {TILE_MENU_SAVE, 4},    {TILE_MENU_LEVEL, 3},
                                           {TILE_MENU_SOUND, 3}};
    for (auto [first, cells] : options) {
        run(first, cells);
        run(first + MENU_NORMAL_OFFSET, cells);
    }
    run(TILE_GAME_OVER_FIRST, GAME_OVER_LETTERS);
    std::sort(n.begin(), n.end());
    return n;
}

}  // namespace art
