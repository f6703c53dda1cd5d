// The arithmetic of the editor's displayed grid: how many cells fit the view, where the view
// starts when it is centred or keeps its centre, where a cell sits and which cell lies under the
// pointer. Plain functions, shared by the grid view, its tests and the benchmark.
#pragma once

#include <QPoint>
#include <QRect>

namespace bw {

// The four grid modes: no lines, thin lines, and a heavy line every 5 or 10 cells.
inline constexpr int GridModes = 4;
// The heavy line spacing of a grid mode (0 no lines, 1 thin lines only).
int HeavyLineSpacing(int gridMode);

// The first column or row a redraw asks for, or how to work it out.
enum class ViewRequest { Cells, CentreView, KeepCentre, KeepCentreShifted };

struct GridFit {
    int columns = 0, rows = 0;  // visible cells, never more than the pattern has
    int halfColumns = 0, halfRows = 0;
    int cell = 1;               // CellSize
    int pitch = 1;              // cell + 1 with grid lines
    int origin = 0;             // where the first cell starts (1 with grid lines)
    int width = 0, height = 0;  // of the displayed grid in pixels
};
GridFit FitGrid(int viewWidth, int viewHeight, int cellSize, int gridMode, int patternWidth, int patternHeight);

// The first cell of a centred view: max((pattern - visible) / 2, 1) to the nearest, halves even.
int CentredFirst(int patternSide, int visible);
// The first cell that keeps `centre` in the middle (shifted by `shift`), within 1..side-visible+1.
int KeptFirst(int centre, int newHalf, int shift, int patternSide, int visible);

// The pixel rectangle of the visible cell (a, b), both from 0.
QRect CellRect(const GridFit& fit, int a, int b);
// The visible cell (a, b) under a pixel of the displayed grid; false off the visible cells.
bool CellUnder(const GridFit& fit, QPoint at, int& a, int& b);

}  // namespace bw
