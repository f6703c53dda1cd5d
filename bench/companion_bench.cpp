// The companion viewer: opening a 999 x 999 pattern of 255 threads with its first paint, one
// scroll step at the largest zoom, and the PDF of a 300 x 300 chart of 60 threads.
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "companion/ChartView.h"
#include "companion/CompanionWindow.h"
#include "model/exchange/ChartPrint.h"
#include "model/pattern/PatternFile.h"

namespace {

using namespace bw;
using namespace bw::companion;

// Answers every prompt with nothing: messages are dropped, the open and save questions return an
// empty path, and the print options return false.
class QuietPrompts : public Prompts {
public:
    void Message(QWidget*, const QString&) override {}
    QString AskOpen(QWidget*, const QString&) override { return {}; }
    QString AskSave(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool AskPrintOptions(QWidget*, ChartPrintOptions&, bool) override { return false; }
};

// Patches of threads, a little noise so that runs stay short.
Chart Patches(int side, int threads) {
    // Rows of `side` cells; `cells` is sized below before `At` writes into it.
    Chart c;
    c.width = c.height = side;
    // Threads are numbered 1 to `threads`, each with a colour spread from its number and kept to
    // 24 bits.
    for (int t = 1; t <= threads; ++t)
        c.threads.push_back({QStringLiteral("DMC"), QString::number(t), QStringLiteral("Thread %1").arg(t),
                             PixelColour((t * 0x9E3779u) & 0xFFFFFF), 2});
    c.cells.resize(std::size_t(side) * side);
    std::uint32_t seed = 7;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // One linear congruential step; only its top two bits are used, as noise of 0 to 3.
            seed = seed * 1664525u + 1013904223u;
            // Cells of 9 columns by 7 rows share a value, shifted by the noise and wrapped into
            // 0..threads. For example, x = 18, y = 7 and noise 2 give (2*31 + 1*17 + 2) % 256 =
            // 81.
            const int t = ((x / 9) * 31 + (y / 7) * 17 + int(seed >> 30)) % (threads + 1);
            c.At(x, y) = std::uint8_t(t);
        }
    c.info.Title = QStringLiteral("Benchmark");
    return c;
}

// The pattern file is written once, outside the timing, and lasts only as long as `dir`.
QString PatternFile(const QTemporaryDir& dir, const Chart& chart) {
    PatternModel model;
    PatternInfo info;
    PatternFromChart(chart, PaletteKeys(), model, info);
    const QString path = dir.filePath(QStringLiteral("big.uxs"));
    WritePatternFile(path, model, info, QString());
    return path;
}

void BM_CompanionOpenAndFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    // Set before `RecentFiles` is built, so that a settings path resolved from this variable lies
    // in the temporary folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString path = PatternFile(dir, Patches(999, 255));
    QuietPrompts prompts;
    RecentFiles recent(DefaultSettingsFile());
    for (auto _ : state) {
        // The window is built anew in each pass, so construction, the open and the grab are all
        // timed.
        CompanionWindow window(prompts, recent);
        window.resize(1280, 900);
        window.show();
        window.OpenFile(path);
        // `grab` renders the window, forcing the first paint of the opened pattern.
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_CompanionOpenAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CompanionScrollStepAtFullZoom(benchmark::State& state) {
    const Chart chart = Patches(999, 255);
    ChartView view;
    view.resize(1280, 900);
    view.show();
    view.SetChart(&chart);
    // Uses the last entry of `ZoomLevels`.
    view.SetCellSize(ChartView::ZoomLevels().back());
    view.CentreOn(QPoint(500, 500));
    QPixmap target(view.viewport()->size());
    int step = 1;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() +
                                           step * view.verticalScrollBar()->singleStep());
        // The sign flips on each pass, so the view moves one step down and then one step back.
        step = -step;
        // Paints the viewport into the pixmap at once, so each pass times one scroll and its
        // redraw.
        view.viewport()->render(&target);
    }
}
BENCHMARK(BM_CompanionScrollStepAtFullZoom)->Unit(benchmark::kMillisecond);

void BM_ChartPdf300x300(benchmark::State& state) {
    QTemporaryDir dir;
    const Chart chart = Patches(300, 60);
    for (auto _ : state) WriteChartPdf(dir.filePath(QStringLiteral("chart.pdf")), chart, {});
}
// Fixed at two iterations; each pass overwrites the same PDF path.
BENCHMARK(BM_ChartPdf300x300)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
