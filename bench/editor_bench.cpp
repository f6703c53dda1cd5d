// The pattern editor on a 999 x 999 pattern: a fill of the whole grid, the whole-grid undo entry
// it records and the undo of it; one full grid redraw at zoom levels 1, 5 and 10 on the grid area
// of a 1920 x 1080 work area (stitch pictures, and the symbols at zoom 5), and a scroll step
// there; one stitch press while dragging, through the editor window with its undo entry and the
// repaint of its cell. The editor's own path: the whole-grid fill through the Fill an area tool
// (its entry, the fill, the counts and the redraw), Undo and Redo of it from their buttons, and
// the live stitch counts taken after a fill and shown on the board.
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
#include "ui/editor/EditTool.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorGrid.h"
#include "ui/editor/PaletteBoard.h"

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

    explicit GridBench(int zoom, int style = 4) {
        MakePattern(model, picture, false);
        const QString palettes = QStringLiteral(BW_PROGRAM_FOLDER "/Palettes");
        look.cellSize = bw::CellSizeOf(zoom);
        look.gridMode = 3;
        look.style = style;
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

// The symbol view: a full screen of symbols on their threads' colours at zoom 5 (cells of 12).
void BM_EditorRedrawSymbols(benchmark::State& state) {
    GridBench b(5, bw::SymbolsOnColour);
    for (auto _ : state) bw::RenderGrid(b.out, b.fabric, b.model, b.fit, 1, 1, b.look);
    state.counters["cells"] = double(b.fit.columns) * b.fit.rows;
    state.SetLabel("zoom 5, symbols, " + std::to_string(b.fit.width) + " x " + std::to_string(b.fit.height) + " px");
}
BENCHMARK(BM_EditorRedrawSymbols)->Unit(benchmark::kMillisecond);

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

// The editor window over a 999 x 999 pattern, at zoom 5 with the stitch pictures.
struct EditorBench {
    QTemporaryDir dir;
    bw::SystemClock clock;
    bw::bench::SilentPrompter prompter;
    bw::bench::SilentSound sound;
    bw::Services services{.clock = &clock, .sound = &sound, .prompter = &prompter, .files = nullptr, .showModal = {}};
    bw::AppState app;
    bw::AppContext ctx{app, services};
    std::unique_ptr<bw::Editor> editor;

    explicit EditorBench(bool uniform) {
        app.folders.program = QStringLiteral(BW_PROGRAM_FOLDER);
        app.work.folder = dir.path();
        app.work.pattern.Converted = -1;
        MakePattern(app.work.model, app.work.picture, uniform);
        app.work.model.EditorZoom = 5;
        editor = std::make_unique<bw::Editor>(ctx, nullptr, 0, std::function<void(bw::SwatchList*)>{});
    }
    // A press of Fill an area on the middle cell, filling the whole grid with thread `t`.
    void Fill(int t) {
        editor->SelectThread(t);
        const std::unique_ptr<bw::EditTool> tool = bw::MakeEditTool(bw::EditMode::FillArea, *editor);
        tool->Press(500, 500, Qt::LeftButton);
    }
};

// The whole-grid fill through its tool: the whole-grid entry (49 spill files), the fill, the
// counts and the redraw of the view.
void BM_EditorToolFill(benchmark::State& state) {
    EditorBench b(true);
    int t = 1;
    for (auto _ : state) b.Fill(t = t == 1 ? 2 : 1);
    state.SetLabel("998001 cells, Fill an area");
}
BENCHMARK(BM_EditorToolFill)->Unit(benchmark::kMillisecond);

// Undo (range 0) or Redo (range 1) of that fill, from the window's button: the entry read back
// from its spill files, its opposite written to the other store, the cells, the picture, the
// counts and the centred view.
void BM_EditorToolUndoRedo(benchmark::State& state) {
    EditorBench b(true);
    const bool redo = state.range(0) != 0;
    int t = 1;
    for (auto _ : state) {
        state.PauseTiming();
        b.Fill(t = t == 1 ? 2 : 1);
        if (redo) b.editor->Click(bw::EditorButton::Undo);
        state.ResumeTiming();
        b.editor->Click(redo ? bw::EditorButton::Redo : bw::EditorButton::Undo);
    }
    state.SetLabel(redo ? "redo of a whole-grid fill" : "undo of a whole-grid fill");
}
BENCHMARK(BM_EditorToolUndoRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The live counts after a fill: every cell counted and the board's rows given their numbers.
void BM_EditorCountsAfterFill(benchmark::State& state) {
    EditorBench b(false);
    for (auto _ : state) {
        b.editor->Session().Recount();
        b.editor->board->ShowCounts([&](int t) { return b.editor->Session().StitchCount(t); });
    }
    state.SetLabel("998001 cells, 40 threads");
}
BENCHMARK(BM_EditorCountsAfterFill)->Unit(benchmark::kMillisecond);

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
    auto stitch = [&](int column, int row, std::uint8_t t) {
        editor.Run([=](bw::EditSession& s) { return s.Stitch(column, row, t); }, false);
    };
    stitch(10, 10, 0);  // the step snapshot of the first change
    int i = 0;
    for (auto _ : state) {
        const int column = editor.grid->FirstColumn() + i % 40, row = editor.grid->FirstRow() + i / 40 % 40;
        // Every pass over the 40 x 40 cells changes each of them.
        stitch(column, row, std::uint8_t(i / 1600 % 2));
        ++i;
    }
    state.SetLabel("zoom 5, stitch style 4");
}
BENCHMARK(BM_EditorStitchPress)->Unit(benchmark::kMicrosecond);

}  // namespace
