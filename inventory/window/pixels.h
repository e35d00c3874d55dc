// Lengths of the window's layout: laid out at the design size (scale 1)
// and drawn at the window's scale, rounded to the nearest pixel.
#pragma once

namespace belvane::window {

// `unscaled` design units in pixels at `scale`.
inline int px(double unscaled, double scale) { return static_cast<int>(unscaled * scale + 0.5); }

// The other way round: `pixels` at `scale` in design units.
inline int unscaled_px(double pixels, double scale) { return static_cast<int>(pixels / scale + 0.5); }

}  // namespace belvane::window
