#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

void palette_colours(const Display& display, std::uint32_t colours[16]) {
    for (int i = 0; i < 16; ++i) {
        const Rgb c = display.colour_of(i);
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }
}

void convert_page_area(const Display& display, int page, const std::uint32_t colours[16], std::uint32_t* image,
                       ScreenRect area) {
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, SCREEN_WIDTH);
    area.y1 = std::min(area.y1, SCREEN_HEIGHT);
    if (area.empty()) return;
    // The bytes of each line the area covers; the area is on the screen now.
    const auto first = static_cast<std::size_t>(area.x0 / 8), last = static_cast<std::size_t>((area.x1 + 7) / 8);
    const std::size_t base = static_cast<std::size_t>(page & 1) * PAGE_SIZE;
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* out = image + static_cast<std::size_t>(y) * SCREEN_WIDTH + first * 8;
        const std::size_t line = base + static_cast<std::size_t>(y) * BYTES_PER_LINE;
        for (std::size_t k = first; k < last; ++k) {
            const unsigned p0 = display.planes[0][line + k], p1 = display.planes[1][line + k],
                           p2 = display.planes[2][line + k], p3 = display.planes[3][line + k];
            for (int bit = 7; bit >= 0; --bit) {
                const unsigned index =
                    ((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 | ((p2 >> bit) & 1) << 2 | ((p3 >> bit) & 1) << 3;
                *out++ = colours[index];
            }
        }
    }
}

ScreenRect fit_rect(int w, int h, int aspect_w, int aspect_h) {
    if (w <= 0 || h <= 0 || aspect_w <= 0 || aspect_h <= 0) return {};
    const int fit_w = static_cast<int>(std::min<long long>(w, static_cast<long long>(h) * aspect_w / aspect_h));
    const int fit_h = static_cast<int>(static_cast<long long>(fit_w) * aspect_h / aspect_w);
    const int x = (w - fit_w) / 2, y = (h - fit_h) / 2;
    return {x, y, x + fit_w, y + fit_h};
}

std::vector<SharpScaler::Tap> SharpScaler::taps(int out_size, int screen_size) {
    // The screen enlarged by the smallest whole factor that reaches the
    // output, then sampled linearly at the centre of each output pixel, in
    // 16.16 fixed point with weights of 1/128 (a renderer's linear filter).
    const long long factor = std::max(1, (out_size + screen_size - 1) / screen_size);
    const long long big = factor * screen_size;
    const long long step = (big << 16) / out_size;
    const long long origin = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> result(static_cast<std::size_t>(out_size));
    for (int x = 0; x < out_size; ++x) {
        const long long at = origin + step * x;
        long long i = 0, weight = 0;  // the left edge holds the first pixel
        if (at >= 0) {
            i = at >> 16;
            weight = (at >> 9) & (FULL_WEIGHT - 1);
            if (i > big - 2) {  // the right edge holds the last pixel
                i = big - 1;
                weight = 0;
            }
        }
        const auto a = static_cast<std::uint16_t>(i / factor);
        const auto b = static_cast<std::uint16_t>(std::min<long long>((i + 1) / factor, screen_size - 1));
        result[static_cast<std::size_t>(x)] =
            a == b || weight == 0 ? Tap{a, a, 0} : Tap{a, b, static_cast<std::uint16_t>(weight)};
    }
    return result;
}

bool SharpScaler::set_target(ScreenRect target) {
    if (target.empty()) {
        target_ = {};
        columns_.clear();
        rows_.clear();
        return false;
    }
    if (target == target_) return true;
    target_ = target;
    columns_ = taps(target.x1 - target.x0, SCREEN_WIDTH);
    rows_ = taps(target.y1 - target.y0, SCREEN_HEIGHT);
    row_a_.assign(columns_.size(), 0);
    row_b_.assign(columns_.size(), 0);
    return true;
}

void SharpScaler::span(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    // Taps never go backwards, so the ones that read [from, to) are a run.
    const auto begin =
        std::lower_bound(taps.begin(), taps.end(), from, [](const Tap& t, int v) { return std::max(t.a, t.b) < v; });
    const auto end = std::lower_bound(begin, taps.end(), to, [](const Tap& t, int v) { return t.a < v; });
    first = static_cast<int>(begin - taps.begin());
    last = static_cast<int>(end - taps.begin());
}

