// The picture effects of the Effect menu: the smoothing filter, the sharpen and contour effects,
// the single-colour tints and the contrast and brightness steps. Each takes the picture and
// gives it back changed (same size), with `progress` once per row; colours are converted by the
// program's own luma and by the full-range YCbCr of JFIF exactly as stated, in double precision
// with rounding to the nearest (halves to even). Fabric (BackgroundMarker) stays as it is, and no
// picture pixel is ever turned into it (NotFabric).
#pragma once

#include "image/PixelBuffer.h"
#include "image/Progress.h"

namespace bw {

// The program's own grey level: round(0.707 G + 0.222 R + 0.071 B).
int Luma(int r, int g, int b);

// Each channel of each pixel becomes the rounded mean of its existing neighbours left, right,
// up and down (not of itself), in place, row by row from the top and left to right: the left and
// upper neighbours have already been smoothed. Fabric neighbours are left out of the mean; a
// pixel with none but fabric around it stays.
void SmoothPicture(PixelBuffer& picture, const ImageProgress& progress = {});

// Contour effects 1..5: 1 sharpen (contour pixels lose 16 of their JFIF luma), 2 add black
// contours, 3 only black contours, 4 add grey-level contours, 5 only grey-level contours.
// `progress` runs 0..0.5 over the grey pass and 0.5..1 over the painting pass.
enum ContourMode { Sharpen = 1, AddBlackContours = 2, OnlyBlackContours = 3, AddContours = 4, OnlyContours = 5 };
void ContourEffect(PixelBuffer& picture, int mode, const ImageProgress& progress = {});

// Tints 1..6: red, blue, sepia, gold, pink, brown.
enum TintKind { TintRed = 1, TintBlue = 2, TintSepia = 3, TintGold = 4, TintPink = 5, TintBrown = 6 };
void TintPicture(PixelBuffer& picture, int tint, const ImageProgress& progress = {});

// Tone steps on the JFIF luma: 1 more contrast, -1 less, 2 brighter, -2 darker.
void ToneStep(PixelBuffer& picture, int step, const ImageProgress& progress = {});

}  // namespace bw
