// The step history and projects: writing and restoring a step of the largest picture, Undo and
// Redo deep in a history, and saving and reloading a project of 20 steps with either archive.
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"

using namespace bw;

namespace {

// Fills a side x side picture from a xorshift generator (shifts 13, 17, 5) whose start state is
// offset by seed, so each seed gives a different picture. The mask keeps 24 bits per pixel.
PixelBuffer Busy(int side, int seed) {
    PixelBuffer p(side, side);
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (PixelColour& c : p.pixels) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = x & 0x00FFFFFF;
    }
    return p;
}

PatternState Converted() {
    PatternState s;
    s.Converted = -1;
    s.PaletteCode = QStringLiteral("DMC");
    s.PaletteName = QStringLiteral("DMC Stranded Cotton");
    s.ColourCount = 255;
    // i * 65793 is i * 0x010101, a grey with all three channels equal to i, e.g. i = 2 gives
    // 0x020202. References run from 3000 to 3254.
    for (int i = 0; i < 255; ++i)
        s.Threads[static_cast<std::size_t>(i)] = {static_cast<WindowColour>(i * 65793),
                                                  static_cast<WindowColour>(i * 65793),
                                                  1,
                                                  2,
                                                  3,
                                                  QString::number(3000 + i),
                                                  QStringLiteral("Thread %1").arg(i),
                                                  i * 100};
    return s;
}

// work is declared last because it is built from dir's path, picture, pattern and counter, and
// members are initialised in declaration order.
struct History {
    QTemporaryDir dir;
    PixelBuffer picture;
    PatternState pattern = Converted();
    int counter = 0;
    StepWork work{dir.path(), picture, pattern, counter};

    // Saves steps steps, each with a different picture, then leaves a new picture (seed steps) in
    // place that has not been saved.
    History(int side, int steps) {
        for (int i = 0; i < steps; ++i) {
            picture = Busy(side, i);
            SaveStep(work, false, true);
        }
        picture = Busy(side, steps);
    }
};

void BM_SaveStep999(benchmark::State& state) {
    History h(999, 0);
    for (auto _ : state) {
        // counter goes back to 0 before each save, so it does not grow from one pass to the next.
        h.counter = 0;
        SaveStep(h.work, false, true);
    }
}
BENCHMARK(BM_SaveStep999)->Unit(benchmark::kMillisecond);

void BM_RestoreStep999(benchmark::State& state) {
    History h(999, 1);
    for (auto _ : state) {
        // Step 1 is the one step that History(999, 1) saved.
        RestoreStep(h.work, 1);
        benchmark::DoNotOptimize(h.picture.pixels.data());
    }
}
BENCHMARK(BM_RestoreStep999)->Unit(benchmark::kMillisecond);

// Undo at step 40, then Redo back, timed apart.
void BM_UndoAt40(benchmark::State& state) {
    // The argument is the picture's side, 400 or 999. Only Undo is timed. The untimed Redo puts
    // the history back, so every pass undoes from the same point.
    History h(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        UndoStep(h.work);
        state.PauseTiming();
        RedoStep(h.work);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAt40)->Arg(400)->Arg(999)->Unit(benchmark::kMillisecond);

void BM_RedoAt40(benchmark::State& state) {
    History h(static_cast<int>(state.range(0)), 40);
    // One Undo before the loop gives Redo something to redo. The untimed Undo in the loop then
    // returns to that state.
    UndoStep(h.work);
    for (auto _ : state) {
        RedoStep(h.work);
        state.PauseTiming();
        UndoStep(h.work);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoAt40)->Arg(400)->Arg(999)->Unit(benchmark::kMillisecond);

// Save project and Reload project (unpack and restore the current step), 20 steps of 400 x 400;
// argument 0 Zip, 1 7z.
void BM_SaveProject20(benchmark::State& state) {
    History h(400, 20);
    const QString archiver = FindArchiver(QStringLiteral(BW_PROGRAM_FOLDER));
    ProjectSaveOptions options;
    // Argument 1 selects 7z and 0 selects Zip.
    options.sevenZip = state.range(0) == 1;
    const QString path = h.dir.filePath(QStringLiteral("bench.bwp"));
    QString error;
    for (auto _ : state)
        if (!SaveProject(h.work, archiver, options, path, error)) state.SkipWithError(qPrintable(error));
    // Records the size of the last project file written.
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
// The number of passes is fixed at 5.
BENCHMARK(BM_SaveProject20)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReloadProject20(benchmark::State& state) {
    History h(400, 20);
    const QString archiver = FindArchiver(QStringLiteral(BW_PROGRAM_FOLDER));
    ProjectSaveOptions options;
    options.sevenZip = state.range(0) == 1;
    const QString path = h.dir.filePath(QStringLiteral("bench.bwp"));
    QString error;
    // The project is saved once, before the loop, so only unpacking and restoring are timed.
    if (!SaveProject(h.work, archiver, options, path, error)) state.SkipWithError(qPrintable(error));
    QTemporaryDir other;
    for (auto _ : state) {
        PixelBuffer picture;
        PatternState pattern;
        PatternInfo info;
        int counter = 0;
        // Steps are reset in other before each unpack, so every pass starts from an empty step
        // folder.
        ResetSteps(other.path(), counter, info);
        ProjectFile project;
        if (!UnpackProject(path, other.path(), archiver, project, error)) state.SkipWithError(qPrintable(error));
        // The counter comes from the unpacked project, and step counter + 1 is restored as the
        // current one.
        counter = project.stepCounter;
        StepWork work{other.path(), picture, pattern, counter};
        RestoreStep(work, counter + 1);
    }
}
BENCHMARK(BM_ReloadProject20)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
