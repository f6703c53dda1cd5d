// Test helpers for the image converter: runs the built program with an argument list on files in
// a temporary folder, and builds and reads back the pictures it works on.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "image/BmpFile.h"
#include "image/PixelBuffer.h"

namespace bw::test {

struct ConverterRun {
    bool finished = false;  // ended by itself, not by a crash or a hang
    int exitCode = -1;
    QString standardError;
};

inline ConverterRun RunConverter(const QStringList& args) {
    QProcess process;
    process.setProgram(QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl"));
    process.setArguments(args);
    process.start();
    ConverterRun run;
    run.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

inline std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

inline void WritePicture(const QString& path, const PixelBuffer& picture) {
    std::string error;
    if (!WriteBmpFile(FsPath(path), picture, error)) throw std::runtime_error(error);
}

inline PixelBuffer ReadPicture(const QString& path) {
    PixelBuffer picture;
    std::string error;
    if (!ReadBmpFile(FsPath(path), picture, error)) return {};
    return picture;
}

// GIF and JPEG results are read back with Qt's own decoders.
inline PixelBuffer ReadWithQt(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    PixelBuffer picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) picture.At0(x, y) = row[x] & 0x00FFFFFF;
    }
    return picture;
}

inline std::set<PixelColour> ColoursBesidesMarker(const PixelBuffer& picture) {
    std::set<PixelColour> colours;
    for (PixelColour c : picture.pixels)
        if (c != BackgroundMarker) colours.insert(c);
    return colours;
}

// A photo-like picture: smooth gradients with deterministic noise of up to `noise` per channel,
// thousands of colours.
inline PixelBuffer Photo(int w, int h, int noiseAmplitude = 8) {
    PixelBuffer picture(w, h);
    std::uint32_t state = 1;
    auto noise = [&]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % (2 * noiseAmplitude + 1)) - noiseAmplitude;
    };
    auto channel = [](int v) { return static_cast<PixelColour>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r = 40 + 200 * x / std::max(1, w - 1) + noise();
            const int g = 230 - 180 * y / std::max(1, h - 1) + noise();
            const int b = 60 + 150 * (x + y) / std::max(1, w + h - 2) + noise();
            picture.At0(x, y) = channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    return picture;
}

inline int Channel(PixelColour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The mean absolute difference per channel between two pictures of the same size.
inline double MeanChannelDifference(const PixelBuffer& a, const PixelBuffer& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) sum += std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift));
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

// The names in a folder, hidden ones included, so that left-over temporary files show.
inline QStringList FolderEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

}  // namespace bw::test
