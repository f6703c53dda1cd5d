// Draws the pictures that give the program its look:
//   Textures/     the window textures (JPEG) with their description files
//   Palettes/     the eleven thread templates _Thread0.bmp .. _Thread10.bmp (8-bit palette BMPs
//                 whose colour-table entries 0..6 are the grey ramp the swatches recolour)
//   Tables/       Logo.bmp (450 x 300, magenta where the window colour shows through) and
//                 AboutStrip.bmp (the About box animation: 17 frames of 83 x 125 side by side)
// Usage: make_look PROGRAM_FOLDER [PREVIEW_FOLDER]
// With a preview folder, PNG copies of everything are written there as well.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/look/ThreadTexture.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
QString preview;

// Repeatable pseudo-random value 0..1.
double Hash(int a, int b, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise 0..1 on a lattice of `cell` px that repeats every `period` lattice cells.
double Noise(double x, double y, double cell, int period, int seed) {
    const double u = x / cell, v = y / cell;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fu = Smooth(u - i), fv = Smooth(v - j);
    auto at = [&](int a, int b) {
        return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed);
    };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * fu;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fu;
    return top + (bottom - top) * fv;
}

// A few octaves of tileable noise over a picture `size` px wide.
double Fractal(double x, double y, int size, double cell, int octaves, int seed) {
    double sum = 0, weight = 0, w = 1;
    for (int o = 0; o < octaves; ++o) {
        const int period = std::max(1, static_cast<int>(std::lround(size / cell)));
        sum += w * Noise(x, y, static_cast<double>(size) / period, period, seed + o * 17);
        weight += w;
        w *= 0.5;
        cell /= 2;
    }
    return sum / weight;
}

QRgb Shade(QColor base, double f) {
    auto c = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return qRgb(c(base.red()), c(base.green()), c(base.blue()));
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "make_look: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    if (!preview.isEmpty())
        image.save(preview + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".png"));
    return true;
}

bool WriteText(const QString& path, const char* text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    return true;
}

// ---- Window textures ----------------------------------------------------------------------

// Plain-weave cloth: warp and weft threads `pitch` px apart crossing over and under, each
// thread with its own shade and slubs along its length.
QImage Weave(int size, int pitch, QColor base, double contrast, double slubs, int seed) {
    QImage img(size, size, QImage::Format_RGB32);
    const int threads = size / pitch;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int i = x / pitch, j = y / pitch;
            const bool warpOver = (i + j) % 2 == 0;
            // Across the thread on top: 0 at its edges, 1 in its middle.
            const double across = warpOver ? (x % pitch + 0.5) / pitch : (y % pitch + 0.5) / pitch;
            const double along = warpOver ? y : x;
            const int thread = warpOver ? i : j + threads;
            const double profile = std::sin(Pi * across);
            const double own = (Hash(thread, 0, seed) - 0.5) * 0.10;
            const double slub = (Noise(along, thread * 7.0, 12, size / 12, seed + 3) - 0.5) * slubs;
            const double cloud = (Fractal(x, y, size, 64, 3, seed + 9) - 0.5) * 0.06;
            const double f = 1 + contrast * (profile - 0.75) + own + slub + cloud;
            img.setPixel(x, y, Shade(base, f));
        }
    return img;
}

// Cross-stitch fabric: square blocks `cell` px apart with a hole at every corner.
QImage Aida(int size, int cell, QColor base, int seed) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = (x % cell + 0.5) / cell, v = (y % cell + 0.5) / cell;
            // Distance to the nearest hole at a block corner.
            const double du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
            const double hole = std::exp(-(du * du + dv * dv) * 60);
            // Each block shows the bundles of its weave: fine stripes in alternating direction.
            const bool warp = ((x / cell) + (y / cell)) % 2 == 0;
            const double stripe = std::sin(Pi * 3 * (warp ? u : v));
            const double cloud = (Fractal(x, y, size, 64, 3, seed) - 0.5) * 0.05;
            const double bump = 0.035 * stripe * stripe + 0.05 * std::sin(Pi * u) * std::sin(Pi * v);
            const double f = 0.95 + bump + cloud - 0.38 * hole;
            img.setPixel(x, y, Shade(base, f));
        }
    return img;
}

