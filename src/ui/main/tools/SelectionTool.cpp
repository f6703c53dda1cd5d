/*
 * Keeps the points a selection tool has collected, rounded to whole view pixels, and draws them in
 * two layers. One is the committed outline, 3 px wide and red. The other is the rubber band from
 * an anchor point to the pointer, drawn by inverting pixels. Press adds points and commits the
 * band, Move moves the band, and Relayout, RemoveLastPoint and MovePoints change the points. Each
 * of these repaints only what it has to and tells the panels the new point count. Subclasses
 * supply the outline between two points and, when needed, the area it covers.
 */
#include "ui/main/tools/SelectionTool.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "base/Shared.h"
#include "model/work/AppState.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"
#include "ui/main/tools/SelectionPanels.h"

namespace bw {
namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

// The outline's red (window colour 0x0000FF).
const QColor OutlineRed(255, 0, 0);

}  // namespace

SelectionTool::SelectionTool(ToolContext& ctx, SelectionKind kind) : ctx_(ctx), kind_(kind) {}

void SelectionTool::Activate() { ctx_.panels.Show(Code(), PointCount()); }

void SelectionTool::Deactivate() { ctx_.panels.Hide(Code()); }

void SelectionTool::WindowResized() { ctx_.panels.Show(Code(), PointCount()); }

bool SelectionTool::Complete() const { return TwoPoints() ? points_.size() == 2 : points_.size() > 2; }

void SelectionTool::UpdateStates() { ctx_.panels.SetStates(Code(), PointCount()); }

std::optional<QPointF> SelectionTool::BandAnchor() const {
    // A two-point tool has a band only while it holds exactly one point; a free hand has one as
    // soon as it holds any point.
    if (points_.empty() || (TwoPoints() && points_.size() != 1)) return std::nullopt;
    return QPointF(TwoPoints() ? points_.front() : points_.back());
}

QRectF SelectionTool::OutlineBounds(QPointF a, QPointF b) const { return QRectF(a, b).normalized(); }

QRect SelectionTool::BandRect() const {
    const std::optional<QPointF> a = BandAnchor();
    if (!band_ || !a) return {};
    // The outline's box is grown by 3 px on every side so that the repaint also covers the pen's
    // width.
    return OutlineBounds(*a, *band_).toAlignedRect().adjusted(-3, -3, 3, 3);
}

// DrawRubberBand without commit: the old band erased, the new one drawn; only their parts of
// the view are repainted.
void SelectionTool::SetBand(std::optional<QPointF> end) {
    // The old rectangle has to be taken before band_ changes, or the old band's pixels would never
    // be repainted away.
    const QRect before = BandRect();
    band_ = end;
    const QRect after = BandRect();
    if (!before.isEmpty()) ctx_.view.RepaintView(before);
    if (!after.isEmpty()) ctx_.view.RepaintView(after);
}

bool SelectionTool::Press(QPointF at, Qt::MouseButton /*button*/) {
    PlaySound(ctx_.app, Sound::CommandStarts);
    ctx_.view.DrawCrossHair(-1, 0);
    // A finished rectangle, ellipse or shape takes no more points.
    if (TwoPoints() && points_.size() == 2) return true;
    // Points are stored rounded, so the outline and the panel states work on whole pixels whatever
    // the pointer's position.
    points_.emplace_back(Round(at.x()), Round(at.y()));
    UpdateStates();
    // DrawRubberBand with commit: the band goes and the outline to the new point stays.
    if ((TwoPoints() && points_.size() == 2) || (!TwoPoints() && points_.size() >= 2)) {
        band_.reset();
        ctx_.view.RepaintView();
    }
    return true;
}

void SelectionTool::Move(QPointF at, Qt::MouseButtons /*buttons*/) {
    if (BandAnchor()) SetBand(at);
}

void SelectionTool::ClearOverlay() { SetBand(std::nullopt); }

