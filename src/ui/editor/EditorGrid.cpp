/*
 * Draws the editor's grid into an image and runs the scrollable widget that shows it. RenderGrid
 * builds the whole picture in three steps: the tiled fabric or the marker fill, then each visible
 * cell copied from its thread's row of the cell strip, then the grid lines. RenderCell redraws one
 * cell after a change. EditorGrid owns the frame, the surface and both scroll bars. Place must run
 * before Redraw so the view size is known. Redraw works out the fit and the first cell, sets the
 * bars while the shared updating flag is raised, then renders; a scroll by the user comes back
 * through OnScroll as a Cells redraw.
 */
#include "ui/editor/EditorGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cstring>
#include <vector>

#include "ui/main/CommandFrame.h"

namespace bw {
namespace {

constexpr QRgb Marker = 0xFFFFFEFF;  // BackgroundMarker as a screen pixel
constexpr QRgb ThinLine = 0xFF808080;
constexpr QRgb HeavyLine = 0xFF000000;
constexpr int BarSize = 16;

// Reallocates only when the size or format differs, so repeated redraws reuse the buffer. Row y
// takes tile row y % th, and each row is filled tw pixels at a time, with the last copy cut to w -
// x. For example, with w=40 and tw=16 the copies start at x=0 and 16 with 16 pixels each, and at
// 32 with 8.
void TileFabric(QImage& fabric, const QImage& tile, int w, int h) {
    if (fabric.size() != QSize(w, h) || fabric.format() != QImage::Format_RGB32)
        fabric = QImage(w, h, QImage::Format_RGB32);
    // Converted once so that its scan lines can be read as QRgb arrays.
    const QImage t = tile.format() == QImage::Format_RGB32 ? tile : tile.convertToFormat(QImage::Format_RGB32);
    const int tw = t.width(), th = t.height();
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(t.constScanLine(y % th));
        auto* to = reinterpret_cast<QRgb*>(fabric.scanLine(y));
        for (int x = 0; x < w; x += tw) std::memcpy(to + x, from, sizeof(QRgb) * std::size_t(std::min(tw, w - x)));
    }
}

// Copies a c x c block from `from` at (fx, fy) to `to` at (tx, ty).
void CopyBlock(QImage& to, int tx, int ty, const QImage& from, int fx, int fy, int c) {
    // No bounds are checked here: both images must be Format_RGB32 and the c x c block must lie
    // inside each of them.
    for (int y = 0; y < c; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(ty + y)) + tx,
                    reinterpret_cast<const QRgb*>(from.constScanLine(fy + y)) + fx, sizeof(QRgb) * std::size_t(c));
}

}  // namespace

void RenderGrid(QImage& out, QImage& fabric, const PatternModel& model, const GridFit& fit, int firstColumn,
                int firstRow, const GridLook& look) {
    const int w = fit.width, h = fit.height, c = fit.cell, p = fit.pitch;
    if (w <= 0 || h <= 0) {
        out = QImage();
        return;
    }
    // Stitch pictures lie on the fabric; flat squares and symbols on their own background.
    const bool stitches = ShowsStitchPictures(look.style);
    // A stitch style with no tile falls back to the plain marker fill.
    if (stitches && !look.fabricTile.isNull()) {
        TileFabric(fabric, look.fabricTile, w, h);
        // When out already matches, the fabric is copied row by row into the existing buffer
        // instead of allocating a copy.
        if (out.size() != fabric.size() || out.format() != fabric.format()) {
            out = fabric.copy();
        } else {
            for (int y = 0; y < h; ++y)
                std::memcpy(out.scanLine(y), fabric.constScanLine(y), sizeof(QRgb) * std::size_t(w));
        }
    } else {
        if (out.size() != QSize(w, h) || out.format() != QImage::Format_RGB32) out = QImage(w, h, QImage::Format_RGB32);
        out.fill(Marker);
    }
    const QImage& strip = look.strip;
    // Counts the whole cell-high rows in the strip; a strip narrower than one cell gives 0, so
    // every cell is skipped. For example, c=16 and a height of 80 give 5 rows, for threads 0 to 4.
    const int stripRows = strip.isNull() || strip.width() < c ? 0 : strip.height() / c;
    // One-pixel cells are single colours: a table instead of block copies.
    std::vector<QRgb> single;
    // With c == 1 each strip row is one pixel high, so its first pixel is the thread's colour.
    if (c == 1)
        for (int t = 0; t < stripRows; ++t) single.push_back(reinterpret_cast<const QRgb*>(strip.constScanLine(t))[0]);
    for (int b = 0; b < fit.rows; ++b) {
        // Reads fit.columns consecutive cells from this address, so cells[a] stands for column
        // firstColumn + a.
        const StitchCell* cells = &model.Cell(firstColumn, firstRow + b);
        const int y = fit.origin + b * p;
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int a = 0; a < fit.columns; ++a) {
            const int t = cells[a].b[0];
            // Thread 0 in a stitch style leaves the fabric showing; a thread with no strip row
            // keeps the background.
            if ((stitches && t == 0) || t >= stripRows) continue;
            // With lines, c=16 gives pitch 17 and origin 1, so cell a=2 starts at x=35.
            const int x = fit.origin + a * p;
            if (c == 1) row[x] = single[std::size_t(t)];
            else CopyBlock(out, x, y, strip, 0, t * c, c);
        }
    }
    // A spacing of 0 means no lines, and 1 means one pass of thin lines. Spacings of 5 or 10 add a
    // second pass that paints every heavy-th line over the thin one. For example, p=17 and heavy=5
    // put heavy lines at pixels 0, 85 and 170, counted from the first visible cell.
    const int heavy = HeavyLineSpacing(look.gridMode);
    if (heavy == 0) return;
    for (int pass = 0; pass < (heavy > 1 ? 2 : 1); ++pass) {
        const int step = pass == 0 ? p : heavy * p;
        const QRgb colour = pass == 0 ? ThinLine : HeavyLine;
        // The horizontal lines fill whole rows; the vertical lines are then set one pixel per row.
        for (int y = 0; y < h; y += step) std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)), w, colour);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; x += step) row[x] = colour;
        }
    }
}

