/*
 * Removes isolated stitches in place. A Pass reads the picture's pixels directly and tests each
 * non-fabric pixel against rings of neighbours that must all differ from it. It repaints an
 * isolated pixel, or both pixels of an isolated pair, with the most common non-fabric neighbour
 * colour. The constructor turns each ring into offsets in the pixel array once; Run uses them
 * where the whole ring lies in the picture and clamped reads elsewhere. Repaints happen during the
 * scan, so later tests see colours already changed.
 */
#include "image/IsolatedStitches.h"

#include <array>
#include <cstdint>

#include "image/Fabric.h"

namespace bw {
namespace {

struct Offset {
    int dx, dy;
};

// The five rings around the pixel under test, in list order; rings 2-5 leave out the pair.
constexpr Offset Ring1[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// Ring2 surrounds the pixel and its right neighbour, Ring3 the pixel and the one below, Ring4 the
// pixel and its lower-right partner, and Ring5 the pixel and its lower-left partner.
constexpr Offset Ring2[] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}};
constexpr Offset Ring3[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, 2}, {0, 2}, {1, 2}};
constexpr Offset Ring4[] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {1, 0}, {2, 0},
                            {-1, 1},  {0, 1},  {2, 1},  {-1, 2}, {0, 2},  {1, 2}, {2, 2}};
constexpr Offset Ring5[] = {{-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {-1, 0}, {1, 0},
                            {-2, 1},  {0, 1},   {1, 1},  {-2, 2}, {-1, 2}, {0, 2},  {1, 2}};

class Pass {
public:
    explicit Pass(PixelBuffer& p) : px_(p.pixels.data()), w_(p.width), h_(p.height) {
        for (std::size_t i = 0; i < 8; ++i) near1_[i] = Ring1[i].dy * w_ + Ring1[i].dx;
        // Rings 2 to 5 share a 14-slot array; Ring2 and Ring3 fill only 10 slots, and Isolated
        // reads only the first N.
        Linear(Ring2, near2_);
        Linear(Ring3, near3_);
        Linear(Ring4, near4_);
        Linear(Ring5, near5_);
    }

    int Run(int flags, const std::function<void(float)>& progress) {
        int singles = 0;
        const bool single = flags & RemoveSingles, doubles = flags & RemoveDoubles;
        for (int x = 0; x < w_; ++x) {
            for (int y = 0; y < h_; ++y) {
                // Every ring reaches at most two columns left or right, one row up, two down.
                const bool inside = x >= 2 && x + 2 < w_ && y >= 1 && y + 2 < h_;
                const std::size_t at = std::size_t(y) * w_ + x;
                // Fabric is no stitch: it is never isolated, and a replacement never makes any.
                if (IsFabric(px_[at])) continue;
                // Replace returns false for a pixel with only fabric around it, so such a single
                // is not counted.
                if (single && Isolated(inside, Ring1, near1_, x, y, at) && Replace(x, y)) ++singles;
                if (doubles) {
                    // The second Replace of a pair already sees the first pixel's new colour among
                    // its neighbours.
                    if (Isolated(inside, Ring2, near2_, x, y, at)) Replace(x, y), Replace(x + 1, y);
                    if (Isolated(inside, Ring3, near3_, x, y, at)) Replace(x, y), Replace(x, y + 1);
                    if (Isolated(inside, Ring4, near4_, x, y, at)) Replace(x, y), Replace(x + 1, y + 1);
                    if (Isolated(inside, Ring5, near5_, x, y, at)) Replace(x, y), Replace(x - 1, y + 1);
                }
            }
            if (progress) progress(float(x + 1) / float(w_));
        }
        return singles;
    }

private:
    template <std::size_t N>
    void Linear(const Offset (&ring)[N], std::array<std::ptrdiff_t, 14>& out) {
        for (std::size_t i = 0; i < N; ++i) out[i] = std::ptrdiff_t(ring[i].dy) * w_ + ring[i].dx;
    }

    // Reads outside the picture repeat the border: (-1, 0) reads (0, 0).
    PixelColour Clamped(int x, int y) const {
        x = x < 0 ? 0 : (x >= w_ ? w_ - 1 : x);
        y = y < 0 ? 0 : (y >= h_ ? h_ - 1 : y);
        return px_[std::size_t(y) * w_ + x];
    }

    template <std::size_t N, std::size_t M>
    bool Isolated(bool inside, const Offset (&ring)[N], const std::array<std::ptrdiff_t, M>& linear, int x, int y,
                  std::size_t at) const {
        const PixelColour c = px_[at];
        // Inside, the precomputed offsets take the place of clamping each neighbour.
        if (inside) {
            const PixelColour* p = px_ + at;
            for (std::size_t i = 0; i < N; ++i)
                if (p[linear[i]] == c) return false;
            return true;
        }
        for (const Offset& o : ring)
            if (Clamped(x + o.dx, y + o.dy) == c) return false;
        return true;
    }

    // The colour most of the eight neighbours have; among equal counts the one met first. Fabric
    // neither counts nor changes: a fabric pixel, or one whose neighbours are all fabric, stays
    // as it is (false).
    bool Replace(int x, int y) {
        PixelColour colour[8];
        int count[8];
        int distinct = 0;
        if (IsFabric(Clamped(x, y))) return false;
        for (const Offset& o : Ring1) {
            const PixelColour c = Clamped(x + o.dx, y + o.dy);
            if (IsFabric(c)) continue;
            int k = 0;
            while (k < distinct && colour[k] != c) ++k;
            if (k == distinct) colour[distinct] = c, count[distinct++] = 0;
            ++count[k];
        }
        if (distinct == 0) return false;
        int best = 0;
        // Strict > keeps the colour met first in Ring1 order on a tie: two A's and two B's, with A
        // met first, give A.
        for (int k = 1; k < distinct; ++k)
            if (count[k] > count[best]) best = k;
        // A partner off the picture, as x - 1 = -1 at column 0, is clamped like the reads, so the
        // repaint lands on the border pixel.
        x = x < 0 ? 0 : (x >= w_ ? w_ - 1 : x);
        y = y < 0 ? 0 : (y >= h_ ? h_ - 1 : y);
        px_[std::size_t(y) * w_ + x] = colour[best];
        return true;
    }

    PixelColour* px_;
    int w_, h_;
    std::array<std::ptrdiff_t, 8> near1_{};
    std::array<std::ptrdiff_t, 14> near2_{}, near3_{}, near4_{}, near5_{};
};

}  // namespace

int RemoveIsolatedStitches(PixelBuffer& picture, int flags, const std::function<void(float)>& progress) {
    // An empty picture or no removal flag returns 0 without building a Pass.
    if (picture.Empty() || (flags & (RemoveSingles | RemoveDoubles)) == 0) return 0;
    return Pass(picture).Run(flags, progress);
}

}  // namespace bw
