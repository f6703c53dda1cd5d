/*
 * Builds the editor's per-thread cell images and the helpers they need. BuildCellStrip fills a
 * strip with the marker colour and then draws one row per thread in one of three ways. Flat cells
 * are plain squares. Symbol cells go through PaintThreadSymbol. Stitch cells come from a template
 * BMP read from the palettes folder, whose grey palette entries RecolourTemplate rewrites for each
 * thread through RecolourGreys, keeping the thread's chroma. A final pass can fade every row but
 * one.
 */
#include "model/editor/CellStrip.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "image/ColourSpace.h"
#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartSymbols.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// A window colour keeps red in the low byte, then green, then blue; 0x0000FF is pure red.
QColor FromWindow(WindowColour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Little-endian read of four bytes; the caller must make sure at + 3 lies inside the array.
std::uint32_t Le32(const QByteArray& b, int at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// Templates are small; anything larger is not one.
constexpr qint64 MaxTemplateBytes = 1 << 20;

// Row i: thread i's chart symbol on the thread's colour in the ink that reads there (or in black
// on white); row 0 the empty cell.
void DrawSymbolCells(QImage& strip, int c, bool onWhite, const std::vector<WindowColour>& colours) {
    // Row 0 keeps the strip's background unless symbols sit on white.
    QPainter p(&strip);
    if (onWhite) p.fillRect(0, 0, c, c, Qt::white);
    for (int i = 1; i <= int(colours.size()); ++i) {
        const QColor fill = onWhite ? QColor(Qt::white) : FromWindow(colours[std::size_t(i - 1)]);
        const QRect cell(0, i * c, c, c);
        p.fillRect(cell, fill);
        PaintThreadSymbol(p, cell, i, onWhite ? QColor(Qt::black) : SymbolInk(fill));
    }
}

// Every thread's row but `solo`'s faded towards a light grey.
void DimOthers(QImage& strip, int c, int solo) {
    // Row 0, the empty cell, is never dimmed because the loop starts at 1.
    const int rows = strip.height() / c;
    for (int t = 1; t < rows; ++t) {
        if (t == solo) continue;
        for (int y = t * c; y < (t + 1) * c; ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < c; ++x) {
                const QRgb v = line[x];
                // Each channel moves three quarters of the way towards 230; a black channel
                // becomes (0 + 690) / 4 = 172.
                line[x] = qRgb((qRed(v) + 3 * 230) / 4, (qGreen(v) + 3 * 230) / 4, (qBlue(v) + 3 * 230) / 4);
            }
        }
    }
}

}  // namespace

void PaintThreadSymbol(QPainter& p, const QRectF& cell, int thread, const QColor& ink) {
    QPainterPath glyph;
    // The font follows the cell height but is never below 6.
    glyph.addText(0, 0, ChartSymbolFont(std::max(6, int(std::lround(cell.height())))), ChartSymbol(thread));
    const QRectF box = glyph.boundingRect();
    // A symbol with no drawn shape leaves the cell as it is.
    if (box.isEmpty()) return;
    // The larger side of the glyph is scaled to 80% of the smaller cell side. Example: a 20x20
    // cell and a 10x14 glyph give 0.8 × 20 / 14 ≈ 1.14.
    const double scale = 0.8 * std::min(cell.width(), cell.height()) / std::max(box.width(), box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(cell);
    // The transforms apply to the glyph in reverse order: its box centre is moved to the origin,
    // scaled, then placed on the cell centre.
    p.translate(cell.center());
    p.scale(scale, scale);
    p.translate(-box.center());
    p.fillPath(glyph, ink);
    p.restore();
}

// The level is clamped to 1..10 first; level 0 gives size 1, level 12 gives 32.
int CellSizeOf(int zoomLevel) { return CellSizes[std::size_t(std::clamp(zoomLevel, 1, ZoomLevels) - 1)]; }

QString StitchTemplatePath(const QString& palettesFolder, int cellSize, int style) {
    // Styles are clamped to 1..5, giving the letters a..e; cell size 16 in style 2 gives
    // "/_Stitch16b.bmp".
    const QChar letter = QLatin1Char(char('a' + std::clamp(style, 1, 5) - 1));
    return palettesFolder + QStringLiteral("/_Stitch") + QString::number(cellSize) + letter + QStringLiteral(".bmp");
}

std::array<Bgr, TemplateGreys> RecolourGreys(const std::array<std::uint8_t, TemplateGreys>& greys,
                                             WindowColour colour) {
    std::array<Bgr, TemplateGreys> out{};
    const std::uint8_t m = *std::max_element(greys.begin(), greys.end());
    const jfif::Components c = jfif::FromRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    // The luma is raised to at least 64, so even a very dark thread keeps visible shading between
    // the grey levels.
    const int y = std::max(c.y, 64);
    for (int p = 0; p < TemplateGreys; ++p) {
        // Single precision, as the levels are scaled; an all-black table keeps black.
        const float scaled = m == 0 ? 0.0f : float(greys[std::size_t(p)]) / float(m) * float(y);
        const int level = static_cast<int>(std::nearbyint(scaled));
        int r = 0, g = 0, b = 0;
        // Only the luma changes; the thread's Cb and Cr are kept, so every level has the thread's
        // hue.
        jfif::ToRgb(level, c.cb, c.cr, r, g, b);
        // Entries are stored blue, green, red, matching the BMP colour table order.
        out[std::size_t(p)] = {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)};
    }
    return out;
}

