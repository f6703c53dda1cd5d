#include "image/Resize.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/Fabric.h"

namespace bw {

namespace {

// Source pixel i covers [i * to, (i + 1) * to) and destination pixel j covers
// [j * from, (j + 1) * from) on a common integer axis, so every overlap is a whole number and
// the weights of one destination pixel add up to `from`.
struct Span {
    int first = 0;                      // first source index
    std::vector<std::uint32_t> weight;  // overlaps of the source pixels first, first + 1, ...
};

std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j) {
        const std::int64_t lo = std::int64_t(j) * from, hi = lo + from;
        Span& s = spans[static_cast<std::size_t>(j)];
        s.first = static_cast<int>(lo / to);
        for (std::int64_t i = s.first; i * to < hi; ++i) {
            const std::int64_t a = std::max(lo, i * to), b = std::min(hi, (i + 1) * to);
            s.weight.push_back(static_cast<std::uint32_t>(b - a));
        }
    }
    return spans;
}

// Nearest whole number of sum / total, halves to even; sum and total are positive.
inline std::uint32_t DivideRounded(std::uint64_t sum, std::uint64_t total) {
    std::uint64_t q = sum / total;
    const std::uint64_t r2 = (sum % total) * 2;
    if (r2 > total || (r2 == total && (q & 1))) ++q;
    return static_cast<std::uint32_t>(q);
}

// Whether a row holds fabric: one comparison a pixel and no branch, which becomes vector code.
inline bool RowHasFabric(const PixelColour* row, int w) {
    std::uint32_t hit = 0;
    for (int i = 0; i < w; ++i) hit |= row[i] == BackgroundMarker;
    return hit != 0;
}

// One source row summed horizontally into `rs` (three channels per destination column) and,
// `WithFabric`, the overlap of its fabric into `rf`.
template <bool WithFabric>
void SumRow(const PixelColour* row, const std::vector<Span>& xs, std::uint32_t* rs, std::uint32_t* rf) {
    for (const Span& sx : xs) {
        std::uint32_t r = 0, g = 0, b = 0, f = 0;
        const PixelColour* p = row + sx.first;
        const std::uint32_t* weight = sx.weight.data();
        const std::size_t n = sx.weight.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t c = p[i], wt = weight[i];
            r += ((c >> 16) & 0xFF) * wt;
            g += ((c >> 8) & 0xFF) * wt;
            b += (c & 0xFF) * wt;
            if constexpr (WithFabric) f += IsFabric(c) ? wt : 0;
        }
        rs[0] = r, rs[1] = g, rs[2] = b;
        rs += 3;
        if constexpr (WithFabric) *rf++ = f;
    }
}

// The marker's channels, which a fabric overlap adds to the sums.
constexpr std::uint64_t FabricRed = (BackgroundMarker >> 16) & 0xFF, FabricGreen = (BackgroundMarker >> 8) & 0xFF,
                        FabricBlue = BackgroundMarker & 0xFF;

}  // namespace

PixelBuffer BoxResize(const PixelBuffer& source, int newWidth, int newHeight) {
    if (source.Empty() || newWidth < 1 || newHeight < 1) return {};
    const int w = source.width, h = source.height;
    const std::vector<Span> xs = Spans(w, newWidth), ys = Spans(h, newHeight);

    // One source row summed horizontally: per destination column and channel, sum of value x
    // overlap (at most 255 x w, which fits 32 bits for any picture we load), and the overlap of
    // its fabric.
    std::vector<std::uint32_t> rowSums(static_cast<std::size_t>(newWidth) * 3);
    std::vector<std::uint32_t> rowFabric(static_cast<std::size_t>(newWidth));
    std::vector<std::uint64_t> acc(static_cast<std::size_t>(newWidth) * 3);
    std::vector<std::uint64_t> accFabric(static_cast<std::size_t>(newWidth));
    PixelBuffer out(newWidth, newHeight);
    const std::uint64_t total = std::uint64_t(w) * std::uint64_t(h);
    int summedRow = -1;
    bool summedFabric = false;  // the summed row holds fabric

    for (int j = 0; j < newHeight; ++j) {
        std::fill(acc.begin(), acc.end(), 0);
        bool fabric = false;  // some source row of this destination row holds fabric
        const Span& sy = ys[static_cast<std::size_t>(j)];
        for (std::size_t k = 0; k < sy.weight.size(); ++k) {
            const int y = sy.first + static_cast<int>(k);
            if (y != summedRow) {
                const PixelColour* row = source.pixels.data() + std::size_t(y) * w;
                // Most rows hold no fabric; a branch-free look (vector code) tells them, and
                // only the others keep the overlap of their fabric. Fabric is summed like any
                // pixel, and its known colour is taken out again when the stitch is made.
                summedFabric = RowHasFabric(row, w);
                if (summedFabric) SumRow<true>(row, xs, rowSums.data(), rowFabric.data());
                else SumRow<false>(row, xs, rowSums.data(), rowFabric.data());
                summedRow = y;
            }
            const std::uint64_t wy = sy.weight[k];
            for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += rowSums[i] * wy;
            if (summedFabric) {
                if (!fabric) std::fill(accFabric.begin(), accFabric.end(), 0);
                fabric = true;
                for (std::size_t i = 0; i < accFabric.size(); ++i) accFabric[i] += rowFabric[i] * wy;
            }
        }
        PixelColour* dst = out.pixels.data() + std::size_t(j) * newWidth;
        for (int i = 0; i < newWidth; ++i) {
            const std::uint64_t* a = acc.data() + std::size_t(i) * 3;
            // A stitch that is at least half fabric is fabric; any other is the mean of its
            // picture pixels alone, so the cloth leaves no pale seam at the edge.
            const std::uint64_t f = fabric ? accFabric[static_cast<std::size_t>(i)] : 0;
            if (2 * f >= total) {
                dst[i] = BackgroundMarker;
                continue;
            }
            const std::uint64_t weight = total - f;
            dst[i] = NotFabric((DivideRounded(a[0] - FabricRed * f, weight) << 16) |
                               (DivideRounded(a[1] - FabricGreen * f, weight) << 8) |
                               DivideRounded(a[2] - FabricBlue * f, weight));
        }
    }
    return out;
}

}  // namespace bw
