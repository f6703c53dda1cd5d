// Isolated stitch removal: lone pixels, and lone pairs of pixels, whose colour occurs nowhere
// around them take the colour that dominates their eight neighbours. Runs after a colour
// reduction, in place, over the whole picture. Fabric (BackgroundMarker) is no stitch: it is never
// isolated, never replaced and never a replacement.
#pragma once

#include <functional>

#include "image/PixelBuffer.h"

namespace bw {

// Removal flags: bit 1 single stitches, bit 2 double stitches.
enum IsolatedFlags { RemoveSingles = 1, RemoveDoubles = 2 };

// Visits the picture column by column, top to bottom, testing each pixel against the rings
// (neighbours read clamped to the picture, so the border repeats). Returns the number of single
// stitches replaced; replaced pairs are not counted. `progress` gets x / width after each column.
int RemoveIsolatedStitches(PixelBuffer& picture, int flags, const std::function<void(float)>& progress = {});

}  // namespace bw
