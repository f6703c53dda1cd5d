// Loading a picture that is about to be shrunk a lot: a JPEG is decoded at a reduced DCT scale
// (an eighth, a quarter, ...) that still leaves several source pixels per destination pixel,
// and then box-filtered exactly to the size asked. Other pictures load whole.
#pragma once

#include <QString>

#include "image/PixelBuffer.h"
#include "model/convert/PatternSize.h"

namespace bw {

// The picture of `path` with its longer side brought to `maxSide` (FitLongerSide of its own
// size; never enlarged) by the box filter, taken in as a photo (PictureIntake::Photo: the marker's
// colour becomes white, transparency fabric). A JPEG is first decoded at the smallest DCT scale
// whose longer side is still at least `oversample` times `maxSide`. False with a reason (the
// file name not included) when the file is no picture the loader reads.
// `partial` is set as LoadPicture sets it, for a file that ends before its picture.
bool LoadPictureFitted(const QString& path, int maxSide, PixelBuffer& out, QString* error = nullptr, int oversample = 4,
                       bool* partial = nullptr);

// The DCT scale numerator M (of M/8, 1..8) that LoadPictureFitted uses for a longer side.
int DctScaleFor(int longerSide, int maxSide, int oversample);

}  // namespace bw
