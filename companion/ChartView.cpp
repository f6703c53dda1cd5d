/*
 * Shows a Chart as a scrollable grid of square cells cell_ pixels wide, with bands Band pixels
 * thick along the top and left that carry stitch numbers and middle marks. Scroll-bar values are
 * pixel offsets into the grid. Origin turns them into the viewport position of cell (0, 0), and
 * CellAt, CentreOn, paintEvent and PaintBands all work from it. Zooming moves through a fixed
 * ascending list of cell sizes, and SetCellSize keeps the stitch at the window's middle in place
 * and recomputes the scroll ranges. Pointer moves emit CellHovered with a cell or (-1, -1), and a
 * left click emits ThreadClicked with the chart's value at that cell.
 */
#include "companion/ChartView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace bw::companion {

ChartView::ChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Tracking delivers move events with no button held, which CellHovered depends on. The opaque
    // flag is valid because paintEvent fills the whole viewport first.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

const std::vector<int>& ChartView::ZoomLevels() {
    // Cell sizes in pixels, ascending. SetCellSize clamps to front and back, and ZoomIn and
    // ZoomOut rely on this order.
    static const std::vector<int> levels = {1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40};
    return levels;
}

void ChartView::SetChart(const Chart* chart) {
    chart_ = chart;
    // A new chart clears the highlight and scrolls to the top left. Ranges are recomputed before
    // the repaint so they match the new chart's size.
    style_.highlight = 0;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void ChartView::SetCellSize(int pixels) {
    const int old = cell_;
    // Sizes outside 1..40 are clamped. Sizes between levels are kept as given, e.g. 5, from which
    // ZoomIn goes to 6 and ZoomOut to 4.
    cell_ = std::clamp(pixels, ZoomLevels().front(), ZoomLevels().back());
    if (old == cell_) return;
    // Keep the middle of the window on the same stitch.
    const QSize area = viewport()->size() - QSize(Band, Band);
    // cx and cy are the fractional stitch at the window's middle at the old size. For example,
    // value 100, area width 400 and old size 4 give cx = 75, so at size 8 the value becomes 75 * 8
    // - 200 = 400. The ranges are updated first so the new value fits, and QScrollBar clamps it to
    // its range.
    const double cx = (horizontalScrollBar()->value() + area.width() / 2.0) / old;
    const double cy = (verticalScrollBar()->value() + area.height() / 2.0) / old;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(int(std::lround(cx * cell_ - area.width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(cy * cell_ - area.height() / 2.0)));
    viewport()->update();
}

void ChartView::ZoomIn() {
    // Takes the first level above cell_. At 40 nothing changes.
    for (int level : ZoomLevels())
        if (level > cell_) return SetCellSize(level);
}

void ChartView::ZoomOut() {
    const auto& levels = ZoomLevels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (*it < cell_) return SetCellSize(*it);
}

void ChartView::ZoomToFit() {
    if (!chart_ || chart_->width <= 0) return;
    // Picks the largest level at which the whole chart fits the area left after the bands and an
    // 8-pixel margin, or 1 if none fits. For example, a 100 x 80 chart in a 392 x 292 area gets 3,
    // because at 4 it would be 400 wide.
    const QSize area = viewport()->size() - QSize(Band + 8, Band + 8);
    int best = ZoomLevels().front();
    for (int level : ZoomLevels())
        if (level * chart_->width <= area.width() && level * chart_->height <= area.height()) best = level;
    SetCellSize(best);
    // SetCellSize returns early when the size is unchanged, so the ranges are refreshed here as
    // well.
    UpdateScrollBars();
}

void ChartView::SetLook(ChartLook look) {
    style_.look = look;
    viewport()->update();
}

void ChartView::SetHighlight(int thread) {
    style_.highlight = thread;
    viewport()->update();
}

QPoint ChartView::Origin() const {
    return QPoint(Band - horizontalScrollBar()->value(), Band - verticalScrollBar()->value());
}

QPoint ChartView::CellAt(QPoint p) const {
    // Points on the bands, or with no chart, give (-1, -1).
    if (!chart_ || p.x() < Band || p.y() < Band) return QPoint(-1, -1);
    const QPoint o = Origin();
    const int x = (p.x() - o.x()) / cell_, y = (p.y() - o.y()) / cell_;
    // The test against o comes before the result is used, because integer division truncates
    // toward zero: a point 3 pixels left of the origin would otherwise give cell 0.
    if (p.x() < o.x() || p.y() < o.y() || x >= chart_->width || y >= chart_->height) return QPoint(-1, -1);
    return QPoint(x, y);
}

void ChartView::CentreOn(QPoint cell) {
    const QSize area = viewport()->size() - QSize(Band, Band);
    // Puts the cell's middle pixel at the area's middle. The scroll bar clamps values near the
    // chart's edges.
    horizontalScrollBar()->setValue(cell.x() * cell_ + cell_ / 2 - area.width() / 2);
    verticalScrollBar()->setValue(cell.y() * cell_ + cell_ / 2 - area.height() / 2);
}

void ChartView::UpdateScrollBars() {
    const QSize area = viewport()->size() - QSize(Band, Band);
    // The grid is one pixel wider and taller than its cells. A range of max(0, ...) means a chart
    // smaller than the area does not scroll. A single step moves three cells.
    const int w = chart_ ? chart_->width * cell_ + 1 : 0, h = chart_ ? chart_->height * cell_ + 1 : 0;
    horizontalScrollBar()->setRange(0, std::max(0, w - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - area.height()));
    horizontalScrollBar()->setPageStep(std::max(1, area.width()));
    verticalScrollBar()->setPageStep(std::max(1, area.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, cell_ * 3));
    verticalScrollBar()->setSingleStep(std::max(1, cell_ * 3));
}

void ChartView::resizeEvent(QResizeEvent* event) {
    // The base class runs first, then the ranges are recomputed for the new viewport size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Mid));
    if (!chart_ || chart_->width <= 0) return;
    const QPoint o = Origin();
    const QSize size = viewport()->size();
    // Only the cells in the window are drawn.
    const int x0 = std::max(0, (Band - o.x()) / cell_), y0 = std::max(0, (Band - o.y()) / cell_);
    const int x1 = std::min(chart_->width - 1, (size.width() - o.x()) / cell_);
    const int y1 = std::min(chart_->height - 1, (size.height() - o.y()) / cell_);
    const QRect cells(QPoint(x0, y0), QPoint(x1, y1));
    if (!cells.isEmpty()) {
        p.save();
        p.setClipRect(QRect(Band, Band, size.width() - Band, size.height() - Band));
        PaintChartCells(p, *chart_, cells, QPointF(o.x() + x0 * cell_, o.y() + y0 * cell_), cell_, style_);
        p.restore();
    }
    // The bands are painted whether or not any cell was drawn, and they cover the grid's edges.
    PaintBands(p, cells);
}

void ChartView::PaintBands(QPainter& p, const QRect& cells) {
    const QPoint o = Origin();
    const QSize size = viewport()->size();
    const QColor band = palette().color(QPalette::Window);
    p.fillRect(QRect(0, 0, size.width(), Band), band);
    p.fillRect(QRect(0, 0, Band, size.height()), band);
    p.setPen(palette().color(QPalette::WindowText));
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    // Numbers every ten stitches, or every fifty when ten would crowd each other.
    const int every = cell_ * 10 >= 28 ? 10 : cell_ * 50 >= 28 ? 50 : 100;
    p.setClipRect(QRect(Band, 0, size.width() - Band, Band));
    // Starts at the multiple of every at or below the first visible cell and runs one past the
    // last, so the line at the far edge of the last cell is drawn. Position 0 is skipped.
    for (int x = (cells.left() / every) * every; x <= cells.right() + 1; x += every) {
        if (x <= 0) continue;
        const int at = o.x() + x * cell_;
        p.drawLine(at, Band - 6, at, Band);
        p.drawText(QRect(at - 20, 2, 40, Band - 9), Qt::AlignHCenter | Qt::AlignBottom, QString::number(x));
    }
    p.setClipRect(QRect(0, Band, Band, size.height() - Band));
    for (int y = (cells.top() / every) * every; y <= cells.bottom() + 1; y += every) {
        if (y <= 0) continue;
        const int at = o.y() + y * cell_;
        p.drawLine(Band - 6, at, Band, at);
        p.drawText(QRect(0, at - 8, Band - 7, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(y));
    }
    // Marks at the middle column and row.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // The chart's middle in viewport pixels, where a red triangle in each band points at it.
    const double cx = o.x() + chart_->width * cell_ / 2.0, cy = o.y() + chart_->height * cell_ / 2.0;
    p.setClipRect(QRect(Band, 0, size.width() - Band, Band));
    p.drawPolygon(QPolygonF({QPointF(cx, Band), QPointF(cx - 5, Band - 9), QPointF(cx + 5, Band - 9)}));
    p.setClipRect(QRect(0, Band, Band, size.height() - Band));
    p.drawPolygon(QPolygonF({QPointF(Band, cy), QPointF(Band - 9, cy - 5), QPointF(Band - 9, cy + 5)}));
    p.setClipping(false);
    // The corner square is filled last so no label or mark from either band shows there.
    p.fillRect(QRect(0, 0, Band, Band), band);
}

void ChartView::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel zooms one level per event, by the sign of the vertical delta. Without
    // Ctrl the base class scrolls.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) ZoomIn();
        else if (event->angleDelta().y() < 0) ZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) { emit CellHovered(CellAt(event->position().toPoint())); }

void ChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint cell = CellAt(event->position().toPoint());
    // Only a left press on a cell inside the chart reports a thread.
    if (chart_ && cell.x() >= 0 && event->button() == Qt::LeftButton)
        emit ThreadClicked(chart_->At(cell.x(), cell.y()));
}

void ChartView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    // Leaving sends (-1, -1), the same value as for a point off the chart, so listeners can clear
    // the hover.
    emit CellHovered(QPoint(-1, -1));
}

}  // namespace bw::companion