// Handmade paper: mottled pulp with fine fibres, lit from the top left.
QImage Paper(int size, QColor base, double light, double vignette, int seed) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double pulp = (Fractal(x, y, size, 48, 5, seed) - 0.5) * 0.09;
            const double fine = (Hash(x, y, seed + 1) - 0.5) * 0.025;
            const double gx = static_cast<double>(x) / size, gy = static_cast<double>(y) / size;
            const double lit = light * (0.5 - (gx + gy) / 2);
            const double r = std::hypot(gx - 0.5, gy - 0.5) / 0.7071;
            const double edge = -vignette * std::pow(r, 3);
            img.setPixel(x, y, Shade(base, 1 + pulp + fine + lit + edge));
        }
    // Fibres: short curved strands a little lighter and darker than the pulp, wrapped around
    // the edges so that tiles join.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < size / 2; ++k) {
        const double x = Hash(k, 1, seed + 5) * size, y = Hash(k, 2, seed + 5) * size;
        const double a = Hash(k, 3, seed + 5) * 2 * Pi, len = 6 + Hash(k, 4, seed + 5) * 18;
        const double bend = (Hash(k, 5, seed + 5) - 0.5) * 10;
        QPainterPath path(QPointF(x, y));
        path.quadTo(
            QPointF(x + std::cos(a) * len / 2 - std::sin(a) * bend, y + std::sin(a) * len / 2 + std::cos(a) * bend),
            QPointF(x + std::cos(a) * len, y + std::sin(a) * len));
        const bool dark = Hash(k, 6, seed + 5) < 0.4;
        p.setPen(QPen(dark ? QColor(0, 0, 0, 26) : QColor(255, 255, 255, 60), 0.8));
        for (int dx : {-size, 0, size})
            for (int dy : {-size, 0, size}) p.drawPath(path.translated(dx, dy));
    }
    return img;
}

bool MakeTextures(const QString& folder) {
    bool ok = true;
    ok &=
        Save(Weave(256, 4, QColor(222, 212, 191), 0.16, 0.10, 11), folder + QStringLiteral("/_Default.jpg"), "jpg", 92);
    ok &= WriteText(folder + QStringLiteral("/_Default.jpg.txt"),
                    "; Natural linen, tiled; the controls keep their own colours\r\nMETHOD=0\r\n");
    ok &= Save(Aida(256, 8, QColor(246, 242, 232), 21), folder + QStringLiteral("/Aida.jpg"), "jpg", 92);
    ok &= WriteText(folder + QStringLiteral("/Aida.jpg.txt"),
                    "; White cross-stitch fabric, 14 blocks to the inch\r\nMETHOD=0\r\n");
    ok &= Save(Paper(512, QColor(238, 229, 210), 0.10, 0.0, 31), folder + QStringLiteral("/Paper.jpg"), "jpg", 90);
    ok &= WriteText(folder + QStringLiteral("/Paper.jpg.txt"),
                    "; Handmade paper lit from the top left: a cut-out with the window's proportions\r\nMETHOD=1\r\n");
    ok &= Save(Paper(512, QColor(226, 204, 160), 0.06, 0.12, 41), folder + QStringLiteral("/Parchment.jpg"), "jpg", 90);
    ok &= WriteText(folder + QStringLiteral("/Parchment.jpg.txt"),
                    "; Old parchment with darker edges, stretched over the whole window\r\nMETHOD=2\r\n");
    ok &= Save(Weave(256, 4, QColor(52, 60, 84), 0.30, 0.14, 51), folder + QStringLiteral("/Midnight.jpg"), "jpg", 92);
    // Window colours are written blue, green, red.
    ok &= WriteText(folder + QStringLiteral("/Midnight.jpg.txt"),
                    "; Midnight blue linen with light text\r\n"
                    "BACKCOLOR = 4A3A30\r\nFORECOLOR = F2F0EE\r\nGREYCOLOR = B8AAA0\r\nMETHOD = 0\r\n");
    return ok;
}

