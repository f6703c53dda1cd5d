#include "pictout/Quantize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <libimagequant.h>

namespace bw {
namespace {

constexpr std::uint32_t NoEntry = 0xFFFFFFFF;
constexpr PixelColour RgbMask = 0x00FFFFFF;

bool IsMarker(PixelColour pixel) { return (pixel & RgbMask) == BackgroundMarker; }

// The distinct colours of a picture (marker excluded) with their pixel counts.
struct ColourHistogram {
    std::vector<PixelColour> colours;
    std::vector<std::uint32_t> counts;
};

// While a picture is being reduced, each of its pixels but the marker holds IndexFlag | the index
// of its colour in the histogram; this saves a second look-up per pixel and a picture-sized array.
constexpr std::uint32_t IndexFlag = 0x80000000;

// Open addressing over colour -> entry, at most half full, growing as colours turn up; the key
// 0xFFFFFFFF is never a masked colour.
class ColourIndex {
public:
    // `expected`: how many colours are likely; sizing for them up front spares the regrowth.
    explicit ColourIndex(std::size_t expected = 0) {
        int bits = 12;
        while ((std::size_t(1) << bits) < 2 * expected && bits < 31) ++bits;
        Resize(bits);
    }

    // The entry of `c`, or `fresh` after recording it as the entry of `c`.
    std::uint32_t Find(PixelColour c, std::uint32_t fresh) {
        std::size_t at = (c * 2654435761u) >> (32 - bits_);
        while (slots_[at].key != c) {
            if (slots_[at].key == NoEntry) {
                slots_[at] = Slot{c, fresh};
                if (++used_ * 2 > slots_.size()) Resize(bits_ + 1);
                return fresh;
            }
            at = (at + 1) & mask_;
        }
        return slots_[at].entry;
    }

private:
    // Key and entry side by side, so that a look-up touches one cache line.
    struct Slot {
        std::uint32_t key;
        std::uint32_t entry;
    };

    void Resize(int bits) {
        const std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::size_t(1) << bits, Slot{NoEntry, 0}));
        bits_ = bits;
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.key == NoEntry) continue;
            std::size_t at = (slot.key * 2654435761u) >> (32 - bits_);
            while (slots_[at].key != NoEntry) at = (at + 1) & mask_;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, used_ = 0;
    int bits_ = 0;
};

// Counts the colours and turns the picture into indices (marker pixels become exactly the marker).
ColourHistogram IndexPicture(PixelBuffer& picture) {
    ColourHistogram h;
    PixelColour* px = picture.pixels.data();
    const std::size_t n = picture.pixels.size();
    // Small photos have nearly a colour per pixel; large ones rarely more than a tenth of a million.
    ColourIndex index(std::min<std::size_t>(n, 1 << 17));
    PixelColour lastColour = NoEntry;
    std::uint32_t lastValue = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PixelColour c = px[i] & RgbMask;
        if (c != lastColour) {
            lastColour = c;
            if (c == BackgroundMarker) {
                lastValue = BackgroundMarker;
            } else {
                const std::uint32_t entry = index.Find(c, static_cast<std::uint32_t>(h.colours.size()));
                if (entry == h.colours.size()) {
                    h.colours.push_back(c);
                    h.counts.push_back(0);
                }
                lastValue = IndexFlag | entry;
            }
        }
        px[i] = lastValue;
        if (lastValue != BackgroundMarker) ++h.counts[lastValue & ~IndexFlag];
    }
    return h;
}

// Turns the indices back into colours: `colourOf[index]`.
void PaintPicture(PixelBuffer& picture, const std::vector<PixelColour>& colourOf) {
    PixelColour* px = picture.pixels.data();
    const std::size_t n = picture.pixels.size();
    for (std::size_t i = 0; i < n; ++i)
        if (px[i] & IndexFlag) px[i] = colourOf[px[i] & ~IndexFlag];
}

