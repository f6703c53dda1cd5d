// Moving pixels between the pictures the windows show (QImage) and the PixelBuffer that every
// picture operation works on, the colour replacement of the logo, and the plain stretch of the
// working picture into the view (rows and columns repeated or dropped, never smoothed).
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "image/PixelBuffer.h"

namespace bw {

// Progress of an operation: called with (row / rows) once per row.
using ProgressFn = std::function<void(float)>;

// The surface's pixels, top row first, 0x00RRGGBB (the top byte is always 0).
PixelBuffer ReadPixels(const QImage& surface);
// Makes `pixels` the surface's picture; the surface takes the buffer's size.
void WritePixels(QImage& surface, const PixelBuffer& pixels);

// Replaces every pixel equal to `oldColour` (compared as it stands) by `newColour`, which is
// given as a window colour and stored with red and blue swapped.
void ReplaceColour(PixelBuffer& pixels, PixelColour oldColour, WindowColour newColour, const ProgressFn& progress = {});
// The same on a surface's picture: its pixels are read, replaced and written back.
void ReplaceColour(QImage& surface, PixelColour oldColour, WindowColour newColour, const ProgressFn& progress = {});

// Stretches the whole picture onto `target` of `dest` (a 32-bit image); parts of the target
// outside the image are clipped. Each destination pixel takes the source pixel under its centre.
void StretchInto(QImage& dest, const QRect& target, const PixelBuffer& picture);

}  // namespace bw
