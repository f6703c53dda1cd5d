// The full-range YCbCr of the JPEG file interchange format as the swatch columns darken their
// lines with it. Components are rounded halves-to-even and clamped to 0..255; the way back
// floors each channel and clamps it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/PixelBuffer.h"

namespace bw {

namespace jfif {

struct Components {
    int y = 0, cb = 0, cr = 0;
};

inline int ClampByte(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }

inline Components FromRgb(int r, int g, int b) {
    auto round = [](double v) { return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255); };
    return {round(0.299 * r + 0.587 * g + 0.114 * b), round(-0.168736 * r - 0.331264 * g + 0.5 * b + 128),
            round(0.5 * r - 0.418688 * g - 0.081312 * b + 128)};
}

// Back to red, green, blue; `y` may lie outside 0..255 (a lowered luma), the channels never do.
inline void ToRgb(int y, int cb, int cr, int& r, int& g, int& b) {
    r = ClampByte(std::floor(y + 1.402 * (cr - 128)));
    g = ClampByte(std::floor(y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)));
    b = ClampByte(std::floor(y + 1.772 * (cb - 128)));
}

}  // namespace jfif

// A window colour (red in the low byte) with its luma lowered by `amount`.
inline WindowColour DarkenWindowColour(WindowColour c, int amount = 16) {
    const jfif::Components v = jfif::FromRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    int r, g, b;
    jfif::ToRgb(v.y - amount, v.cb, v.cr, r, g, b);
    return static_cast<WindowColour>(r | g << 8 | b << 16);
}

}  // namespace bw
