#include "image/ColourDifference.h"

#include <array>
#include <cmath>

namespace bw {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Degree = Pi / 180;

// sRGB channel to linear light, once per channel value.
const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double s = v / 255.0;
            t[std::size_t(v)] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

double F(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double Pow7(double v) {
    const double v2 = v * v, v3 = v2 * v;
    return v3 * v3 * v;
}

double HueDegrees(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) / Degree;
    return h < 0 ? h + 360 : h;
}

}  // namespace

Lab PixelToLab(PixelColour c) {
    const auto& lin = LinearTable();
    const double r = lin[(c >> 16) & 0xFF], g = lin[(c >> 8) & 0xFF], b = lin[c & 0xFF];
    const double fx = F((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047);
    const double fy = F(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
    const double fz = F((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883);
    return {float(116 * fy - 16), float(500 * (fx - fy)), float(200 * (fy - fz))};
}

// Sharma, Wu and Dalal's formulation, whose test pairs include the discontinuities of the mean
// hue. The four cosines of the hue weighting come from one sine and cosine by the multiple-angle
// identities, and the hue rotation term is left out where its bump has died away (below 1e-6),
// because this runs millions of times when threads are chosen.
double Ciede2000(const Lab& x, const Lab& y) {
    constexpr double pow25to7 = 6103515625.0;
    const double xa = x.a, xb = x.b, ya = y.a, yb = y.b;
    const double c1 = std::sqrt(xa * xa + xb * xb), c2 = std::sqrt(ya * ya + yb * yb);
    const double cm7 = Pow7((c1 + c2) / 2);
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + pow25to7)));
    const double a1 = (1 + g) * xa, a2 = (1 + g) * ya;
    const double cp1 = std::sqrt(a1 * a1 + xb * xb), cp2 = std::sqrt(a2 * a2 + yb * yb);
    const double h1 = HueDegrees(xb, a1), h2 = HueDegrees(yb, a2);
    const double dl = double(y.L) - x.L, dc = cp2 - cp1;
    const bool chromatic = cp1 * cp2 != 0;
    double dh = 0;
    if (chromatic) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * Degree);
    const double lm = (double(x.L) + y.L) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (chromatic) {
        if (std::fabs(h1 - h2) > 180) hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        else hm = (h1 + h2) / 2;
    }
    // T = 1 - 0.17 cos(h - 30) + 0.24 cos 2h + 0.32 cos(3h + 6) - 0.20 cos(4h - 63), h = hm.
    const double c = std::cos(hm * Degree), s = std::sin(hm * Degree);
    const double cos2 = 2 * c * c - 1, sin2 = 2 * s * c;
    const double cos3 = c * (4 * c * c - 3), sin3 = s * (3 - 4 * s * s);
    const double cos4 = 2 * cos2 * cos2 - 1, sin4 = 2 * sin2 * cos2;
    static const double cos30 = std::cos(30 * Degree), sin30 = std::sin(30 * Degree);
    static const double cos6 = std::cos(6 * Degree), sin6 = std::sin(6 * Degree);
    static const double cos63 = std::cos(63 * Degree), sin63 = std::sin(63 * Degree);
    const double t = 1 - 0.17 * (c * cos30 + s * sin30) + 0.24 * cos2 + 0.32 * (cos3 * cos6 - sin3 * sin6) -
                     0.20 * (cos4 * cos63 + sin4 * sin63);
    const double l50 = (lm - 50) * (lm - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double tl = dl / sl, tc = dc / sc, th = dH / sh;
    double sum = tl * tl + tc * tc + th * th;
    const double q = (hm - 275) / 25;
    if (q * q < 16) {
        const double dTheta = 30 * std::exp(-q * q);
        const double cpm7 = Pow7(cpm);
        const double rc = 2 * std::sqrt(cpm7 / (cpm7 + pow25to7));
        sum += -std::sin(2 * dTheta * Degree) * rc * tc * th;
    }
    return std::sqrt(sum);
}

}  // namespace bw
