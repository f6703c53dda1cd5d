// The image converter's work on photos: colour reduction (the quantiser alone, as the converter
// runs it), grey reduction and the GIF and JPEG encoders. bench/compare_quantizers.sh sets the
// whole converter beside other quantisers.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>

#include "pictout/PictureEncoders.h"
#include "pictout/Quantize.h"

namespace {

// Reads the file from BW_BENCH_DATA, converts it to Format_RGB32 and copies it row by row into a
// PixelBuffer of the same size. If the file cannot be read, the QImage has width and height 0, so
// both loops copy nothing and BM_Reduce's Empty() test is what reports the missing photo.
bw::PixelBuffer LoadPhoto(const char* name) {
    const QImage image =
        QImage(QStringLiteral(BW_BENCH_DATA "/") + QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
    bw::PixelBuffer picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Format_RGB32 sets the top byte to 0xFF, and the mask clears it so each pixel holds only
        // 0xRRGGBB.
        for (int x = 0; x < image.width(); ++x) picture.At0(x, y) = row[x] & 0x00FFFFFF;
    }
    return picture;
}

// Each photo is a function-local static, so it is loaded once on first use and shared by every
// benchmark. Any value other than 0 selects the small photo.
const bw::PixelBuffer& Photo(int which) {
    static const bw::PixelBuffer large = LoadPhoto("coffee999.jpg");  // 999 x 999
    static const bw::PixelBuffer small = LoadPhoto("chelsea200x150.png");
    return which == 0 ? large : small;
}

template <bool Grey>
void BM_Reduce(benchmark::State& state) {
    const bw::PixelBuffer& photo = Photo(static_cast<int>(state.range(0)));
    if (photo.Empty()) {
        state.SkipWithError("photo not found");
        return;
    }
    const int count = static_cast<int>(state.range(1));
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        // The reduction works on picture in place, so each pass takes a fresh copy of the photo
        // with the timer stopped. Without it, later passes would reduce an already reduced
        // picture.
        bw::PixelBuffer picture = photo;
        state.ResumeTiming();
        // Grey is a template argument, so each instantiation always calls the same reducer, and ok
        // goes to DoNotOptimize so the call cannot be dropped.
        const bool ok = Grey ? bw::ReduceToGrey(picture, count, error) : bw::ReduceColours(picture, count, error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(std::to_string(photo.width) + "x" + std::to_string(photo.height));
}
// Arguments: photo (0 = 999 x 999, 1 = 200 x 150), colour count.
BENCHMARK(BM_Reduce<false>)->Args({0, 60})->Args({1, 60})->Args({0, 255})->Args({0, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reduce<true>)->Args({0, 60})->Args({0, 255})->Unit(benchmark::kMillisecond);

void BM_EncodeGif(benchmark::State& state) {
    const bw::PixelBuffer& photo = Photo(0);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // bytes and error live outside the loop, so every pass reuses the same vector and string.
    for (auto _ : state) benchmark::DoNotOptimize(bw::EncodeGif(photo, bytes, error));
    state.SetLabel("999x999, reduced to 256 colours first");
}
BENCHMARK(BM_EncodeGif)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
    const bw::PixelBuffer& photo = Photo(0);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // 90 is the JPEG quality shown in the label.
    for (auto _ : state) benchmark::DoNotOptimize(bw::EncodeJpeg(photo, 90, bytes, error));
    state.SetLabel("999x999, quality 90");
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
