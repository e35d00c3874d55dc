// From the planar page to the pixels of a window: conversion of changed
// areas to 32-bit colour, and the sharp scaler that enlarges the 640 x 350
// picture to a window rectangle of any size. The scaler enlarges by whole
// pixels and blends two neighbours only where a screen pixel's edge falls
// inside a window pixel, the look of a whole-multiple enlargement smoothed
// down to the window. Both work on the changed parts alone, so a frame
// costs in proportion to what changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display.h"

// 0xFFRRGGBB of the 16 palette indices under the display's palette.
void palette_colours(const Display& display, std::uint32_t colours[16]);

// Converts `area` of the page into `image` (SCREEN_WIDTH x SCREEN_HEIGHT
// pixels of 0xFFRRGGBB, row after row), widened to whole bytes of 8 pixels.
void convert_page_area(const Display& display, int page, const std::uint32_t colours[16], std::uint32_t* image,
                       ScreenRect area);

// The largest rectangle of the shape aspect_w : aspect_h within a w x h
// output, centred (whole pixels; the bands left over stay black).
ScreenRect fit_rect(int w, int h, int aspect_w, int aspect_h);

class SharpScaler {
public:
    // The picture fills `target`, a rectangle of the output; false (and
    // nothing to draw) when it is empty.
    bool set_target(ScreenRect target);
    const ScreenRect& target() const { return target_; }
    // The output rectangle whose pixels depend on the screen area `area`.
    ScreenRect output_area(ScreenRect area) const;
    // Writes `out` (cut to the target) of the output, whose pixels start at
    // `pixels` with `pitch` pixels a row, from the converted image.
    void scale(const std::uint32_t* image, std::uint32_t* pixels, int pitch, ScreenRect out) const;

private:
    // One output column or row: screen pixel a, with weight/FULL_WEIGHT of
    // screen pixel b blended in (weight 0: a alone).
    static constexpr std::uint32_t FULL_WEIGHT = 128;
    struct Tap {
        std::uint16_t a, b;
        std::uint16_t weight;
    };
    static std::vector<Tap> taps(int out_size, int screen_size);
    // First and one-past-last output index whose tap reads a screen pixel
    // in [from, to).
    static void span(const std::vector<Tap>& taps, int from, int to, int& first, int& last);

    ScreenRect target_{};
    std::vector<Tap> columns_, rows_;
    mutable std::vector<std::uint64_t> row_a_, row_b_;
};