void RenderCell(QImage& out, const QImage& fabric, const GridFit& fit, int a, int b, int t, const GridLook& look) {
    const QRect r = CellRect(fit, a, b);
    // A cell outside the current picture, for example before the first full render, is left
    // undrawn.
    if (!out.rect().contains(r)) return;
    // An emptied cell in a stitch style gets the fabric patch from the same position, so the tile
    // pattern lines up.
    if (t == 0 && ShowsStitchPictures(look.style)) {
        if (fabric.rect().contains(r)) CopyBlock(out, r.x(), r.y(), fabric, r.x(), r.y(), fit.cell);
        return;
    }
    // A thread that has no row in the strip leaves the cell as it was.
    if ((t + 1) * fit.cell > look.strip.height() || look.strip.width() < fit.cell) return;
    CopyBlock(out, r.x(), r.y(), look.strip, 0, t * fit.cell, fit.cell);
}

GridSurface::GridSurface(QWidget* parent) : QWidget(parent) {
    // The paint event covers its whole rectangle itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void GridSurface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (image.isNull()) {
        // Until the first render the surface shows the marker colour.
        p.fillRect(event->rect(), QColor::fromRgb(Marker));
        return;
    }
    // Copies only the damaged rectangle, so the single-cell update in DrawCell repaints just that
    // cell.
    p.drawImage(event->rect(), image, event->rect());
}

void GridSurface::mousePressEvent(QMouseEvent* event) {
    // The callbacks are optional; while one is unset its events are dropped.
    if (pressed) pressed(event->position().toPoint(), event->button());
}

void GridSurface::mouseMoveEvent(QMouseEvent* event) {
    if (moved) moved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void GridSurface::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (left) left();
}

EditorGrid::EditorGrid(QWidget* window, const PatternModel& model, GridLook& look, EditorView& view, bool& updating)
    : QObject(window), model_(model), look_(look), view_(view), updating_(updating) {
    // The frame is parented to the window, and the surface and bars to the frame, so Qt deletes
    // them with it.
    cPrv0 = new QWidget(window);
    cPrv0->setObjectName(QStringLiteral("cPrv0"));
    cPrv1 = new GridSurface(cPrv0);
    cPrv1->setObjectName(QStringLiteral("cPrv1"));
    hScr = new QScrollBar(Qt::Horizontal, cPrv0);
    hScr->setObjectName(QStringLiteral("hScr"));
    vScr = new QScrollBar(Qt::Vertical, cPrv0);
    vScr->setObjectName(QStringLiteral("vScr"));
    for (QScrollBar* bar : {hScr, vScr}) {
        // The bar values are the 1-based first visible column or row.
        bar->setMinimum(1);
        bar->setPageStep(5);
        bar->setSingleStep(1);
        bar->hide();
        // Every value change goes through OnScroll, including the ones Redraw makes; the updating
        // flag keeps those from redrawing again.
        connect(bar, &QScrollBar::valueChanged, this, &EditorGrid::OnScroll);
    }
}

void EditorGrid::Place(const QRect& area) {
    cPrv0->setGeometry(area);
    // BarSize is reserved on the right and bottom even when the bars are hidden. For example, a
    // 400x300 area gives a 384x284 view.
    viewWidth_ = std::max(0, area.width() - BarSize);
    viewHeight_ = std::max(0, area.height() - BarSize);
}

