#include "image/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "image/ColourSpace.h"
#include "image/Fabric.h"
#include "image/Rounding.h"

namespace bw {
namespace {

inline int R(PixelColour p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int G(PixelColour p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int B(PixelColour p) { return static_cast<int>(p & 0xFF); }
inline PixelColour Rgb(int r, int g, int b) {
    return static_cast<PixelColour>(r) << 16 | static_cast<PixelColour>(g) << 8 | static_cast<PixelColour>(b);
}

inline int Round(double v) { return RoundEven(v); }

// The products of the luma and of the JFIF conversions, one table per channel: a table holds
// exactly the double each product gives, and the sums are taken in the order of the formulas,
// so the results are those of the formulas.
struct Tables {
    std::array<double, 256> lumaR, lumaG, lumaB;  // 0.222 R, 0.707 G, 0.071 B
    std::array<double, 256> yR, yG, yB;           // 0.299 R, 0.587 G, 0.114 B
    std::array<double, 256> cbR, cbG, cbB;        // -0.168736 R, 0.331264 G, 0.5 B
    std::array<double, 256> crR, crG, crB;        // 0.5 R, 0.418688 G, 0.081312 B
    std::array<double, 257> rCr, gCb, gCr, bCb;   // 1.402 (Cr-128), 0.344136 (Cb-128), ...
    Tables() {
        for (int i = 0; i < 256; ++i) {
            lumaR[i] = 0.222 * i;
            lumaG[i] = 0.707 * i;
            lumaB[i] = 0.071 * i;
            yR[i] = 0.299 * i;
            yG[i] = 0.587 * i;
            yB[i] = 0.114 * i;
            cbR[i] = -0.168736 * i;
            cbG[i] = 0.331264 * i;
            cbB[i] = 0.5 * i;
            crR[i] = 0.5 * i;
            crG[i] = 0.418688 * i;
            crB[i] = 0.081312 * i;
        }
        for (int i = 0; i <= 256; ++i) {
            rCr[i] = 1.402 * (i - 128);
            gCb[i] = 0.344136 * (i - 128);
            gCr[i] = 0.714136 * (i - 128);
            bCb[i] = 1.772 * (i - 128);
        }
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

inline int FastLuma(const Tables& t, int r, int g, int b) { return Round(t.lumaG[g] + t.lumaR[r] + t.lumaB[b]); }

inline int Byte(int v) { return std::clamp(v, 0, 255); }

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

int Luma(int r, int g, int b) { return FastLuma(T(), r, g, b); }

void SmoothPicture(PixelBuffer& picture, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelColour* px = picture.pixels.data();
    for (int y = 0; y < h; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        const PixelColour* up = y > 0 ? row - w : nullptr;
        const PixelColour* down = y + 1 < h ? row + w : nullptr;
        // Any pixel with fewer than four neighbours, or with fabric about it: channel by channel.
        // Fabric stays, and is no neighbour: the mean is that of the picture pixels around.
        auto edge = [&](int x) {
            if (IsFabric(row[x])) return;
            int r = 0, g = 0, b = 0, k = 0;
            auto add = [&](PixelColour p) {
                if (IsFabric(p)) return;
                r += R(p);
                g += G(p);
                b += B(p);
                ++k;
            };
            // The left and upper neighbours hold their smoothed values already.
            if (x > 0) add(row[x - 1]);
            if (x + 1 < w) add(row[x + 1]);
            if (up) add(up[x]);
            if (down) add(down[x]);
            if (k > 0) row[x] = NotFabric(Rgb(RoundedMean(r, k), RoundedMean(g, k), RoundedMean(b, k)));
        };
        if (!up || !down || w < 3) {
            for (int x = 0; x < w; ++x) edge(x);
        } else {
            edge(0);
            // Four neighbours: the channels summed side by side in one word (red and blue ten bits
            // apart from green), then each quarter rounded to even: (sum + 1 + (sum / 4 odd)) / 4.
            for (int x = 1; x + 1 < w; ++x) {
                const PixelColour a = row[x - 1], b = row[x + 1], c = up[x], d = down[x];
                if (IsFabric(row[x]) | IsFabric(a) | IsFabric(b) | IsFabric(c) | IsFabric(d)) {
                    edge(x);
                    continue;
                }
                const std::uint32_t rb = (a & 0xFF00FF) + (b & 0xFF00FF) + (c & 0xFF00FF) + (d & 0xFF00FF);
                const std::uint32_t g = (a & 0xFF00) + (b & 0xFF00) + (c & 0xFF00) + (d & 0xFF00);
                const std::uint32_t rbOut = ((rb + 0x10001 + ((rb >> 2) & 0x10001)) >> 2) & 0xFF00FF;
                const std::uint32_t gOut = ((g + 0x100 + ((g >> 2) & 0x100)) >> 2) & 0xFF00;
                row[x] = NotFabric(rbOut | gOut);
            }
            edge(w - 1);
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(h));
    }
}

void ContourEffect(PixelBuffer& picture, int mode, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return;
    const int t = mode == Sharpen ? 20 : 15;
    const PixelColour* src = picture.pixels.data();
    if (mode < Sharpen || mode > OnlyContours) return;

    // Every grey level first: the test needs the neighbours' as they were.
    const Tables& tables = T();
    std::vector<std::int16_t> grey(picture.pixels.size());
    for (int y = 0; y < h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = src[at + x];
            grey[at + x] = static_cast<std::int16_t>(FastLuma(tables, R(p), G(p), B(p)));
        }
        Report(progress, static_cast<float>((y + 1) * 0.5 / h));
    }

    const bool whiteGround = mode == OnlyBlackContours || mode == OnlyContours;
    // The second pass reads only the pixel itself and the grey levels: it writes in place.
    PixelColour* px = picture.pixels.data();
    for (int y = 0; y < h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w;
        PixelColour* row = px + at;
        // Fabric stays as it is; white ground is painted around it.
        auto ground = [](PixelColour& p) {
            if (!IsFabric(p)) p = White;
        };
        if (y == 0 || y == h - 1 || w < 3) {
            if (whiteGround) std::for_each(row, row + w, ground);
        } else {
            if (whiteGround) ground(row[0]), ground(row[w - 1]);
            const std::int16_t* gr = grey.data() + at;
            const int W = w;
            for (int x = 1; x + 1 < w; ++x) {
                const std::int16_t* gc = gr + x;
                const int g = *gc;
                // |n - g| > t as one unsigned comparison.
                auto far = [g, t](int n) { return static_cast<unsigned>(n - g + t) > static_cast<unsigned>(2 * t); };
                const bool contour = (far(gc[W - 1]) & far(gc[-W + 1])) | (far(gc[-W - 1]) & far(gc[W + 1])) |
                                     (far(gc[-W]) & far(gc[W])) | (far(gc[-1]) & far(gc[1]));
                if (IsFabric(row[x])) continue;
                if (!contour) {
                    if (whiteGround) row[x] = White;
                    continue;
                }
                switch (mode) {
                    case Sharpen: {
                        const PixelColour p = row[x];
                        const jfif::Components c = jfif::FromRgb(R(p), G(p), B(p));
                        int r, gg, b;
                        jfif::ToRgb(c.y - 16, c.cb, c.cr, r, gg, b);
                        row[x] = NotFabric(Rgb(r, gg, b));
                        break;
                    }
                    case AddBlackContours:
                    case OnlyBlackContours: row[x] = 0; break;
                    default: row[x] = Rgb(g, g, g); break;
                }
            }
        }
        Report(progress, static_cast<float>((static_cast<double>(y + 1) / h + 1) * 0.5));
    }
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
        table[h] = NotFabric(table[h]);
    }
    const int w = picture.width, hh = picture.height;
    const Tables& tables = T();
    PixelColour* px = picture.pixels.data();
    for (int y = 0; y < hh; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = row[x];
            if (IsFabric(p)) continue;
            const int h = bySum ? R(p) + G(p) + B(p) : std::min(FastLuma(tables, R(p), G(p), B(p)), 255);
            row[x] = table[static_cast<std::size_t>(h)];
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(hh));
    }
}

namespace {

// The way back from a luma Y (-16..330) and Cb, Cr (0..256), red and blue by table (each entry
// the formula's own doubles), green as Y plus a whole part of (Cb, Cr) where that is exact.
struct BackTables {
    static constexpr int YLow = -16, YHigh = 330;
    std::vector<std::uint8_t> red, blue;  // [Y - YLow][Cr], [Y - YLow][Cb]
    std::array<int, 257> kCb{}, kCr{};    // 344136 (Cb - 128), 714136 (Cr - 128): green's 10^6 parts
    BackTables() : red((YHigh - YLow + 1) * 257), blue((YHigh - YLow + 1) * 257) {
        const Tables& t = T();
        for (int y = YLow; y <= YHigh; ++y)
            for (int i = 0; i <= 256; ++i) {
                red[std::size_t((y - YLow) * 257 + i)] = static_cast<std::uint8_t>(Byte(FloorInt(y + t.rCr[i])));
                blue[std::size_t((y - YLow) * 257 + i)] = static_cast<std::uint8_t>(Byte(FloorInt(y + t.bCb[i])));
            }
        for (int i = 0; i <= 256; ++i) {
            kCb[std::size_t(i)] = 344136 * (i - 128);
            kCr[std::size_t(i)] = 714136 * (i - 128);
        }
    }
};

const BackTables& Back() {
    static const BackTables tables;
    return tables;
}

// The tone step of one colour: Y, Cb and Cr by the formulas' doubles (through the product
// tables), red and blue back by table. Green = floor(Y - 0.344136 (Cb - 128) - 0.714136 (Cr - 128))
// is Y + floor(-K / 10^6) with K = 344136 (Cb - 128) + 714136 (Cr - 128) exactly; the doubles
// stray from that by far less than 10^-6, so they agree unless -K / 10^6 is a whole number
// reached through inexact products, where the formula's doubles decide.
inline PixelColour Tone(const Tables& t, const BackTables& back, int r, int g, int b, int step) {
    int Y = Round(t.yR[r] + t.yG[g] + t.yB[b]);
    const int cb = std::clamp(Round(t.cbR[r] - t.cbG[g] + t.cbB[b] + 128), 0, 256);
    const int cr = std::clamp(Round(t.crR[r] - t.crG[g] - t.crB[b] + 128), 0, 256);
    switch (step) {
        case 1: Y = Y <= 127 ? Y - 8 : Y + 8; break;
        case -1: Y = Y <= 127 ? Y + 8 : Y - 8; break;
        case 2: Y = Round(Y * 1.2); break;
        case -2: Y = Round(Y * 0.8); break;
        default: break;
    }
    Y = std::clamp(Y, BackTables::YLow, BackTables::YHigh);
    const std::size_t row = static_cast<std::size_t>(Y - BackTables::YLow) * 257;
    const int k = back.kCb[std::size_t(cb)] + back.kCr[std::size_t(cr)];
    // floor(-k / 10^6): k lies within +-1.2 10^8.
    int q = -k / 1000000;
    const int rem = -k - q * 1000000;
    if (rem < 0) --q;
    int green;
    if (rem == 0 && k != 0) {
        const double y = Y;
        green = Byte(FloorInt(y - t.gCb[cb] - t.gCr[cr]));
    } else {
        green = Byte(Y + q);
    }
    return Rgb(back.red[row + std::size_t(cr)], green, back.blue[row + std::size_t(cb)]);
}

}  // namespace

void ToneStep(PixelBuffer& picture, int step, const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    PixelColour* px = picture.pixels.data();
    const Tables& t = T();
    const BackTables& back = Back();
    // Neighbouring pixels often share a colour: the last one is kept.
    PixelColour last = 0xFFFFFFFF, lastOut = 0;
    for (int y = 0; y < h; ++y) {
        PixelColour* row = px + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const PixelColour p = row[x] & 0xFFFFFF;
            if (IsFabric(p)) continue;
            if (p != last) {
                lastOut = NotFabric(Tone(t, back, R(p), G(p), B(p), step));
                last = p;
            }
            row[x] = lastOut;
        }
        Report(progress, static_cast<float>(y + 1) / static_cast<float>(h));
    }
}

}  // namespace bw
