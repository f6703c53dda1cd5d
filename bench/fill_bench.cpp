// The editor's area fill over the largest pattern: a 999 x 999 area of one thread filled from
// its middle with each of the sixteen patterns, and the undo of such a fill (the whole grid
// recorded before, with its spill files, and put back).
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "model/editor/Fill.h"
#include "model/editor/StitchEdits.h"
#include "model/editor/UndoStore.h"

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

LargestArea& Area() {
    static LargestArea area;
    return area;
}

void BM_PatternFill999(benchmark::State& state) {
    LargestArea& area = Area();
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

// The fill's undo as the editor runs it: the whole grid recorded (49 spill files), then taken
// off the store and put back into the grid and the picture.
void BM_PatternFill999Undo(benchmark::State& state) {
    LargestArea& area = Area();
    const int type = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    UndoStore store;
    for (auto _ : state) {
        state.PauseTiming();
        area.Reset();
        store.Initialise(folder.path());
        store.RecordWholeGrid(area.model);
        FillArea(area.model, area.picture, 500, 500, 255, 254, type);
        state.ResumeTiming();
        const std::optional<UndoEntry> e = store.PopEntry();
        RestoreWholeGrid(area.model, area.picture, e->width, e->height, e->cells);
    }
}
BENCHMARK(BM_PatternFill999Undo)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

// Recording the whole grid before a fill (part of every fill command).
void BM_RecordWholeGrid999(benchmark::State& state) {
    LargestArea& area = Area();
    area.Reset();
    QTemporaryDir folder;
    UndoStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store.DeleteFiles();
        store.Initialise(folder.path());
        state.ResumeTiming();
        store.RecordWholeGrid(area.model);
    }
}
BENCHMARK(BM_RecordWholeGrid999)->Unit(benchmark::kMillisecond);

}  // namespace
