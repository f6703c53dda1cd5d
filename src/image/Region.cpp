#include "image/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bw {
namespace {

// Selection points are picture pixels; far-off ones are brought within a range whose products
// fit in 64 bits and whose rows can still be walked.
constexpr int Far = 1 << 22;

int Near(int v) { return std::clamp(v, -Far, Far); }

// The smallest whole number not below a / b, for b > 0.
long long CeilDiv(long long a, long long b) { return a / b + ((a % b) > 0 ? 1 : 0); }
// The largest whole number not above a / b, for b > 0.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b) < 0 ? 1 : 0); }

// The whole square root, rounded down.
long long ISqrt(long long q) {
    if (q <= 0) return 0;
    auto r = static_cast<long long>(std::sqrt(static_cast<double>(q)));
    while (r * r > q) --r;
    while ((r + 1) * (r + 1) <= q) ++r;
    return r;
}

}  // namespace

Region Region::Polygon(std::vector<RegionPoint> points) {
    Region r;
    r.kind_ = Kind::Polygon;
    const std::size_t n = points.size();
    if (n < 3) return r;
    for (RegionPoint& p : points) p = {Near(p.x), Near(p.y)};
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < n; ++i) {
        RegionPoint a = points[i], b = points[(i + 1) % n];
        // A horizontal edge crosses no row: the half-open rule puts its row in by the edges
        // that start there and leaves it out by those that end there.
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        r.edges_.push_back({a.x, a.y, static_cast<long long>(b.x) - a.x, static_cast<long long>(b.y) - a.y});
        top = std::min(top, a.y);
        bottom = std::max(bottom, b.y);
    }
    if (r.edges_.empty()) return r;
    r.top_ = top;
    r.bottom_ = bottom;
    return r;
}

Region Region::Ellipse(RegionPoint a, RegionPoint b) {
    Region r;
    r.kind_ = Kind::Ellipse;
    a = {Near(a.x), Near(a.y)};
    b = {Near(b.x), Near(b.y)};
    r.left_ = std::min(a.x, b.x);
    r.right_ = std::max(a.x, b.x);
    r.etop_ = std::min(a.y, b.y);
    r.ebottom_ = std::max(a.y, b.y);
    if (r.left_ == r.right_ || r.etop_ == r.ebottom_) return r;
    r.top_ = static_cast<int>(r.etop_);
    r.bottom_ = static_cast<int>(r.ebottom_);
    return r;
}

void Region::RowSpans(int y, std::vector<RegionSpan>& out) const {
    out.clear();
    if (y < top_ || y >= bottom_) return;
    if (kind_ == Kind::Polygon) {
        // Row y crosses an edge when the edge's top row <= y < its bottom row. A position x lies
        // in the area when an odd number of these crossings lie at x or to its left; a crossing
        // at xc counts from ceil(xc) on, so the left boundary is in and the right one out.
        thread_local std::vector<long long> cuts;
        cuts.clear();
        for (const Edge& e : edges_) {
            if (y < e.y0 || y >= e.y0 + e.dy) continue;
            cuts.push_back(CeilDiv(e.x0 * e.dy + (y - e.y0) * e.dx, e.dy));
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
            if (cuts[i] < cuts[i + 1]) out.push_back({static_cast<int>(cuts[i]), static_cast<int>(cuts[i + 1])});
        // Runs that meet form one run.
        std::size_t k = 0;
        for (std::size_t i = 1; i < out.size(); ++i) {
            if (out[i].from <= out[k].to) out[k].to = std::max(out[k].to, out[i].to);
            else out[++k] = out[i];
        }
        if (!out.empty()) out.resize(k + 1);
        return;
    }
    if (kind_ == Kind::Ellipse) {
        // The position (x, y) lies in the ellipse when the centre of its pixel, (x + 0.5, y + 0.5),
        // does: with A, B the rectangle's width and height and X = 2x + 1 - (left + right),
        // Y = 2y + 1 - (top + bottom), when X²B² + Y²A² <= A²B². Whole numbers throughout.
        const long long A = right_ - left_, B = ebottom_ - etop_;
        const long long Y = 2LL * y + 1 - (etop_ + ebottom_);
        if (Y * Y > B * B) return;
        const __int128 n = static_cast<__int128>(A) * A * (B * B - Y * Y);
        const long long q = static_cast<long long>(n / (static_cast<__int128>(B) * B));
        const long long m = ISqrt(q);
        // |2x + 1 - (left + right)| <= m
        const long long s = left_ + right_ - 1;
        const long long from = CeilDiv(s - m, 2), to = FloorDiv(s + m, 2) + 1;
        if (from < to) out.push_back({static_cast<int>(from), static_cast<int>(to)});
    }
}

bool Region::Contains(int x, int y) const {
    thread_local std::vector<RegionSpan> spans;
    RowSpans(y, spans);
    for (const RegionSpan& s : spans)
        if (x >= s.from && x < s.to) return true;
    return false;
}

RegionBox Region::Box() const {
    RegionBox box;
    bool any = false;
    std::vector<RegionSpan> spans;
    for (int y = top_; y < bottom_; ++y) {
        RowSpans(y, spans);
        if (spans.empty()) continue;
        if (!any) {
            box = {spans.front().from, y, spans.back().to, y + 1};
            any = true;
            continue;
        }
        box.left = std::min(box.left, spans.front().from);
        box.right = std::max(box.right, spans.back().to);
        box.bottom = y + 1;
    }
    return box;
}

void FillRegion(PixelBuffer& picture, const Region& area, bool inside, RemovedFill fill,
                const ImageProgress& progress) {
    const int w = picture.width, h = picture.height;
    const PixelColour colour = FillColour(fill);
    std::vector<RegionSpan> spans;
    for (int y = 0; y < h; ++y) {
        PixelColour* row = picture.pixels.data() + static_cast<std::size_t>(y) * w;
        area.RowSpans(y, spans);
        int x = 0;  // the positions before x are done
        for (const RegionSpan& s : spans) {
            const int from = std::clamp(s.from, 0, w), to = std::clamp(s.to, 0, w);
            if (!inside) std::fill(row + x, row + std::max(x, from), colour);
            else std::fill(row + from, row + to, colour);
            x = std::max(x, to);
        }
        if (!inside) std::fill(row + x, row + w, colour);
        if (progress) progress(static_cast<float>(y + 1) / static_cast<float>(h));
    }
}

bool CropPicture(PixelBuffer& picture, RegionBox box) {
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, picture.width);
    box.bottom = std::min(box.bottom, picture.height);
    if (box.Empty()) return false;
    PixelBuffer out(box.right - box.left, box.bottom - box.top);
    for (int y = 0; y < out.height; ++y) {
        const PixelColour* from = &picture.At0(box.left, box.top + y);
        std::copy(from, from + out.width, &out.At0(0, y));
    }
    picture = std::move(out);
    return true;
}

}  // namespace bw
