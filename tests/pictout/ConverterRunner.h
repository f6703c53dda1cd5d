// Test helpers for the image converter: runs the built program with an argument list on files in
// a temporary folder, and reads back and measures the pictures it writes.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>

#include <cmath>
#include <set>

#include "image/PixelBuffer.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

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
