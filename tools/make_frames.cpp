// Draws the strip of the twelve picture frames shown around a converted pattern: tiles of
// 152 x 170 px side by side (1824 x 170 px), written as a 24-bit BMP.
// Usage: make_frames FILE
//
// Each tile is a small framed canvas. The view cuts its pieces out of it: corners of 26 x 35 px,
// top and bottom edges 100 x 35 px from x = 26, the left edge 26 x 100 px from y = 35 and the
// right edge 26 x 100 px from y = 26. Everything that varies along an edge repeats every 100 px
// (or a divisor of it) so that edge pieces join without a seam, and the rows 26..34 of the
// top-right corner belong to the right rail because the right edge piece starts there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/BmpFile.h"

namespace {

constexpr int TileW = 152, TileH = 170, Count = 12;
constexpr int SideThick = 26, RailThick = 35;
constexpr double Pi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

enum Shape { Flat, Round, Cove, Beads };
enum Material { Wood, Metal, Paint };

struct Band {
    double from, to;  // across the moulding, 0 outer edge .. 1 sight edge
    Rgb colour;
    Shape shape;
    Material material;
    double height;  // px of relief
};

struct Style {
    std::vector<Band> bands;
    double grain = 0;     // wood grain strength
    bool blocks = false;  // square corner blocks with a rosette instead of mitres
    Rgb blockColour{0, 0, 0};
    Material blockMaterial = Metal;
};

const Rgb Gold{212, 172, 70}, PaleGold{230, 200, 110}, Silver{196, 198, 204}, DarkGold{160, 120, 40};

std::vector<Style> Styles() {
    std::vector<Style> s(Count);
    // 0 walnut
    s[0].bands = {{0, .12, {86, 56, 36}, Round, Wood, 2},
                  {.12, .62, {104, 68, 42}, Cove, Wood, 3},
                  {.62, .86, {92, 60, 38}, Round, Wood, 2.5},
                  {.86, 1, {58, 38, 24}, Flat, Wood, -1}};
    s[0].grain = .28;
    // 1 ornate gilt with corner rosettes
    s[1].bands = {{0, .16, Gold, Beads, Metal, 2.5},
                  {.16, .52, Gold, Cove, Metal, 3},
                  {.52, .80, PaleGold, Round, Metal, 3},
                  {.80, 1, DarkGold, Beads, Metal, 1.5}};
    s[1].blocks = true;
    s[1].blockColour = Gold;
    // 2 black lacquer with a gold sight edge
    s[2].bands = {{0, .2, {30, 30, 34}, Round, Paint, 2},
                  {.2, .76, {22, 22, 26}, Flat, Paint, 1.5},
                  {.76, .92, Gold, Round, Metal, 1.5},
                  {.92, 1, {18, 18, 20}, Flat, Paint, -1}};
    // 3 white painted
    s[3].bands = {{0, .3, {240, 238, 232}, Round, Paint, 3},
                  {.3, .85, {232, 230, 224}, Cove, Paint, 2},
                  {.85, 1, {200, 198, 192}, Flat, Paint, -1}};
    // 4 light oak
    s[4].bands = {{0, .22, {190, 152, 104}, Round, Wood, 3},
                  {.22, .9, {200, 164, 114}, Flat, Wood, 1.5},
                  {.9, 1, {150, 112, 70}, Flat, Wood, -1}};
    s[4].grain = .18;
    // 5 silver with corner rosettes
    s[5].bands = {{0, .18, Silver, Round, Metal, 2.5},
                  {.18, .6, {176, 178, 186}, Cove, Metal, 3},
                  {.6, .84, Silver, Beads, Metal, 2},
                  {.84, 1, {120, 122, 130}, Flat, Metal, -1}};
    s[5].blocks = true;
    s[5].blockColour = Silver;
    // 6 mahogany with a gold lip
    s[6].bands = {{0, .25, {112, 42, 30}, Round, Wood, 3},
                  {.25, .74, {100, 36, 26}, Cove, Wood, 2.5},
                  {.74, .88, Gold, Round, Metal, 1.5},
                  {.88, 1, {70, 24, 18}, Flat, Wood, -1}};
    s[6].grain = .22;
    // 7 navy with a gold lip
    s[7].bands = {{0, .16, {40, 56, 100}, Round, Paint, 2},
                  {.16, .74, {30, 46, 88}, Cove, Paint, 2.5},
                  {.74, .9, Gold, Beads, Metal, 1.5},
                  {.9, 1, {22, 32, 64}, Flat, Paint, -1}};
    // 8 forest green with brass corner blocks
    s[8].bands = {{0, .24, {40, 92, 58}, Round, Paint, 2.5},
                  {.24, .8, {34, 80, 50}, Flat, Paint, 1},
                  {.8, .92, {190, 160, 80}, Round, Metal, 1.2},
                  {.92, 1, {24, 56, 34}, Flat, Paint, -1}};
    s[8].blocks = true;
    s[8].blockColour = {190, 160, 80};
    // 9 burgundy with a gold bead
    s[9].bands = {{0, .3, {128, 30, 44}, Round, Paint, 3},
                  {.3, .66, {112, 24, 38}, Cove, Paint, 2},
                  {.66, .84, Gold, Beads, Metal, 2},
                  {.84, 1, {80, 18, 28}, Flat, Paint, -1}};
    // 10 natural pine with walnut corner blocks
    s[10].bands = {{0, .18, {214, 180, 128}, Round, Wood, 2},
                   {.18, .86, {226, 194, 142}, Flat, Wood, 1},
                   {.86, 1, {120, 80, 48}, Round, Wood, 1.5}};
    s[10].grain = .16;
    s[10].blocks = true;
    s[10].blockColour = {110, 72, 44};
    s[10].blockMaterial = Wood;
    // 11 pewter
    s[11].bands = {{0, .2, {134, 136, 134}, Beads, Metal, 2},
                   {.2, .7, {120, 122, 120}, Flat, Metal, 1},
                   {.7, .86, {146, 148, 146}, Round, Metal, 2},
                   {.86, 1, {84, 86, 84}, Flat, Metal, -1}};
    return s;
}

// Repeatable pseudo-random value 0..1.
double Hash(int a, int b) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

const Band& BandAt(const Style& st, double u) {
    for (const Band& b : st.bands)
        if (u < b.to) return b;
    return st.bands.back();
}

// Relief of the moulding at depth d (px from the outer edge) of a rail `thick` px deep, at
// position `along` the rail.
double Height(const Style& st, double d, double along, int thick) {
    const double u = std::clamp(d / thick, 0.0, 0.9999);
    const Band& b = BandAt(st, u);
    const double t = (u - b.from) / (b.to - b.from);
    switch (b.shape) {
        case Flat: return b.height * (1 - t);
        case Round: return b.height * std::sin(Pi * t);
        case Cove: return b.height * (1 - std::sin(Pi * t)) * 0.8;
        case Beads: {
            const double s = std::fmod(along, 10.0) / 10.0;
            const double q = 1 - (2 * t - 1) * (2 * t - 1) - (2 * s - 1) * (2 * s - 1);
            return b.height * std::sqrt(std::max(0.0, q));
        }
    }
    return 0;
}

struct Shaded {
    Rgb albedo;
    Material material;
    double nx, ny;  // height gradient in image directions
};

Rgb Light(const Shaded& p) {
    // Light from the top left, viewer straight on.
    const double lx = -0.55, ly = -0.7, lz = 1.0;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    double nx = -p.nx, ny = -p.ny, nz = 1;
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl, ny /= nl, nz /= nl;
    const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ll) / (lz / ll);
    double f = 0.42 + 0.58 * diffuse;
    double highlight = 0;
    if (p.material != Wood) {
        const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
        const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double c = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl);
        highlight = std::pow(c, p.material == Metal ? 24 : 60) * (p.material == Metal ? 150 : 70);
        if (p.material == Metal) f = 0.3 + 0.8 * diffuse;
    }
    auto ch = [&](double v) { return std::clamp(v * f + highlight, 0.0, 255.0); };
    return {ch(p.albedo.r), ch(p.albedo.g), ch(p.albedo.b)};
}

