// Draws a part of a chart as a grid of cells: thread colours, thread symbols or both, thin
// lines between stitches and heavy lines every ten. The viewer's screen and the printed chart
// pages draw through it, so both show the same chart.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include "model/exchange/Chart.h"

namespace bw {

enum class ChartLook { Symbols, Colours, Both };

struct ChartPaintStyle {
    ChartLook look = ChartLook::Both;
    bool blackAndWhite = false;  // no fills; symbols in black (printing without colour)
    int highlight = 0;           // a thread drawn as it is while the others are faded; 0 none
    double thinLine = 1;         // line widths in device units
    double heavyLine = 2;
};

// Paints the cells of `cells` (x, y, width, height in stitches, clipped to the chart) with the
// cell (cells.x(), cells.y()) at `origin` and each cell `cellSize` device units square. Lines
// are drawn on cell edges; every tenth (counted from the chart's first cell) is heavy.
void PaintChartCells(QPainter& painter, const Chart& chart, const QRect& cells, QPointF origin, double cellSize,
                     const ChartPaintStyle& style);

// The colour that a symbol drawn on a cell of `fill` reads best in.
QColor SymbolInk(QColor fill);

}  // namespace bw
