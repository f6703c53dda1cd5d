// The editor's grid area: the frame cPrv(0) with the displayed grid cPrv(1) and its scroll bars.
// A full redraw composes the fabric, the visible cells (each one block of the cell strip) and
// the grid lines into the grid's picture; a single cell is drawn and repainted on its own.
#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>
#include <functional>

#include "model/editor/EditorView.h"
#include "model/pattern/PatternModel.h"
#include "ui/editor/GridGeometry.h"

class QScrollBar;

namespace bw {

// How the cells look: the size, the grid mode and the stitch style (as the editor's view has
// them), and the pictures they are drawn from.
struct GridLook {
    int cellSize = 16;
    int gridMode = 3;
    int style = 4;
    QImage strip;       // CellStrip: one cell-high row per thread, row 0 the empty cell
    QImage fabricTile;  // FabricTile
};

// Composes the displayed grid: `fabric` (FabricLayer) is rebuilt from the tile when the style
// shows stitches; `out` gets the fabric or the marker colour, the visible cells from
// (firstColumn, firstRow) and the grid lines, heavy ones counted from the first visible cell.
void RenderGrid(QImage& out, QImage& fabric, const PatternModel& model, const GridFit& fit, int firstColumn,
                int firstRow, const GridLook& look);
// Draws one visible cell (a, b) holding thread `t` into `out`: its strip row, or the fabric for
// an emptied cell of a stitch style.
void RenderCell(QImage& out, const QImage& fabric, const GridFit& fit, int a, int b, int t, const GridLook& look);

// cPrv(1): shows the grid's picture and hands the pointer to the editor.
class GridSurface : public QWidget {
    Q_OBJECT
public:
    explicit GridSurface(QWidget* parent);
    QImage image;
    std::function<void(QPoint, Qt::MouseButton)> pressed;
    std::function<void(QPoint, Qt::MouseButtons, Qt::KeyboardModifiers)> moved;
    std::function<void()> left;  // the pointer left the grid

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class EditorGrid : public QObject {
    Q_OBJECT
public:
    // `updating` is the window's UpdatingControls: scroll changes made by code do not redraw.
    // The first visible cell is kept in `view` as well.
    EditorGrid(QWidget* window, const PatternModel& model, GridLook& look, EditorView& view, bool& updating);

    QWidget* cPrv0 = nullptr;
    GridSurface* cPrv1 = nullptr;
    QScrollBar* hScr = nullptr;
    QScrollBar* vScr = nullptr;

    // Places the grid area (pixels, in the window); the view is its inner size less the bars.
    void Place(const QRect& area);
    // RedrawGrid: with ViewRequest::Cells the first cell is (firstColumn, firstRow); otherwise
    // the request works it out. `hide` hides the grid while it is drawn.
    void Redraw(ViewRequest request, int firstColumn = 1, int firstRow = 1, bool hide = false);
    // The current first cell (the scroll bars' values) kept.
    void RedrawHere(bool hide) { Redraw(ViewRequest::Cells, FirstColumn(), FirstRow(), hide); }
    // Draws the cell of the pattern at (column, row) when it is visible, and repaints it alone.
    void DrawCell(int column, int row);
    // The pattern cell under a point of cPrv(1); false off the visible cells.
    bool CellAt(QPoint at, int& column, int& row) const;

    int FirstColumn() const;
    int FirstRow() const;
    const GridFit& Fit() const { return fit_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }
    const QImage& FabricLayer() const { return fabric_; }

private:
    void OnScroll();

    const PatternModel& model_;
    GridLook& look_;
    EditorView& view_;
    bool& updating_;
    int viewWidth_ = 0, viewHeight_ = 0;
    GridFit fit_;
    QImage fabric_;
};

}  // namespace bw
