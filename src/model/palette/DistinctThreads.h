// Colour reduction straight onto a thread range: the picture is repainted in exactly N distinct
// threads of a palette, chosen for the least mean CIEDE2000 difference between each pixel and
// its thread, without dithering.
//
// How the threads are chosen. A photo shrunk to a pattern has nearly as many colours as pixels,
// so the search runs over boxes of 8 x 8 x 8 channel values, each at the weighted CIELAB mean of
// its colours (a picture of at most 4096 colours uses them as they are). Every box goes into the
// bin of its nearest thread by plain CIELAB distance; the threads are picked one by one, each
// time the one that lowers the weighted CIEDE2000 difference of the bins (of the colours
// themselves when they are few) the most: greedy facility location, no quantiser needed. Each
// pick is then swapped for an unused thread while that lowers the difference further. Then k-means-like passes
// restricted to the range: every box goes to the chosen thread that looks nearest (CIEDE2000 among the few nearest in
// CIELAB), and every group takes the thread of the range that suits its members best (among those nearest its mean and
// not held by another group; the range's order breaks ties). Last, every colour itself goes to its nearest chosen
// thread; a thread left without colours takes the colour that fits its own thread worst, with the free thread that
// suits it, so the picture ends with exactly N. A picture of exactly N colours gives each its own thread by the
// assignment of least total difference, each colour weighed by its stitches.
#pragma once

#include <functional>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"

namespace bw {

enum class DistinctProblem {
    None,
    BadCount,       // N below 1 or above the threads of distinct colour the range has
    TooFewColours,  // the picture has fewer colours than N (BackgroundMarker not counted)
};

struct DistinctThreads {
    std::vector<int> threads;   // the chosen palette threads (numbers 1..M), in range order
    int pictureColours = 0;     // distinct colours of the picture before, marker not counted
    double meanDifference = 0;  // mean CIEDE2000 of each pixel against its thread
};

// Threads of the palette whose colours differ (the first in range order of equal colours kept):
// the most threads a picture can be told apart into.
int DistinctThreadColours(const LoadedPalette& palette);

// Repaints every pixel of `picture` but BackgroundMarker in the colour of one of exactly `n`
// distinct threads of `palette`. On a problem the picture is untouched. `progress` gets the
// fraction done after each pass.
DistinctProblem ReduceToDistinctThreads(PixelBuffer& picture, const LoadedPalette& palette, int n, DistinctThreads& out,
                                        const std::function<void(float)>& progress = {});

}  // namespace bw
