// The chart on screen: the cells drawn at a zoom level, scrolled within the window, with row
// and column numbers along the top and left edges (every ten stitches, where the heavy lines
// are) and marks pointing at the middle row and column. A thread can be highlighted.
#pragma once

#include <QAbstractScrollArea>

#include "model/exchange/Chart.h"
#include "model/exchange/ChartPainter.h"

namespace bw::companion {

class ChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // The chart shown; the view keeps a reference, the owner keeps it alive.
    void SetChart(const Chart* chart);
    const Chart* ShownChart() const { return chart_; }

    // Cell sizes in pixels, smallest first.
    static const std::vector<int>& ZoomLevels();
    int CellSize() const { return cell_; }
    void SetCellSize(int pixels);
    void ZoomIn();
    void ZoomOut();
    // The largest level at which the whole chart fits the window.
    void ZoomToFit();

    ChartLook Look() const { return style_.look; }
    void SetLook(ChartLook look);
    int Highlight() const { return style_.highlight; }
    void SetHighlight(int thread);

    // The cell (from 0) under a point of the viewport; (-1, -1) outside the chart.
    QPoint CellAt(QPoint viewportPoint) const;
    // Scrolls so that the cell (from 0) is in the middle of the window.
    void CentreOn(QPoint cell);

    // Width of the number bands along the top and left.
    static constexpr int Band = 30;

signals:
    // The pointer is over a cell (from 0), or (-1, -1) when it left the chart.
    void CellHovered(QPoint cell);
    // A cell of a thread was clicked (0: bare fabric).
    void ThreadClicked(int thread);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateScrollBars();
    void PaintBands(QPainter& p, const QRect& cells);
    // Top-left of cell (0, 0) in viewport pixels.
    QPoint Origin() const;

    const Chart* chart_ = nullptr;
    int cell_ = 12;
    ChartPaintStyle style_;
};

}  // namespace bw::companion
