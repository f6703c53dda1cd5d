// The pattern editor on a 999 x 999 pattern: a fill of the whole grid, the whole-grid undo entry
// it records and the undo of it; one full grid redraw at zoom levels 1, 5 and 10 on the grid area
// of a 1920 x 1080 work area, and a scroll step there; one stitch press while dragging, through
// the editor window with its undo entry and the repaint of its cell.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchSupport.h"
#include "model/editor/AreaFill.h"
#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "model/editor/UndoStore.h"
#include "model/work/AppState.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorGrid.h"

namespace {

constexpr int Side = 999;
constexpr int Threads = 40;

// A 999 x 999 pattern of `Threads` threads in diagonal stripes, or all of thread 1.
void MakePattern(bw::PatternModel& model, bw::PixelBuffer& picture, bool uniform) {
    model.Threads.assign(Threads + 1, bw::PatternThread{});
    model.Threads[0].Colours = {static_cast<std::int32_t>(bw::BackgroundMarker), 0};
    for (int i = 1; i <= Threads; ++i) model.Threads[std::size_t(i)].Colours = {i * 0x050307, -1};
    model.PatternWidth = model.PatternHeight = Side;
    picture = bw::PixelBuffer(Side, Side);
    for (int y = 1; y <= Side; ++y)
        for (int x = 1; x <= Side; ++x)
            bw::SetStitch(model, picture, x, y, std::uint8_t(uniform ? 1 : 1 + (x + y) / 7 % Threads));
}

void BM_EditorFillWholeGrid(benchmark::State& state) {
    bw::PatternModel model;
    bw::PixelBuffer picture;
    MakePattern(model, picture, true);
    int t = 1;
    for (auto _ : state) {
        bw::AreaFillOptions o;
        o.first = t = t == 1 ? 2 : 1;
        benchmark::DoNotOptimize(bw::FillArea(model, picture, 500, 500, o));
    }
    state.SetLabel("998001 cells");
}
BENCHMARK(BM_EditorFillWholeGrid)->Unit(benchmark::kMillisecond);

// range 0: recording the whole-grid entry (49 spill files); 1: undoing it (reading them back
// and restoring the cells and the picture).
void BM_EditorWholeGridUndo(benchmark::State& state) {
    QTemporaryDir dir;
    bw::PatternModel model;
    bw::PixelBuffer picture;
    MakePattern(model, picture, false);
    bw::UndoStore store;
    store.Initialise(dir.path());
    const bool undo = state.range(0) != 0;
    for (auto _ : state) {
        if (undo) state.PauseTiming();
        store.RecordWholeGrid(model);
        if (undo) state.ResumeTiming();
        else state.PauseTiming();
        const auto e = store.PopEntry();
        bw::RestoreWholeGrid(model, picture, e->width, e->height, e->cells);
        if (!undo) state.ResumeTiming();
    }
    state.SetLabel(undo ? "undo: pop and restore" : "record the entry");
}
BENCHMARK(BM_EditorWholeGridUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The grid area of a 1920 x 1080 work area as the editor lays it out, less the scroll bars.
constexpr int ViewWidth = 1920 - 3900 / 15 - 16, ViewHeight = 1080 - 600 / 15 - 16;

struct GridBench {
    bw::PatternModel model;
    bw::PixelBuffer picture;
    bw::GridLook look;
    bw::GridFit fit;
    QImage out, fabric;

    explicit GridBench(int zoom) {
        MakePattern(model, picture, false);
        const QString palettes = QStringLiteral(BW_PROGRAM_FOLDER "/Palettes");
        look.cellSize = bw::CellSizeOf(zoom);
        look.gridMode = 3;
        look.style = 4;
        look.fabricTile = QImage(palettes + QStringLiteral("/_Fabric.bmp")).convertToFormat(QImage::Format_RGB32);
        std::vector<bw::WindowColour> colours;
        for (int i = 1; i <= Threads; ++i) colours.push_back(bw::WindowColour(i * 0x050307));
        look.strip = bw::BuildCellStrip(look.cellSize, look.style, zoom, colours, palettes);
        fit = bw::FitGrid(ViewWidth, ViewHeight, look.cellSize, look.gridMode, Side, Side);
    }
};

void BM_EditorRedrawGrid(benchmark::State& state) {
    const int zoom = int(state.range(0));
    GridBench b(zoom);
    for (auto _ : state) bw::RenderGrid(b.out, b.fabric, b.model, b.fit, 1, 1, b.look);
    state.counters["cells"] = double(b.fit.columns) * b.fit.rows;
    state.SetLabel("zoom " + std::to_string(zoom) + ", " + std::to_string(b.fit.width) + " x " +
                   std::to_string(b.fit.height) + " px");
}
BENCHMARK(BM_EditorRedrawGrid)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// A scroll step redraws the grid from the next column.
void BM_EditorScrollStep(benchmark::State& state) {
    GridBench b(5);
    int first = 1;
    for (auto _ : state) {
        first = first % 100 + 1;
        bw::RenderGrid(b.out, b.fabric, b.model, b.fit, first, 1, b.look);
    }
    state.SetLabel("zoom 5");
}
BENCHMARK(BM_EditorScrollStep)->Unit(benchmark::kMillisecond);

// One stitch press while dragging, through the editor window: the undo entry, the cell, its
// pixel and its repaint (the first change's step is written before the timing starts).
void BM_EditorStitchPress(benchmark::State& state) {
    QTemporaryDir dir;
    bw::SystemClock clock;
    bw::bench::SilentPrompter prompter;
    bw::bench::SilentSound sound;
    bw::Services services{.clock = &clock, .sound = &sound, .prompter = &prompter, .files = nullptr, .showModal = {}};
    bw::AppState app;
    bw::AppContext ctx{app, services};
    app.folders.program = QStringLiteral(BW_PROGRAM_FOLDER);
    app.work.folder = dir.path();
    app.work.pattern.Converted = -1;
    MakePattern(app.work.model, app.work.picture, false);
    app.work.model.EditorZoom = 5;
    bw::Editor editor(ctx, nullptr, 0, {});
    editor.Stitch(10, 10, 0);  // the step snapshot of the first change
    int i = 0;
    for (auto _ : state) {
        const int column = editor.grid->FirstColumn() + i % 40, row = editor.grid->FirstRow() + i / 40 % 40;
        // Every pass over the 40 x 40 cells changes each of them.
        editor.Stitch(column, row, std::uint8_t(i / 1600 % 2));
        ++i;
    }
    state.SetLabel("zoom 5, stitch style 4");
}
BENCHMARK(BM_EditorStitchPress)->Unit(benchmark::kMicrosecond);

}  // namespace