ScreenRect SharpScaler::output_area(ScreenRect area) const {
    if (target_.empty() || area.empty()) return {};
    int x0, x1, y0, y1;
    span(columns_, area.x0, area.x1, x0, x1);
    span(rows_, area.y0, area.y1, y0, y1);
    const ScreenRect out{target_.x0 + x0, target_.y0 + y0, target_.x0 + x1, target_.y0 + y1};
    return out.empty() ? ScreenRect{} : out;
}

namespace {

// A pixel's three channels 16 bits apart, room for a channel times a weight.
inline std::uint64_t spread(std::uint32_t c) {
    return (static_cast<std::uint64_t>(c >> 16 & 0xFF) << 32) | (static_cast<std::uint64_t>(c >> 8 & 0xFF) << 16) |
           (c & 0xFF);
}

}  // namespace

void SharpScaler::scale(const std::uint32_t* image, std::uint32_t* pixels, int pitch, ScreenRect out) const {
    out.x0 = std::max(out.x0, target_.x0);
    out.y0 = std::max(out.y0, target_.y0);
    out.x1 = std::min(out.x1, target_.x1);
    out.y1 = std::min(out.y1, target_.y1);
    if (out.empty()) return;
    const int cx0 = out.x0 - target_.x0, cx1 = out.x1 - target_.x0;
    const auto width = static_cast<std::size_t>(cx1 - cx0);
    // One screen row enlarged across the columns asked for, each channel
    // times FULL_WEIGHT (the sum of its two weights), not yet divided.
    auto widen = [&](int screen_row, std::uint64_t* row) {
        const std::uint32_t* src = image + static_cast<std::size_t>(screen_row) * SCREEN_WIDTH;
        for (int c = cx0; c < cx1; ++c) {
            const Tap& t = columns_[static_cast<std::size_t>(c)];
            *row++ = t.weight ? spread(src[t.a]) * (FULL_WEIGHT - t.weight) + spread(src[t.b]) * t.weight
                              : spread(src[t.a]) * FULL_WEIGHT;
        }
    };
    // The two widened rows last made, by screen row; consecutive output
    // rows mostly read the same ones.
    int have_a = -1, have_b = -1;
    std::uint64_t* row_a = row_a_.data();
    std::uint64_t* row_b = row_b_.data();
    auto widened = [&](int screen_row) -> const std::uint64_t* {
        if (screen_row == have_a) return row_a;
        if (screen_row == have_b) return row_b;
        // Replace the older one: rows only go forwards, and the row just
        // made stays for the second read of a blended output row.
        if (have_a < have_b || have_a < 0) {
            widen(screen_row, row_a);
            have_a = screen_row;
            return row_a;
        }
        widen(screen_row, row_b);
        have_b = screen_row;
        return row_b;
    };
    constexpr unsigned SHIFT = 14;  // two weights of 1/128
    for (int y = out.y0; y < out.y1; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y - target_.y0)];
        std::uint32_t* dst = pixels + static_cast<std::ptrdiff_t>(y) * pitch + out.x0;
        if (!t.weight) {
            const std::uint64_t* row = widened(t.a);
            for (std::size_t i = 0; i < width; ++i) {
                const std::uint64_t v = row[i];
                dst[i] = 0xFF000000u | static_cast<std::uint32_t>((v >> (32 + SHIFT - 7)) & 0xFF) << 16 |
                         static_cast<std::uint32_t>((v >> (16 + SHIFT - 7)) & 0xFF) << 8 |
                         static_cast<std::uint32_t>((v >> (SHIFT - 7)) & 0xFF);
            }
            continue;
        }
        const std::uint64_t* upper = widened(t.a);
        const std::uint64_t* lower = widened(t.b);
        const std::uint32_t keep = FULL_WEIGHT - t.weight, take = t.weight;
        for (std::size_t i = 0; i < width; ++i) {
            const std::uint64_t u = upper[i], l = lower[i];
            auto channel = [&](unsigned at) {
                const auto cu = static_cast<std::uint32_t>(u >> at & 0xFFFF),
                           cl = static_cast<std::uint32_t>(l >> at & 0xFFFF);
                return ((cu * keep + cl * take) >> SHIFT) & 0xFF;
            };
            dst[i] = 0xFF000000u | channel(32) << 16 | channel(16) << 8 | channel(0);
        }
    }
}
