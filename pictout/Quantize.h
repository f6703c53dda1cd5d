// Colour reduction of the image converter: brings a picture down to at most N colours, or to N
// grey shades, without dithering. Pixels of BackgroundMarker pass through unchanged and never take
// one of the N places.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "image/PixelBuffer.h"

namespace bw {

// The range of colour counts the reduction accepts.
inline constexpr int MinReducedColours = 1;
inline constexpr int MaxReducedColours = 256;

// Reduces the colours of `picture` other than BackgroundMarker to at most `count` in place: the
// palette comes from the picture's colour histogram, is refined for least CIELAB error, and every
// pixel takes its nearest palette colour. A picture that already has at most `count` colours is
// left as it is. Returns false with a reason when `count` is out of range or the quantiser fails.
bool ReduceColours(PixelBuffer& picture, int count, std::string& error);

// Grey value of a colour: 0.299 R + 0.587 G + 0.114 B, rounded to the nearest, halves to even.
std::uint8_t Luma(PixelColour colour);

// For a histogram of grey values, the map value -> shade that uses at most `count` shades and has
// the least total squared error (each shade is the rounded mean of the values it stands for).
std::array<std::uint8_t, 256> OptimalGreyMap(const std::array<std::uint64_t, 256>& histogram, int count);

// Replaces every pixel but BackgroundMarker by one of at most `count` grey shades (R = G = B),
// chosen by OptimalGreyMap over the lumas of those pixels.
bool ReduceToGrey(PixelBuffer& picture, int count, std::string& error);

}  // namespace bw