void SelectionTool::PaintOverlay(QImage& out, const QRect& area) const {
    if (points_.empty()) return;
    QPainter p(&out);
    // Shifting by the area's top-left lets the outline be drawn in view coordinates onto an image
    // that covers only that area.
    p.translate(-area.topLeft());
    // RedrawSelection: copy mode, 3 px.
    p.setPen(QPen(OutlineRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (TwoPoints()) {
        if (points_.size() == 2) Outline(p, points_[0], points_[1]);
    } else {
        // The free hand's segments join consecutive points and are not closed back to the first
        // point.
        for (std::size_t i = 1; i < points_.size(); ++i) Outline(p, points_[i - 1], points_[i]);
    }
    // The rubber band: invert mode, 1 px.
    if (const std::optional<QPointF> a = BandAnchor(); a && band_) {
        // NotDestination inverts whatever lies under the band, so the pen's colour does not show
        // and the band stays visible on any picture.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 1));
        Outline(p, *a, *band_);
    }
}

void SelectionTool::Relayout(float scaleRatio) {
    ctx_.panels.Place(Code());
    if (scaleRatio == 1.0f) return;
    // The points follow the picture's new scale, each rounded (halves to even).
    for (QPoint& pt : points_) pt = QPoint(Round(pt.x() * double(scaleRatio)), Round(pt.y() * double(scaleRatio)));
    band_.reset();
    ctx_.view.RepaintView();
}

void SelectionTool::RemoveLastPoint() {
    if (points_.empty()) return;
    // With a two-point tool this leaves one point, so the band anchor returns and the next Move
    // draws the band again.
    points_.pop_back();
    band_.reset();
    UpdateStates();
    ctx_.view.RepaintView();
}

bool SelectionTool::MovePoints(int dx, int dy) {
    if (points_.size() < 2) return false;
    for (QPoint& pt : points_) pt += QPoint(dx, dy);
    // The free hand's band starts again at the last point; the others' stays forgotten.
    band_.reset();
    // The restarted band has zero length until the pointer moves.
    if (kind_ == SelectionKind::FreeHand) band_ = QPointF(points_.back());
    ctx_.view.RepaintView();
    return true;
}

void FreeHandTool::Outline(QPainter& p, QPointF a, QPointF b) const { p.drawLine(a, b); }

void RectangleTool::Outline(QPainter& p, QPointF a, QPointF b) const { p.drawRect(QRectF(a, b).normalized()); }

void EllipseTool::Outline(QPainter& p, QPointF a, QPointF b) const {
    // Centre and half-axes are rounded separately. For a = (10, 10) and b = (15, 13), the centre
    // is (12.5, 11.5), which gives (12, 12), and the half-axes 2.5 and 1.5 both give 2.
    const int cx = static_cast<int>(RoundHalfEven((b.x() + a.x()) / 2));
    const int cy = static_cast<int>(RoundHalfEven((b.y() + a.y()) / 2));
    const int rx = static_cast<int>(RoundHalfEven(std::abs(a.x() - b.x()) / 2));
    const int ry = static_cast<int>(RoundHalfEven(std::abs(a.y() - b.y()) / 2));
    // When the two points are at most 1 px apart on an axis, that half-axis rounds to 0 and
    // nothing is drawn.
    if (rx < 1 || ry < 1) return;
    p.drawEllipse(QPoint(cx, cy), rx, ry);
}

void ShapeTool::Outline(QPainter& p, QPointF a, QPointF b) const {
    const std::vector<QPointF> points = ShapePoints(ctx_.shape, a, b);
    // Fewer than two shape points would make no line, so nothing is drawn.
    if (points.size() >= 2) p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

QRectF ShapeTool::OutlineBounds(QPointF a, QPointF b) const {
    const std::vector<QPointF> points = ShapePoints(ctx_.shape, a, b);
    return QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
}

}  // namespace bw
