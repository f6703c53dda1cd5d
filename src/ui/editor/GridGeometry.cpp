/*
 * Stateless integer arithmetic for the displayed grid. FitGrid sizes the grid from the view's
 * pixels, the cell size and the grid mode; the other functions use its result to place cells, find
 * the cell under a point and choose first cells.
 */
#include "ui/editor/GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace bw {

int HeavyLineSpacing(int gridMode) {
    // The mode is clamped, so values out of range act as mode 0 or 3.
    static constexpr int spacing[GridModes] = {0, 1, 5, 10};
    return spacing[std::clamp(gridMode, 0, GridModes - 1)];
}

GridFit FitGrid(int viewWidth, int viewHeight, int cellSize, int gridMode, int patternWidth, int patternHeight) {
    GridFit f;
    const int c = std::max(1, cellSize);
    f.cell = c;
    const bool lines = gridMode > 0;
    f.pitch = lines ? c + 1 : c;
    f.origin = lines ? 1 : 0;
    auto fit = [&](int view) {
        if (!lines) return std::max(0, view / c);
        int n = std::max(0, view / (c + 1));
        // The closing line needs its pixel too.
        if (view < (c + 1) * n + 1) --n;
        return std::max(0, n);
    };
    f.columns = std::min(fit(viewWidth), patternWidth);
    f.rows = std::min(fit(viewHeight), patternHeight);
    f.halfColumns = f.columns / 2;
    f.halfRows = f.rows / 2;
    f.width = lines ? f.pitch * f.columns + 1 : c * f.columns;
    f.height = lines ? f.pitch * f.rows + 1 : c * f.rows;
    return f;
}

int CentredFirst(int patternSide, int visible) {
    // For example, side 100 and 31 visible give 34.5, which rounds to 34 under the default
    // rounding mode. When the pattern fits the view the result is 1.
    return static_cast<int>(std::nearbyint(std::max((patternSide - visible) / 2.0, 1.0)));
}

int KeptFirst(int centre, int newHalf, int shift, int patternSide, int visible) {
    return std::clamp(centre - newHalf + shift, 1, std::max(1, patternSide - visible + 1));
}

QRect CellRect(const GridFit& f, int a, int b) {
    return QRect(f.pitch * a + f.origin, f.pitch * b + f.origin, f.cell, f.cell);
}

bool CellUnder(const GridFit& f, QPoint at, int& a, int& b) {
    if (at.x() < 0 || at.y() < 0) return false;
    // Plain division by the pitch. For example, pitch 17 and x=40 give a=2.
    a = at.x() / f.pitch;
    b = at.y() / f.pitch;
    return a < f.columns && b < f.rows;
}

}  // namespace bw