// sRGB (D65) <-> CIELAB. The forward direction runs once per distinct colour, so the transfer
// curve and the cube root come from tables.
class LabSpace {
public:
    LabSpace() {
        for (int v = 0; v < 256; ++v) {
            const double s = v / 255.0;
            linear_[v] = static_cast<float>(s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
        }
        for (int i = 0; i <= CubeSteps + 1; ++i) cube_[i] = static_cast<float>(F(double(i) / CubeSteps * CubeMax));
    }

    void ToLab(PixelColour c, float& l, float& a, float& b) const {
        const float r = linear_[(c >> 16) & 0xFF], g = linear_[(c >> 8) & 0xFF], bl = linear_[c & 0xFF];
        const float fx = Cube((0.4124564f * r + 0.3575761f * g + 0.1804375f * bl) * (1.0f / WhiteX));
        const float fy = Cube(0.2126729f * r + 0.7151522f * g + 0.0721750f * bl);
        const float fz = Cube((0.0193339f * r + 0.1191920f * g + 0.9503041f * bl) * (1.0f / WhiteZ));
        l = 116.0f * fy - 16.0f;
        a = 500.0f * (fx - fy);
        b = 200.0f * (fy - fz);
    }

    static PixelColour ToRgb(double l, double a, double b) {
        const double fy = (l + 16.0) / 116.0;
        const double x = WhiteX * FInverse(fy + a / 500.0), y = FInverse(fy), z = WhiteZ * FInverse(fy - b / 200.0);
        const double lin[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                               -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                               0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
        PixelColour out = 0;
        for (double v : lin) {
            v = std::clamp(v, 0.0, 1.0);
            const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
            out = (out << 8) | static_cast<PixelColour>(std::nearbyint(std::clamp(s, 0.0, 1.0) * 255.0));
        }
        return out;
    }

private:
    static constexpr double WhiteX = 0.95047, WhiteZ = 1.08883;
    static constexpr double Delta = 6.0 / 29.0;
    static constexpr int CubeSteps = 8192;
    static constexpr float CubeMax = 1.0625f;

    static double F(double t) {
        return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3 * Delta * Delta) + 4.0 / 29.0;
    }
    static double FInverse(double f) { return f > Delta ? f * f * f : 3 * Delta * Delta * (f - 4.0 / 29.0); }

    float Cube(float t) const {
        const float pos = std::clamp(t, 0.0f, CubeMax) * (CubeSteps / CubeMax);
        const int i = std::min(static_cast<int>(pos), CubeSteps);
        return cube_[i] + (cube_[i + 1] - cube_[i]) * (pos - i);
    }

    float linear_[256];
    float cube_[CubeSteps + 2];
};

// Palette colours in CIELAB, kept sorted by lightness so that a search can stop as soon as the
// lightness difference alone exceeds the distances it is after.
struct LabPalette {
    std::vector<float> l, a, b;
    std::vector<int> index;  // position in the caller's palette

    void Assign(const std::vector<float>& pl, const std::vector<float>& pa, const std::vector<float>& pb) {
        const std::size_t k = pl.size();
        std::vector<int> order(k);
        for (std::size_t i = 0; i < k; ++i) order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int x, int y) { return pl[x] < pl[y]; });
        l.resize(k), a.resize(k), b.resize(k), index = order;
        for (std::size_t i = 0; i < k; ++i) l[i] = pl[order[i]], a[i] = pa[order[i]], b[i] = pb[order[i]];
    }

    float Distance(int i, float pl, float pa, float pb) const {
        const float dl = l[i] - pl, da = a[i] - pa, db = b[i] - pb;
        return dl * dl + da * da + db * db;
    }

    // Sorted position of the nearest colour, with the squared distances to it and to the
    // second nearest (infinite when there is none).
    int Nearest(float pl, float pa, float pb, float& bestDistance, float& secondDistance) const {
        const int k = static_cast<int>(l.size());
        const int start = std::min(static_cast<int>(std::lower_bound(l.begin(), l.end(), pl) - l.begin()), k - 1);
        int best = start;
        float bestD = Distance(start, pl, pa, pb), secondD = std::numeric_limits<float>::infinity();
        auto visit = [&](int i) {
            const float d = Distance(i, pl, pa, pb);
            if (d < bestD) secondD = bestD, bestD = d, best = i;
            else if (d < secondD) secondD = d;
        };
        for (int i = start + 1; i < k && (l[i] - pl) * (l[i] - pl) < secondD; ++i) visit(i);
        for (int i = start - 1; i >= 0 && (pl - l[i]) * (pl - l[i]) < secondD; --i) visit(i);
        bestDistance = bestD;
        secondDistance = secondD;
        return best;
    }
};

// Weighted k-means (Lloyd's iterations) in CIELAB over the distinct colours: each palette colour
// moves to the mean of the colours nearest to it, which lowers the mean squared colour
// difference. Hamerly's bounds skip the search for colours whose nearest palette colour cannot
// have changed, which after the first rounds is nearly all of them.
void RefinePalette(const std::vector<float>& el, const std::vector<float>& ea, const std::vector<float>& eb,
                   const std::vector<std::uint32_t>& weights, std::vector<float>& pl, std::vector<float>& pa,
                   std::vector<float>& pb) {
    constexpr int MaxIterations = 16;
    constexpr float SmallestMove = 0.02f;  // CIELAB units, far below a visible difference
    const std::size_t k = el.size(), p = pl.size();
    std::vector<int> nearest(k);
    std::vector<float> upper(k), lower(k);
    LabPalette sorted;
    auto search = [&](std::size_t i) {
        float bestD, secondD;
        nearest[i] = sorted.index[sorted.Nearest(el[i], ea[i], eb[i], bestD, secondD)];
        upper[i] = std::sqrt(bestD);
        lower[i] = std::sqrt(secondD);
    };
    sorted.Assign(pl, pa, pb);
    for (std::size_t i = 0; i < k; ++i) search(i);

    std::vector<double> sumL(p), sumA(p), sumB(p), weight(p);
    std::vector<float> move(p), half(p);
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        std::fill(sumL.begin(), sumL.end(), 0.0), std::fill(sumA.begin(), sumA.end(), 0.0);
        std::fill(sumB.begin(), sumB.end(), 0.0), std::fill(weight.begin(), weight.end(), 0.0);
        for (std::size_t i = 0; i < k; ++i) {
            const double w = weights[i];
            const int j = nearest[i];
            sumL[j] += w * el[i], sumA[j] += w * ea[i], sumB[j] += w * eb[i], weight[j] += w;
        }
        float maxMove = 0, secondMove = 0;
        std::size_t maxAt = p;
        for (std::size_t j = 0; j < p; ++j) {
            move[j] = 0;
            if (weight[j] == 0) continue;  // no colour is nearest to it: it stays
            const float nl = static_cast<float>(sumL[j] / weight[j]), na = static_cast<float>(sumA[j] / weight[j]),
                        nb = static_cast<float>(sumB[j] / weight[j]);
            move[j] =
                std::sqrt((nl - pl[j]) * (nl - pl[j]) + (na - pa[j]) * (na - pa[j]) + (nb - pb[j]) * (nb - pb[j]));
            pl[j] = nl, pa[j] = na, pb[j] = nb;
            if (move[j] > maxMove) secondMove = maxMove, maxMove = move[j], maxAt = j;
            else if (move[j] > secondMove) secondMove = move[j];
        }
        if (maxMove < SmallestMove) break;

        for (std::size_t j = 0; j < p; ++j) {
            float closest = std::numeric_limits<float>::infinity();
            for (std::size_t o = 0; o < p; ++o) {
                if (o == j) continue;
                closest = std::min(closest, (pl[o] - pl[j]) * (pl[o] - pl[j]) + (pa[o] - pa[j]) * (pa[o] - pa[j]) +
                                                (pb[o] - pb[j]) * (pb[o] - pb[j]));
            }
            half[j] = 0.5f * std::sqrt(closest);
        }
        sorted.Assign(pl, pa, pb);
        for (std::size_t i = 0; i < k; ++i) {
            const int j = nearest[i];
            upper[i] += move[j];
            lower[i] -= static_cast<std::size_t>(j) == maxAt ? secondMove : maxMove;
            const float bound = std::max(lower[i], half[j]);
            if (upper[i] <= bound) continue;
            upper[i] = std::sqrt((el[i] - pl[j]) * (el[i] - pl[j]) + (ea[i] - pa[j]) * (ea[i] - pa[j]) +
                                 (eb[i] - pb[j]) * (eb[i] - pb[j]));
            if (upper[i] <= bound) continue;
            search(i);
        }
    }
}

