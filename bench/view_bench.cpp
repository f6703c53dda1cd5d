// The main window's view: a full redraw of a 999 x 999 picture (as a picture, and as a
// converted pattern with frame, grid and thread list), and one pointer move over the view with
// the magnifier and the cross hair on, with and without the repaint it causes.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchSupport.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

namespace {

using bw::bench::SilentPrompter;
using bw::bench::SilentSound;

// A main window of 1280 x 960 px showing a 999 x 999 picture of noise.
struct Window {
    QTemporaryDir dir;
    bw::SystemClock clock;
    SilentPrompter prompter;
    SilentSound sound;
    bw::QtFileDialogs files;
    bw::Services services{.clock = &clock, .sound = &sound, .prompter = &prompter, .files = &files, .showModal = {}};
    bw::AppState app;
    bw::AppContext ctx{app, services};
    std::unique_ptr<bw::Main> main;

    explicit Window(bool converted) {
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("TMPDIR", dir.path().toUtf8());
        app.folders.program = QStringLiteral(BW_PROGRAM_FOLDER);
        main = std::make_unique<bw::Main>(ctx, QStringList{});
        app.screen.screenWidth = 1920 * 15;
        app.screen.screenHeight = 1200 * 15;
        app.screen.workArea = QRect(0, 0, 1920 * 15, 1200 * 15);
        main->resize(1280, 960);
        main->show();
        QApplication::processEvents();
        bw::PixelBuffer picture(999, 999);
        std::uint32_t seed = 12345;
        for (auto& p : picture.pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = seed >> 8;
        }
        app.work.picture = std::move(picture);
        app.work.picturePath = QStringLiteral("<fil>");
        if (converted) {
            app.work.pattern.Converted = -1;
            app.work.pattern.PaletteName = QStringLiteral("DMC Stranded Cotton");
            app.work.pattern.ColourCount = 50;
            for (int i = 0; i < 50; ++i) {
                app.work.pattern.Threads[i].Reference = QString::number(100 + i);
                app.work.pattern.Threads[i].Name = QStringLiteral("Thread %1").arg(i);
                app.work.pattern.Threads[i].ThreadColour = static_cast<bw::WindowColour>(i * 0x030507);
            }
        }
        main->View().HideWelcomePanel();
        main->View().RedrawView();
    }
    ~Window() {
        main->QuitRequest();
        main.reset();
    }
};

void BM_RedrawView999(benchmark::State& state) {
    Window w(state.range(0) != 0);
    for (auto _ : state) w.main->View().RedrawView();
    state.SetLabel(state.range(0) ? "converted, frame, grid, 50 threads" : "picture");
    state.counters["view px"] = w.main->findChild<QLabel*>(QStringLiteral("cD0Prv1"))->width();
}
BENCHMARK(BM_RedrawView999)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PointerMoveOverView(benchmark::State& state) {
    Window w(false);
    QLabel* view = w.main->findChild<QLabel*>(QStringLiteral("cD0Prv1"));
    const bool repaint = state.range(0) != 0;
    w.main->findChild<QTimer*>(QStringLiteral("cD0Tim"))->stop();  // only the move's own work
    int i = 0;
    for (auto _ : state) {
        const QPointF at(100 + (i % 200), 80 + (i % 150));
        ++i;
        QMouseEvent e(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
        if (repaint) QApplication::processEvents();  // paints the strips the cross hair left and entered
    }
    state.SetLabel(repaint ? "handler and repaint" : "handler");
}
BENCHMARK(BM_PointerMoveOverView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
