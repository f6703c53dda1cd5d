/*
 * Builds the "as stitched" picture of a chart: StitchedCellSize picks how many pixels each stitch
 * gets, and StitchedPicture lays the fabric first and then copies one pre-drawn stitch tile per
 * cell from a strip that BuildCellStrip makes for the chart's thread colours. When the stitch
 * template for that size is absent, it draws no stitch pictures and uses no fabric tile.
 */
#include "model/exchange/ChartStitched.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/editor/CellStrip.h"

namespace bw {

// Starts at 4 and keeps the largest listed size from 4 up whose stitches span the longer side
// within maxSide. For a 200 x 150 chart and maxSide 1600, 1600 / 200 = 8, so the largest listed
// size up to 8 wins. When even 4 does not fit, 4 is still returned. An empty chart counts as side
// 1.
int StitchedCellSize(const Chart& chart, int maxSide) {
    int best = 4;
    const int side = std::max({chart.width, chart.height, 1});
    for (int size : CellSizes)
        if (size >= 4 && size * side <= maxSide) best = std::max(best, size);
    return best;
}

// A cellSize below 1 is taken as 1. If the image cannot be allocated, the null image is returned
// as it is.
QImage StitchedPicture(const Chart& chart, const QString& palettesFolder, int cellSize) {
    const int c = std::max(1, cellSize);
    QImage out(chart.width * c, chart.height * c, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const bool pictures = QFile::exists(StitchTemplatePath(palettesFolder, c, StitchedStyle));
    QImage tile;
    if (pictures) tile.load(palettesFolder + QStringLiteral("/_Fabric.bmp"));
    if (!tile.isNull()) {
        QPainter p(&out);
        p.fillRect(out.rect(), QBrush(tile));
    } else {
        // The fabric is 0xRRGGBB: the red byte is bits 16..23, green 8..15 and blue 0..7.
        out.fill(QColor(int((chart.fabric >> 16) & 0xFF), int((chart.fabric >> 8) & 0xFF), int(chart.fabric & 0xFF)));
    }

    std::vector<WindowColour> colours;
    for (const ChartThread& t : chart.threads) colours.push_back(SwapRedBlue(t.colour));
    // Row t of the strip is a stitch of thread t; a zoom level above 1 asks for the pictures.
    QImage strip = BuildCellStrip(c, pictures ? StitchedStyle : 0, 2, colours, palettesFolder);
    strip = strip.convertToFormat(QImage::Format_RGB32);
    // The strip's row 0 is not a thread, so it holds height / c - 1 threads. Any cell whose thread
    // is missing from the strip, and any empty cell (0), keeps the fabric showing.
    const int n = std::min(chart.ThreadCount(), strip.height() / c - 1);
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x) {
            const int t = chart.At(x, y);
            if (t < 1 || t > n) continue;
            // Both images are RGB32 here, which the convert above ensures, so each of the c scan
            // lines of a stitch is a straight copy of c pixels from strip row t.
            for (int row = 0; row < c; ++row)
                std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y * c + row)) + std::size_t(x) * std::size_t(c),
                            strip.constScanLine(t * c + row), sizeof(QRgb) * std::size_t(c));
        }
    return out;
}

}  // namespace bw
