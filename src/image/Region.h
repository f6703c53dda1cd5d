// The area of a selection in picture pixels: a polygon filled by the even-odd rule or an ellipse
// inscribed in a rectangle, with the region edge rules of the system it was drawn up for (a
// position on the left or top boundary lies in the area, one on the right or bottom boundary
// does not), and the background removal's pixel pass and crop over it.
#pragma once

#include <vector>

#include "image/Fabric.h"
#include "image/PixelBuffer.h"
#include "image/Progress.h"

namespace bw {

struct RegionPoint {
    int x = 0, y = 0;
    bool operator==(const RegionPoint&) const = default;
};

// left, top inclusive; right, bottom exclusive.
struct RegionBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const RegionBox&) const = default;
};

// A run of positions [from, to) of one row.
struct RegionSpan {
    int from = 0, to = 0;
};

class Region {
public:
    // Nothing lies in the default area.
    Region() = default;
    // The polygon through `points` in order, closed from the last back to the first. Collinear
    // points, or fewer than three, make an empty area.
    static Region Polygon(std::vector<RegionPoint> points);
    // The ellipse inscribed in the rectangle spanned by two opposite corners (either order);
    // empty when the rectangle has no width or no height.
    static Region Ellipse(RegionPoint a, RegionPoint b);

    // Whether the position (x, y) lies in the area (0-based picture coordinates).
    bool Contains(int x, int y) const;
    // The runs of row y that lie in the area, left to right, apart from one another. `out` is
    // cleared first.
    void RowSpans(int y, std::vector<RegionSpan>& out) const;
    // The smallest box holding every position of the area; empty (all zero) for an empty area.
    RegionBox Box() const;
    bool Empty() const { return Box().Empty(); }

private:
    enum class Kind { None, Polygon, Ellipse };
    struct Edge {
        long long x0, y0, dx, dy;  // from (x0, y0), dy > 0
    };
    Kind kind_ = Kind::None;
    std::vector<Edge> edges_;
    int top_ = 0, bottom_ = 0;  // rows that can hold positions: [top_, bottom_)
    // The ellipse's rectangle.
    long long left_ = 0, right_ = 0, etop_ = 0, ebottom_ = 0;
};

// Paints `fill` (bare fabric, or FillGrey) into every pixel whose position (x - 1, y - 1) lies in
// the area (`inside`) or does not (not `inside`). `progress` gets y / H after each row.
void FillRegion(PixelBuffer& picture, const Region& area, bool inside, RemovedFill fill,
                const ImageProgress& progress = {});

// Cuts the picture to `box` taken within the picture; false (the picture as it is) when nothing
// of the box lies in the picture.
bool CropPicture(PixelBuffer& picture, RegionBox box);

}  // namespace bw
