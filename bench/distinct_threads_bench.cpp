// Choosing exactly N distinct threads for the eye, beside the road it joins: the photo sized to
// 150 stitches on its longer side, then either the converter's reduction to N colours with the
// nearest threads by YCbCr, or the choice of N distinct threads by CIEDE2000. And the colour
// difference alone, which the choice runs most. bench/distinct_threads.sh runs the whole roads.
#include <benchmark/benchmark.h>

#include <random>

#include "image/ColourDifference.h"
#include "model/convert/ColourCount.h"
#include "model/palette/Conversion.h"
#include "model/palette/DistinctThreads.h"
#include "model/palette/Palette.h"
#include "model/picture/ScaledLoad.h"
#include "pictout/Quantize.h"

namespace {

struct Sized {
    bw::PixelBuffer photo;  // coffee999.jpg with its longer side 150
    bw::LoadedPalette palette;
    bool ok = false;
};

const Sized& TheSized() {
    static const Sized sized = [] {
        Sized s;
        if (!bw::LoadPictureFitted(QStringLiteral(BW_BENCH_DATA "/coffee999.jpg"), 150, s.photo)) return s;
        const QString palettes = QStringLiteral(BW_PROGRAM_FOLDER "/Palettes");
        s.ok = bw::LoadPalette(palettes, QStringLiteral("DMC"), s.palette) == bw::PaletteProblem::None;
        return s;
    }();
    return sized;
}

bool Ready(benchmark::State& state) {
    if (TheSized().ok) return true;
    state.SkipWithError("the photo or the DMC palette is missing");
    return false;
}

// The existing road: at most N colours, each to its nearest thread (two may share one).
void BM_NearestThreadsRoad(benchmark::State& state) {
    if (!Ready(state)) return;
    const Sized& s = TheSized();
    for (auto _ : state) {
        bw::PixelBuffer picture = s.photo;
        std::string error;
        bw::ReduceColours(picture, static_cast<int>(state.range(0)), error);
        bw::PatternState pattern;
        pattern.ColourCount = static_cast<std::int16_t>(bw::CountColours(picture, &pattern));
        bw::ColourLookup lookup;
        bw::ConvertColours(pattern, s.palette, lookup);
        bw::ReplaceColours(picture, pattern, lookup, true, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_NearestThreadsRoad)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_DistinctThreads(benchmark::State& state) {
    if (!Ready(state)) return;
    const Sized& s = TheSized();
    double mean = 0;
    for (auto _ : state) {
        bw::PixelBuffer picture = s.photo;
        bw::DistinctThreads chosen;
        bw::ReduceToDistinctThreads(picture, s.palette, static_cast<int>(state.range(0)), chosen);
        mean = chosen.meanDifference;
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["CIEDE2000"] = mean;
}
BENCHMARK(BM_DistinctThreads)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_Ciede2000(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<bw::Lab> labs(1024);
    for (bw::Lab& lab : labs) lab = bw::PixelToLab(random() & 0xFFFFFF);
    double sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i + 1 < labs.size(); ++i) sum += bw::Ciede2000(labs[i], labs[i + 1]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(labs.size() - 1));
}
BENCHMARK(BM_Ciede2000);

}  // namespace