// A rail pixel: depth d from the outer edge, position along the rail, and which way depth runs
// in the image (dx, dy) and along runs (ax, ay).
Rgb Rail(const Style& st, int d, int along, int thick, int dx, int dy, int ax, int ay) {
    const double u = std::clamp(double(d) / thick, 0.0, 0.9999);
    const Band& b = BandAt(st, u);
    const double hd =
        (Height(st, std::min(d + 1, thick - 1), along, thick) - Height(st, std::max(d - 1, 0), along, thick)) / 2;
    const double ha = (Height(st, d, along + 1, thick) - Height(st, d, along - 1, thick)) / 2;
    Rgb c = b.colour;
    if (b.material == Wood && st.grain > 0) {
        const double wave = 0.4 * std::sin(2 * Pi * along / 100.0 + d * 0.11) + 0.15 * std::sin(2 * Pi * along / 50.0);
        const double g = 0.5 + 0.5 * std::sin(2 * Pi * (d * 0.23 + wave));
        const double k = 1 - st.grain * g * g - 0.06 * Hash(along % 100, d);
        c = {c.r * k, c.g * k, c.b * k};
    } else if (b.material == Metal) {
        const double k = 1 - 0.05 * Hash(along % 100, d * 7);
        c = {c.r * k, c.g * k, c.b * k};
    }
    return Light({c, b.material, hd * dx + ha * ax, hd * dy + ha * ay});
}

