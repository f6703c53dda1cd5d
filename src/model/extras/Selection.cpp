/*
 * Turns a selection's clicked view points into an area in picture pixels: CompleteSelection fills
 * in the implied corners or shape points, then SelectionArea scales them by the picture-to-view
 * width ratio and builds an ellipse or an even-odd polygon.
 */
#include "model/extras/Selection.h"

#include "base/Shared.h"

namespace bw {

std::vector<QPoint> CompleteSelection(SelectionKind kind, const std::vector<QPoint>& points, const LoadedShape& shape) {
    if (kind == SelectionKind::Rectangle && points.size() == 2) {
        const QPoint a = points[0], b = points[1];
        // Corners go in order around the box: clicks (10,20) and (30,40) give (10,20), (30,20),
        // (30,40), (10,40).
        return {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
    }
    if (kind == SelectionKind::Shape && points.size() == 2) {
        std::vector<QPoint> out;
        for (const QPointF& p : ShapePoints(shape, points[0], points[1]))
            out.emplace_back(static_cast<int>(RoundHalfEven(p.x())), static_cast<int>(RoundHalfEven(p.y())));
        return out;
    }
    return points;
}

Region SelectionArea(SelectionKind kind, const std::vector<QPoint>& points, int viewWidth, int pictureWidth,
                     const LoadedShape& shape) {
    if (viewWidth <= 0) return {};
    // For example, a 500-pixel-wide view of a 1000-pixel-wide picture gives f = 2, so the view
    // point (10,20) becomes (20,40).
    const float f = static_cast<float>(pictureWidth) / static_cast<float>(viewWidth);
    std::vector<RegionPoint> area;
    for (const QPoint& p : CompleteSelection(kind, points, shape))
        area.push_back(
            {static_cast<int>(RoundHalfEven(double(f) * p.x())), static_cast<int>(RoundHalfEven(double(f) * p.y()))});
    if (kind == SelectionKind::Ellipse) return area.size() == 2 ? Region::Ellipse(area[0], area[1]) : Region();
    // This checks the clicked points, not the completed ones, so a rectangle or shape with any
    // number of clicks other than two is empty. A free-hand selection with any number of points
    // goes to the polygon.
    if ((kind == SelectionKind::Rectangle || kind == SelectionKind::Shape) && points.size() != 2) return {};
    return Region::Polygon(std::move(area));
}

}  // namespace bw
