/*
 * Draws into indexed images and masks with plain integer or sampled geometry, mixing colours by
 * ordered dither since a pixel holds only a palette index. Rectangles and lines are clipped to the
 * image, while curved and slanted shapes are given as a test on a point that is asked for pixel
 * centres or sub-samples. Masks are made by sampling such a test, then painted, outlined or shaded
 * at an offset. Shading first turns a mask into distances from its rim, then into heights, and
 * last into one of a few tones.
 */
#include "assets/raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The classic 4 x 4 Bayer matrix: thresholds 0..15 spread so that every
// level is an even pattern.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

// True for `level` of the 16 cells in each 4 x 4 tile: level 0 sets none, 8 half and 16 all of
// them. The pattern hangs on absolute coordinates, so adjoining areas dithered at the same level
// join without a seam.
bool dither_on(int x, int y, int level) { return BAYER[y & 3][x & 3] < level; }

// Points off the image are dropped, so callers may draw partly outside it; the colour is cut to
// its low four bits.
void put(IndexedImage& img, int x, int y, std::uint8_t c) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = c & 15;
}

std::uint8_t get(const IndexedImage& img, int x, int y, std::uint8_t outside) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) return img.at(x, y);
    return outside;
}

// Both corners are included. Clamping happens before the loops, so `at` needs no check, and
// corners in reverse order paint nothing.
void fill_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x) img.at(x, y) = c & 15;
}

void hline(IndexedImage& img, int x0, int x1, int y, std::uint8_t c) {
    fill_rect(img, std::min(x0, x1), y, std::max(x0, x1), y, c);
}

void vline(IndexedImage& img, int x, int y0, int y1, std::uint8_t c) {
    fill_rect(img, x, std::min(y0, y1), x, std::max(y0, y1), c);
}

void frame_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
    hline(img, x0, x1, y0, c);
    hline(img, x0, x1, y1, c);
    vline(img, x0, y0, y1, c);
    vline(img, x1, y0, y1, c);
}

// Bresenham's method for any direction, both end points drawn. Both tests must use the `e2` taken
// before either step, which is what allows a diagonal move. From (0,0) to (2,1), `err` starts at 1
// and the points are (0,0), (1,1), (2,1).
void line(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(img, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void dither_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t a, std::uint8_t b, int level) {
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x)
            img.at(x, y) = dither_on(x, y, level) ? b : a;
}

void gradient_rect(IndexedImage& img, int x0, int y0, int x1, int y1, const std::vector<std::uint8_t>& ramp) {
    if (ramp.empty()) return;
    // Leaves early for a single row too, where the division by y1 - y0 below would be by zero.
    if (ramp.size() == 1 || y1 <= y0) {
        fill_rect(img, x0, y0, x1, y1, ramp[0]);
        return;
    }
    const std::size_t steps = ramp.size() - 1;
    for (int y = y0; y <= y1; ++y) {
        double t = static_cast<double>(y - y0) / (y1 - y0) * static_cast<double>(steps);
        // The last row gives t == steps; capping `i` keeps ramp[i + 1] in range and yields level
        // 16, the pure last colour. With five colours, t = 4 becomes i = 3 and level 16.
        std::size_t i = std::min(steps - 1, static_cast<std::size_t>(t));
        int level = static_cast<int>(std::lround((t - i) * 16));
        for (int x = x0; x <= x1; ++x) put(img, x, y, dither_on(x, y, level) ? ramp[i + 1] : ramp[i]);
    }
}

void bevel_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t light, std::uint8_t face,
                std::uint8_t dark, bool sunk) {
    if (sunk) std::swap(light, dark);
    fill_rect(img, x0, y0, x1, y1, face);
    hline(img, x0, x1, y0, light);
    vline(img, x0, y0, y1, light);
    // The dark lines start one pixel in, so the top right and bottom left corners keep the light
    // colour and only the bottom right one is dark.
    hline(img, x0 + 1, x1, y1, dark);
    vline(img, x1, y0 + 1, y1, dark);
}

// Tests every pixel of the image at its centre, so an ellipse with cx = 4 and rx = 4 spans columns
// 0 to 7 evenly.
void fill_shape(IndexedImage& img, const Inside& inside, std::uint8_t c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (inside(x + 0.5, y + 0.5)) img.at(x, y) = c & 15;
}

void fill_ellipse(IndexedImage& img, double cx, double cy, double rx, double ry, std::uint8_t c) {
    fill_shape(
        img,
        [&](double x, double y) {
            double u = (x - cx) / rx, v = (y - cy) / ry;
            return u * u + v * v <= 1.0;
        },
        c);
}

// Even-odd rule: counts the edges crossed to the right of the point, with `j` trailing `i` so that
// the last point joins the first.
bool in_polygon(const std::vector<Point>& poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // Comparing with > on both ends counts a shared vertex once and skips level edges, so the
        // division never meets a zero height.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

void fill_polygon(IndexedImage& img, const std::vector<Point>& poly, std::uint8_t c) {
    if (poly.size() < 3) return;
    fill_shape(
        img, [&](double x, double y) { return in_polygon(poly, x, y); }, c);
}

Mask sample_mask(int w, int h, const Inside& inside) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
            // A pixel is in when at least half of its 16 sub-samples are.
            m.set(x, y, hits >= 8);
        }
    return m;
}

