// A tool of the main window's view: the selection tools, the rotation selection and the
// editor's modes each become one class behind this interface. The view holds the active tool,
// hands it the pointer, lets it draw its overlay and tells it when the view was laid out again.
#pragma once

#include <QPointF>
#include <QRect>
#include <Qt>

#include "ui/main/MenuIndices.h"

class QImage;

namespace bw {

class Tool {
public:
    virtual ~Tool() = default;

    virtual ToolCode Code() const = 0;
    // The view made the tool active, or is about to drop it (another tool, or none).
    virtual void Activate() {}
    virtual void Deactivate() {}

    // The pointer over the view, in view pixels. Press and Release return true when the tool
    // took the click.
    virtual bool Press(QPointF /*at*/, Qt::MouseButton /*button*/) { return false; }
    virtual void Move(QPointF /*at*/, Qt::MouseButtons /*buttons*/) {}
    virtual bool Release(QPointF /*at*/, Qt::MouseButton /*button*/) { return false; }

    // Draws the tool's overlay (the rubber band, the selection outline) onto `out`, which shows
    // the part `area` of the view (view pixels). Called for every repaint of the view.
    virtual void PaintOverlay(QImage& /*out*/, const QRect& /*area*/) const {}
    // The pointer left the view: the overlay that follows the pointer goes.
    virtual void ClearOverlay() {}
    // The view was laid out again; its scale changed by `scaleRatio` (new / previous), 1 when
    // only the window's layout moved. The tool rescales its points and places its panel.
    virtual void Relayout(float /*scaleRatio*/) {}
    // The window was resized: the tool lays its panel out afresh (a selection panel's mode list
    // goes back to its first item; the points stay).
    virtual void WindowResized() {}

    // The number of points of the selection (the availability of Save shape reads it).
    virtual int PointCount() const { return 0; }
    // The angle by which the cross hair is turned (the rotation selection), in degrees.
    virtual int CrossHairAngle() const { return 0; }
};

}  // namespace bw
