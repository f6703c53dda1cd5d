// Resampling a picture to a new size by area averaging, the filter of Adjust size and of the
// batch road's first shrink.
#pragma once

#include "image/PixelBuffer.h"

namespace bw {

// Area-averaging resample: every destination pixel is the exact area-weighted mean of the source
// pixels it covers, per channel, rounded to the nearest (halves to even). Shrinks and enlarges.
// Returns an empty buffer for an empty source or a size below 1.
PixelBuffer BoxResize(const PixelBuffer& source, int newWidth, int newHeight);

}  // namespace bw
