// Writes the blank project templates "Templates/50.bwp", "100.bwp" and "200.bwp" (a white canvas
// of that many stitches a side) and the sample projects of "Samples" (pictures drawn here), all
// with the program's own project writer and the archiver the program itself would use.
// Usage: make_templates PROGRAM_FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"

using namespace bw;

namespace {

// Colours are packed as 0xRRGGBB with the top byte zero, the layout that Rgb and Mix build and
// take apart.
constexpr PixelColour White = 0x00FFFFFF;

// Clamps each channel to 0..255, rounds it and packs the result as red<<16 | green<<8 | blue; e.g.
// Rgb(300, 127.6, -4) gives 0xFF8000.
PixelColour Rgb(double r, double g, double b) {
    auto c = [](double v) { return static_cast<PixelColour>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Interpolates each channel linearly: t = 0 gives a and t = 1 gives b. Results outside 0..255 are
// clamped by Rgb; e.g. Mix(0x000000, 0xFFFFFF, 0.5) gives 127.5, which rounds to 0x808080.
PixelColour Mix(PixelColour a, PixelColour b, double t) {
    auto ch = [](PixelColour c, int s) { return static_cast<double>((c >> s) & 0xFF); };
    return Rgb(ch(a, 16) + (ch(b, 16) - ch(a, 16)) * t, ch(a, 8) + (ch(b, 8) - ch(a, 8)) * t,
               ch(a, 0) + (ch(b, 0) - ch(a, 0)) * t);
}

// A red heart with a soft highlight on a cream ground; `size` pixels wide.
PixelBuffer Heart(int size) {
    // Height is 90% of the width, rounded down by integer division, so 128 gives 115.
    const int h = size * 9 / 10;
    PixelBuffer p(size, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < size; ++x) {
            // The heart curve (x² + y² − 1)³ − x² y³ ≤ 0 over [-1.3, 1.3] x [-1.4, 1.3].
            const double u = (x + 0.5) / size * 2.6 - 1.3;
            // v grows upward while rows grow downward, and it spans 2.7 units, from 1.3 down to
            // -1.4, so the heart's lower point fits.
            const double v = 1.3 - (y + 0.5) / h * 2.7;
            // f is at most zero inside the curve; pixels outside keep the cream ground, which
            // darkens slightly from top to bottom.
            const double f = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
            const PixelColour ground = Mix(0x00FFF4E0, 0x00F6D8C8, static_cast<double>(y) / h);
            if (f > 0) {
                p.At0(x, y) = ground;
                continue;
            }
            // A Gaussian highlight centred at (-0.45, 0.55) on the upper left lobe; one unit away
            // it has fallen to e^-6.
            const double light = std::exp(-((u + 0.45) * (u + 0.45) + (v - 0.55) * (v - 0.55)) * 6);
            // -f grows toward the inside of the curve. Scaling by 3 and clamping maps it to 0..1,
            // so the outline is the dark red and the inside the brighter one.
            const double depth = std::clamp(-f * 3, 0.0, 1.0);
            PixelColour c = Mix(0x00A0101C, 0x00E02030, depth);
            p.At0(x, y) = Mix(c, 0x00FFB0B8, light * 0.8);
        }
    }
    return p;
}

// Halves a picture by averaging 2 x 2 blocks, as a size change would.
PixelBuffer Halve(const PixelBuffer& p) {
    // Integer halving drops an odd last row or column, so the 128 x 115 heart becomes 64 x 57.
    PixelBuffer out(p.width / 2, p.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const PixelColour c = p.At0(2 * x + dx, 2 * y + dy);
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            // Each channel is the mean of the four source pixels, rounded by Rgb.
            out.At0(x, y) = Rgb(r / 4, g / 4, b / 4);
        }
    return out;
}

// A sunflower on a blue sky: petals round a brown heart, a stem and two leaves.
PixelBuffer Sunflower() {
    const int w = 80, h = 100;
    const double cx = 40, cy = 36;
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            PixelColour c = Mix(0x0078B4E8, 0x00D8ECFA, static_cast<double>(y) / h);
            // The bottom 12 rows are grass, shading darker toward the bottom edge.
            if (py > 88) c = Mix(0x005C9A3C, 0x00447A2C, (py - 88) / 12);
            // Stem and leaves.
            if (py > cy && std::abs(px - cx - std::sin(py / 14) * 2) < 2.2) c = 0x002E7D32;
            // Tests whether the pixel lies in an ellipse centred at (lx, ly) and rotated by angle
            // radians, with semi-axes of 11 along and 4.5 across.
            auto leaf = [&](double lx, double ly, double angle) {
                const double dx = px - lx, dy = py - ly;
                const double a = dx * std::cos(angle) + dy * std::sin(angle);
                const double b = -dx * std::sin(angle) + dy * std::cos(angle);
                return (a * a) / (11.0 * 11.0) + (b * b) / (4.5 * 4.5) <= 1;
            };
            // Each later test overwrites c, so leaves cover the stem, petals cover both and the
            // flower's heart covers everything.
            if (leaf(31, 68, -0.5) || leaf(50, 76, 0.45)) c = Mix(0x00388E3C, 0x0066BB6A, (px - 25) / 35);
            // Petals: twelve ellipses round the heart.
            const double dx = px - cx, dy = py - cy;
            const double r = std::hypot(dx, dy);
            const double theta = std::atan2(dy, dx);
            for (int k = 0; k < 12; ++k) {
                const double a = k * 3.14159265358979 / 6;
                // Petal k is an ellipse whose centre lies 15 pixels from the flower centre in
                // direction a, with the petals 30° apart; along and across are the pixel's offsets
                // in that petal's own frame.
                const double along = r * std::cos(theta - a) - 15;
                const double across = r * std::sin(theta - a);
                if (along * along / (9.0 * 9.0) + across * across / (4.2 * 4.2) <= 1)
                    c = Mix(0x00FFD21F, 0x00F0A000, std::clamp(std::abs(across) / 4.2, 0.0, 1.0));
            }
            // The heart has a radius of 9.5 and hides the inner ends of the petals. Every third
            // diagonal pixel is a dark seed; the rest shade darker from the centre toward the rim.
            if (r < 9.5) c = ((x + y) % 3 == 0) ? 0x003E2410 : Mix(0x006D4C1F, 0x004A2F12, r / 9.5);
            p.At0(x, y) = c;
        }
    }
    return p;
}

