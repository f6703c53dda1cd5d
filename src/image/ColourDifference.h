// How different two colours look: CIELAB under the D65 white of sRGB, and the CIEDE2000 colour
// difference between two CIELAB colours (kL = kC = kH = 1). Used where threads are chosen for
// the eye rather than by the channels' distance.
#pragma once

#include <cstdint>

#include "image/PixelBuffer.h"

namespace bw {

struct Lab {
    float L = 0, a = 0, b = 0;
};

// CIELAB of a picture colour (0x00RRGGBB, sRGB).
Lab PixelToLab(PixelColour colour);

// CIEDE2000 difference of two CIELAB colours; 0 for equal colours, symmetric.
double Ciede2000(const Lab& x, const Lab& y);

// The square of the plain CIELAB distance (CIE76): a cheap first sieve before Ciede2000.
inline float LabDistance2(const Lab& x, const Lab& y) {
    const float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

}  // namespace bw
