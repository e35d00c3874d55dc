// A small raster toolkit over images of colour indices: the art is drawn in
// code with these, in 16 colours, with ordered dithering standing in for the
// shades the palette lacks.
//
// Coordinates are pixels; rectangles are inclusive of both corners. Drawing
// outside the image is clipped. Shapes given in floating point are sampled
// at pixel centres. EGA pixels are about 1.37 times as tall as wide, so
// round things are drawn with a horizontal radius 1.37 times the vertical.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "assets/library_writer.h"

namespace art {

constexpr double PIXEL_ASPECT = 1.37;

struct Point {
    double x;
    double y;
};

// A shape as a test of a point (x, y) in pixel coordinates.
using Inside = std::function<bool(double x, double y)>;

// One of 17 levels of an ordered 4 x 4 dither: true where a pixel takes the
// second colour of a mix with `level` sixteenths of it.
bool dither_on(int x, int y, int level);

void put(IndexedImage& img, int x, int y, std::uint8_t c);
std::uint8_t get(const IndexedImage& img, int x, int y, std::uint8_t outside = 0);

void fill_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c);
void frame_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c);
void hline(IndexedImage& img, int x0, int x1, int y, std::uint8_t c);
void vline(IndexedImage& img, int x, int y0, int y1, std::uint8_t c);
void line(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c);

// A mix of two colours over a rectangle: `level` sixteenths of `b`.
void dither_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t a, std::uint8_t b, int level);

// A vertical blend through the colours of `ramp`, top to bottom, dithered.
void gradient_rect(IndexedImage& img, int x0, int y0, int x1, int y1, const std::vector<std::uint8_t>& ramp);

// A raised (or, with `sunk`, recessed) panel: light edges up and left, dark
// edges down and right, `face` inside.
void bevel_rect(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t light, std::uint8_t face,
                std::uint8_t dark, bool sunk = false);

void fill_shape(IndexedImage& img, const Inside& inside, std::uint8_t c);
void fill_ellipse(IndexedImage& img, double cx, double cy, double rx, double ry, std::uint8_t c);
void fill_polygon(IndexedImage& img, const std::vector<Point>& poly, std::uint8_t c);
bool in_polygon(const std::vector<Point>& poly, double x, double y);

// A boolean image of where a shape lies, for outlining and shading.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    Mask(int w, int h) : width(w), height(h), bits(index(0, h), 0) {}
    // Where point (x, y) of the mask stands in `bits`; x and y on the mask.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[index(x, y)]; }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height) bits[index(x, y)] = on;
    }
};

// A shape sampled at 4 x 4 points per pixel; a pixel is in when at least
// half of them are.
Mask sample_mask(int w, int h, const Inside& inside);

// Lighting for a shape lit from the upper left: the colours from the shadow
// side to the lit side and the specular spot.
struct Shading {
    std::uint8_t outline;
    std::uint8_t dark;
    std::uint8_t base;
    std::uint8_t light;
    std::uint8_t shine;
    double depth;  // bevel depth in pixels; large values round the shape like a ball
};

// Paints the mask as a lit solid: outline round its edge, the interior
// shaded by the slope of a height field that rises `depth` pixels from the
// edge inwards.
void shade_mask(IndexedImage& img, const Mask& mask, const Shading& s, int dx = 0, int dy = 0);

// Paints the pixels of the mask, shifted, in one colour (a drop shadow).
void paint_mask(IndexedImage& img, const Mask& mask, std::uint8_t c, int dx = 0, int dy = 0);

// A one-pixel outline round the outside of the mask.
void outline_mask(IndexedImage& img, const Mask& mask, std::uint8_t c, int dx = 0, int dy = 0);

// Copies `src` into `dst` at (x, y); pixels of colour `transparent` (when it
// is 0..15) are left out.
void blit(IndexedImage& dst, const IndexedImage& src, int x, int y, int transparent = -1);

// Part of an image.
IndexedImage crop(const IndexedImage& src, int x, int y, int w, int h);

}  // namespace art
