// Start-up of the main window: from constructing Main (folders, configuration, language,
// menus, captions) to the window shown, on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/main/Main.h"

namespace {

using bw::bench::SilentPrompter;
using bw::bench::SilentSound;

// HOME and TMPDIR point into dir, so files written under the home or temporary folder go into a
// folder that is removed when dir goes out of scope.
void BM_StartMainWindow(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("TMPDIR", dir.path().toUtf8());
    bw::SystemClock clock;
    SilentPrompter prompter;
    SilentSound sound;
    bw::QtFileDialogs files;
    bw::Services services{.clock = &clock, .sound = &sound, .prompter = &prompter, .files = &files, .showModal = {}};
    for (auto _ : state) {
        // Each pass starts from a fresh AppState, while clock, prompter, sound, file dialogs and
        // services are built once and outlive the loop.
        bw::AppState app;
        app.folders.program = QStringLiteral(BW_PROGRAM_FOLDER);
        bw::AppContext ctx{app, services};
        auto main = std::make_unique<bw::Main>(ctx, QStringList{});
        main->show();
        // Runs the events that show() posts, so that showing the window is part of the timed work.
        QApplication::processEvents();
        // Quitting and destroying the window are untimed, so only start-up is measured.
        state.PauseTiming();
        main->QuitRequest();
        main.reset();
        state.ResumeTiming();
    }
}
// The number of passes is fixed at 20.
BENCHMARK(BM_StartMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