// Writes a project whose history holds `states`, the first the oldest, the last one on screen.
bool WriteProject(const QString& archiver, const QString& path, const std::vector<PixelBuffer>& states,
                  const PatternInfo& info) {
    // The step files go into this directory, which QTemporaryDir removes by default when `work`
    // goes out of scope.
    QTemporaryDir work;
    if (!work.isValid()) return false;
    PixelBuffer picture;
    PatternState pattern;
    pattern.PaletteCode = QStringLiteral("DMC");
    int counter = 0;
    StepWork steps{work.path(), picture, pattern, counter};
    // Every state but the last is assigned to picture and saved as a step; the last stays in
    // picture for SaveProject. A single state, as in the templates, saves no step.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        picture = states[i];
        if (!SaveStep(steps, false, true)) return false;
    }
    picture = states.back();
    ProjectSaveOptions options;
    options.info = info;
    QString error;
    // Only SaveProject gives error text to print; a failing SaveStep returns false without a
    // message.
    if (!SaveProject(steps, archiver, options, path, error)) {
        std::fprintf(stderr, "make_templates: %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates PROGRAM_FOLDER\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    // No project can be written without an archiver, so the tool stops here, before any folder is
    // created.
    const QString archiver = FindArchiver(program);
    if (archiver.isEmpty()) {
        std::fprintf(stderr, "make_templates: no archiver (7z.exe in %s, 7z or 7zz on the PATH)\n", argv[1]);
        return 1;
    }
    const QString templates = program + QStringLiteral("/Templates"), samples = program + QStringLiteral("/Samples");
    // Neither mkpath result is checked.
    QDir().mkpath(templates);
    QDir().mkpath(samples);

    bool ok = true;
    // ok && skips every write after the first failure.
    for (int size : {50, 100, 200})
        ok = ok && WriteProject(archiver, templates + QStringLiteral("/%1.bwp").arg(size),
                                {PixelBuffer(size, size, White)}, {});

    const QString site = QStringLiteral("https://www.brindlewax.org");
    PatternInfo heart{
        QStringLiteral("Heart"), QStringLiteral("Brindlewax Pic"), QStringLiteral("Free to stitch and share"), site,
        QStringLiteral("A sample in two steps: Undo brings back the picture before it was made smaller.\r\n"
                       "Reduce the colours, then convert it to a pattern.")};
    const PixelBuffer big = Heart(128);
    // The halved copy is the last state and is shown on screen; the 128-wide original is the older
    // state, which one undo brings back, as the description says.
    ok = ok && WriteProject(archiver, samples + QStringLiteral("/Heart.bwp"), {big, Halve(big)}, heart);
    PatternInfo flower{
        QStringLiteral("Sunflower"), QStringLiteral("Brindlewax Pic"), QStringLiteral("Free to stitch and share"), site,
        QStringLiteral("A sunflower on a summer sky, 80 x 100 stitches.\r\nReduce it to about 20 colours.")};
    ok = ok && WriteProject(archiver, samples + QStringLiteral("/Sunflower.bwp"), {Sunflower()}, flower);
    return ok ? 0 : 1;
}
