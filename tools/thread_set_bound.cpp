// How low the mean CIEDE2000 of a pattern with exactly N distinct threads can go, without
// dithering: every stitch takes the nearest thread of the set, so the best set is the solution of
// a p-median problem over the picture's colours. This tool weighs every colour against every
// thread once, then runs swap local search (each thread of the set exchanged for the outside
// thread that lowers the total most, until none does) from many random sets, and prints the best
// it reached beside what ReduceToDistinctThreads chose. Slow on purpose; not part of any road.
// Usage: thread_set_bound PHOTO N [STARTS]   (the photo is shrunk to 150 stitches on its longer side)
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>

#include "image/ColourDifference.h"
#include "model/convert/PatternSize.h"
#include "model/palette/DistinctThreads.h"
#include "model/palette/Palette.h"
#include "model/picture/PictureFiles.h"

using namespace bw;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: thread_set_bound PHOTO N [STARTS]\n", stderr);
        return 2;
    }
    PixelBuffer photo;
    QString why;
    if (!LoadPicture(args[0], photo, &why)) {
        std::fprintf(stderr, "thread_set_bound: %s: %s\n", qPrintable(args[0]), qPrintable(why));
        return 1;
    }
    const int n = args[1].toInt();
    const int starts = args.size() > 2 ? args[2].toInt() : 20;
    const double side = 150.0 / std::max(photo.width, photo.height);
    const int w = std::max(1, int(std::lround(photo.width * side)));
    const int h = std::max(1, int(std::lround(photo.height * side)));
    const PixelBuffer small = BoxResize(photo, w, h);
    LoadedPalette palette;
    LoadPalette(QStringLiteral(BW_PROGRAM_FOLDER "/Palettes"), QStringLiteral("DMC"), palette);

    std::map<PixelColour, int> histogram;
    for (PixelColour c : small.pixels) ++histogram[c & 0xFFFFFF];
    std::vector<Lab> colour;
    std::vector<double> weight;
    for (const auto& [c, count] : histogram) {
        colour.push_back(PixelToLab(c));
        weight.push_back(count);
    }
    std::vector<Lab> thread;
    for (const auto& t : palette.Threads) thread.push_back(PixelToLab(SwapRedBlue(t.Colour) & 0xFFFFFF));
    const std::size_t k = colour.size(), m = thread.size();
    if (n < 1 || std::size_t(n) > m) return 2;
    std::vector<float> d(k * m);
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < m; ++j) d[i * m + j] = float(Ciede2000(colour[i], thread[j]));
    const double pixels = double(small.pixels.size());

    PixelBuffer chosenPicture = small;
    DistinctThreads chosen;
    ReduceToDistinctThreads(chosenPicture, palette, n, chosen, {});
    std::printf("%dx%d, %zu colours, %zu threads; ReduceToDistinctThreads: %.4f\n", w, h, k, m, chosen.meanDifference);

    std::mt19937 random(1);
    double best = 1e30;
    std::vector<float> without(k);
    for (int start = 0; start < starts; ++start) {
        std::vector<int> order(m);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<int> set(order.begin(), order.begin() + n);
        std::vector<bool> in(m, false);
        for (int j : set) in[std::size_t(j)] = true;
        double total = 0;
        for (bool improved = true; improved;) {
            improved = false;
            for (int g = 0; g < n; ++g) {
                std::fill(without.begin(), without.end(), 1e9f);
                for (int o = 0; o < n; ++o)
                    if (o != g)
                        for (std::size_t i = 0; i < k; ++i)
                            without[i] = std::min(without[i], d[i * m + std::size_t(set[std::size_t(o)])]);
                auto cost = [&](std::size_t j) {
                    double c = 0;
                    for (std::size_t i = 0; i < k; ++i) c += weight[i] * std::min(without[i], d[i * m + j]);
                    return c;
                };
                total = cost(std::size_t(set[std::size_t(g)]));
                for (std::size_t j = 0; j < m; ++j) {
                    if (in[j]) continue;
                    const double c = cost(j);
                    if (c < total * (1 - 1e-9)) {
                        in[std::size_t(set[std::size_t(g)])] = false;
                        in[j] = true;
                        set[std::size_t(g)] = int(j);
                        total = c;
                        improved = true;
                    }
                }
            }
        }
        best = std::min(best, total / pixels);
        std::printf("start %d: %.4f (best so far %.4f)\n", start + 1, total / pixels, best);
        std::fflush(stdout);
    }
    return 0;
}