struct LiqAttrDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct LiqHistogramDeleter {
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
struct LiqResultDeleter {
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

liq_histogram_entry Entry(PixelColour c, std::uint64_t weight) {
    return liq_histogram_entry{liq_color{static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                         static_cast<unsigned char>(c), 255},
                               static_cast<unsigned>(std::min<std::uint64_t>(weight, 0xFFFFFFFF))};
}

// The colours the quantiser starts from. A photo has tens of thousands of colours; merged into
// cells of 8 x 8 x 8 (each at its weighted mean) they give the quantiser a tenth of the work and
// as good a start, since the refinement works on the exact colours. Where too few cells would be
// left to choose `count` colours well, the exact colours go in.
std::vector<liq_histogram_entry> QuantiserInput(const ColourHistogram& h, int count) {
    constexpr int CellShift = 3;
    constexpr std::size_t FewestCellsPerColour = 8;
    std::vector<liq_histogram_entry> entries;
    if (h.colours.size() > FewestCellsPerColour * count) {
        ColourIndex cells;
        std::vector<std::uint64_t> sumR, sumG, sumB, weight;
        for (std::size_t i = 0; i < h.colours.size(); ++i) {
            const PixelColour c = h.colours[i];
            const std::uint32_t cellKey = (c >> CellShift) & 0x1F1F1F;
            const std::uint32_t cell = cells.Find(cellKey, static_cast<std::uint32_t>(weight.size()));
            if (cell == weight.size()) sumR.push_back(0), sumG.push_back(0), sumB.push_back(0), weight.push_back(0);
            const std::uint64_t w = h.counts[i];
            sumR[cell] += w * ((c >> 16) & 0xFF), sumG[cell] += w * ((c >> 8) & 0xFF), sumB[cell] += w * (c & 0xFF);
            weight[cell] += w;
        }
        if (weight.size() >= FewestCellsPerColour * count) {
            entries.reserve(weight.size());
            for (std::size_t e = 0; e < weight.size(); ++e) {
                const std::uint64_t w = weight[e], half = w / 2;
                entries.push_back(Entry(static_cast<PixelColour>((sumR[e] + half) / w) << 16 |
                                            static_cast<PixelColour>((sumG[e] + half) / w) << 8 |
                                            static_cast<PixelColour>((sumB[e] + half) / w),
                                        w));
            }
            return entries;
        }
    }
    entries.reserve(h.colours.size());
    for (std::size_t i = 0; i < h.colours.size(); ++i) entries.push_back(Entry(h.colours[i], h.counts[i]));
    return entries;
}

// The starting palette from the colour histogram alone, so marker pixels never weigh in.
bool StartingPalette(const ColourHistogram& h, int count, std::vector<PixelColour>& palette, std::string& error) {
    palette.clear();
    if (count < 2) {
        palette.push_back(h.colours[0]);
        return true;
    }
    std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
    if (!attr) {
        error = "out of memory";
        return false;
    }
    // The refinement below does the fine work, so the quantiser can run at a fast setting.
    if (liq_set_max_colors(attr.get(), count) != LIQ_OK || liq_set_speed(attr.get(), 8) != LIQ_OK ||
        liq_set_quality(attr.get(), 0, 100) != LIQ_OK) {
        error = "colour quantiser refused its settings";
        return false;
    }
    std::unique_ptr<liq_histogram, LiqHistogramDeleter> hist(liq_histogram_create(attr.get()));
    if (!hist) {
        error = "out of memory";
        return false;
    }
    const std::vector<liq_histogram_entry> entries = QuantiserInput(h, count);
    if (liq_histogram_add_colors(hist.get(), attr.get(), entries.data(), static_cast<int>(entries.size()), 0) !=
        LIQ_OK) {
        error = "colour quantiser refused the colours";
        return false;
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(hist.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        error = "colour quantiser failed";
        return false;
    }
    std::unique_ptr<liq_result, LiqResultDeleter> result(raw);
    const liq_palette* pal = liq_get_palette(result.get());
    for (unsigned i = 0; i < pal->count && palette.size() < static_cast<std::size_t>(count); ++i) {
        const liq_color& e = pal->entries[i];
        palette.push_back((PixelColour(e.r) << 16) | (PixelColour(e.g) << 8) | e.b);
    }
    if (palette.empty()) {
        error = "colour quantiser returned no colours";
        return false;
    }
    return true;
}

// A palette colour equal to the marker would turn stitches into fabric; move it by one step.
PixelColour AvoidMarker(PixelColour c) { return c == BackgroundMarker ? BackgroundMarker - 1 : c; }

}  // namespace

bool ReduceColours(PixelBuffer& picture, int count, std::string& error) {
    if (count < MinReducedColours || count > MaxReducedColours) {
        error = "colour count out of range";
        return false;
    }
    ColourHistogram h = IndexPicture(picture);
    const std::size_t k = h.colours.size();
    std::vector<PixelColour> palette;
    if (k <= static_cast<std::size_t>(count) || !StartingPalette(h, count, palette, error)) {
        PaintPicture(picture, h.colours);
        return k <= static_cast<std::size_t>(count);
    }

    static const LabSpace lab;
    std::vector<float> el(k), ea(k), eb(k);
    for (std::size_t i = 0; i < k; ++i) lab.ToLab(h.colours[i], el[i], ea[i], eb[i]);

    const std::size_t p = palette.size();
    std::vector<float> pl(p), pa(p), pb(p);
    for (std::size_t j = 0; j < p; ++j) lab.ToLab(palette[j], pl[j], pa[j], pb[j]);
    RefinePalette(el, ea, eb, h.counts, pl, pa, pb);

    // The palette as it will be written, then every colour to its nearest written colour.
    for (std::size_t j = 0; j < p; ++j) {
        palette[j] = AvoidMarker(LabSpace::ToRgb(pl[j], pa[j], pb[j]));
        lab.ToLab(palette[j], pl[j], pa[j], pb[j]);
    }
    LabPalette sorted;
    sorted.Assign(pl, pa, pb);
    std::vector<PixelColour> entryColour(k);
    for (std::size_t i = 0; i < k; ++i) {
        float bestD, secondD;
        entryColour[i] = palette[sorted.index[sorted.Nearest(el[i], ea[i], eb[i], bestD, secondD)]];
    }

    PaintPicture(picture, entryColour);
    return true;
}

std::uint8_t Luma(PixelColour colour) {
    const std::uint32_t s = 299 * ((colour >> 16) & 0xFF) + 587 * ((colour >> 8) & 0xFF) + 114 * (colour & 0xFF);
    std::uint32_t q = s / 1000;
    const std::uint32_t r = s % 1000;
    if (r > 500 || (r == 500 && (q & 1))) ++q;
    return static_cast<std::uint8_t>(q);
}

std::array<std::uint8_t, 256> OptimalGreyMap(const std::array<std::uint64_t, 256>& histogram, int count) {
    std::array<std::uint8_t, 256> map{};
    for (int v = 0; v < 256; ++v) map[v] = static_cast<std::uint8_t>(v);

    std::vector<int> values;  // the grey values present, ascending
    for (int v = 0; v < 256; ++v)
        if (histogram[v]) values.push_back(v);
    const int m = static_cast<int>(values.size());
    const int shades = std::min(std::max(count, 1), m);
    if (shades == m) return map;

    // Prefix sums over the present values; all fit in 64 bits for any picture the readers accept.
    std::vector<std::int64_t> s0(m + 1), s1(m + 1), s2(m + 1);
    for (int i = 0; i < m; ++i) {
        const std::int64_t w = static_cast<std::int64_t>(histogram[values[i]]), v = values[i];
        s0[i + 1] = s0[i] + w, s1[i + 1] = s1[i] + w * v, s2[i + 1] = s2[i] + w * v * v;
    }
    // The shade of values[i..j]: their mean rounded (halves to even), which is also the best
    // whole shade for them since their squared error is a parabola around the mean.
    auto shadeOf = [&](int i, int j) {
        const std::int64_t w = s0[j + 1] - s0[i], sum = s1[j + 1] - s1[i];
        std::int64_t q = sum / w;
        const std::int64_t r = sum % w;
        if (2 * r > w || (2 * r == w && (q & 1))) ++q;
        return q;
    };
    std::vector<std::int64_t> cost(std::size_t(m) * m);
    for (int i = 0; i < m; ++i)
        for (int j = i; j < m; ++j) {
            const std::int64_t c = shadeOf(i, j);
            const std::int64_t w = s0[j + 1] - s0[i], sum = s1[j + 1] - s1[i], sq = s2[j + 1] - s2[i];
            cost[std::size_t(i) * m + j] = sq - 2 * c * sum + c * c * w;
        }

    // best[j] = least error of values[0..j] in the current number of shades; cut[s][j] = where
    // the last shade of that solution starts.
    constexpr std::int64_t Infinite = INT64_MAX;
    std::vector<std::int64_t> best(m), next(m);
    std::vector<int> cut(std::size_t(shades) * m, 0);
    for (int j = 0; j < m; ++j) best[j] = cost[j];
    for (int s = 1; s < shades; ++s) {
        for (int j = 0; j < m; ++j) {
            next[j] = Infinite;
            for (int i = s; i <= j; ++i) {
                const std::int64_t e = best[i - 1] + cost[std::size_t(i) * m + j];
                if (e < next[j]) next[j] = e, cut[std::size_t(s) * m + j] = i;
            }
        }
        std::swap(best, next);
    }

    std::vector<int> firstOf(shades), shade(shades);
    for (int s = shades - 1, j = m - 1; s >= 0; --s) {
        const int i = s == 0 ? 0 : cut[std::size_t(s) * m + j];
        firstOf[s] = i;
        shade[s] = static_cast<int>(shadeOf(i, j));
        j = i - 1;
    }
    // Values absent from the picture go to the nearest shade, so the map is whole.
    for (int v = 0, s = 0; v < 256; ++v) {
        while (s + 1 < shades && std::abs(shade[s + 1] - v) < std::abs(shade[s] - v)) ++s;
        map[v] = static_cast<std::uint8_t>(shade[s]);
    }
    for (int s = 0; s < shades; ++s) {
        const int last = s + 1 < shades ? firstOf[s + 1] - 1 : m - 1;
        for (int i = firstOf[s]; i <= last; ++i) map[values[i]] = static_cast<std::uint8_t>(shade[s]);
    }
    return map;
}

bool ReduceToGrey(PixelBuffer& picture, int count, std::string& error) {
    if (count < MinReducedColours || count > MaxReducedColours) {
        error = "colour count out of range";
        return false;
    }
    std::array<std::uint64_t, 256> histogram{};
    PixelColour* px = picture.pixels.data();
    const std::size_t n = picture.pixels.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!IsMarker(px[i])) ++histogram[Luma(px[i])];
    const std::array<std::uint8_t, 256> map = OptimalGreyMap(histogram, count);
    for (std::size_t i = 0; i < n; ++i) {
        if (IsMarker(px[i])) continue;
        const PixelColour g = map[Luma(px[i])];
        px[i] = (g << 16) | (g << 8) | g;
    }
    return true;
}

}  // namespace bw
