// The road from picture to pattern on a 999 x 999 photo reduced to 255 colours: the colour
// count, the isolated stitch removal, the conversion to the largest palette, the repainting,
// the pattern model and the pattern file; and the exact box filter. bench/auto_vs_imagemagick.sh
// sets the whole batch road beside ImageMagick.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "image/IsolatedStitches.h"
#include "model/convert/ColourCount.h"
#include "model/convert/PatternSize.h"
#include "model/palette/Conversion.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternFile.h"
#include "model/picture/PictureFiles.h"
#include "model/picture/ScaledLoad.h"
#include "pictout/Quantize.h"

namespace {

struct Road {
    bw::PixelBuffer photo;    // 999 x 999, 24-bit
    bw::PixelBuffer reduced;  // the same with 255 colours
    bw::LoadedPalette palette;
    bw::PaletteKeys keys;
    bw::PatternState state;
    bw::ColourLookup lookup;
    bw::PixelBuffer converted;
    bw::PixelBuffer cut;         // the photo with the outside of an ellipse bare fabric
    bw::PixelBuffer cutReduced;  // the same reduced to 255 colours, the fabric kept
    bool ok = false;
};

// The photo with everything outside the ellipse inscribed in it made fabric, as Remove
// background leaves it.
bw::PixelBuffer CutOut(const bw::PixelBuffer& photo) {
    bw::PixelBuffer cut = photo;
    const double a = photo.width / 2.0, b = photo.height / 2.0;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const double u = (x + 0.5 - a) / a, v = (y + 0.5 - b) / b;
            if (u * u + v * v > 1) cut.At0(x, y) = bw::BackgroundMarker;
        }
    return cut;
}

const Road& TheRoad() {
    static const Road road = [] {
        Road r;
        std::string error;
        if (!bw::LoadPicture(QStringLiteral(BW_BENCH_DATA "/coffee999.jpg"), r.photo)) return r;
        r.reduced = r.photo;
        if (!bw::ReduceColours(r.reduced, 255, error)) return r;
        r.cut = CutOut(r.photo);
        r.cutReduced = r.cut;
        if (!bw::ReduceColours(r.cutReduced, 255, error)) return r;
        const QString program = QStringLiteral(BW_PROGRAM_FOLDER);
        // DMC is the largest range shipped.
        if (bw::LoadPalette(program + QStringLiteral("/Palettes"), QStringLiteral("DMC"), r.palette) !=
            bw::PaletteProblem::None)
            return r;
        r.keys.Load(program + QStringLiteral("/Tables"));
        r.state.PaletteCode = QStringLiteral("DMC");
        r.state.ColourCount = static_cast<std::int16_t>(bw::CountColours(r.reduced, &r.state));
        bw::ConvertColours(r.state, r.palette, r.lookup);
        bw::ReplaceColours(r.reduced, r.state, r.lookup, true, r.converted);
        r.ok = r.state.ColourCount == 255;
        return r;
    }();
    return road;
}

bool Ready(benchmark::State& state) {
    if (TheRoad().ok) return true;
    state.SkipWithError("the photo, the converter library or the DMC palette is missing");
    return false;
}

void BM_CountColours(benchmark::State& state) {
    if (!Ready(state)) return;
    bw::PatternState s;
    for (auto _ : state) benchmark::DoNotOptimize(bw::CountColours(TheRoad().reduced, &s));
}
BENCHMARK(BM_CountColours)->Unit(benchmark::kMillisecond);

