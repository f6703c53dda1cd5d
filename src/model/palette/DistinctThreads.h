// Colour reduction straight onto a thread range: the picture is repainted in exactly N distinct
// threads of a palette, chosen for the least mean CIEDE2000 difference between each pixel and
// its thread, without dithering.
//
// How the threads are chosen. Every picture colour is first put in the bin of its nearest thread
// by plain CIELAB distance; the threads are then picked one by one, each time the thread that
// lowers the weighted CIEDE2000 difference of the bins the most (greedy facility location, which
// needs no quantiser and starts close to the answer). Then k-means-like passes over the picture's
// own colours, restricted to the range: every colour goes to the chosen thread that looks nearest
// (CIEDE2000 among the few nearest in CIELAB), and every group of colours takes the thread of the
// range that suits its members best (among those nearest its mean, not held by another group,
// the range's order breaking ties). A group left empty takes the colour that fits its thread worst
// with a thread of its own, so no thread is wasted: the picture ends with exactly N threads.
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
    std::vector<int> threads;      // the chosen palette threads (numbers 1..M), in range order
    int pictureColours = 0;        // distinct colours of the picture before, marker not counted
    double meanDifference = 0;     // mean CIEDE2000 of each pixel against its thread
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
