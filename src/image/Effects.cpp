#include "image/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "image/ColourSpace.h"

namespace bw {
namespace {

inline int R(PixelColour p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int G(PixelColour p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int B(PixelColour p) { return static_cast<int>(p & 0xFF); }
inline PixelColour Rgb(int r, int g, int b) {
    return static_cast<PixelColour>(r) << 16 | static_cast<PixelColour>(g) << 8 | static_cast<PixelColour>(b);
}

inline int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// sum / k to the nearest whole number, halves to even (k > 0, sum >= 0).
inline int RoundedMean(int sum, int k) {
    const int q = sum / k, r = sum % k;
    return q + ((2 * r > k || (2 * r == k && (q & 1))) ? 1 : 0);
}

void Report(const ImageProgress& progress, float fraction) {
    if (progress) progress(fraction);
}

constexpr PixelColour White = 0x00FFFFFF;

}  // namespace

int Luma(int r, int g, int b) { return Round(0.707 * g + 0.222 * r + 0.071 * b); }

void SmoothPicture(PixelBuffer& picture, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelColour* px = picture.pixels.data();
    for (int y = 0; y < h; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        const PixelColour* up = y > 0 ? row - w : nullptr;
        const PixelColour* down = y + 1 < h ? row + w : nullptr;
        const int kRow = (up ? 1 : 0) + (down ? 1 : 0);
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, k = kRow;
            auto add = [&](PixelColour p) {
                r += R(p);
                g += G(p);
                b += B(p);
            };
            // The left and upper neighbours hold their smoothed values already.
            if (x > 0) add(row[x - 1]), ++k;
            if (x + 1 < w) add(row[x + 1]), ++k;
            if (up) add(up[x]);
            if (down) add(down[x]);
            if (k == 0) continue;
            row[x] = Rgb(RoundedMean(r, k), RoundedMean(g, k), RoundedMean(b, k));
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(h));
    }
}

void ContourEffect(PixelBuffer& picture, int mode, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return;
    const int t = mode == Sharpen ? 20 : 15;
    const PixelColour* src = picture.pixels.data();

    // Every grey level first: the test needs the neighbours' as they were.
    std::vector<std::int16_t> grey(picture.pixels.size());
    for (int y = 0; y < h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = src[at + x];
            grey[at + x] = static_cast<std::int16_t>(Luma(R(p), G(p), B(p)));
        }
        Report(progress, static_cast<float>((y + 1) * 0.5 / h));
    }

    const bool whiteGround = mode == OnlyBlackContours || mode == OnlyContours;
    PixelBuffer out(w, h);
    PixelColour* dst = out.pixels.data();
    for (int y = 0; y < h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w;
        const bool borderRow = y == 0 || y == h - 1;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at + x;
            const PixelColour p = src[i];
            const PixelColour ground = whiteGround ? White : p;
            if (borderRow || x == 0 || x == w - 1) {
                dst[i] = ground;
                continue;
            }
            const int g = grey[i];
            auto far = [&](std::ptrdiff_t d) { return std::abs(grey[static_cast<std::size_t>(i + d)] - g) > t; };
            const std::ptrdiff_t W = w;
            const bool contour = (far(W - 1) && far(-W + 1)) || (far(-W - 1) && far(W + 1)) ||
                                 (far(-W) && far(W)) || (far(-1) && far(1));
            if (!contour) {
                dst[i] = ground;
                continue;
            }
            switch (mode) {
                case Sharpen: {
                    const jfif::Components c = jfif::FromRgb(R(p), G(p), B(p));
                    int r, gg, b;
                    jfif::ToRgb(c.y - 16, c.cb, c.cr, r, gg, b);
                    dst[i] = Rgb(r, gg, b);
                    break;
                }
                case AddBlackContours:
                case OnlyBlackContours: dst[i] = 0; break;
                default: dst[i] = Rgb(g, g, g); break;
            }
        }
        Report(progress, static_cast<float>((static_cast<double>(y + 1) / h + 1) * 0.5));
    }
    picture = std::move(out);
}

void TintPicture(PixelBuffer& picture, int tint, const ImageProgress& progress) {
    // The new colour depends on h alone: one table for the whole picture.
    const bool bySum = tint == TintRed || tint == TintBlue;
    std::array<PixelColour, 766> table{};
    for (int h = 0; h <= (bySum ? 765 : 255); ++h) {
        const int d = (h - 255) / 2;
        switch (tint) {
            case TintRed: table[h] = h <= 255 ? Rgb(h, 0, 0) : Rgb(255, d, d); break;
            case TintBlue: table[h] = h <= 255 ? Rgb(0, 0, h) : Rgb(d, d, 255); break;
            case TintSepia: table[h] = Rgb(std::min(h + 32, 255), h, std::max(h - 25, 0)); break;
            case TintGold: table[h] = Rgb(h, Round(h * 0.94), Round(h * 0.5)); break;
            case TintPink: table[h] = Rgb(h, Round(h * 0.5), Round(h * 0.75)); break;
            case TintBrown: table[h] = Rgb(h, Round(h * 0.5), Round(h * 0.5)); break;
            default: return;
        }
    }
    const int w = picture.width, hh = picture.height;
    PixelColour* px = picture.pixels.data();
    for (int y = 0; y < hh; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = row[x];
            const int h = bySum ? R(p) + G(p) + B(p) : std::min(Luma(R(p), G(p), B(p)), 255);
            row[x] = table[static_cast<std::size_t>(h)];
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(hh));
    }
}

void ToneStep(PixelBuffer& picture, int step, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelColour* px = picture.pixels.data();
    // Neighbouring pixels often share a colour: the last one is kept.
    PixelColour last = 0xFFFFFFFF, lastOut = 0;
    for (int y = 0; y < h; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = row[x] & 0xFFFFFF;
            if (p == last) {
                row[x] = lastOut;
                continue;
            }
            const int r = R(p), g = G(p), b = B(p);
            // JFIF, rounded but not clamped.
            int Y = Round(0.299 * r + 0.587 * g + 0.114 * b);
            const int cb = Round(-0.168736 * r - 0.331264 * g + 0.5 * b + 128);
            const int cr = Round(0.5 * r - 0.418688 * g - 0.081312 * b + 128);
            switch (step) {
                case 1: Y = Y <= 127 ? Y - 8 : Y + 8; break;
                case -1: Y = Y <= 127 ? Y + 8 : Y - 8; break;
                case 2: Y = Round(Y * 1.2); break;
                case -2: Y = Round(Y * 0.8); break;
                default: break;
            }
            int nr, ng, nb;
            jfif::ToRgb(Y, cb, cr, nr, ng, nb);
            last = p;
            lastOut = Rgb(nr, ng, nb);
            row[x] = lastOut;
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(h));
    }
}

}  // namespace bw
