// The editor's area fill over the largest pattern: a 999 x 999 area of one thread filled from
// its middle with each of the sixteen patterns.
#include <benchmark/benchmark.h>

#include "model/editor/Fill.h"

using namespace bw;

namespace {

struct LargestArea {
    PatternModel model;
    PixelBuffer picture{StitchGridSide, StitchGridSide};

    LargestArea() {
        model.PatternWidth = model.PatternHeight = StitchGridSide;
        model.Threads.resize(256);
        for (int i = 0; i <= 255; ++i) model.Threads[std::size_t(i)].Colours = {i * 0x010101, -1};
        Reset();
    }
    void Reset() {
        StitchCell* cells = model.StitchGrid.data();
        for (std::size_t i = 0; i < model.StitchGrid.size(); ++i) cells[i].b = {7, 7, 7, 7, 0};
    }
};

void BM_PatternFill999(benchmark::State& state) {
    static LargestArea area;
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        area.Reset();
        state.ResumeTiming();
        const FillResult r = FillArea(area.model, area.picture, 500, 500, 255, 254, type);
        benchmark::DoNotOptimize(r.cells);
    }
}
BENCHMARK(BM_PatternFill999)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

}  // namespace
