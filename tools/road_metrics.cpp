// Measures how close the threads of a pattern, and of another tool's remapped picture, come to
// the photo they were made from: the photo is shrunk to the pattern's size with the exact box
// filter, and the mean CIEDE2000 and CIE76 colour differences per stitch are printed for each
// (bare fabric, in either, is no stitch and not counted). --picture=OUT.png also writes the
// pattern's stitches in their thread colours, one pixel a stitch, for looking at.
// Used by bench/auto_vs_imagemagick.sh and bench/distinct_threads.sh.
// Usage: road_metrics [--picture=OUT.png] PHOTO PATTERN.uxs [OTHER.png ...]
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdio>

#include "model/convert/PatternSize.h"
#include "model/pattern/PatternFile.h"
#include "model/picture/PictureFiles.h"

namespace {

// CIELAB coordinates of one colour: l is lightness, a and b the two opponent axes.
struct Lab {
    double l, a, b;
};

double Linear(int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// CIELAB's companion function: a cube root above (6/29)^3, a straight line below it so the slope
// stays finite near black; at t = (6/29)^3 both pieces give 6/29, so the curve is continuous.
double F(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// Unpacks a 0xRRGGBB colour, converts linear RGB to XYZ with the sRGB matrix and divides X and Z
// by the D65 white (Y's white is 1), so 0xFFFFFF comes out near l = 100, a = b = 0.
Lab ToLab(bw::PixelColour c) {
    const double r = Linear((c >> 16) & 0xFF), g = Linear((c >> 8) & 0xFF), b = Linear(c & 0xFF);
    const double fx = F((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047);
    const double fy = F(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
    const double fz = F((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
double Ciede2000(const Lab& x, const Lab& y) {
    constexpr double pi = 3.14159265358979323846, deg = pi / 180;
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b), cm = (c1 + c2) / 2;
    // g grows toward 0.5 as the mean chroma falls toward zero, stretching a* for near-greys; at
    // high chroma cm^7 dwarfs 25^7 and g approaches 0.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    // Hue angle in degrees within [0, 360), taken as 0 for a colour with no chroma.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = std::atan2(b, a) * 180 / 3.14159265358979323846;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dl = y.l - x.l, dc = cp2 - cp1;
    double dh = 0;
    // The hue step goes the short way round the circle, so h1 = 350 and h2 = 10 give dh = -340 +
    // 360 = 20. It stays 0 when either colour has no chroma.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * deg);
    const double lm = (x.l + y.l) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    // With one chroma zero that colour's hue is 0, so the plain sum is the other hue. Otherwise,
    // across the wrap, h1 = 350 and h2 = 10 differ by 340, their sum 360 is not below 360, so hm =
    // (360 - 360) / 2 = 0.
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) > 180) hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        else hm = (h1 + h2) / 2;
    }
    const double t = 1 - 0.17 * std::cos((hm - 30) * deg) + 0.24 * std::cos(2 * hm * deg) +
                     0.32 * std::cos((3 * hm + 6) * deg) - 0.20 * std::cos((4 * hm - 63) * deg);
    // dTheta peaks at 30 degrees when hm is 275 and fades within a few tens of degrees either
    // side. rt below uses it to couple chroma and hue differences.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(2 * dTheta * deg) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

struct Means {
    double de2000 = 0, de76 = 0;
};

// Both buffers are read by the same index, so b needs at least as many pixels as a. The top byte
// is masked off, and a pixel that is the background marker in either buffer is skipped.
Means MeanDifference(const bw::PixelBuffer& a, const bw::PixelBuffer& b) {
    Means m;
    std::size_t stitches = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const bw::PixelColour x = a.pixels[i] & 0xFFFFFF, y = b.pixels[i] & 0xFFFFFF;
        if (x == bw::BackgroundMarker || y == bw::BackgroundMarker) continue;
        const Lab lx = ToLab(x), ly = ToLab(y);
        m.de2000 += Ciede2000(lx, ly);
        m.de76 +=
            std::sqrt((lx.l - ly.l) * (lx.l - ly.l) + (lx.a - ly.a) * (lx.a - ly.a) + (lx.b - ly.b) * (lx.b - ly.b));
        ++stitches;
    }
    // With no stitch counted both means stay 0 instead of dividing by zero.
    if (stitches > 0) {
        m.de2000 /= static_cast<double>(stitches);
        m.de76 /= static_cast<double>(stitches);
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString picturePath;
    // The option is only recognised as the first argument; mid(10) drops the ten characters of
    // "--picture=".
    if (!args.isEmpty() && args[0].startsWith(QLatin1String("--picture="))) picturePath = args.takeFirst().mid(10);
    if (args.size() < 2) {
        std::fputs("usage: road_metrics [--picture=OUT.png] PHOTO PATTERN.uxs [OTHER.png ...]\n", stderr);
        return 2;
    }
    QFile file(args[1]);
    bw::PatternFileContents pattern;
    QString why;
    if (!file.open(QIODevice::ReadOnly) || !bw::ParsePatternFile(file.readAll(), pattern, &why)) {
        std::fprintf(stderr, "road_metrics: %s: %s\n", qPrintable(args[1]), qPrintable(why));
        return 1;
    }
    bw::PixelBuffer photo;
    if (!bw::LoadPicture(args[0], photo, &why)) {
        std::fprintf(stderr, "road_metrics: %s: %s\n", qPrintable(args[0]), qPrintable(why));
        return 1;
    }
    // Shrinking the photo to the pattern's grid lines each stitch up with one reference pixel by
    // index.
    const bw::PixelBuffer reference = bw::BoxResize(photo, pattern.width, pattern.height);
    bw::PixelBuffer threads(pattern.width, pattern.height);
    for (std::size_t i = 0; i < pattern.cells.size(); ++i) {
        // Thread index 0 is bare fabric. Any other index takes that thread's first colour, with
        // red and blue swapped into pixel order and the top byte cleared.
        const std::size_t t = pattern.cells[i].b[0];
        threads.pixels[i] = t == 0
                                ? bw::BackgroundMarker
                                : bw::SwapRedBlue(static_cast<std::uint32_t>(pattern.threads[t].Colours[0])) & 0xFFFFFF;
    }
    if (!picturePath.isEmpty()) {
        QImage image(threads.width, threads.height, QImage::Format_RGB32);
        for (int y = 0; y < threads.height; ++y)
            for (int x = 0; x < threads.width; ++x) {
                const bw::PixelColour c = threads.At(x + 1, y + 1);
                // Bare fabric is drawn in one fixed opaque fabric colour; stitches get a full
                // alpha byte added.
                image.setPixel(x, y, c == bw::BackgroundMarker ? 0xFFE8E4D8u : 0xFF000000u | c);
            }
        image.save(picturePath);
    }
    const Means m = MeanDifference(reference, threads);
    // One tab-separated line per file: name, size, mean CIEDE2000, mean CIE76.
    std::printf("%s\t%dx%d\t%.3f\t%.3f\n", qPrintable(args[1]), pattern.width, pattern.height, m.de2000, m.de76);
    for (qsizetype k = 2; k < args.size(); ++k) {
        bw::PixelBuffer other = bw::ImageToPixels(QImage(args[k]));
        // Each extra picture must match the pattern's size exactly. A mismatch ends the run with
        // status 1, after the lines already printed.
        if (other.width != reference.width || other.height != reference.height) {
            std::fprintf(stderr, "road_metrics: %s: %dx%d, not the pattern's size\n", qPrintable(args[k]), other.width,
                         other.height);
            return 1;
        }
        const Means o = MeanDifference(reference, other);
        std::printf("%s\t%dx%d\t%.3f\t%.3f\n", qPrintable(args[k]), other.width, other.height, o.de2000, o.de76);
    }
    return 0;
}
