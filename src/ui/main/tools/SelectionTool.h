// What the four selection tools share: the point list in view pixels, the clicks
// that add points, the rubber band that follows the pointer in invert mode, the committed
// outline drawn 3 px wide, the rescaling when the view's scale changes, the moves by the arrow
// keys, and the panel's enabled states. Each tool is one class below, differing in how many
// points it takes and what outline joins two of them.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

#include "model/extras/Selection.h"
#include "ui/common/Shell.h"
#include "ui/main/Tool.h"

class QPainter;

namespace bw {

class MainView;
class SelectionPanels;

// What a tool of the main view reaches: the shared state, the view it draws on, the panels and
// the shape loaded by the shape dialog.
struct ToolContext {
    AppContext& app;
    MainView& view;
    SelectionPanels& panels;
    const LoadedShape& shape;
};

class SelectionTool : public Tool {
public:
    SelectionTool(ToolContext& ctx, SelectionKind kind);

    ToolCode Code() const override { return static_cast<ToolCode>(static_cast<int>(kind_)); }
    void Activate() override;
    void Deactivate() override;
    bool Press(QPointF at, Qt::MouseButton button) override;
    void Move(QPointF at, Qt::MouseButtons buttons) override;
    void PaintOverlay(QImage& out, const QRect& area) const override;
    void ClearOverlay() override;
    void Relayout(float scaleRatio) override;
    void WindowResized() override;
    int PointCount() const override { return static_cast<int>(points_.size()); }

    SelectionKind Kind() const { return kind_; }
    const std::vector<QPoint>& Points() const { return points_; }
    // Whether Apply may run: three points for the free hand, two for the others.
    bool Complete() const;
    // The Remove last point button.
    void RemoveLastPoint();
    // The arrow keys: every point moved (only with two points or more); false when nothing moved.
    bool MovePoints(int dx, int dy);
    // The rubber band's end; none when no band is drawn.
    std::optional<QPointF> BandEnd() const { return band_; }

protected:
    // The outline joining `a` and `b` (the committed outline between two points, or the band
    // from the anchor to the pointer).
    virtual void Outline(QPainter& p, QPointF a, QPointF b) const = 0;
    // The part of the view that outline covers.
    virtual QRectF OutlineBounds(QPointF a, QPointF b) const;
    // Two points for the rectangle, ellipse and shape; any number for the free hand.
    virtual bool TwoPoints() const { return true; }

    ToolContext& ctx_;

private:
    // Where the band starts: the last point of a free hand, the first of the others; none while
    // the tool takes no band (no point yet, or a finished two-point selection).
    std::optional<QPointF> BandAnchor() const;
    QRect BandRect() const;
    void SetBand(std::optional<QPointF> end);
    void UpdateStates();

    SelectionKind kind_;
    std::vector<QPoint> points_;
    std::optional<QPointF> band_;
};

class FreeHandTool : public SelectionTool {
public:
    explicit FreeHandTool(ToolContext& ctx) : SelectionTool(ctx, SelectionKind::FreeHand) {}

protected:
    void Outline(QPainter& p, QPointF a, QPointF b) const override;
    bool TwoPoints() const override { return false; }
};

class RectangleTool : public SelectionTool {
public:
    explicit RectangleTool(ToolContext& ctx) : SelectionTool(ctx, SelectionKind::Rectangle) {}

protected:
    void Outline(QPainter& p, QPointF a, QPointF b) const override;
};

class EllipseTool : public SelectionTool {
public:
    explicit EllipseTool(ToolContext& ctx) : SelectionTool(ctx, SelectionKind::Ellipse) {}

protected:
    // The ellipse inscribed in the rectangle a-b: centre and half-axes rounded (halves to even);
    // nothing while a half-axis is below 1.
    void Outline(QPainter& p, QPointF a, QPointF b) const override;
};

class ShapeTool : public SelectionTool {
public:
    explicit ShapeTool(ToolContext& ctx) : SelectionTool(ctx, SelectionKind::Shape) {}

protected:
    // The open polyline through the loaded shape's points, centred on `a`, scaled by |a - b|.
    void Outline(QPainter& p, QPointF a, QPointF b) const override;
    QRectF OutlineBounds(QPointF a, QPointF b) const override;
};

}  // namespace bw