int EditorGrid::FirstColumn() const { return hScr->value(); }
int EditorGrid::FirstRow() const { return vScr->value(); }

void EditorGrid::Redraw(ViewRequest request, int firstColumn, int firstRow, bool hide) {
    BusyScope busy;
    const int pw = model_.PatternWidth, ph = model_.PatternHeight;
    int centreColumn = 0, centreRow = 0;
    // The centre must be read from the old fit and bar values before FitGrid replaces them. For
    // example, halfColumns 10 with first column 31 gives centre column 41.
    if (request == ViewRequest::KeepCentre || request == ViewRequest::KeepCentreShifted) {
        centreColumn = fit_.halfColumns + hScr->value();
        centreRow = fit_.halfRows + vScr->value();
    }
    fit_ = FitGrid(viewWidth_, viewHeight_, look_.cellSize, look_.gridMode, pw, ph);
    int f = firstColumn, g = firstRow;
    // Cells keeps the given first cell and CentreView centres the pattern; the two Keep requests
    // hold the old centre, the Shifted one moved by 5 cells.
    if (request != ViewRequest::Cells) {
        if (request == ViewRequest::CentreView) {
            f = CentredFirst(pw, fit_.columns);
            g = CentredFirst(ph, fit_.rows);
        } else {
            const int shift = request == ViewRequest::KeepCentreShifted ? 5 : 0;
            f = KeptFirst(centreColumn, fit_.halfColumns, shift, pw, fit_.columns);
            g = KeptFirst(centreRow, fit_.halfRows, shift, ph, fit_.rows);
        }
    }
    // The view never shows cells beyond the pattern.
    f = std::clamp(f, 1, std::max(1, pw - fit_.columns + 1));
    // For example, pw=100 with 30 visible columns allows a first column of at most 71, so column
    // 100 is the last one shown.
    g = std::clamp(g, 1, std::max(1, ph - fit_.rows + 1));
    // The flag is saved and restored rather than cleared, so a Redraw called from OnScroll leaves
    // it raised until OnScroll lowers it.
    const bool wasUpdating = updating_;
    updating_ = true;
    // The maximum is set before the value so that the new value is not clamped to the old range.
    hScr->setMaximum(std::max(1, pw - fit_.columns + 1));
    vScr->setMaximum(std::max(1, ph - fit_.rows + 1));
    hScr->setValue(f);
    vScr->setValue(g);
    view_.firstColumn = f;
    view_.firstRow = g;
    updating_ = wasUpdating;

    hScr->hide();
    vScr->hide();
    if (hide) cPrv1->hide();
    // Centres the grid in the view area. For example, a view 384 wide and a grid 358 wide give x =
    // 13.
    const QRect grid((viewWidth_ - fit_.width) / 2, (viewHeight_ - fit_.height) / 2, fit_.width, fit_.height);
    cPrv1->setGeometry(grid);
    // The bars follow the grid's edges, not the frame's.
    hScr->setGeometry(grid.x(), grid.y() + grid.height(), grid.width(), BarSize);
    vScr->setGeometry(grid.x() + grid.width(), grid.y(), BarSize, grid.height());
    // With an empty pattern the previous picture is kept.
    if (model_.PatternWidth > 0 && model_.PatternHeight > 0)
        RenderGrid(cPrv1->image, fabric_, model_, fit_, f, g, look_);
    cPrv1->update();
    if (hide) cPrv1->show();
    hScr->setVisible(fit_.columns < pw);
    vScr->setVisible(fit_.rows < ph);
}

void EditorGrid::DrawCell(int column, int row) {
    // a and b are 0-based indices within the visible cells.
    const int a = column - FirstColumn(), b = row - FirstRow();
    if (a < 0 || b < 0 || a >= fit_.columns || b >= fit_.rows) return;
    RenderCell(cPrv1->image, fabric_, fit_, a, b, model_.Cell(column, row).b[0], look_);
    cPrv1->update(CellRect(fit_, a, b));
}

bool EditorGrid::CellAt(QPoint at, int& column, int& row) const {
    int a = 0, b = 0;
    if (!CellUnder(fit_, at, a, b)) return false;
    column = FirstColumn() + a;
    row = FirstRow() + b;
    // Also rejects a hit past the pattern's last column or row.
    return column <= model_.PatternWidth && row <= model_.PatternHeight;
}

void EditorGrid::OnScroll() {
    // Ignores value changes made by code, such as those in Redraw.
    if (updating_) return;
    updating_ = true;
    Redraw(ViewRequest::Cells, hScr->value(), vScr->value(), false);
    updating_ = false;
}

}  // namespace bw