// ---- Thread templates ---------------------------------------------------------------------

struct ThreadStyle {
    double period;  // px between twist ridges along the strand
    double slant;   // x shift of a ridge per row
    double twist;   // weight of the ridges
    double body;    // weight of the round strand
    double noise;   // fuzz
    int plies;      // visible plies across the strand (0: none)
    bool cross;     // ridges in both directions (a braid)
};

const ThreadStyle Styles[bw::ThreadTextureCount] = {
    {6.0, 0.65, 0.55, 0.9, 0.06, 0, false},   // 0 stranded cotton
    {9.0, 0.90, 0.40, 1.0, 0.05, 0, false},   // 1 soft cotton
    {5.0, 1.00, 0.80, 0.7, 0.03, 0, false},   // 2 pearl cotton
    {4.0, 0.80, 0.60, 0.8, 0.04, 0, false},   // 3 tight twist
    {7.0, 0.60, 0.35, 0.7, 0.30, 0, false},   // 4 wool
    {16.0, 1.40, 0.35, 1.1, 0.02, 0, false},  // 5 silk
    {4.5, 1.10, 0.95, 0.5, 0.10, 0, false},   // 6 metallic
    {11.0, 1.00, 0.45, 1.2, 0.02, 0, false},  // 7 rayon
    {5.0, 0.70, 0.50, 0.8, 0.05, 2, false},   // 8 two strands
    {8.0, 0.70, 0.30, 0.6, 0.05, 6, false},   // 9 six plies
    {6.0, 0.90, 0.50, 0.8, 0.04, 0, true},    // 10 braid
};

constexpr int TemplateW = 94, TemplateH = 30, Strand = 13;

// Shade 0..1 of pixel (x, y) of template k; strands run across, one every 13 rows.
double ThreadLight(int k, int x, int y) {
    const ThreadStyle& s = Styles[k];
    const int row = y % Strand;
    if (row == Strand - 1) return -1;  // the gap between strands: darkest
    const int strand = y / Strand;
    double across = (row + 0.5) / (Strand - 1);
    double round = std::sin(Pi * across);
    if (s.plies > 0) {
        const double p = across * s.plies;
        round = 0.6 * round + 0.4 * std::sin(Pi * (p - std::floor(p)));
    }
    const double shift = strand * s.period * 0.37;
    auto ridge = [&](double slant) {
        const double phase = (x + shift + row * slant) / s.period;
        return 0.5 + 0.5 * std::cos(2 * Pi * phase);
    };
    double r = ridge(s.slant);
    if (s.cross) r = row < (Strand - 1) / 2 ? r : ridge(-s.slant);
    const double fuzz = (Hash(x, y, 77 + k) - 0.5) * s.noise;
    return s.body * round + s.twist * r * (0.4 + 0.6 * round) + fuzz;
}

