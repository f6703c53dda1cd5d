/*
 * Builds small, repeatable test pictures as PixelBuffers and moves them to and from BMP through
 * EncodeBmp, WriteBmpFile and ReadBmpFile. The makers fill pixels in one of three ways: through
 * At, which counts from 1, through At0, which counts from 0, or straight into the pixels vector in
 * row order. Any randomness comes from the local linear congruential Sequence, so every maker is
 * deterministic. Bad input and I/O errors become non-fatal gtest failures, and the test keeps
 * running.
 */
#include "support/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "image/BmpFile.h"

namespace bw::test {

namespace {

// Clamps each channel into 0..255 before packing it as 0xRRGGBB, so jitter that overshoots
// saturates instead of bleeding into the next channel; Rgb(300, -5, 16) gives 0xFF0010.
PixelColour Rgb(int r, int g, int b) {
    auto channel = [](int v) { return static_cast<PixelColour>(std::clamp(v, 0, 255)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A linear congruential sequence: the same pictures on every machine and library.
struct Sequence {
    std::uint32_t state;
    // Unsigned arithmetic wraps modulo 2^32, so the same seed yields the same sequence on every
    // platform; the new state is also the returned value.
    std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

// Goes through the local 8-bit file name encoding, so the std::filesystem path names the same file
// that Qt would open.
std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

PixelBuffer Gradient(int w, int h) {
    PixelBuffer p(w, h);
    // Counts from 1 because At does. For x = 9 the red channel is 270 % 256 = 14, so the ramps
    // wrap instead of clamping.
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) p.At(x, y) = Rgb(x * 30 % 256, y * 40 % 256, (x + y) * 10 % 256);
    return p;
}

PixelBuffer Photo(int w, int h, int noise) {
    PixelBuffer p(w, h);
    // The fixed seed makes two Photo calls of the same size and noise give identical pictures.
    Sequence random{1};
    // Uses the high half of the state and maps it to -noise..noise; with noise 8 that is % 17,
    // which gives 0..16, minus 8. A noise of 0 gives % 1, so there is no jitter.
    auto jitter = [&]() { return static_cast<int>((random.Next() >> 16) % (2 * noise + 1)) - noise; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // max(1, w - 1) keeps a one-pixel-wide picture from dividing by zero; red runs from 40
            // at x = 0 to 240 at x = w - 1 before jitter.
            const int r = 40 + 200 * x / std::max(1, w - 1) + jitter();
            const int g = 230 - 180 * y / std::max(1, h - 1) + jitter();
            const int b = 60 + 150 * (x + y) / std::max(1, w + h - 2) + jitter();
            p.At0(x, y) = Rgb(r, g, b);
        }
    return p;
}

PixelBuffer Noise(int w, int h, unsigned seed) {
    PixelBuffer p(w, h);
    Sequence random{seed};
    // Bits 8..31 of the state are shifted down and masked to 24 bits, so every pixel is an opaque
    // RGB value with a zero top byte.
    for (PixelColour& c : p.pixels) c = (random.Next() >> 8) & 0xFFFFFF;
    return p;
}

PixelBuffer Bands(int w, int h, const std::vector<PixelColour>& colours) {
    PixelBuffer p(w, h);
    const int n = static_cast<int>(colours.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At0(x, y) = colours[static_cast<std::size_t>(x * n / w)];
    return p;
}

PixelBuffer Bands(int w, int h, int count) {
    std::vector<PixelColour> colours;
    // Each step adds to all three channels, so the colours differ: i = 0 gives 0x102030 and i = 1
    // gives 0x1A2733.
    for (int i = 0; i < count; ++i) colours.push_back(static_cast<PixelColour>(i) * 0x0A0703 + 0x102030);
    return Bands(w, h, colours);
}

PixelBuffer FromRows(std::initializer_list<const char*> rows, const std::map<char, PixelColour>& legend,
                     PixelColour otherwise) {
    // The width comes from the first row; an empty list gives a 0 x 0 picture.
    PixelBuffer p(rows.size() ? static_cast<int>(std::strlen(*rows.begin())) : 0, static_cast<int>(rows.size()));
    int y = 0;
    for (const char* row : rows) {
        // A row of the wrong length is a non-fatal failure. The loop below stops at whichever ends
        // first, the width or the row, so a long row is cut and a short one leaves its remaining
        // pixels as constructed.
        EXPECT_EQ(std::strlen(row), static_cast<std::size_t>(p.width)) << "row " << y + 1 << " \"" << row << '"';
        for (int x = 0; x < p.width && row[x]; ++x) {
            const auto found = legend.find(row[x]);
            p.At0(x, y) = found == legend.end() ? otherwise : found->second;
        }
        ++y;
    }
    return p;
}

PixelBuffer FromPixels(int w, int h, std::initializer_list<PixelColour> pixels) {
    PixelBuffer p(w, h);
    EXPECT_EQ(pixels.size(), p.pixels.size()) << w << " x " << h;
    // Copies only as many pixels as both sides hold, so a wrong count cannot write past the
    // buffer; extra pixels are dropped and missing ones stay as constructed.
    std::copy_n(pixels.begin(), std::min(pixels.size(), p.pixels.size()), p.pixels.begin());
    return p;
}

QByteArray BmpBytes(const PixelBuffer& picture) {
    const auto bytes = EncodeBmp(picture);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

::testing::AssertionResult WriteBmp(const QString& path, const PixelBuffer& picture) {
    // Creates the parent folders first, so a test can write into a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string error;
    if (WriteBmpFile(FsPath(path), picture, error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot write " << path.toStdString() << ": " << error;
}

PixelBuffer ReadBmp(const QString& path) {
    PixelBuffer p;
    std::string error;
    if (!ReadBmpFile(FsPath(path), p, error)) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << error;
        // Returns an empty picture after the failure is recorded, so later comparisons report a
        // size mismatch instead of crashing.
        return {};
    }
    return p;
}

}  // namespace bw::test
