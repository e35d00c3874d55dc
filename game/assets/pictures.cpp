#include "assets/pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/art_palette.h"
#include "assets/glyphs.h"
#include "assets/raster.h"
#include "assets/sprites.h"

namespace art {

namespace {

using Image = IndexedImage;

// Pixel rectangle of a screen grid cell range (columns c0..c1, rows r0..r1).
struct CellBox {
    int x0, y0, x1, y1;
};
constexpr CellBox cells(int c0, int r0, int c1, int r1) {
    return {c0 * TILE_W, r0 * TILE_H, (c1 + 1) * TILE_W - 1, (r1 + 1) * TILE_H - 1};
}

// Kind code of an object, as the game numbers them.
constexpr int kind(int row, int column) { return 9 + 8 * row + column; }

TextStyle caption_style() {
    TextStyle s;
    s.bold = true;
    s.colour = LAVENDER;
    s.shadow = BLACK;
    return s;
}

// Bold lettering enlarged, with a drop shadow: titles and the logo.
TextStyle heading_style(std::uint8_t colour, std::uint8_t shadow, int scale_x = 2, int scale_y = 1) {
    TextStyle s;
    s.bold = true;
    s.scale_x = scale_x;
    s.scale_y = scale_y;
    s.colour = colour;
    s.shadow = shadow;
    return s;
}

TextStyle note_style(std::uint8_t colour = SILVER) {
    TextStyle s;
    s.colour = colour;
    return s;
}

// The frame round the whole screen; the line cap tiles repeat its left edge.
void screen_frame(Image& img) {
    for (int i = 0; i < 3; ++i) {
        frame_rect(img, i, i, SCREEN_W - 1 - i, SCREEN_H - 1 - i, FRAME_EDGE[i]);
    }
}

// A raised navy panel over the union of some rectangles: light edges up and
// left, dark edges down and right.
void panel(Image& img, const std::vector<CellBox>& parts) {
    Mask m(SCREEN_W, SCREEN_H);
    for (const CellBox& b : parts)
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) m.set(x, y);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            if (!m.at(x, y)) continue;
            std::uint8_t c = NAVY;
            if (!m.at(x, y + 1) || !m.at(x + 1, y) || !m.at(x + 1, y + 1))
                c = BLACK;
            else if (!m.at(x, y - 1) || !m.at(x - 1, y) || !m.at(x - 1, y - 1))
                c = SKY;
            else if (!m.at(x, y - 2) || !m.at(x - 2, y))
                c = STEEL;
            put(img, x, y, c);
        }
}

// A recess round a box the game fills (a counter, the level box).
void recess(Image& img, int x0, int y0, int x1, int y1) {
    hline(img, x0 - 2, x1 + 2, y0 - 2, BLACK);
    vline(img, x0 - 2, y0 - 2, y1 + 2, BLACK);
    hline(img, x0 - 1, x1 + 1, y0 - 1, SLATE);
    vline(img, x0 - 1, y0 - 1, y1 + 1, SLATE);
    hline(img, x0 - 1, x1 + 2, y1 + 2, SKY);
    vline(img, x1 + 2, y0 - 1, y1 + 2, SKY);
    hline(img, x0 - 1, x1 + 1, y1 + 1, STEEL);
    vline(img, x1 + 1, y0 - 1, y1 + 1, STEEL);
}

void counter_recess(Image& img, int c0, int c1, int row) {
    CellBox b = cells(c0, row, c1, row);
    recess(img, b.x0, b.y0, b.x1, b.y1);
}

// The level box that the game fills with colour 6 and writes the level into.
constexpr int LEVEL_X0 = 36, LEVEL_Y0 = 42, LEVEL_X1 = 60, LEVEL_Y1 = 60;

void level_box(Image& img) {
    fill_rect(img, LEVEL_X0, LEVEL_Y0, LEVEL_X1, LEVEL_Y1, BROWN);
    recess(img, LEVEL_X0, LEVEL_Y0, LEVEL_X1, LEVEL_Y1);
}

void caption_over(Image& img, int x0, int x1, const char* text) {
    draw_centred(img, (x0 + x1 + 1) / 2, 25, text, caption_style());
}