QByteArray RecolourTemplate(const QByteArray& bytes, WindowColour colour) {
    // A palette BMP with the 40-byte header: its colour table follows at offset 54.
    if (bytes.size() < TemplateColourTable + 4 * TemplateGreys || bytes[0] != 'B' || bytes[1] != 'M') return {};
    // The info header size at offset 14 must be 40.
    if (Le32(bytes, 14) != 40) return {};
    // Bits per pixel sit at offset 28; only 4 to 8 bits are accepted.
    const int bits = std::uint8_t(bytes[28]) | std::uint8_t(bytes[29]) << 8;
    if (bits < 4 || bits > 8) return {};
    const std::uint32_t pixelsAt = Le32(bytes, 10);
    // The pixel data must start after the eight entries, so that rewriting them never touches
    // pixels.
    if (pixelsAt < std::uint32_t(TemplateColourTable + 4 * TemplateGreys)) return {};
    std::array<std::uint8_t, TemplateGreys> greys{};
    // The blue byte of each entry is taken as its grey level.
    for (int p = 0; p < TemplateGreys; ++p) greys[std::size_t(p)] = std::uint8_t(bytes[TemplateColourTable + 4 * p]);
    const std::array<Bgr, TemplateGreys> entries = RecolourGreys(greys, colour);
    // Only the first three bytes of the first eight entries change; each entry's fourth byte and
    // the rest of the file stay as read.
    QByteArray out = bytes;
    for (int p = 0; p < TemplateGreys; ++p) {
        const Bgr& e = entries[std::size_t(p)];
        out[TemplateColourTable + 4 * p] = char(e.b);
        out[TemplateColourTable + 4 * p + 1] = char(e.g);
        out[TemplateColourTable + 4 * p + 2] = char(e.r);
    }
    return out;
}

namespace {

void DrawStitchCells(QImage& strip, int c, int style, const std::vector<WindowColour>& colours,
                     const QString& palettesFolder) {
    QByteArray bytes;
    // If the template cannot be read, every thread row keeps the marker colour.
    if (!ReadFileBytes(StitchTemplatePath(palettesFolder, c, style), MaxTemplateBytes, bytes)) return;
    QPainter p(&strip);
    for (int i = 1; i <= int(colours.size()); ++i) {
        const QByteArray recoloured = RecolourTemplate(bytes, colours[std::size_t(i - 1)]);
        // The first failure stops the loop, so that row and every later row keep the marker
        // colour.
        if (recoloured.isEmpty()) break;
        const QImage cell = QImage::fromData(recoloured, "BMP");
        if (cell.isNull()) break;
        // Only the template's top-left cellSize square is drawn.
        p.drawImage(QRect(0, i * c, c, c), cell, QRect(0, 0, c, c));
    }
}

}  // namespace

QImage BuildCellStrip(int cellSize, int style, int zoomLevel, const std::vector<WindowColour>& colours,
                      const QString& palettesFolder, int solo) {
    const int c = std::max(1, cellSize);
    const int n = static_cast<int>(colours.size());
    QImage strip(c, (n + 1) * c, QImage::Format_RGB32);
    strip.fill(FromWindow(SwapRedBlue(BackgroundMarker)));
    // Symbol styles with cells below SymbolCellSize fall through to the later branches.
    if (ShowsSymbols(style) && c >= SymbolCellSize) {
        DrawSymbolCells(strip, c, style == SymbolsOnWhite, colours);
    } else if (ShowsStitchPictures(style) && zoomLevel != 1) {
        DrawStitchCells(strip, c, style, colours, palettesFolder);
    } else {
        if (c > 2) strip.setPixel(c / 2, c / 2, qRgb(0, 0, 0));
        QPainter p(&strip);
        for (int i = 1; i <= n; ++i) p.fillRect(0, i * c, c, c, FromWindow(colours[std::size_t(i - 1)]));
    }
    if (solo >= 1 && solo <= n) DimOthers(strip, c, solo);
    return strip;
}

}  // namespace bw
