// Draws the pictures of the pattern editor into the Palettes folder:
//  - the stitch templates "_Stitch<size><style>.bmp" for every cell size of the zoom table from 2
//    to 32 and the five styles "a".."e": 8-bit palette BMPs whose colour table starts with eight
//    grey levels (the thread, shaded; the editor recolours them per thread) followed by eight
//    linen tones (the fabric between the strands, never recoloured);
//  - the fabric tile "_Fabric.bmp" (100 x 99, 24-bit linen);
//  - the three pointers of the edit modes "_PtrDraw.png", "_PtrFill.png", "_PtrPick.png".
// Usage: make_stitches PALETTES_FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/BmpFile.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Sizes[] = {2, 4, 8, 12, 16, 20, 24, 28, 32};

// Entries 0..7: the thread from deep shadow to its own colour. 8..15: linen, dark to light.
constexpr std::array<int, 8> Greys{38, 66, 96, 128, 160, 192, 224, 255};
constexpr std::array<std::array<int, 3>, 8> Linen{{{150, 138, 112},
                                                   {178, 166, 138},
                                                   {196, 185, 158},
                                                   {208, 198, 172},
                                                   {217, 208, 184},
                                                   {225, 217, 195},
                                                   {232, 225, 205},
                                                   {240, 234, 216}}};

// A small deterministic noise in [0, 1).
double Hash(int x, int y, int salt) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}

struct Style {
    double halfWidth;  // of a strand, as a part of the cell's side
    double end;        // where a strand stops short of its corners (part of the side)
    double twist;      // strength of the ply stripes, 0 none
    double fuzz;       // soft, hairy edges (wool), 0 none
    bool covered;      // the whole cell is thread (no linen shows)
};

// a: full cross; b: fine cross with more fabric; c: twisted plies; d: soft wool; e: covered.
constexpr Style Styles[5] = {{0.17, 0.11, 0.0, 0.0, false},
                             {0.12, 0.13, 0.0, 0.0, false},
                             {0.17, 0.11, 0.9, 0.0, false},
                             {0.20, 0.08, 0.3, 0.45, false},
                             {0.27, 0.0, 0.5, 0.0, true}};

// The linen between the strands: light with a faint weave, darker at the corner holes.
int LinenIndex(int x, int y, int c) {
    const double u = (x + 0.5) / c, v = (y + 0.5) / c;
    const double corner =
        std::min({std::hypot(u, v), std::hypot(1 - u, v), std::hypot(u, 1 - v), std::hypot(1 - u, 1 - v)});
    double level = 5.2 + (Hash(x, y, 7) - 0.5) * 1.6 + ((x + y) % 2 == 0 ? 0.4 : -0.4);
    if (corner < 0.16) level -= (0.16 - corner) / 0.16 * 5;
    return 8 + std::clamp(int(std::lround(level)), 0, 7);
}

// Where a pixel lies against a strand from (x0, y0) to (x1, y1): its distance from the strand's
// middle line (rounded at the ends), the side it lies on and how far along the strand it is.
struct Against {
    double distance, side, along;
};
Against Measure(double u, double v, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    const double t = std::clamp(((u - x0) * dx + (v - y0) * dy) / length2, 0.0, 1.0);
    const double px = x0 + t * dx, py = y0 + t * dy;
    const double side = (u - x0) * dy - (v - y0) * dx;
    return {std::hypot(u - px, v - py), side, t};
}