// Big lettering: the text enlarged smoothly to w x h pixels (capitals only),
// filled with a dithered ramp, outlined, with a drop shadow.
void big_title(Image& img, const char* text, int x, int y, int w, int h, const std::vector<std::uint8_t>& ramp,
               std::uint8_t shadow, int depth) {
    Mask base = big_text_mask(text, 8, 1, 1, 1, true);
    const int cap_rows = base.height * 7 / 9;  // no descenders in capitals
    Mask m(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) m.set(i, j, base.at(i * base.width / w, j * cap_rows / h));
    for (int d = depth; d >= 1; --d) paint_mask(img, m, d == depth ? std::uint8_t{BLACK} : shadow, x + d, y + d);
    outline_mask(img, m, BLACK, x, y);
    Image fill(w, h);
    gradient_rect(fill, 0, 0, w - 1, h - 1, ramp);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (m.at(i, j)) {
                std::uint8_t c = fill.at(i, j);
                // a bright rim along the top of every stroke
                if (!m.at(i, j - 1) || !m.at(i, j - 2)) c = WHITE;
                put(img, x + i, y + j, c);
            }
}

// A sprite put into a picture.
void stamp(Image& img, const SpriteImages& sprites, int tile, int x, int y) { blit(img, sprites[tile], x, y); }

// A soft glow along the bottom of a screen: black into navy into steel.
void horizon(Image& img, int y0, int y1) {
    gradient_rect(img, 3, y0, SCREEN_W - 4, y1, {BLACK, BLACK, NAVY, NAVY, STEEL});
}

// ---------------------------------------------------------------------------

Image label_picture() {
    Image img(SCREEN_W, SCREEN_H, BLACK);
    // The maker's mark: a faceted gem in a ring, over the firm's name.
    const double cx = 320, cy = 128;
    Mask ring = sample_mask(SCREEN_W, SCREEN_H, [&](double x, double y) {
        double u = (x - cx) / 64.0, v = (y - cy) * PIXEL_ASPECT / 64.0;
        double r = std::sqrt(u * u + v * v);
        return r <= 1.0 && r >= 0.84;
    });
    shade_mask(img, ring, {BLACK, STEEL, SKY, LAVENDER, WHITE, 3.0});
    const std::vector<Point> gem = {{cx, cy - 36}, {cx + 40, cy - 8}, {cx, cy + 34}, {cx - 40, cy - 8}};
    fill_polygon(img, gem, BLUE);
    fill_polygon(img, {{cx, cy - 36}, {cx + 40, cy - 8}, {cx, cy - 8}}, CYAN);
    fill_polygon(img, {{cx, cy - 36}, {cx, cy - 8}, {cx - 40, cy - 8}}, WHITE);
    fill_polygon(img, {{cx - 40, cy - 8}, {cx, cy - 8}, {cx, cy + 34}}, LAVENDER);
    fill_polygon(img, {{cx, cy - 8}, {cx + 40, cy - 8}, {cx, cy + 34}}, BLUE);
    line(img, static_cast<int>(cx - 40), static_cast<int>(cy - 8), static_cast<int>(cx + 40), static_cast<int>(cy - 8),
         NAVY);
    line(img, static_cast<int>(cx), static_cast<int>(cy - 36), static_cast<int>(cx), static_cast<int>(cy + 34), NAVY);

    TextStyle name = heading_style(WHITE, STEEL, 3, 2);
    name.spacing = 2;
    draw_centred(img, 320, 200, "NORTHLIGHT", name);
    draw_centred(img, 320, 226, "S O F T W A R E", heading_style(SKY, NAVY));
    draw_centred(img, 320, 290, "presents", note_style(SILVER));
    return img;
}