namespace {

// Distance of every pixel of the mask to the nearest pixel outside, in
// horizontal pixel units (a vertical step counts PIXEL_ASPECT), by two
// chamfer passes.
std::vector<double> inner_distance(const Mask& m) {
    const double big = 1e9;
    const double dh = 1.0, dv = PIXEL_ASPECT, dd = std::sqrt(1.0 + PIXEL_ASPECT * PIXEL_ASPECT);
    std::vector<double> d(m.bits.size());  // one distance a point of the mask
    auto at = [&](int x, int y) -> double {
        // Beyond the mask counts as outside, so a shape touching the border gets a rim there as
        // well.
        if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0.0;
        return d[m.index(x, y)];
    };
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) d[m.index(x, y)] = m.at(x, y) ? big : 0.0;
    // This pass carries distances down from the upper and left neighbours, the next one back up
    // from the lower and right ones. Each reads values already updated in the same pass, so the
    // scan directions matter.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            double& v = d[m.index(x, y)];
            if (v == 0.0) continue;
            v = std::min({v, at(x - 1, y) + dh, at(x, y - 1) + dv, at(x - 1, y - 1) + dd, at(x + 1, y - 1) + dd});
        }
    for (int y = m.height - 1; y >= 0; --y)
        for (int x = m.width - 1; x >= 0; --x) {
            double& v = d[m.index(x, y)];
            if (v == 0.0) continue;
            v = std::min({v, at(x + 1, y) + dh, at(x, y + 1) + dv, at(x + 1, y + 1) + dd, at(x - 1, y + 1) + dd});
        }
    return d;
}

}  // namespace

void shade_mask(IndexedImage& img, const Mask& m, const Shading& s, int dx, int dy) {
    std::vector<double> d = inner_distance(m);
    auto height = [&](int x, int y) -> double {
        if (!m.at(x, y)) return 0.0;
        double v = d[m.index(x, y)];
        // With depth 3, a distance of 1 gives height 2.24 and a distance of 3 or more gives the
        // full 3.
        double t = std::min(1.0, v / s.depth);
        // A rounded profile: steep at the rim, flat on top.
        return s.depth * std::sqrt(1.0 - (1.0 - t) * (1.0 - t));
    };
    // Light from the upper left and a little from the front.
    const double lx = -0.55, ly = -0.65, lz = 0.52;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.at(x, y)) continue;
            bool edge = !m.at(x - 1, y) || !m.at(x + 1, y) || !m.at(x, y - 1) || !m.at(x, y + 1);
            std::uint8_t c;
            if (edge) {
                c = s.outline;
            } else {
                double gx = (height(x + 1, y) - height(x - 1, y)) / 2.0;
                // The rows compared are two apart, hence twice PIXEL_ASPECT, to match the
                // horizontal unit of the distances.
                double gy = (height(x, y + 1) - height(x, y - 1)) / (2.0 * PIXEL_ASPECT);
                double nx = -gx, ny = -gy, nz = 1.0;
                double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                double lum = (nx * lx + ny * ly + nz * lz) / len;  // 0.52 on flat tops
                if (lum > 0.93)
                    c = s.shine;
                else if (lum > 0.75)
                    c = s.light;
                else if (lum > 0.64)
                    c = dither_on(x, y, 8) ? s.light : s.base;
                else if (lum > 0.30)
                    c = s.base;
                else if (lum > 0.10)
                    c = dither_on(x, y, 8) ? s.dark : s.base;
                else
                    c = s.dark;
            }
            // The offset is added only here; the dither above uses mask coordinates, so a shape
            // looks the same wherever it is placed.
            put(img, x + dx, y + dy, c);
        }
}

void paint_mask(IndexedImage& img, const Mask& m, std::uint8_t c, int dx, int dy) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y)) put(img, x + dx, y + dy, c);
}

void outline_mask(IndexedImage& img, const Mask& m, std::uint8_t c, int dx, int dy) {
    // Runs one pixel past the mask on each side, since the outline lies outside the shape.
    // Diagonal contact alone does not draw a point.
    for (int y = -1; y <= m.height; ++y)
        for (int x = -1; x <= m.width; ++x) {
            if (m.at(x, y)) continue;
            if (m.at(x - 1, y) || m.at(x + 1, y) || m.at(x, y - 1) || m.at(x, y + 1)) put(img, x + dx, y + dy, c);
        }
}

void blit(IndexedImage& dst, const IndexedImage& src, int x, int y, int transparent) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            std::uint8_t c = src.at(i, j);
            // `transparent` is an int, so a value no pixel can hold, such as -1, copies
            // everything.
            if (c != transparent) put(dst, x + i, y + j, c);
        }
}

IndexedImage crop(const IndexedImage& src, int x, int y, int w, int h) {
    IndexedImage out(w, h);
    // The area may reach past the source; `get` then supplies its default outside colour.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.at(i, j) = get(src, x + i, y + j);
    return out;
}

}  // namespace art
