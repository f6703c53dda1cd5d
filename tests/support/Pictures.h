// Pictures the tests are made of: gradients and photo-like noise for the readers and the
// converter, bands and letter maps for the operations that care where a colour sits, and BMP
// files written to and read from a path. Every maker is deterministic.
#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <vector>

#include "image/PixelBuffer.h"

namespace bw::test {

// Every channel runs its own ramp (red across, green down, blue along the diagonal), so rows,
// columns and channels that come out swapped or shifted all show. Smooth enough for JPEG.
PixelBuffer Gradient(int w, int h);

// A photo-like picture: smooth gradients with deterministic noise of up to `noise` per channel,
// thousands of colours.
PixelBuffer Photo(int w, int h, int noise = 8);

// Every pixel an unrelated colour from a fixed sequence per `seed`.
PixelBuffer Noise(int w, int h, unsigned seed = 1);

// Vertical bands of equal width, left to right in the order of `colours`.
PixelBuffer Bands(int w, int h, const std::vector<PixelColour>& colours);
// The same with `count` distinct colours of their own.
PixelBuffer Bands(int w, int h, int count);

// A picture read from rows of characters, each standing for its colour in `legend`; characters
// missing from the legend are `otherwise`. Rows must be of equal length.
PixelBuffer FromRows(std::initializer_list<const char*> rows, const std::map<char, PixelColour>& legend,
                     PixelColour otherwise = 0);

// A picture of the given pixels, row by row from the top.
PixelBuffer FromPixels(int w, int h, std::initializer_list<PixelColour> pixels);

// A 24-bit BMP file, as the program writes it.
QByteArray BmpBytes(const PixelBuffer& picture);
// Writes a BMP file; a failure names the path and the reason.
::testing::AssertionResult WriteBmp(const QString& path, const PixelBuffer& picture);
// Reads a BMP file; an unreadable one is a test failure and an empty picture.
PixelBuffer ReadBmp(const QString& path);

}  // namespace bw::test