// The title's own letters, drawn as solids on a grid of 8 x 10 units:
// straight strokes 2.4 units wide, round bowls, no font behind them.
bool title_letter(char c, double x, double y) {
    auto rect = [&](double x0, double y0, double x1, double y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    auto poly = [&](std::initializer_list<Point> pts) { return in_polygon(std::vector<Point>(pts), x, y); };
    // A rectangle whose right corners are rounded with radius r.
    auto round_right = [&](double x0, double y0, double x1, double y1, double r) {
        if (!rect(x0, y0, x1, y1)) return false;
        double cx = x1 - r;
        if (x <= cx) return true;
        double cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    switch (c) {
    case 'T': return rect(0, 0, 8, 2.4) || rect(2.8, 0, 5.2, 10);
    case 'A':
        return poly({{2.5, 0}, {5.5, 0}, {8, 10}, {5.5, 10}, {5.0, 7.8}, {3.0, 7.8}, {2.5, 10}, {0, 10}}) &&
               !poly({{3.7, 2.8}, {4.3, 2.8}, {4.9, 5.6}, {3.1, 5.6}});
    case 'R':
        return rect(0, 0, 2.4, 10) || (round_right(0, 0, 8, 6.4, 3.0) && !round_right(2.4, 2.2, 5.6, 4.2, 1.0)) ||
               poly({{3.4, 6.0}, {6.0, 6.0}, {8, 10}, {5.4, 10}});
    case 'V': return poly({{0, 0}, {2.5, 0}, {4, 6.2}, {5.5, 0}, {8, 0}, {5.3, 10}, {2.7, 10}});
    case 'I': return rect(2.8, 0, 5.2, 10) || rect(1.0, 0, 7.0, 2.0) || rect(1.0, 8.0, 7.0, 10);
    case 'K':
        return rect(0, 0, 2.4, 10) || poly({{2.0, 4.4}, {5.4, 0}, {8.2, 0}, {3.6, 6.2}, {2.0, 6.2}}) ||
               poly({{3.0, 4.6}, {8.2, 10}, {5.4, 10}, {2.4, 6.9}});
    default: return false;
    }
}

// The game's name as big solid letters: a ramp of colours from the top,
// a white rim along the top of each stroke, a dark outline and a deep
// drop shadow.
void title_lettering(Image& img, const char* text, int x, int y, int letter_w, int letter_h, int gap) {
    const int n = static_cast<int>(std::strlen(text));
    const int w = n * letter_w + (n - 1) * gap, h = letter_h;
    Mask m = sample_mask(w, h, [&](double px, double py) {
        int i = static_cast<int>(px) / (letter_w + gap);
        double lx = (px - i * (letter_w + gap)) / letter_w * 8.0, ly = py / letter_h * 10.0;
        return i < n && lx <= 8.2 && title_letter(text[i], lx, ly);
    });
    for (int d = 7; d >= 1; --d) paint_mask(img, m, d == 7 ? std::uint8_t{BLACK} : std::uint8_t{BROWN}, x + d, y + d);
    outline_mask(img, m, BLACK, x, y);
    Image fill(w, h);
    gradient_rect(fill, 0, 0, w - 1, h - 1, {WHITE, YELLOW, YELLOW, AMBER, RED});
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (m.at(i, j)) {
                std::uint8_t c = fill.at(i, j);
                if (!m.at(i, j - 1) || !m.at(i, j - 2))
                    c = WHITE;  // lit top edges
                else if (!m.at(i + 1, j) || !m.at(i + 2, j))
                    c = BROWN;  // shaded right edges
                put(img, x + i, y + j, c);
            }
}

Image title_picture(const SpriteImages& sprites) {
    Image img(SCREEN_W, SCREEN_H, BLACK);
    horizon(img, 250, SCREEN_H - 4);
    screen_frame(img);
    title_lettering(img, "TARVIK", 64, 58, 76, 96, 14);
    draw_centred(img, 320, 196, "A GAME OF STACKS AND SHAPES", heading_style(CYAN, NAVY));
    // A parade of the round's kinds along the horizon: every colour, every
    // second shape.
    const int rows[8] = {11, 10, 0, 3, 7, 2, 5, 9};
    for (int i = 0; i < 8; ++i) stamp(img, sprites, kind(rows[i], i), 112 + i * 52, 262);
    draw_centred(img, 320, 318, "Press any key", note_style(LAVENDER));
    return img;
}

void top_counters_panel(Image& img) {
    panel(img, {{6, 8, 536, 70}});
    level_box(img);
}

Image board_picture() {
    Image img(SCREEN_W, SCREEN_H, BLACK);
    screen_frame(img);
    top_counters_panel(img);
    caption_over(img, LEVEL_X0, LEVEL_X1, "LEVEL");
    CellBox done = cells(7, 2, 9, 2), score = cells(11, 2, 15, 2), bonus = cells(17, 2, 19, 2);
    caption_over(img, done.x0, done.x1, "STACKS");
    caption_over(img, score.x0, score.x1, "SCORE");
    caption_over(img, bonus.x0, bonus.x1, "BONUS");
    counter_recess(img, 7, 9, 2);
    counter_recess(img, 11, 15, 2);
    counter_recess(img, 17, 19, 2);
    draw_centred(img, 590, 14, "TARVIK", heading_style(AMBER, BROWN));

    // The key hints: Space and Tab below the line and buffer, the arrows
    // below the stacks, each with what it does.
    // The panel starts a little above row 12, so that its rim runs on
    // above the Space and Tab keys.
    panel(img, {{3, 234, cells(13, 12, 13, 12).x1, 346}, {3, 262, SCREEN_W - 4, 346}});
    screen_frame(img);
    TextStyle say = note_style(LAVENDER);
    CellBox space = cells(5, 12, 6, 12), tab = cells(11, 12, 11, 12);
    draw_centred(img, (space.x0 + space.x1) / 2, 265, "line to buffer", say);
    draw_centred(img, (tab.x0 + tab.x1) / 2, 265, "turn buffer", say);
    CellBox up = cells(14, 14, 14, 14), left = cells(12, 15, 12, 15), right = cells(16, 15, 16, 15),
            down = cells(14, 16, 14, 16);
    draw_string(img, up.x1 + 8, up.y0 + 6, "stack above", say);
    draw_string(img, down.x1 + 8, down.y0 + 6, "stack below", say);
    draw_string(img, left.x0 - 6 - text_width("take", say), left.y0 + 6, "take", say);
    draw_string(img, right.x1 + 8, right.y0 + 6, "put", say);
    TextStyle keys = note_style(SILVER);
    draw_string(img, 480, 286, "H   demo", keys);
    draw_string(img, 480, 306, "F10 menu", keys);
    draw_string(img, 480, 326, "Esc quit", keys);
    TextStyle goal = note_style(CYAN);
    draw_string(img, 14, 292, "Fill a stack with", goal);
    draw_string(img, 14, 306, "one kind to clear it.", goal);
    draw_string(img, 14, 324, "Full line: game over.", note_style(SILVER));
    return img;
}

Image menu_picture() {
    Image img(SCREEN_W, SCREEN_H, BLACK);
    screen_frame(img);
    top_counters_panel(img);
    caption_over(img, LEVEL_X0, LEVEL_X1, "LEVEL");
    CellBox score = cells(11, 2, 15, 2), bonus = cells(17, 2, 19, 2);
    caption_over(img, score.x0, score.x1, "POINTS A MOVE");
    caption_over(img, bonus.x0, bonus.x1, "STACK BONUS");
    counter_recess(img, 11, 15, 2);
    counter_recess(img, 17, 19, 2);
    draw_centred(img, (cells(3, 0, 9, 0).x0 + cells(3, 0, 9, 0).x1) / 2, 28, "TARVIK",
                 heading_style(AMBER, BROWN, 2, 2));

    // The options' panel: Play, Scores, Level, Sound on the left, Objects,
    // Stacks, Save on the right, two rows apart.
    panel(img, {{84, 74, 350, 232}});

    // Below everything: how to use the menu.
    panel(img, {{6, 266, 633, 342}});
    screen_frame(img);
    TextStyle say = note_style(LAVENDER);
    draw_string(img, 20, 276, "Arrow keys choose an option.", say);
    draw_string(img, 20, 292, "+ and - change a value, Enter or Space selects.", say);
    draw_string(img, 20, 308, "Save keeps your settings, Esc leaves the game.", say);
    draw_string(img, 20, 326, "Left alone, the computer plays a round.", note_style(SILVER));
    draw_string(img, 420, 276, "The stacks of", note_style(CYAN));
    draw_string(img, 420, 290, "the next round", note_style(CYAN));
    draw_string(img, 420, 304, "are shown above.", note_style(CYAN));
    return img;
}

Image scores_picture(const SpriteImages& sprites) {
    Image img(SCREEN_W, SCREEN_H, BLACK);
    screen_frame(img);
    stamp(img, sprites, kind(2, 2), 100, 14);  // gold stars either side
    stamp(img, sprites, kind(2, 2), 514, 14);
    big_title(img, "BEST RESULTS", 150, 10, 340, 30, {YELLOW, AMBER, AMBER, RED}, BROWN, 3);

    // The settings the table belongs to: the game writes the two figures
    // at (376, 57) and (510, 57).
    TextStyle label = caption_style();
    draw_string(img, 372 - text_width("OBJECTS", label), 57, "OBJECTS", label);
    draw_string(img, 506 - text_width("STACKS", label), 57, "STACKS", label);

    // The table: black inside, so that names can be typed and rubbed out.
    const int x0 = 74, x1 = 540, y0 = 86, y1 = 308;
    recess(img, x0, y0, x1, y1);
    fill_rect(img, x0, y0, x1, y1, BLACK);
    TextStyle head = caption_style();
    head.colour = SKY;
    draw_string(img, 122, 94, "NAME", head);
    draw_string(img, 230, 94, "DATE", head);
    draw_string(img, 380 - text_width("STACKS", head), 94, "STACKS", head);
    draw_string(img, 500 - text_width("SCORE", head), 94, "SCORE", head);
    hline(img, x0 + 8, x1 - 8, 105, STEEL);
    TextStyle rank = note_style(STEEL);
    for (int i = 0; i < 10; ++i) {
        int y = 115 + i * 170 / 9;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d.", i + 1);
        draw_string(img, 108 - text_width(buf, rank), y + 1, buf, rank);
    }
    draw_centred(img, 320, 320, "A new result in yellow: type your name, then Enter.", note_style(LAVENDER));
    return img;
}

}  // namespace

std::vector<Picture> draw_pictures(const SpriteImages& sprites) {
    return {
        {"label.pcx", label_picture()}, {"tarvik.pcx", title_picture(sprites)}, {"menu.pcx", menu_picture()},
        {"sort.pcx", board_picture()},  {"hs.pcx", scores_picture(sprites)},
    };
}

}  // namespace art
