// The program's look: one realistic swatch from the prepared thread template, the main window
// background at 1920 x 1080 by each painting method, and a full redraw of a swatch column of
// 25 rows with realistic swatches.
#include <QImage>
#include <benchmark/benchmark.h>

#include "model/look/LookState.h"
#include "model/look/WindowBackground.h"
#include "ui/common/SwatchList.h"

namespace {

const QString Program = QStringLiteral(BW_PROGRAM_FOLDER);

void BM_RenderThreadSwatch(benchmark::State& state) {
    bw::ThreadSwatchRenderer renderer;
    const QString palettes = Program + QStringLiteral("/Palettes");
    std::uint32_t colour = 0x2040C0;
    // One render before the timing checks that the thread template exists; a null image skips the
    // benchmark.
    if (renderer.Render(colour, palettes, 0, 0.5).isNull()) state.SkipWithError("no thread template");
    for (auto _ : state) {
        // Each pass renders a new 24-bit colour from a linear congruential step.
        colour = (colour * 1664525u + 1013904223u) & 0xFFFFFF;
        benchmark::DoNotOptimize(renderer.Render(colour, palettes, 0, 0.5));
    }
}
BENCHMARK(BM_RenderThreadSwatch);

void BM_PaintWindowBackground(benchmark::State& state) {
    bw::LookState look;
    bool inColour = false;
    // `state.range(0)` both picks the file here and is cast to the paint method, so arguments 0 to
    // 2 pair each method with one texture.
    const char* names[] = {"_Default.jpg", "Paper.jpg", "Parchment.jpg"};
    const auto method = static_cast<bw::PaintMethod>(state.range(0));
    bw::LoadTexture(look, Program + QStringLiteral("/Textures"), QLatin1String(names[state.range(0)]), inColour);
    if (look.texture.isNull()) state.SkipWithError("no texture");
    for (auto _ : state) {
        const QImage background = bw::PaintBackground(look.texture, method, QSize(1920, 1080), QColor(240, 240, 240));
        // Averaging the painted image keeps its result in use.
        benchmark::DoNotOptimize(bw::TextureAverage(background, QColor(240, 240, 240)));
    }
}
BENCHMARK(BM_PaintWindowBackground)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SwatchColumnFullRedraw(benchmark::State& state) {
    bw::ThreadSwatchRenderer renderer;
    const QString palettes = Program + QStringLiteral("/Palettes");
    bw::SwatchPaint paint;
    // 200 pixels wide, with 25 rows of 13 pixels plus 4.
    paint.surfaceSize = QSize(200, 25 * 13 + 4);
    paint.background = QColor(240, 240, 240);
    paint.realistic = [&](bw::WindowColour c) { return renderer.Render(c, palettes, 3, 0.5); };
    bw::SwatchColumn column;
    // Gives each item index a 24-bit colour.
    auto colourOf = [](int item) -> long long { return (item * 0x0A1B2C) & 0xFFFFFF; };
    for (auto _ : state) {
        // `topRow` is reset before every call, so each pass starts from the same column state and
        // not the one the last call left.
        column.topRow = -1;
        benchmark::DoNotOptimize(bw::UpdateSwatchColumn(column, 0, 0, 200, 25, colourOf, paint));
    }
}
BENCHMARK(BM_SwatchColumnFullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
