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

// Why a size typed in stitches cannot be made.
enum class SizeProblem {
    None,
    Zero,               // a side of 0 stitches
    PastLimit,          // a side past MaxPatternSide
    LargerThanPicture,  // Adjust size never enlarges
};
struct SizeChoice {
    NewSize size;
    SizeProblem problem = SizeProblem::None;
    bool Ok() const { return problem == SizeProblem::None; }
};
// The size of a w x h picture whose width is `width` (or whose height is `height`) stitches, the
// other side in proportion: rounded to the nearest (halves to even), at least 1. The problem
// says why such a size cannot be made.
SizeChoice SizeForWidth(int w, int h, int width);
SizeChoice SizeForHeight(int w, int h, int height);
// The problem of a size for a w x h picture.
SizeProblem CheckSize(int w, int h, NewSize size);

// The reason shown beside the size boxes (texts 4018..401A), "" for None.
QString SizeProblemText(const TextCatalog& catalog, SizeProblem problem, int w, int h);

// Stitches for a finished length on a fabric of `count` stitches per inch, the length in
// centimetres (`cm`) or inches: rounded to the nearest whole stitch.
int StitchesForLength(double length, int count, bool cm);

// The slider's percentage nearest to a size (by the larger of the two sides' ratios), kept
// within `limits`.
int PercentNearest(int w, int h, NewSize size, const SizeLimits& limits);

// The size whose longer side is `maxSide` (a picture already that small keeps its size); the
// shorter side is rounded to the nearest whole number, at least 1.
NewSize FitLongerSide(int w, int h, int maxSide);

}  // namespace bw
