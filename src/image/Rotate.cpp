#include "image/Rotate.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace bw {
namespace {

// The nearest whole number to a 32-bit float, halves to even (the default rounding mode).
inline int RoundFloat(float v) {
#if defined(__SSE__) || defined(_M_X64)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return static_cast<int>(std::nearbyint(v));
#endif
}

inline int RoundDouble(double v) { return static_cast<int>(std::nearbyint(v)); }

void Report(const ImageProgress& progress, int row, int rows) {
    if (progress) progress(static_cast<float>(row) / static_cast<float>(rows));
}

}  // namespace

void RotateQuarter(PixelBuffer& picture, Turn turn, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelBuffer out(h, w);
    const PixelColour* src = picture.pixels.data();
    // Result row r (0-based) is a column of the source: clockwise, column r read from the bottom
    // up; counter-clockwise, column w - 1 - r read from the top down.
    for (int r = 0; r < w; ++r) {
        PixelColour* dst = out.pixels.data() + static_cast<std::size_t>(r) * h;
        if (turn == Turn::Clockwise) {
            const PixelColour* s = src + static_cast<std::size_t>(h - 1) * w + r;
            for (int k = 0; k < h; ++k, s -= w) dst[k] = *s;
        } else {
            const PixelColour* s = src + (w - 1 - r);
            for (int k = 0; k < h; ++k, s += w) dst[k] = *s;
        }
        Report(progress, r + 1, w);
    }
    picture = std::move(out);
}

AngleRotation RotationFor(int width, int height, int degrees) {
    AngleRotation r;
    // The factor is the decimal 0.01745329, not a finer pi / 180.
    r.c = static_cast<float>(std::cos(degrees * 0.01745329));
    r.s = static_cast<float>(std::sin(degrees * 0.01745329));
    const double c = r.c, s = r.s;
    r.width = RoundDouble(std::abs(height * s) + std::abs(width * c));
    r.height = RoundDouble(std::abs(width * s) + std::abs(height * c));
    if (degrees >= 0) r.cOffset = RoundDouble(width * s);
    else r.b = RoundDouble(-height * s);
    return r;
}

void RotateByAngle(PixelBuffer& picture, int degrees, const ImageProgress& progress) {
    const AngleRotation g = RotationFor(picture.width, picture.height, degrees);
    const int w = picture.width, h = picture.height;
    PixelBuffer out(g.width, g.height);
    const float c = g.c, s = g.s;
    const double B = g.b, C = g.cOffset;
    // Every update of the two accumulators is a 32-bit float operation.
    float u = static_cast<float>(C * s - B * c + 0.5);
    float v = static_cast<float>(-B * s - C * c + 0.5);
    const PixelColour* src = picture.pixels.data();
    for (int r = 0; r < g.height; ++r) {
        u = u - s;
        v = v + c;
        float uu = u, vv = v;
        PixelColour* dst = out.pixels.data() + static_cast<std::size_t>(r) * g.width;
        for (int k = 0; k < g.width; ++k) {
            uu = uu + c;
            vv = vv + s;
            const int sx = RoundFloat(uu), sy = RoundFloat(vv);
            dst[k] = (sx >= 1 && sx <= w && sy >= 1 && sy <= h)
                         ? src[static_cast<std::size_t>(sy - 1) * w + static_cast<std::size_t>(sx - 1)]
                         : FillGrey;
        }
        Report(progress, r + 1, g.height);
    }
    picture = std::move(out);
}

void MirrorPicture(PixelBuffer& picture, bool vertical, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    if (vertical) {
        // The rows written back in reverse order in one piece.
        for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(picture.pixels.begin() + static_cast<std::ptrdiff_t>(top) * w,
                             picture.pixels.begin() + static_cast<std::ptrdiff_t>(top + 1) * w,
                             picture.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * w);
        return;
    }
    for (int y = 0; y < h; ++y) {
        auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w;
        std::reverse(row, row + w);
        Report(progress, y + 1, h);
    }
}

}  // namespace bw