// The level of one strand at a pixel, or -1 outside it.
double StrandLevel(const Style& s, const Against& a, int x, int y, int c) {
    // Small cells keep at least a pixel of thread.
    const double hw = std::max(s.halfWidth, 0.75 / c);
    double n = a.distance / hw;
    if (s.fuzz > 0) n -= (Hash(x, y, 5) - 0.5) * 0.5 * s.fuzz;
    if (n > 1) return -1;
    n = std::max(n, 0.0);
    // A round thread lit from the top left: the lit side is brighter.
    const double lit = std::cos(std::clamp(n * (a.side < 0 ? 1.0 : 1.35), 0.0, 1.5));
    double level = 1.8 + 5.2 * lit;
    if (s.twist > 0) {
        const double ply = std::sin(2 * Pi * (a.along * 3.5 + (a.side < 0 ? -1 : 1) * n * 0.35));
        level -= s.twist * std::max(0.0, ply) * 1.8;
    }
    return level;
}

std::vector<std::uint8_t> StitchIndices(const Style& s, int c) {
    std::vector<std::uint8_t> px(std::size_t(c) * c);
    const double e = s.end;
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x) {
            const double u = (x + 0.5) / c, v = (y + 0.5) / c;
            // The top strand runs from the top left to the bottom right, over the other.
            const Against top = Measure(u, v, e, e, 1 - e, 1 - e);
            const Against bottom = Measure(u, v, 1 - e, e, e, 1 - e);
            const double t = StrandLevel(s, top, x, y, c);
            double b = StrandLevel(s, bottom, x, y, c);
            int index;
            if (t >= 0) {
                index = int(std::lround(t));
            } else if (b >= 0) {
                // The top strand's shadow falls on the bottom one beside the crossing.
                if (top.distance < s.halfWidth * 1.45) b -= 2.4;
                index = int(std::lround(b - 0.7));
            } else if (s.covered) {
                // Covered: short stitches of the same thread fill the quarters.
                const double lines = std::sin(2 * Pi * (u + v) * 3 + Hash(x, y, 3));
                index = int(std::lround(3.6 + 1.6 * lines));
            } else {
                px[std::size_t(y) * c + x] = std::uint8_t(LinenIndex(x, y, c));
                continue;
            }
            px[std::size_t(y) * c + x] = std::uint8_t(std::clamp(index, 0, 7));
        }
    return px;
}

void Le16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Le32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// An uncompressed 8-bit BMP (bottom-up) with a 16-entry colour table at offset 54.
std::vector<std::uint8_t> PaletteBmp(const std::vector<std::uint8_t>& px, int c) {
    const int stride = (c + 3) & ~3;
    const std::uint32_t table = 16 * 4, offset = 14 + 40 + table, image = std::uint32_t(stride) * c;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Le32(b, offset + image);
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, std::uint32_t(c));
    Le32(b, std::uint32_t(c));
    Le16(b, 1);
    Le16(b, 8);
    Le32(b, 0);
    Le32(b, image);
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, 16);
    Le32(b, 0);
    for (int g : Greys) {
        b.push_back(std::uint8_t(g));
        b.push_back(std::uint8_t(g));
        b.push_back(std::uint8_t(g));
        b.push_back(0);
    }
    for (const auto& l : Linen) {
        b.push_back(std::uint8_t(l[2]));
        b.push_back(std::uint8_t(l[1]));
        b.push_back(std::uint8_t(l[0]));
        b.push_back(0);
    }
    for (int y = c - 1; y >= 0; --y) {
        for (int x = 0; x < c; ++x) b.push_back(px[std::size_t(y) * c + x]);
        for (int x = c; x < stride; ++x) b.push_back(0);
    }
    return b;
}

