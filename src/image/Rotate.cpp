#include "image/Rotate.h"

#include <algorithm>
#include <cmath>

#include "image/Rounding.h"

namespace bw {
namespace {

inline int RoundDouble(double v) { return static_cast<int>(std::nearbyint(v)); }

// Square tiles of the result, walked so that the source pixels they read stay in the cache.
constexpr int Tile = 64;

void Report(const ImageProgress& progress, int row, int rows) {
    if (progress) progress(static_cast<float>(row) / static_cast<float>(rows));
}

}  // namespace

void RotateQuarter(PixelBuffer& picture, Turn turn, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelBuffer out(h, w);
    const PixelColour* src = picture.pixels.data();
    // Result row r (0-based) is a column of the source: clockwise, column r read from the bottom
    // up; counter-clockwise, column w - 1 - r read from the top down. Copied tile by tile.
    for (int r0 = 0; r0 < w; r0 += Tile) {
        const int r1 = std::min(r0 + Tile, w);
        for (int k0 = 0; k0 < h; k0 += Tile) {
            const int k1 = std::min(k0 + Tile, h);
            for (int r = r0; r < r1; ++r) {
                PixelColour* dst = out.pixels.data() + static_cast<std::size_t>(r) * h;
                if (turn == Turn::Clockwise) {
                    for (int k = k0; k < k1; ++k) dst[k] = src[static_cast<std::size_t>(h - 1 - k) * w + r];
                } else {
                    for (int k = k0; k < k1; ++k) dst[k] = src[static_cast<std::size_t>(k) * w + (w - 1 - r)];
                }
            }
        }
        for (int r = r0; r < r1; ++r) Report(progress, r + 1, w);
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

void RotateByAngle(PixelBuffer& picture, int degrees, RemovedFill corners, const ImageProgress& progress) {
    const PixelColour uncovered = FillColour(corners);
    const AngleRotation g = RotationFor(picture.width, picture.height, degrees);
    const int w = picture.width, h = picture.height;
    PixelBuffer out(g.width, g.height);
    const float c = g.c, s = g.s;
    const double B = g.b, C = g.cOffset;
    // Every update of the two accumulators is a 32-bit float operation.
    float u = static_cast<float>(C * s - B * c + 0.5);
    float v = static_cast<float>(-B * s - C * c + 0.5);
    const PixelColour* src = picture.pixels.data();
    // The rows are walked a band of Tile rows at a time, Tile columns of each row in turn: every
    // row still adds its increments one column after the other, from its own start.
    float uu[Tile], vv[Tile];
    for (int r0 = 0; r0 < g.height; r0 += Tile) {
        const int rows = std::min(Tile, g.height - r0);
        for (int i = 0; i < rows; ++i) {
            u = u - s;
            v = v + c;
            uu[i] = u;
            vv[i] = v;
        }
        for (int k0 = 0; k0 < g.width; k0 += Tile) {
            const int k1 = std::min(k0 + Tile, g.width);
            // 1 <= sx <= w and 1 <= sy <= h, each as one unsigned comparison.
            auto pixel = [&](float a, float b) {
                const auto x = static_cast<unsigned>(RoundEven(a) - 1), y = static_cast<unsigned>(RoundEven(b) - 1);
                return x < static_cast<unsigned>(w) && y < static_cast<unsigned>(h)
                           ? src[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]
                           : uncovered;
            };
            int i = 0;
            // Four rows side by side: their additions do not wait for one another.
            for (; i + 4 <= rows; i += 4) {
                PixelColour* d0 = out.pixels.data() + static_cast<std::size_t>(r0 + i) * g.width;
                PixelColour* d1 = d0 + g.width;
                PixelColour* d2 = d1 + g.width;
                PixelColour* d3 = d2 + g.width;
                float a0 = uu[i], b0 = vv[i], a1 = uu[i + 1], b1 = vv[i + 1];
                float a2 = uu[i + 2], b2 = vv[i + 2], a3 = uu[i + 3], b3 = vv[i + 3];
                for (int k = k0; k < k1; ++k) {
                    a0 = a0 + c;
                    b0 = b0 + s;
                    a1 = a1 + c;
                    b1 = b1 + s;
                    a2 = a2 + c;
                    b2 = b2 + s;
                    a3 = a3 + c;
                    b3 = b3 + s;
                    d0[k] = pixel(a0, b0);
                    d1[k] = pixel(a1, b1);
                    d2[k] = pixel(a2, b2);
                    d3[k] = pixel(a3, b3);
                }
                uu[i] = a0, vv[i] = b0, uu[i + 1] = a1, vv[i + 1] = b1;
                uu[i + 2] = a2, vv[i + 2] = b2, uu[i + 3] = a3, vv[i + 3] = b3;
            }
            for (; i < rows; ++i) {
                PixelColour* dst = out.pixels.data() + static_cast<std::size_t>(r0 + i) * g.width;
                float a = uu[i], b = vv[i];
                for (int k = k0; k < k1; ++k) {
                    a = a + c;
                    b = b + s;
                    dst[k] = pixel(a, b);
                }
                uu[i] = a;
                vv[i] = b;
            }
        }
        for (int i = 0; i < rows; ++i) Report(progress, r0 + i + 1, g.height);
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