// Argument 1: the cut-out photo, whose outside is fabric.
void BM_RemoveIsolatedStitches(benchmark::State& state) {
    if (!Ready(state)) return;
    int singles = 0;
    const bw::PixelBuffer& picture = state.range(0) ? TheRoad().cutReduced : TheRoad().reduced;
    for (auto _ : state) {
        state.PauseTiming();
        bw::PixelBuffer p = picture;
        state.ResumeTiming();
        singles = bw::RemoveIsolatedStitches(p, bw::RemoveSingles | bw::RemoveDoubles);
    }
    state.SetLabel(std::to_string(singles) + " singles");
}
BENCHMARK(BM_RemoveIsolatedStitches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ConvertColours(benchmark::State& state) {
    if (!Ready(state)) return;
    bw::PatternState s = TheRoad().state;
    bw::ColourLookup lookup;
    for (auto _ : state) benchmark::DoNotOptimize(bw::ConvertColours(s, TheRoad().palette, lookup));
    state.SetLabel("255 colours x " + std::to_string(TheRoad().palette.Count()) + " threads");
}
BENCHMARK(BM_ConvertColours)->Unit(benchmark::kMillisecond);

void BM_ReplaceColours(benchmark::State& state) {
    if (!Ready(state)) return;
    bw::PatternState s = TheRoad().state;
    bw::PixelBuffer target;
    for (auto _ : state)
        benchmark::DoNotOptimize(bw::ReplaceColours(TheRoad().reduced, s, TheRoad().lookup, true, target));
}
BENCHMARK(BM_ReplaceColours)->Unit(benchmark::kMillisecond);

void BM_BuildPatternModel(benchmark::State& state) {
    if (!Ready(state)) return;
    const auto items = bw::ThreadListItems(TheRoad().state);
    bw::PatternModel model;
    bw::PatternInfo info;
    for (auto _ : state)
        bw::BuildPatternModel(items, TheRoad().converted, QStringLiteral("DMC"), TheRoad().keys, info, {}, model);
    state.SetLabel(std::to_string(items.size()) + " threads");
}
BENCHMARK(BM_BuildPatternModel)->Unit(benchmark::kMillisecond);

void BM_WritePatternFile(benchmark::State& state) {
    if (!Ready(state)) return;
    bw::PatternModel model;
    bw::PatternInfo info;
    bw::BuildPatternModel(bw::ThreadListItems(TheRoad().state), TheRoad().converted, QStringLiteral("DMC"),
                          TheRoad().keys, info, {}, model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.uxs"));
    for (auto _ : state) benchmark::DoNotOptimize(bw::WritePatternFile(path, model, info, QStringLiteral("Made\r\n")));
}
BENCHMARK(BM_WritePatternFile)->Unit(benchmark::kMillisecond);

// Adjust size at 50 % and the batch road's shrink of the whole photo to 150 stitches; with a
// second argument 1, of the cut-out photo whose outside is fabric.
void BM_BoxResize(benchmark::State& state) {
    if (!Ready(state)) return;
    const int side = static_cast<int>(state.range(0));
    const bw::PixelBuffer& picture = state.range(1) ? TheRoad().cut : TheRoad().photo;
    for (auto _ : state) benchmark::DoNotOptimize(bw::BoxResize(picture, side, side));
}
BENCHMARK(BM_BoxResize)->Args({499, 0})->Args({150, 0})->Args({499, 1})->Args({150, 1})->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A 2560 x 1600 camera-like JPEG: the photo stretched, with grain.
const QString& LargeJpeg() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image = QImage(QStringLiteral(BW_BENCH_DATA "/coffee999.jpg"))
                           .convertToFormat(QImage::Format_RGB32)
                           .scaled(2560, 1600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::uint32_t seed = 1;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int n = static_cast<int>((seed >> 24) % 25) - 12;
                row[x] = qRgb(std::clamp(qRed(row[x]) + n, 0, 255), std::clamp(qGreen(row[x]) + n, 0, 255),
                              std::clamp(qBlue(row[x]) + n, 0, 255));
            }
        }
        const QString p = dir.filePath(QStringLiteral("photo.jpg"));
        return image.save(p, "JPG", 92) ? p : QString();
    }();
    return path;
}

// Loading a large JPEG for a 150-stitch pattern: argument 0 decodes the whole picture, others
// give the oversampling of the reduced DCT scale.
void BM_LoadFitted(benchmark::State& state) {
    const QString& path = LargeJpeg();
    if (path.isEmpty()) {
        state.SkipWithError("no photo");
        return;
    }
    const int oversample = static_cast<int>(state.range(0));
    bw::PixelBuffer out;
    for (auto _ : state) {
        if (oversample == 0) {
            bw::PixelBuffer whole;
            bw::LoadPicture(path, whole);
            out = bw::BoxResize(whole, 150, 94);
        } else {
            bw::LoadPictureFitted(path, 150, out, nullptr, oversample);
        }
    }
    state.SetLabel(oversample ? "DCT scale " + std::to_string(bw::DctScaleFor(2560, 150, oversample)) + "/8" : "whole");
}
BENCHMARK(BM_LoadFitted)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
