// Fast exact roundings for the hot loops of the picture operations: to the nearest whole number
// with halves to even (the processor's default rounding, as std::nearbyint) and down (as
// std::floor), for values well inside the range of int.
#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace bw {

inline int RoundEven(double v) {
#if defined(__SSE2__) || defined(_M_X64)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return static_cast<int>(std::nearbyint(v));
#endif
}

inline int RoundEven(float v) {
#if defined(__SSE2__) || defined(_M_X64)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return static_cast<int>(std::nearbyint(v));
#endif
}

inline int FloorInt(double v) {
    const int i = static_cast<int>(v);
    return i - (v < static_cast<double>(i) ? 1 : 0);
}

}  // namespace bw