// A square corner block, 26 x 26 px, with a bevelled rim and a rosette.
double BlockHeight(double x, double y) {
    const double rim = std::min({x, y, 25 - x, 25 - y});
    double h = std::min(rim, 3.0) * 0.9;
    const double cx = x - 12.5, cy = y - 12.5, r = std::sqrt(cx * cx + cy * cy);
    if (r < 9) {
        const double a = std::atan2(cy, cx);
        h += 3.2 * (1 - r / 9) * (0.65 + 0.35 * std::cos(8 * a));
        if (r < 2.5) h += 1.2 * (1 - r / 2.5);
    }
    return h;
}

Rgb Block(const Style& st, int x, int y) {
    const double hx = (BlockHeight(std::min(x + 1, 25), y) - BlockHeight(std::max(x - 1, 0), y)) / 2;
    const double hy = (BlockHeight(x, std::min(y + 1, 25)) - BlockHeight(x, std::max(y - 1, 0))) / 2;
    Rgb c = st.blockColour;
    if (st.blockMaterial == Wood) {
        const double k = 1 - 0.12 * (0.5 + 0.5 * std::sin((x + y) * 0.7)) - 0.05 * Hash(x, y);
        c = {c.r * k, c.g * k, c.b * k};
    }
    return Light({c, st.blockMaterial, hx * 1.4, hy * 1.4});
}

Rgb Canvas(int x, int y) {
    const double k = 1 - 0.025 * ((x + y) % 2) - 0.02 * Hash(x, y);
    return {236 * k, 232 * k, 220 * k};
}

Rgb TilePixel(const Style& st, int x, int y) {
    x = std::min(x, TileW - 2);  // the last column repeats the one before it
    const bool left = x < SideThick, right = x >= 125, top = y < RailThick, bottom = y >= TileH - RailThick;
    if (!left && !right && !top && !bottom) return Canvas(x, y);
    const int ds = left ? x : 150 - x, dt = top ? y : TileH - 1 - y;
    auto side = [&] { return left ? Rail(st, ds, y, SideThick, 1, 0, 0, 1) : Rail(st, ds, y, SideThick, -1, 0, 0, 1); };
    auto rail = [&] { return top ? Rail(st, dt, x, RailThick, 0, 1, 1, 0) : Rail(st, dt, x, RailThick, 0, -1, 1, 0); };
    if (!(left || right)) return rail();
    if (!(top || bottom)) return side();
    // A corner: a block over the outer 26 rows, or a mitre from the outer to the inner corner.
    // At the top right the rows from 26 on stay right rail: the right edge piece starts there.
    if (st.blocks && dt < SideThick) return Block(st, left ? x : x - 125, top ? y : y - (TileH - SideThick));
    if (right && top && dt >= SideThick) return side();
    return double(dt) / RailThick < double(ds) / SideThick ? rail() : side();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_frames FILE\n");
        return 2;
    }
    const std::vector<Style> styles = Styles();
    bw::PixelBuffer strip(TileW * Count, TileH);
    for (int k = 0; k < Count; ++k)
        for (int y = 0; y < TileH; ++y)
            for (int x = 0; x < TileW; ++x) {
                const Rgb c = TilePixel(styles[k], x, y);
                const auto r = static_cast<std::uint32_t>(std::lround(c.r)),
                           g = static_cast<std::uint32_t>(std::lround(c.g)),
                           b = static_cast<std::uint32_t>(std::lround(c.b));
                strip.At0(k * TileW + x, y) = r << 16 | g << 8 | b;
            }
    std::string error;
    if (!bw::WriteBmpFile(argv[1], strip, error)) {
        std::fprintf(stderr, "make_frames: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
