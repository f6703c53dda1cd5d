// Turning and mirroring the picture: quarter turns that copy every pixel, the rotation by a whole
// angle (nearest neighbour, inverse mapping, walked with single-precision increments onto a
// larger canvas whose uncovered corners are bare fabric or FillGrey), and the two mirrors. Every
// pixel is copied, never mixed, so fabric stays fabric and no picture pixel becomes any. Each
// takes the picture and gives it back changed, with `progress` once per row where it reports.
#pragma once

#include "image/Fabric.h"
#include "image/PixelBuffer.h"
#include "image/Progress.h"

namespace bw {

enum class Turn { CounterClockwise, Clockwise };

// The picture turned by a quarter: W x H becomes H x W. Clockwise puts the top row into the
// right column; counter-clockwise the right column into the top row.
void RotateQuarter(PixelBuffer& picture, Turn turn, const ImageProgress& progress = {});

// The measures of a rotation by `degrees` (positive: counter-clockwise on the screen) of a
// W x H picture: the new size, the offsets B and C, and the cosine and sine as 32-bit floats.
struct AngleRotation {
    float c = 1, s = 0;
    int width = 0, height = 0;
    int b = 0, cOffset = 0;
};
AngleRotation RotationFor(int width, int height, int degrees);

// The picture rotated by `degrees` (-90..90) onto the larger canvas of RotationFor; the corners
// it does not cover are `corners` (bare fabric, or FillGrey).
void RotateByAngle(PixelBuffer& picture, int degrees, RemovedFill corners, const ImageProgress& progress = {});

// Left and right exchanged (progress once per row), or top and bottom (`vertical`, no progress).
void MirrorPicture(PixelBuffer& picture, bool vertical, const ImageProgress& progress = {});

}  // namespace bw
