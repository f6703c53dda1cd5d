// Opening a photo: a 4000 x 3000 JPEG (the coffee cup of bench/data, enlarged) read into a
// PixelBuffer, and the conversion from the decoded image on its own.
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "model/picture/PictureFiles.h"

namespace {

// Written once per run into a temporary folder.
const QString& LargeJpeg() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("coffee4000x3000.jpg"));
        const QImage photo(QStringLiteral(BW_BENCH_DATA "/coffee999.jpg"));
        QImageWriter writer(p, "jpeg");
        writer.setQuality(90);
        writer.write(photo.scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return p;
    }();
    return path;
}

void BM_OpenJpeg4000x3000(benchmark::State& state) {
    const QString path = LargeJpeg();
    for (auto _ : state) {
        bw::PixelBuffer picture;
        if (!bw::LoadPicture(path, picture) || picture.width != 4000) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_OpenJpeg4000x3000)->Unit(benchmark::kMillisecond);

void BM_ImageToPixels4000x3000(benchmark::State& state) {
    const QImage image = QImageReader(LargeJpeg()).read();
    for (auto _ : state) {
        bw::PixelBuffer picture = bw::ImageToPixels(image);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_ImageToPixels4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace
