// The colour count of a picture: how many distinct colours it has (the background marker not
// counted), up to the 255 a pattern can hold, and which they are in the order first met.
#pragma once

#include <functional>

#include "image/PixelBuffer.h"
#include "model/pattern/PatternState.h"

namespace bw {

// More colours than a pattern can take: the count stops here.
inline constexpr int TooManyColours = MaxThreads + 1;

// Counts the distinct colours of the picture other than BackgroundMarker, scanning row by row
// from the top, and returns 0..255, or 256 as soon as a 256th colour is met. With `record`,
// the colours are stored as window colours in Threads[0..] .SourceColour in the order met
// (at most 255 entries; nothing else of the entries is touched). `progress` gets the fraction
// of rows done after each row.
int CountColours(const PixelBuffer& picture, PatternState* record = nullptr,
                 const std::function<void(float)>& progress = {});

}  // namespace bw
