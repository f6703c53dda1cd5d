/*
 * Plans a fold of rare colours and carries it into a picture: PlanFold maps each item to the index
 * of a staying item, and RecolourPixels repaints pixels from colour pairs, sharing no state with
 * PlanFold.
 */
#include "image/FoldColours.h"

#include <algorithm>
#include <unordered_map>

#include "image/ColourDifference.h"

namespace bw {

std::vector<int> PlanFold(const std::vector<FoldItem>& items, int minStitches) {
    const int n = static_cast<int>(items.size());
    // Each item starts mapped to itself, which is the answer for a staying item and for an empty
    // list.
    std::vector<int> into(std::size_t(n), 0);
    std::vector<int> staying;
    for (int i = 0; i < n; ++i) {
        into[std::size_t(i)] = i;
        if (items[std::size_t(i)].stitches >= minStitches) staying.push_back(i);
    }
    if (staying.empty()) {
        if (n == 0) return into;
        // With nothing at the threshold, the strict > keeps the first of the largest counts:
        // counts 3, 5, 5 keep index 1.
        int most = 0;
        for (int i = 1; i < n; ++i)
            if (items[std::size_t(i)].stitches > items[std::size_t(most)].stitches) most = i;
        staying.push_back(most);
    }
    // Lab values are made once per item, so the search below only compares.
    std::vector<Lab> lab(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) lab[std::size_t(i)] = PixelToLab(items[std::size_t(i)].colour);
    std::vector<char> stays(std::size_t(n), 0);
    for (int s : staying) stays[std::size_t(s)] = 1;
    for (int i = 0; i < n; ++i) {
        if (stays[std::size_t(i)]) continue;
        int best = staying.front();
        double bestDifference = Ciede2000(lab[std::size_t(i)], lab[std::size_t(best)]);
        for (std::size_t k = 1; k < staying.size(); ++k) {
            const double d = Ciede2000(lab[std::size_t(i)], lab[std::size_t(staying[k])]);
            if (d < bestDifference) {
                bestDifference = d;
                best = staying[k];
            }
        }
        into[std::size_t(i)] = best;
    }
    return into;
}

void RecolourPixels(PixelBuffer& picture, const std::vector<ColourMove>& moves) {
    std::unordered_map<PixelColour, PixelColour> to;
    for (const ColourMove& m : moves)
        if ((m.from & 0xFFFFFF) != BackgroundMarker) to.emplace(m.from & 0xFFFFFF, m.to);
    if (to.empty()) return;
    // A pattern's stitches come in runs of equal colour: the colour met last answers most pixels.
    PixelColour last = 0, lastTo = 0;
    bool lastMoves = false, any = false;
    for (PixelColour& p : picture.pixels) {
        const PixelColour c = p & 0xFFFFFF;
        // The any flag forces a lookup on the first pixel, since the start value 0 of last may be
        // a real colour.
        if (!any || c != last) {
            const auto m = to.find(c);
            last = c;
            lastMoves = m != to.end();
            if (lastMoves) lastTo = m->second;
            any = true;
        }
        if (lastMoves) p = lastTo;
    }
}

}  // namespace bw
