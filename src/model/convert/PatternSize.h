// Pattern size: the limits of the size dialog (longest side at most 999 stitches, at least 10),
// the new size for a percentage, the finished sizes on the common fabric counts, and Adjust size
// itself, which resamples by area averaging.
#pragma once

#include <QString>
#include <array>

#include "image/PixelBuffer.h"
#include "image/Resize.h"

namespace bw {

// The longest side a pattern can have, in stitches.
inline constexpr int MaxPatternSide = 999;
// Fabric counts shown by the size dialog, stitches per inch.
inline constexpr std::array<int, 8> FabricCounts{8, 10, 12, 13, 14, 15, 18, 20};

struct SizeLimits {
    int lowest = 0;  // 0 when even 100 % leaves the longer side under 10 stitches
    int highest = 100;
    int initial = 50;
};

// The allowed percentages for a picture of w x h pixels.
SizeLimits PatternSizeLimits(int w, int h);

struct NewSize {
    int width = 0;
    int height = 0;
};
// The size Adjust size gives at `percent`: the whole parts of w x 0.01 x percent and
// h x 0.01 x percent.
NewSize ScaledSize(int w, int h, int percent);

// The dialog's text below the slider: the new size, an empty line and one line per fabric count.
class TextCatalog;
QString FinishedSizesText(const TextCatalog& catalog, NewSize size);

// Adjust size: the picture shrunk to `percent` (1..100) of its size with BoxResize. A result
// without pixels leaves the picture as it is and returns false.
bool AdjustSize(PixelBuffer& picture, int percent);

// The size whose longer side is `maxSide` (a picture already that small keeps its size); the
// shorter side is rounded to the nearest whole number, at least 1.
NewSize FitLongerSide(int w, int h, int maxSide);

}  // namespace bw
