// The Reduce colours dialog's preview and Fold rare threads, on a 999 x 999 photo: the preview's
// copy (shrunk to the preview's size and written for the converter, once per opening), the time
// from a new number to the reduced preview (the converter started in the background, waited for
// on the event loop as the dialog waits), and the fold of a converted 999 x 999 pattern with its
// model rebuilt, as the Tools command runs it (no step file: the folder is the disk's business).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include "model/convert/ColourCount.h"
#include "model/convert/ReductionPreview.h"
#include "model/palette/Conversion.h"
#include "model/picture/PictureFiles.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "pictout/Quantize.h"

namespace {

const bw::PixelBuffer& Photo() {
    static const bw::PixelBuffer photo = [] {
        bw::PixelBuffer p;
        bw::LoadPicture(QStringLiteral(BW_BENCH_DATA "/coffee999.jpg"), p);
        return p;
    }();
    return photo;
}

bw::ConverterPaths Converter(const QTemporaryDir& dir) {
    return {dir.path(), QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl")};
}

// The preview's side: 4410 twips at 15 twips a pixel.
constexpr int PreviewSide = 294;

void BM_PreviewCopy(benchmark::State& state) {
    if (Photo().width != 999) return state.SkipWithError("the photo is missing");
    QTemporaryDir dir;
    for (auto _ : state) {
        const bw::PixelBuffer copy = bw::PreviewCopy(Photo(), PreviewSide, PreviewSide);
        bw::ReductionPreview preview(Converter(dir), copy);
        benchmark::DoNotOptimize(preview.Available());
    }
}
BENCHMARK(BM_PreviewCopy)->Unit(benchmark::kMillisecond);

// From the number changed to the preview ready, for 20 colours (and 130, the start on a photo).
void BM_PreviewReady(benchmark::State& state) {
    if (Photo().width != 999) return state.SkipWithError("the photo is missing");
    QTemporaryDir dir;
    bw::ReductionPreview preview(Converter(dir), bw::PreviewCopy(Photo(), PreviewSide, PreviewSide));
    if (!preview.Available()) return state.SkipWithError("the image converter is missing");
    int got = 0;
    QObject::connect(&preview, &bw::ReductionPreview::Ready,
                     [&got](int target, bool, const bw::PixelBuffer&) { got = target; });
    const int target = static_cast<int>(state.range(0));
    for (auto _ : state) {
        got = 0;
        preview.Request(target, false);
        while (got != target) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}
BENCHMARK(BM_PreviewReady)->Arg(20)->Arg(130)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 999 x 999 pattern of the photo reduced to 60 colours on DMC, with a few threads of a handful
// of stitches scattered in it: the fold with K = 20 and its model rebuilt.
struct Folding {
    bw::PaletteKeys keys;
    bw::TextCatalog english;
    bw::WorkEnv env;
    bw::Work work;
    bool ok = false;
};

const Folding& Pattern() {
    static Folding f = [] {
        Folding f;
        const QString program = QStringLiteral(BW_PROGRAM_FOLDER);
        f.keys.Load(program + QStringLiteral("/Tables"));
        f.english.LoadFile(program + QStringLiteral("/Languages/English.lng"));
        f.env = bw::WorkEnvFor(program, f.keys, f.english);
        bw::PixelBuffer picture = Photo();
        std::string error;
        if (picture.width != 999 || !bw::ReduceColours(picture, 60, error)) return f;
        // Confetti: twelve colours of 1..12 stitches.
        for (int i = 1; i <= 12; ++i)
            for (int k = 0; k < i; ++k) picture.At(40 * i + k, 500) = 0x102030u * std::uint32_t(i) + 0x050505u;
        bw::TakeNewPicture(f.work, std::move(picture), bw::PictureSource::File);
        bw::LoadedPalette palette;
        if (bw::LoadPalette(program + QStringLiteral("/Palettes"), QStringLiteral("DMC"), palette) !=
                bw::PaletteProblem::None ||
            bw::CountForConversion(f.work) != bw::Convertible::Yes)
            return f;
        f.work.pattern.PaletteCode = QStringLiteral("DMC");
        bw::ColourLookup lookup;
        bw::ConvertColours(f.work.pattern, palette, lookup);
        f.ok = bw::ConvertToThreads(f.work, f.env, lookup).Ok();
        return f;
    }();
    return f;
}

void BM_RareThreads(benchmark::State& state) {
    if (!Pattern().ok) return state.SkipWithError("the photo, the converter library or DMC is missing");
    std::size_t going = 0;
    for (auto _ : state) going = bw::RareThreads(Pattern().work.model, 20).size();
    state.SetLabel(std::to_string(going) + " of " + std::to_string(Pattern().work.model.ThreadCount()) + " go");
}
BENCHMARK(BM_RareThreads)->Unit(benchmark::kMillisecond);

void BM_FoldRareThreads(benchmark::State& state) {
    if (!Pattern().ok) return state.SkipWithError("the photo, the converter library or DMC is missing");
    for (auto _ : state) {
        state.PauseTiming();
        bw::Work work = Pattern().work;
        state.ResumeTiming();
        if (!bw::FoldRareThreads(work, Pattern().env, 20).Ok()) return state.SkipWithError("nothing folded");
    }
}
BENCHMARK(BM_FoldRareThreads)->Unit(benchmark::kMillisecond);

}  // namespace
