// The pictures of the editor's cells: the cell size of each zoom level, and the cell strip that
// holds, one cell-high row per thread, the image of a cell of that thread: a flat square, or a
// stitch template (an 8-bit palette BMP whose first eight colours are grey levels) recoloured
// in the thread's colour.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/editor/EditorView.h"

namespace bw {

inline constexpr int ZoomLevels = 10;
inline constexpr std::array<int, ZoomLevels> CellSizes{1, 2, 4, 8, 12, 16, 20, 24, 28, 32};
// The cell size of zoom level 1..10 (clamped).
int CellSizeOf(int zoomLevel);

// Palettes folder + "/_Stitch" + cell size + the style's letter + ".bmp".
QString StitchTemplatePath(const QString& palettesFolder, int cellSize, int style);

// The template's colour table starts here and its first entries are the grey levels.
inline constexpr int TemplateColourTable = 54;
inline constexpr int TemplateGreys = 8;

// The grey levels recoloured for a thread colour (a window colour): entry p becomes
// (blue, green, red) of luma grey_p / max × Y, Y the thread's luma raised to at least 64.
struct Bgr {
    std::uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Bgr&) const = default;
};
std::array<Bgr, TemplateGreys> RecolourGreys(const std::array<std::uint8_t, TemplateGreys>& greys, WindowColour colour);

// The template's bytes with its grey levels recoloured for `colour`, or empty when the bytes are
// no palette BMP with a colour table where the template keeps it.
QByteArray RecolourTemplate(const QByteArray& bytes, WindowColour colour);

// Draws thread `thread`'s chart symbol in `ink`, centred in `cell` by its drawn shape and scaled
// so that its larger side takes four fifths of the cell: every mark reads alike.
void PaintThreadSymbol(QPainter& p, const QRectF& cell, int thread, const QColor& ink);

// The cell strip: `cellSize` wide, (n + 1) cells high for the thread colours 1..n given (window
// colours). Flat cells in style 0 or at zoom level 1: row 0 the marker colour with a black centre
// dot (cells above 2 pixels), row i a square of colour i. Stitch cells in styles 1..5, from the
// template file; row 0 stays the marker colour, and a row whose template cannot be read too.
// Symbol cells in the symbol styles from SymbolCellSize up: thread i's chart symbol centred on
// its colour in the ink that reads best there, or in black on white (row 0 then plain white);
// smaller cells are flat. With `solo` (1..n) every other thread's row is dimmed.
QImage BuildCellStrip(int cellSize, int style, int zoomLevel, const std::vector<WindowColour>& colours,
                      const QString& palettesFolder, int solo = 0);

}  // namespace bw
