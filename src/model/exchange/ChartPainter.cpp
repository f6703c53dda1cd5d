/*
 * Paints a rectangle of chart cells with a QPainter in layers: a white ground, thread colours
 * merged into runs along each row, thread symbols batched into one glyph run per thread and ink,
 * then the grid lines. Which layers appear depends on the style's look, its black-and-white flag
 * and the cell size in device units. Painter state is saved on entry and restored at the end.
 */
#include "model/exchange/ChartPainter.h"

#include <QGlyphRun>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/exchange/ChartSymbols.h"

namespace bw {

// Weights red, green and blue 299:587:114 per thousand, and a result below 110 takes white ink.
// Navy (0, 0, 128) gives 14 and takes white; yellow (255, 255, 0) gives 225 and takes black.
QColor SymbolInk(QColor fill) {
    const int luma = (fill.red() * 299 + fill.green() * 587 + fill.blue() * 114) / 1000;
    return luma < 110 ? QColor(Qt::white) : QColor(Qt::black);
}

namespace {

QColor Faded(QColor c) {
    // Towards a light grey, so that the highlighted thread stands out.
    return QColor((c.red() + 3 * 235) / 4, (c.green() + 3 * 235) / 4, (c.blue() + 3 * 235) / 4);
}

// Thread 0 is the fabric; any other t must be 1..ThreadCount(). The 0xRRGGBB value is split into
// its three bytes.
QColor ThreadColour(const Chart& chart, int t) {
    const PixelColour c = t ? chart.threads[std::size_t(t - 1)].colour : chart.fabric;
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

}  // namespace

void PaintChartCells(QPainter& painter, const Chart& chart, const QRect& wanted, QPointF origin, double cellSize,
                     const ChartPaintStyle& style) {
    // Only the part of `wanted` inside the chart is drawn, and `origin` is the corner of that
    // clipped part. An empty result or a non-positive cell size draws nothing.
    const QRect cells = wanted.intersected(QRect(0, 0, chart.width, chart.height));
    if (cells.isEmpty() || cellSize <= 0) return;
    painter.save();
    const int n = chart.ThreadCount();
    auto x0 = [&](int x) { return origin.x() + (x - cells.x()) * cellSize; };
    auto y0 = [&](int y) { return origin.y() + (y - cells.y()) * cellSize; };
    const QRectF area(origin, QSizeF(cells.width() * cellSize, cells.height() * cellSize));
    // Bare fabric cells (0) show this white, since the fill pass skips them.
    painter.fillRect(area, Qt::white);

    // Symbols too small to read give way to colours.
    const bool symbols = style.look != ChartLook::Colours && cellSize >= 5;
    // The Symbols look falls back to fills when its symbols are too small. In black and white with
    // cells under 5 units, only lines are drawn.
    const bool fills = !style.blackAndWhite && (style.look != ChartLook::Symbols || !symbols);
    if (fills) {
        // Runs of one thread along a row are one rectangle.
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            int x = cells.left();
            while (x <= cells.right()) {
                const int t = chart.At(x, y);
                int end = x + 1;
                while (end <= cells.right() && chart.At(end, y) == t) ++end;
                // Cell values above the thread count are left unpainted here and in the symbol
                // pass.
                if (t && t <= n) {
                    QColor c = ThreadColour(chart, t);
                    if (style.highlight && style.highlight != t) c = Faded(c);
                    painter.fillRect(QRectF(x0(x), y0(y), (end - x) * cellSize, cellSize), c);
                }
                x = end;
            }
        }
    }
    if (symbols) {
        const int pixels = std::max(1, int(std::lround(cellSize * 0.78)));
        const QRawFont font = QRawFont::fromFont(ChartSymbolFont(pixels));
        // One glyph run per thread and ink: a single call draws all its cells.
        struct Run {
            quint32 glyph = 0;
            QPointF offset;
            QVector<QPointF> black, white, faded;
        };
        // Indexed by thread number; entry 0 stays empty and draws nothing.
        std::vector<Run> runs(std::size_t(n) + 1);
        for (int t = 1; t <= n; ++t) {
            const char32_t code = ChartSymbolCode(t);
            const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
            Run& r = runs[std::size_t(t)];
            r.glyph = glyphs.isEmpty() ? 0 : glyphs.front();
            const QRectF box = font.boundingRect(r.glyph);
            // Glyph positions are pen origins, so this offset puts the centre of the glyph's
            // bounding box on the cell's centre.
            r.offset = QPointF(cellSize / 2 - box.center().x(), cellSize / 2 - box.center().y());
        }
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x) {
                const int t = chart.At(x, y);
                if (!t || t > n) continue;
                Run& r = runs[std::size_t(t)];
                const QPointF at = QPointF(x0(x), y0(y)) + r.offset;
                // Faded threads take grey ink and a symbol over a dark fill takes white. Any other
                // symbol takes black, and so does every symbol drawn without fills.
                if (style.highlight && style.highlight != t) r.faded.push_back(at);
                else if (fills && SymbolInk(ThreadColour(chart, t)) == Qt::white) r.white.push_back(at);
                else r.black.push_back(at);
            }
        auto draw = [&](const Run& r, const QVector<QPointF>& at, QColor ink) {
            if (at.isEmpty()) return;
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes(QList<quint32>(at.size(), r.glyph));
            run.setPositions(at);
            painter.setPen(ink);
            painter.drawGlyphRun(QPointF(0, 0), run);
        };
        for (const Run& r : runs) {
            draw(r, r.black, Qt::black);
            draw(r, r.white, Qt::white);
            draw(r, r.faded, QColor(170, 170, 170));
        }
    }

    // Thin lines, then the heavy ones every ten stitches over them.
    QPen thin(QColor(150, 150, 150), style.thinLine);
    thin.setCapStyle(Qt::FlatCap);
    QPen heavy(Qt::black, style.heavyLine);
    heavy.setCapStyle(Qt::SquareCap);
    // Thin lines are dropped below 3 units a cell; heavy lines are always drawn.
    const bool thinLines = cellSize >= 3;
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(pass == 0 ? thin : heavy);
        for (int x = cells.left(); x <= cells.right() + 1; ++x) {
            const bool isHeavy = x % 10 == 0 || x == chart.width;
            // Pass 0 draws only thin lines and pass 1 only heavy ones, so heavy lines always lie
            // over thin ones.
            if ((pass == 1) != isHeavy || (pass == 0 && !thinLines)) continue;
            painter.drawLine(QPointF(x0(x), area.top()), QPointF(x0(x), area.bottom()));
        }
        for (int y = cells.top(); y <= cells.bottom() + 1; ++y) {
            const bool isHeavy = y % 10 == 0 || y == chart.height;
            if ((pass == 1) != isHeavy || (pass == 0 && !thinLines)) continue;
            painter.drawLine(QPointF(area.left(), y0(y)), QPointF(area.right(), y0(y)));
        }
    }
    painter.restore();
}

}  // namespace bw
