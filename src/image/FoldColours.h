// Folding rare threads: a colour (a thread) used by fewer than K stitches gives its stitches to
// the nearest colour that stays, by CIEDE2000. Stitchers call such scattered threads confetti;
// folding them shortens the shopping list at little cost to the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "image/PixelBuffer.h"

namespace bw {

// The range of K the fold takes.
inline constexpr int MinFoldStitches = 1;
inline constexpr int MaxFoldStitches = 100;

struct FoldItem {
    PixelColour colour = 0;  // 0x00RRGGBB
    std::int64_t stitches = 0;
};

// For each item, the index of the item it goes into: itself when it stays. An item stays when
// it has at least `minStitches` stitches; when none has, the one with the most stitches (the
// first of equals) stays so that the pattern keeps a thread. An item that goes takes the
// staying item of least CIEDE2000 difference (the first of equals).
std::vector<int> PlanFold(const std::vector<FoldItem>& items, int minStitches);

struct ColourMove {
    PixelColour from = 0, to = 0;
};
// Repaints every pixel of a colour `from` in its `to` (the fold carried into a picture).
// BackgroundMarker is fabric and never moves.
void RecolourPixels(PixelBuffer& picture, const std::vector<ColourMove>& moves);

}  // namespace bw
