// A selection of the main view made into the area of the background removal: the points
// completed in view pixels (a rectangle's four corners, a shape's points), then converted to
// picture pixels by the ratio of the picture's width to the view's, and the area built from
// them (the polygon by the even-odd rule, or the ellipse in the rectangle of two points).
#pragma once

#include <QPoint>
#include <vector>

#include "image/Region.h"
#include "model/extras/Shapes.h"

namespace bw {

// The selection tools by their menu indices.
enum class SelectionKind : int { FreeHand = 1, Rectangle = 2, Ellipse = 3, Shape = 99 };

// Apply step 2: free hand and ellipse as they are; the rectangle of two opposite corners as its
// four corners; the shape's points around the first point, scaled by the distance to the second
// and rounded to whole view pixels (halves to even).
std::vector<QPoint> CompleteSelection(SelectionKind kind, const std::vector<QPoint>& points,
                                      const LoadedShape& shape = {});

// Apply steps 3-4: each point times f = pictureWidth / viewWidth, rounded (halves to even), and
// the area. A selection without the points its tool needs is an empty area.
Region SelectionArea(SelectionKind kind, const std::vector<QPoint>& points, int viewWidth, int pictureWidth,
                     const LoadedShape& shape = {});

}  // namespace bw
