// Fabric: the pixels of BackgroundMarker, which stay bare cloth without a stitch all the way to
// the pattern. What the user removes becomes fabric; a picture's own pixels never do. These are
// the small rules every picture operation keeps about it.
#pragma once

#include "image/PixelBuffer.h"

namespace bw {

inline bool IsFabric(PixelColour c) { return c == BackgroundMarker; }

// A picture colour that an operation computed and that happens to be the marker's: moved to its
// neighbour (blue one lower), so that it stays a stitch.
constexpr PixelColour NotFabric(PixelColour c) { return c == BackgroundMarker ? BackgroundMarker - 1 : c; }

// What Remove background and the corners of an angle rotation are painted with: bare fabric, or
// FillGrey (the old result, a grey that is stitched like any colour).
enum class RemovedFill { Fabric, Grey };
constexpr PixelColour FillColour(RemovedFill fill) { return fill == RemovedFill::Grey ? FillGrey : BackgroundMarker; }

// Whether the picture holds fabric anywhere.
bool HasFabric(const PixelBuffer& picture);

// Taking a photo in: its pixels that have the marker's exact colour become white, so that only
// what the user removes is fabric.
void MarkerToWhite(PixelBuffer& picture);

// After an operation that keeps every pixel in place (a colour reduction): fabric where `before`
// had it, and no fabric anywhere else (a new marker pixel is moved off it by NotFabric). The two
// pictures have the same size.
void KeepFabric(const PixelBuffer& before, PixelBuffer& after);

}  // namespace bw
