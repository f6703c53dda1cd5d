// Picture preparation on a 4000 x 3000 photo: every effect, every rotation and mirror, and the
// background fill of a 200-point polygon. Each benchmark copies the picture first (not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "image/Effects.h"
#include "image/Region.h"
#include "image/Rotate.h"

namespace {

// Builds the 4000 x 3000 test photo once: red rises with x, green with y and blue with x + y, each
// with per-pixel noise from a linear congruential generator with a fixed seed, so every run sees
// the same pixels.
const bw::PixelBuffer& Photo() {
    static const bw::PixelBuffer picture = [] {
        bw::PixelBuffer p(4000, 3000);
        unsigned seed = 12345;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                // The top five bits of seed give 0..31, so noise lies in -16..15.
                const int noise = static_cast<int>(seed >> 27) - 16;
                // The clamp keeps each channel in 0..255 after the noise is added, e.g. 250 + 15
                // gives 255 and 3 - 16 gives 0.
                auto ch = [&](int v) { return static_cast<bw::PixelColour>(std::clamp(v + noise, 0, 255)); };
                // Packs the channels as 0xRRGGBB. For example, at x = 2000 the red base is 2000 *
                // 255 / 4000 = 127 before noise.
                p.At0(x, y) = ch(x * 255 / 4000) << 16 | ch(y * 255 / 3000) << 8 | ch((x + y) * 255 / 7000);
            }
        return p;
    }();
    return picture;
}

// Every effect changes the picture in place, so each pass copies the photo with the timer paused,
// and only op is timed.
template <typename Op>
void Run(benchmark::State& state, Op op) {
    for (auto _ : state) {
        state.PauseTiming();
        bw::PixelBuffer p = Photo();
        state.ResumeTiming();
        op(p);
        benchmark::DoNotOptimize(p.pixels.data());
    }
    // 4000 * 3000 pixels per pass, so the reported rate is in pixels per second.
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}

void BM_SmoothPicture(benchmark::State& s) {
    Run(s, [](bw::PixelBuffer& p) { bw::SmoothPicture(p); });
}
BENCHMARK(BM_SmoothPicture)->Unit(benchmark::kMillisecond);

void BM_ContourEffect(benchmark::State& s) {
    const int mode = static_cast<int>(s.range(0));
    Run(s, [mode](bw::PixelBuffer& p) { bw::ContourEffect(p, mode); });
}
// DenseRange(1, 5) runs modes 1, 2, 3, 4 and 5.
BENCHMARK(BM_ContourEffect)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_TintPicture(benchmark::State& s) {
    const int tint = static_cast<int>(s.range(0));
    Run(s, [tint](bw::PixelBuffer& p) { bw::TintPicture(p, tint); });
}
BENCHMARK(BM_TintPicture)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_ToneStep(benchmark::State& s) {
    const int step = static_cast<int>(s.range(0));
    Run(s, [step](bw::PixelBuffer& p) { bw::ToneStep(p, step); });
}
BENCHMARK(BM_ToneStep)->Arg(1)->Arg(-1)->Arg(2)->Arg(-2)->Unit(benchmark::kMillisecond);

void BM_RotateQuarter(benchmark::State& s) {
    // Argument 1 turns clockwise and 0 counter-clockwise.
    const bw::Turn turn = s.range(0) ? bw::Turn::Clockwise : bw::Turn::CounterClockwise;
    Run(s, [turn](bw::PixelBuffer& p) { bw::RotateQuarter(p, turn); });
}
BENCHMARK(BM_RotateQuarter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RotateByAngle(benchmark::State& s) {
    const int degrees = static_cast<int>(s.range(0));
    Run(s, [degrees](bw::PixelBuffer& p) { bw::RotateByAngle(p, degrees, bw::RemovedFill::Fabric); });
}
BENCHMARK(BM_RotateByAngle)
    ->Arg(75)
    ->Arg(60)
    ->Arg(45)
    ->Arg(30)
    ->Arg(15)
    ->Arg(-15)
    ->Arg(-30)
    ->Arg(-45)
    ->Arg(-60)
    ->Arg(-75)
    ->Unit(benchmark::kMillisecond);

void BM_MirrorPicture(benchmark::State& s) {
    const bool vertical = s.range(0) != 0;
    Run(s, [vertical](bw::PixelBuffer& p) { bw::MirrorPicture(p, vertical); });
}
BENCHMARK(BM_MirrorPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A free-hand-like star of 200 points across the picture, filled outside.
void BM_FillRegion200Points(benchmark::State& s) {
    std::vector<bw::RegionPoint> points;
    for (int i = 0; i < 200; ++i) {
        // Points are 2π / 200 apart round (2000, 1500), the picture's middle. Odd points lie at
        // radius 1100 and even ones at 1450, so the outline zigzags like a star and stays inside
        // the picture (y from about 50 to 2950).
        const double a = i * 2 * 3.14159265358979 / 200, r = (i % 2) ? 1100 : 1450;
        points.push_back({static_cast<int>(2000 + r * std::cos(a)), static_cast<int>(1500 + r * std::sin(a))});
    }
    const bw::Region area = bw::Region::Polygon(points);
    // Argument 1 passes inside as true and 0 as false.
    const bool inside = s.range(0) != 0;
    Run(s, [&](bw::PixelBuffer& p) { bw::FillRegion(p, area, inside, bw::RemovedFill::Fabric); });
}
BENCHMARK(BM_FillRegion200Points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillRegionEllipse(benchmark::State& s) {
    const bw::Region area = bw::Region::Ellipse({300, 200}, {3700, 2800});
    Run(s, [&](bw::PixelBuffer& p) { bw::FillRegion(p, area, false, bw::RemovedFill::Fabric); });
}
BENCHMARK(BM_FillRegionEllipse)->Unit(benchmark::kMillisecond);

}  // namespace