// Linen: warp and weft threads of uneven thickness with slubs, and the gaps between them.
bw::PixelBuffer FabricTile() {
    constexpr int W = 100, H = 99;
    bw::PixelBuffer p(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Threads every 4 pixels both ways; the tile repeats, so the phases divide 100 and 99.
            const double wx = std::sin(2 * Pi * (x + 0.5) / 4.0), wy = std::sin(2 * Pi * (y + 0.5) / 4.5);
            const bool over = ((x / 4) + (int((y + 0.5) / 4.5))) % 2 == 0;
            double light = 0.55 + 0.25 * (over ? wy : wx) * (over ? 1 : -1) * 0.5;
            light += 0.12 * std::sin(2 * Pi * x / 25.0 + 1.3) * std::sin(2 * Pi * y / 33.0);
            light += (Hash(x, y, 11) - 0.5) * 0.12;
            if (std::abs(wx) < 0.2 && std::abs(wy) < 0.2) light -= 0.25;  // the gaps of the weave
            light = std::clamp(light, 0.0, 1.0);
            const auto mix = [&](int a, int b) { return std::uint32_t(std::lround(a + (b - a) * light)); };
            p.At0(x, y) = mix(178, 240) << 16 | mix(166, 233) << 8 | mix(138, 214);
        }
    return p;
}

QImage NewPointer() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A needle pointing to the top left (hot spot 1, 1), with its thread.
QImage DrawPointer() {
    QImage img = NewPointer();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath thread;
    thread.moveTo(21, 21);
    thread.cubicTo(30, 20, 22, 30, 30, 31);
    p.setPen(QPen(QColor(200, 30, 40), 2.0));
    p.drawPath(thread);
    QPainterPath needle;
    needle.moveTo(1, 1);
    needle.lineTo(24, 20);
    needle.lineTo(23, 23);
    needle.lineTo(20, 24);
    needle.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(225, 228, 235));
    p.drawPath(needle);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawEllipse(QPointF(20.5, 20.5), 1.4, 1.4);  // the eye
    return img;
}

// A tipped bucket pouring; the hot spot is the tip of the drop (3, 28).
QImage FillPointer() {
    QImage img = NewPointer();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(17, 14);
    p.rotate(-40);
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(-7, -8, 14, 16));
    p.setBrush(QColor(70, 110, 200));
    p.drawEllipse(QRectF(-7, -10.5, 14, 5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-9, -16, 18, 14), 0, 180 * 16);
    p.resetTransform();
    QPainterPath drop;
    drop.moveTo(3, 28);
    drop.cubicTo(1, 24, 5, 21, 7, 17);
    drop.cubicTo(9, 21, 10, 26, 3, 28);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(70, 110, 200));
    p.drawPath(drop);
    return img;
}

// A pipette pointing to the bottom left; the hot spot is its tip (1, 30).
QImage PickPointer() {
    QImage img = NewPointer();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1, 30);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(230, 240, 250));
    QPainterPath tube;
    tube.moveTo(0, 0);
    tube.lineTo(8, -2);
    tube.lineTo(26, -2);
    tube.lineTo(26, 2);
    tube.lineTo(8, 2);
    tube.closeSubpath();
    p.drawPath(tube);
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(26, -4.5, 12, 9), 3, 3);  // the bulb
    p.setBrush(QColor(200, 30, 40));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, -1, 8, 2));  // the colour drawn up
    return img;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (bw::WriteFileAtomically(path, bytes, error, false)) return true;
    std::fprintf(stderr, "make_stitches: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_stitches PALETTES_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    for (int c : Sizes)
        for (int s = 0; s < 5; ++s) {
            const std::string name = folder + "/_Stitch" + std::to_string(c) + char('a' + s) + ".bmp";
            if (!Write(name, PaletteBmp(StitchIndices(Styles[s], c), c))) return 1;
        }
    std::string error;
    if (!bw::WriteBmpFile(folder + "/_Fabric.bmp", FabricTile(), error, false)) {
        std::fprintf(stderr, "make_stitches: %s\n", error.c_str());
        return 1;
    }
    const std::pair<const char*, QImage> pointers[] = {
        {"/_PtrDraw.png", DrawPointer()}, {"/_PtrFill.png", FillPointer()}, {"/_PtrPick.png", PickPointer()}};
    for (const auto& [name, image] : pointers)
        if (!image.save(QString::fromStdString(folder + name), "PNG")) {
            std::fprintf(stderr, "make_stitches: cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
    return 0;
}