// An 8-bit palette BMP: 14 + 40 byte headers, 256 table entries, bottom-up rows.
QByteArray PaletteBmp(int w, int h, const std::vector<std::uint8_t>& index, const std::array<QRgb, 256>& table) {
    const int stride = (w + 3) / 4 * 4;
    const int pixelsAt = 54 + 256 * 4;
    QByteArray b(pixelsAt + stride * h, '\0');
    auto put = [&](int at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, pixelsAt, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, static_cast<std::uint32_t>(stride * h), 4);
    put(38, 3780, 4);
    put(42, 3780, 4);
    for (int k = 0; k < 256; ++k) {
        b[54 + 4 * k] = static_cast<char>(qBlue(table[k]));
        b[55 + 4 * k] = static_cast<char>(qGreen(table[k]));
        b[56 + 4 * k] = static_cast<char>(qRed(table[k]));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b[pixelsAt + (h - 1 - y) * stride + x] = static_cast<char>(index[y * w + x]);
    return b;
}

bool MakeThreadTemplates(const QString& folder) {
    bool ok = true;
    for (int k = 0; k < bw::ThreadTextureCount; ++k) {
        // The entries from darkest to brightest by the texture's own factors.
        const auto f = bw::ShadingFactors(k, 0.5);
        std::array<int, 7> order{0, 1, 2, 3, 4, 5, 6};
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return f[a] < f[b]; });
        // Levels by rank, so that every shade is used about as often.
        std::vector<double> light(TemplateW * TemplateH);
        std::vector<double> sorted;
        for (int y = 0; y < TemplateH; ++y)
            for (int x = 0; x < TemplateW; ++x) {
                light[y * TemplateW + x] = ThreadLight(k, x, y);
                if (light[y * TemplateW + x] >= 0) sorted.push_back(light[y * TemplateW + x]);
            }
        std::sort(sorted.begin(), sorted.end());
        // The darkest shade is rarer: it draws the gaps and the deepest grooves.
        const double share[7] = {0.06, 0.10, 0.14, 0.18, 0.20, 0.18, 0.14};
        std::array<double, 6> bounds{};
        double acc = 0;
        for (int l = 0; l < 6; ++l) {
            acc += share[l];
            bounds[l] = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(acc * sorted.size()))];
        }
        std::vector<std::uint8_t> index(light.size());
        for (std::size_t i = 0; i < light.size(); ++i) {
            int level = 0;
            if (light[i] >= 0)
                while (level < 6 && light[i] > bounds[level]) ++level;
            index[i] = static_cast<std::uint8_t>(order[level]);
        }
        std::array<QRgb, 256> table{};
        for (int e = 0; e < 7; ++e) {
            const int g = std::clamp(static_cast<int>(std::lround(235 * f[e])), 0, 255);
            table[e] = qRgb(g, g, g);
        }
        const QString path = folder + QStringLiteral("/_Thread%1.bmp").arg(k);
        QFile out(path);
        ok &= out.open(QIODevice::WriteOnly) && out.write(PaletteBmp(TemplateW, TemplateH, index, table)) > 0;
        out.close();
        if (!preview.isEmpty()) QImage(path).save(preview + QStringLiteral("/_Thread%1.png").arg(k));
    }
    return ok;
}

// ---- Stitches, needles and fabric for the logo and the animation ----------------------------

