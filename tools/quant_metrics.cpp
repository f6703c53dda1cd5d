// Measures how a colour-reduced picture differs from its original: the mean CIELAB colour
// difference (CIE 1976), the share of isolated pixels (no 8-neighbour of the same colour) and
// the number of colours. Used by bench/compare_quantizers.sh.
#include <QImage>
#include <QSet>

#include <cmath>
#include <cstdio>

namespace {

// Decodes sRGB: the channel is scaled to 0..1 and passed through the piecewise curve to linear
// light; e.g. 128 gives about 0.216.
double Linear(int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// CIELAB's f is the cube root above (6/29)³ ≈ 0.008856 and a straight line below it, so the slope
// stays finite near zero.
double F(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// Converts linear RGB to XYZ with the sRGB matrix and divides each axis by the D65 white (0.95047,
// 1, 1.08883), so pure white gives L = 100 and a = b = 0.
void ToLab(QRgb c, double lab[3]) {
    const double r = Linear(qRed(c)), g = Linear(qGreen(c)), b = Linear(qBlue(c));
    const double fx = F((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047);
    const double fy = F(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
    const double fz = F((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883);
    lab[0] = 116 * fy - 16, lab[1] = 500 * (fx - fy), lab[2] = 200 * (fy - fz);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quant_metrics ORIGINAL REDUCED\n", stderr);
        return 2;
    }
    // Converting both pictures to RGB32 lets each row be read as QRgb words; the alpha byte is
    // masked off with 0xFFFFFF wherever colours are compared.
    const QImage original = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage reduced = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (original.isNull() || reduced.isNull() || original.size() != reduced.size()) {
        std::fputs("quant_metrics: cannot read both pictures at the same size\n", stderr);
        return 1;
    }
    const int w = original.width(), h = original.height();
    double sum = 0;
    long isolated = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < h; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(reduced.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            double la[3], lb[3];
            ToLab(a[x], la);
            ToLab(b[x], lb);
            // The CIE76 ΔE is the Euclidean distance in Lab. It is summed here and divided by the
            // pixel count when printed.
            sum += std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                             (la[2] - lb[2]) * (la[2] - lb[2]));
            colours.insert(b[x] & 0xFFFFFF);
            // A pixel counts as isolated when none of its in-bounds neighbours in the reduced
            // picture has the same RGB. A corner pixel has only three neighbours to check. The
            // break leaves the dx loop and `alone` stops the dy loop.
            bool alone = true;
            for (int dy = -1; dy <= 1 && alone; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        (reinterpret_cast<const QRgb*>(reduced.constScanLine(ny))[nx] & 0xFFFFFF) ==
                            (b[x] & 0xFFFFFF)) {
                        alone = false;
                        break;
                    }
                }
            if (alone) ++isolated;
        }
    }
    // Prints the mean ΔE, the isolated pixels as a percentage of all pixels, and the number of
    // distinct colours in the reduced picture.
    std::printf("deltaE %.3f isolated %.3f%% colours %lld\n", sum / (double(w) * h), 100.0 * isolated / (double(w) * h),
                static_cast<long long>(colours.size()));
    return 0;
}