// One cross stitch over the square cell at (x, y) of side s: the lower leg "/" first, then
// the upper leg "\", each a rounded thread with a lit ridge.
void CrossStitch(QPainter& p, double x, double y, double s, QColor c, int legs = 2) {
    const double m = s * 0.12, w = s * 0.36;
    const QPointF a(x + m, y + s - m), b(x + s - m, y + m), d(x + m, y + m), e(x + s - m, y + s - m);
    auto leg = [&](QPointF from, QPointF to) {
        p.setPen(QPen(c.darker(150), w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(c, w * 0.62, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(c.lighter(135), w * 0.22, Qt::SolidLine, Qt::RoundCap));
        const QPointF off(-w * 0.12, -w * 0.12);
        p.drawLine(from + off, to + off);
    };
    leg(a, b);
    if (legs > 1) leg(d, e);
}

void Needle(QPainter& p, QPointF tip, QPointF eye, QColor thread) {
    p.setPen(QPen(QColor(70, 74, 82), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip, eye);
    p.setPen(QPen(QColor(206, 212, 222), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip, eye);
    p.setPen(QPen(QColor(255, 255, 255), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip + QPointF(-0.5, -0.5), eye + QPointF(-0.5, -0.5));
    // The eye, a slot near the blunt end with the thread through it.
    const QPointF dir = (tip - eye) / std::hypot(tip.x() - eye.x(), tip.y() - eye.y());
    const QPointF e1 = eye + dir * 2.5, e2 = eye + dir * 6.5;
    p.setPen(QPen(QColor(60, 60, 66), 1.0));
    p.drawLine(e1, e2);
    Q_UNUSED(thread);
}

void ThreadCurve(QPainter& p, const QPainterPath& path, QColor c, double w) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.darker(150), w, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(c, w * 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(c.lighter(140), w * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path.translated(-w * 0.12, -w * 0.12));
}

// The cells of a heart seven stitches wide, in the order they are stitched.
const char* const HeartRows[] = {".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};

std::vector<QPoint> HeartCells() {
    std::vector<QPoint> cells;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (HeartRows[r][c] == 'X') cells.emplace_back(c, r);
    return cells;
}

// The heart's colour by cell: a deep red with a lighter lobe top left.
QColor HeartColour(QPoint cell) {
    if ((cell.x() == 1 || cell.x() == 2) && cell.y() <= 1) return QColor(236, 88, 96);
    if (cell.y() >= 4) return QColor(150, 22, 40);
    return QColor(196, 36, 52);
}

// Aida fabric on `rect` with blocks of `cell` px, drawn into the painter's picture.
void AidaPatch(QImage& img, const QRect& rect, double cell, QColor base, QPointF origin) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double fu = (x - origin.x() + 0.5) / cell, fv = (y - origin.y() + 0.5) / cell;
            const double u = fu - std::floor(fu), v = fv - std::floor(fv);
            const double du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
            const double hole = std::exp(-(du * du + dv * dv) * 55);
            const double bump = 0.05 * std::sin(Pi * u) * std::sin(Pi * v);
            const double grain = (Hash(x, y, 5) - 0.5) * 0.03;
            img.setPixel(x, y, Shade(base, 0.95 + bump + grain - 0.34 * hole));
        }
}

// Pixels of `art` less than half covered become the key colour; the others opaque.
QImage KeyOut(const QImage& art, QRgb key) {
    QImage out(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const QColor c = QColor::fromRgba(art.pixel(x, y));
            out.setPixel(x, y, c.alpha() < 128 ? key : qRgb(c.red(), c.green(), c.blue()));
        }
    return out;
}

// ---- The logo -------------------------------------------------------------------------------

QImage Logo() {
    constexpr int W = 450, H = 300;
    QImage art(W, H, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    const QPointF centre(330, 182);
    const double inner = 96, outer = 110;

    // The fabric in the hoop.
    QImage fabric(W, H, QImage::Format_ARGB32);
    fabric.fill(Qt::transparent);
    const double cell = 13;
    const QPointF gridOrigin(centre.x() - 3.5 * cell, centre.y() - 3.3 * cell);
    AidaPatch(fabric, QRect(200, 60, 250, 240), cell, QColor(248, 244, 234), gridOrigin);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath disc;
        disc.addEllipse(centre, inner + 2, inner + 2);
        p.setClipPath(disc);
        p.drawImage(0, 0, fabric);
        // A soft shade under the hoop's rim.
        QRadialGradient rim(centre, inner + 2);
        rim.setColorAt(0.82, QColor(0, 0, 0, 0));
        rim.setColorAt(1.0, QColor(90, 60, 30, 70));
        p.fillPath(disc, rim);
        // The heart, stitched, and a border of green stitches around it.
        for (const QPoint c : HeartCells())
            CrossStitch(p, gridOrigin.x() + c.x() * cell, gridOrigin.y() + c.y() * cell, cell, HeartColour(c));
        const QColor leaf(58, 128, 74), gold(222, 170, 48);
        for (int i = -2; i <= 8; ++i) {
            CrossStitch(p, gridOrigin.x() + i * cell, gridOrigin.y() - 2 * cell, cell, i % 2 ? leaf : gold);
            CrossStitch(p, gridOrigin.x() + i * cell, gridOrigin.y() + 7 * cell, cell, i % 2 ? leaf : gold);
        }
        // Half stitches still to come: the stitch in progress beside the heart.
        CrossStitch(p, gridOrigin.x() + 7 * cell, gridOrigin.y() + 3 * cell, cell, QColor(196, 36, 52), 1);
        p.setClipping(false);

        // The wooden hoop: a ring with grain and a brass screw at the top.
        QPainterPath ring;
        ring.addEllipse(centre, outer, outer);
        ring.addEllipse(centre, inner, inner);
        ring.setFillRule(Qt::OddEvenFill);
        QLinearGradient wood(centre - QPointF(outer, outer), centre + QPointF(outer, outer));
        wood.setColorAt(0, QColor(232, 192, 134));
        wood.setColorAt(0.5, QColor(206, 158, 98));
        wood.setColorAt(1, QColor(156, 108, 62));
        p.fillPath(ring, wood);
        p.setPen(QPen(QColor(120, 80, 44), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, outer, outer);
        p.drawEllipse(centre, inner, inner);
        p.setPen(QPen(QColor(255, 236, 200, 150), 1.0));
        p.drawEllipse(centre, outer - 4, outer - 4);
        p.setPen(QPen(QColor(150, 104, 60, 120), 0.8));
        p.drawEllipse(centre, inner + 5, inner + 5);
        const QRectF clamp(centre.x() - 14, centre.y() - outer - 14, 28, 20);
        QLinearGradient brass(clamp.topLeft(), clamp.bottomLeft());
        brass.setColorAt(0, QColor(250, 226, 150));
        brass.setColorAt(1, QColor(176, 134, 52));
        p.setPen(QPen(QColor(120, 90, 30), 1));
        p.setBrush(brass);
        p.drawRoundedRect(clamp, 4, 4);
        p.setBrush(QColor(140, 104, 36));
        p.drawEllipse(QPointF(clamp.center().x(), clamp.top() + 7), 4, 4);
        p.setPen(QPen(QColor(90, 64, 20), 1));
        p.drawLine(QPointF(clamp.center().x() - 3, clamp.top() + 7), QPointF(clamp.center().x() + 3, clamp.top() + 7));

        // The needle with its thread, coming out of the stitch in progress and curling down to
        // the skeins.
        const QPointF start(gridOrigin.x() + 8 * cell - 2, gridOrigin.y() + 3 * cell + 2);
        QPainterPath thread(start);
        thread.cubicTo(QPointF(start.x() + 40, start.y() + 40), QPointF(250, 290), QPointF(196, 246));
        thread.cubicTo(QPointF(168, 222), QPointF(176, 196), QPointF(206, 196));
        ThreadCurve(p, thread, QColor(196, 36, 52), 3.2);
        Needle(p, QPointF(246, 150), QPointF(208, 194), QColor(196, 36, 52));

        // Three skeins of stranded cotton at the bottom left, each with its paper band.
        struct Skein {
            QPointF at;
            double angle;
            QColor colour;
        };
        const Skein skeins[] = {{QPointF(92, 252), -8, QColor(64, 112, 186)},
                                {QPointF(108, 224), 4, QColor(226, 170, 40)},
                                {QPointF(90, 192), -3, QColor(70, 140, 84)}};
        for (const Skein& s : skeins) {
            p.save();
            p.translate(s.at);
            p.rotate(s.angle);
            const QRectF body(-78, -13, 156, 26);
            QLinearGradient g(body.topLeft(), body.bottomLeft());
            g.setColorAt(0, s.colour.lighter(130));
            g.setColorAt(0.45, s.colour);
            g.setColorAt(1, s.colour.darker(160));
            p.setPen(QPen(s.colour.darker(190), 1));
            p.setBrush(g);
            p.drawRoundedRect(body, 13, 13);
            // The twist of the strands.
            p.setClipRect(body.adjusted(2, 1, -2, -1));
            p.setPen(QPen(s.colour.darker(150), 1.1));
            for (double x = -90; x < 90; x += 5) p.drawLine(QPointF(x, -13), QPointF(x + 9, 13));
            p.setPen(QPen(s.colour.lighter(150), 0.6));
            for (double x = -88; x < 90; x += 5) p.drawLine(QPointF(x, -13), QPointF(x + 9, 13));
            p.setClipping(false);
            // The paper band.
            const QRectF band(-24, -15, 48, 30);
            p.setPen(QPen(QColor(150, 140, 120), 1));
            p.setBrush(QColor(250, 248, 240));
            p.drawRect(band);
            p.setPen(QPen(s.colour.darker(120), 3));
            p.drawLine(QPointF(-18, -7), QPointF(18, -7));
            p.setPen(QPen(QColor(120, 112, 100), 1.2));
            p.drawLine(QPointF(-16, 1), QPointF(16, 1));
            p.drawLine(QPointF(-16, 6), QPointF(8, 6));
            p.restore();
        }
    }
    return KeyOut(art, qRgb(255, 0, 255));
}

// ---- The About box animation ------------------------------------------------------------------

QImage AboutStrip() {
    constexpr int FW = 83, FH = 125, Frames = 17;
    const double cell = 9;
    const QPointF origin((FW - 7 * cell) / 2.0, 30);
    QImage cloth(FW, FH, QImage::Format_RGB32);
    AidaPatch(cloth, cloth.rect(), cell, QColor(247, 243, 233), origin);
    // A soft edge so that the frame reads as a piece of fabric.
    {
        QPainter p(&cloth);
        for (int i = 0; i < 3; ++i) {
            p.setPen(QColor(150, 130, 100, 90 - 25 * i));
            p.drawRect(i, i, FW - 1 - 2 * i, FH - 1 - 2 * i);
        }
    }
    const std::vector<QPoint> cells = HeartCells();
    const int n = static_cast<int>(cells.size());
    auto cellAt = [&](QPoint c) { return origin + QPointF(c.x() * cell, c.y() * cell); };
    // Stitches finished by frame f (1-based): none until frame 4, then about two a frame, all
    // by frame 17.
    auto done = [&](int f) { return f <= 4 ? 0 : std::min(n, (f - 4) * n / 13); };
    QImage strip(FW * Frames, FH, QImage::Format_RGB32);
    QPainter s(&strip);
    const QColor red(196, 36, 52);
    for (int f = 1; f <= Frames; ++f) {
        QImage frame = cloth;
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        const int count = done(f);
        for (int i = 0; i < count; ++i) {
            const QPointF at = cellAt(cells[i]);
            CrossStitch(p, at.x(), at.y(), cell, HeartColour(cells[i]));
        }
        // The needle: resting at the bottom, flying in over frames 2 and 3, poised over the
        // first stitch in frame 4, then working beside the latest stitch; gone at the end.
        QPointF tip;
        bool showNeedle = true;
        if (f == 1) tip = QPointF(34, 92);
        else if (f == 2) tip = QPointF(30, 72);
        else if (f == 3) tip = QPointF(22, 52);
        else if (f == 4) tip = cellAt(cells[0]) + QPointF(cell * 0.2, cell * 0.8);
        else if (count < n) {
            const QPointF next = cellAt(cells[count]);
            tip = next + QPointF(cell * 0.2, cell * 0.8);
            // Half of the next stitch is already laid.
            CrossStitch(p, next.x(), next.y(), cell, HeartColour(cells[count]), 1);
        } else showNeedle = false;
        if (showNeedle) {
            const QPointF eye = tip + QPointF(22, 26);
            QPainterPath thread(eye);
            thread.cubicTo(eye + QPointF(10, 14), QPointF(70, 122), QPointF(82, 118));
            ThreadCurve(p, thread, red, 2.0);
            Needle(p, tip, eye, red);
        } else {
            // Finished: a little sparkle on the heart.
            const QPointF c = cellAt(QPoint(1, 1)) + QPointF(2, 2);
            p.setPen(QPen(QColor(255, 255, 255, 230), 1.2));
            p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
            p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
            const QPointF d = cellAt(QPoint(4, 0)) + QPointF(6, 3);
            p.drawLine(d + QPointF(-3, 0), d + QPointF(3, 0));
            p.drawLine(d + QPointF(0, -3), d + QPointF(0, 3));
        }
        p.end();
        s.drawImage((f - 1) * FW, 0, frame);
    }
    s.end();
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_look PROGRAM_FOLDER [PREVIEW_FOLDER]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    if (argc > 2) {
        preview = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(preview);
    }
    for (const char* sub : {"Textures", "Palettes", "Tables"}) QDir(root).mkpath(QLatin1String(sub));
    bool ok = MakeTextures(root + QStringLiteral("/Textures"));
    ok &= MakeThreadTemplates(root + QStringLiteral("/Palettes"));
    ok &= Save(Logo(), root + QStringLiteral("/Tables/Logo.bmp"), "bmp");
    ok &= Save(AboutStrip(), root + QStringLiteral("/Tables/AboutStrip.bmp"), "bmp");
    return ok ? 0 : 1;
}
