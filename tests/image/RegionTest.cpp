// The area of a selection: even-odd polygons and inscribed ellipses with the region edge rules
// (left and top boundary in, right and bottom out), the background fill over it and the crop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "image/Region.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// The area drawn as rows of '#' (in) and '.' (out) over positions 0..w-1, 0..h-1.
std::string Map(const Region& r, int w, int h) {
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s += r.Contains(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) s += std::string(r) + '\n';
    return s;
}

Region Rect(int x1, int y1, int x2, int y2) { return Region::Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); }

}  // namespace

TEST(Region, ARectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    EXPECT_EQ(Map(Rect(1, 1, 4, 3), 6, 5), Rows({"......", ".###..", ".###..", "......", "......"}));
    // Drawn from the bottom-right corner to the top-left: the same area.
    EXPECT_EQ(Map(Rect(4, 3, 1, 1), 6, 5), Map(Rect(1, 1, 4, 3), 6, 5));
    EXPECT_EQ(Rect(1, 1, 4, 3).Box(), (RegionBox{1, 1, 4, 3}));
}

TEST(Region, PolygonsFollowTheEvenOddRule) {
    // A self-crossing bow tie: two triangles meeting at the crossing.
    const Region bow = Region::Polygon({{0, 0}, {6, 6}, {6, 0}, {0, 6}});
    EXPECT_EQ(Map(bow, 7, 7), Rows({".......", "#....#.", "##..##.", "######.", "##..##.", "#....#.", "......."}));
    // Two squares drawn as one polygon: where they overlap is crossed twice, so it is out.
    const Region twice =
        Region::Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
    EXPECT_FALSE(twice.Contains(3, 3));
    EXPECT_TRUE(twice.Contains(1, 1));
    EXPECT_TRUE(twice.Contains(5, 5));
    // A square with a square hole, drawn as outer then inner ring joined by a seam.
    const Region ring =
        Region::Polygon({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {1, 1}, {1, 4}, {4, 4}, {4, 1}, {1, 1}});
    EXPECT_EQ(Map(ring, 6, 6), Rows({"#####.", "#...#.", "#...#.", "#...#.", "#####.", "......"}));
}

TEST(Region, ATriangleCountsTheCrossingsFromTheLeft) {
    const Region t = Region::Polygon({{0, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(Map(t, 5, 5), Rows({".....", "#....", "##...", "###..", "....."}));
    EXPECT_EQ(t.Box(), (RegionBox{0, 1, 3, 4}));
}

TEST(Region, DegenerateAreasHoldNothing) {
    struct Case {
        const char* what;
        Region area;
    };
    const Case cases[] = {
        {"collinear free-hand points", Region::Polygon({{1, 1}, {3, 3}, {5, 5}, {2, 2}})},
        {"a zero-width rectangle", Rect(3, 1, 3, 5)},
        {"a zero-height rectangle", Rect(1, 3, 5, 3)},
        {"two points", Region::Polygon({{1, 1}, {5, 5}})},
        {"no points", Region::Polygon({})},
        {"a zero-width ellipse", Region::Ellipse({2, 0}, {2, 5})},
        {"a zero-height ellipse", Region::Ellipse({0, 2}, {5, 2})},
        {"the default", Region()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.area.Empty()) << c.what;
        EXPECT_EQ(Map(c.area, 7, 7), Map(Region(), 7, 7)) << c.what;
        EXPECT_EQ(c.area.Box(), RegionBox{}) << c.what;
    }
}

TEST(Region, TheEllipseIsInscribedWithTheRightAndBottomEdgesOut) {
    const Region e = Region::Ellipse({0, 0}, {8, 6});
    EXPECT_EQ(Map(e, 9, 7),
              Rows({"..####...", ".######..", "########.", "########.", ".######..", "..####...", "........."}));
    EXPECT_EQ(e.Box(), (RegionBox{0, 0, 8, 6}));
    // Corners given in any order.
    EXPECT_EQ(Map(Region::Ellipse({8, 6}, {0, 0}), 9, 7), Map(e, 9, 7));
    EXPECT_EQ(Map(Region::Ellipse({0, 6}, {8, 0}), 9, 7), Map(e, 9, 7));
    // A single pixel, and a one-pixel-high line.
    EXPECT_EQ(Map(Region::Ellipse({2, 2}, {3, 3}), 4, 4), Rows({"....", "....", "..#.", "...."}));
    EXPECT_EQ(Map(Region::Ellipse({0, 1}, {4, 2}), 5, 3), Rows({".....", "####.", "....."}));
    // A flat ellipse's box can be narrower than its rectangle.
    EXPECT_EQ(Region::Ellipse({0, 0}, {20, 2}).Box().left, 1);
}

TEST(Region, FillRegionMakesTheOutsideOrTheInsideFabricOrGrey) {
    const PixelBuffer before = Bands(6, 5, {0x102030, 0x405060, 0x708090});
    const Region area = Rect(1, 1, 4, 3);
    for (RemovedFill fill : {RemovedFill::Fabric, RemovedFill::Grey}) {
        const PixelColour removed = fill == RemovedFill::Fabric ? BackgroundMarker : FillGrey;
        std::vector<float> progress;
        PixelBuffer outside = before;
        FillRegion(outside, area, false, fill, [&](float f) { progress.push_back(f); });
        PixelBuffer inside = before;
        FillRegion(inside, area, true, fill);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool in = area.Contains(x, y);
                EXPECT_EQ(outside.At0(x, y), in ? before.At0(x, y) : removed) << x << "," << y;
                EXPECT_EQ(inside.At0(x, y), in ? removed : before.At0(x, y)) << x << "," << y;
            }
        EXPECT_EQ(progress, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));

        // An empty area fills everything outside and nothing inside.
        PixelBuffer all = before, none = before;
        FillRegion(all, Region::Polygon({{0, 0}, {2, 2}, {4, 4}}), false, fill);
        FillRegion(none, Region::Polygon({{0, 0}, {2, 2}, {4, 4}}), true, fill);
        EXPECT_TRUE(SamePicture(all, PixelBuffer(6, 5, removed)));
        EXPECT_TRUE(SamePicture(none, before));
    }
}

TEST(Region, AnAreaPartlyOutsideThePictureFillsAndCropsOnlyWhatIsInside) {
    const PixelBuffer before = Gradient(10, 8);
    const Region area = Rect(-5, -3, 4, 5);
    PixelBuffer p = before;
    FillRegion(p, area, false, RemovedFill::Grey);
    ASSERT_TRUE(CropPicture(p, area.Box()));
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(p.At0(x, y), before.At0(x, y));

    // Wholly outside: nothing to crop to.
    PixelBuffer q = before;
    EXPECT_FALSE(CropPicture(q, Rect(20, 20, 30, 30).Box()));
    EXPECT_FALSE(CropPicture(q, RegionBox{}));
    EXPECT_TRUE(SamePicture(q, before));
}

TEST(Region, CroppingToATenByEightRectangleLeavesNoGreyEdge) {
    const PixelBuffer before = Noise(30, 20);
    const Region area = Rect(12, 5, 2, 13);  // 10 x 8, drawn from the right
    PixelBuffer p = before;
    FillRegion(p, area, false, RemovedFill::Grey);
    ASSERT_TRUE(CropPicture(p, area.Box()));
    ASSERT_EQ(p.width, 10);
    ASSERT_EQ(p.height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(p.At0(x, y), before.At0(x + 2, y + 5)) << x << "," << y;
}

TEST(Region, TheRowsAgreeWithThePositionTestForAManyPointedPolygon) {
    // A star of 40 points, spans against single positions.
    std::vector<RegionPoint> pts;
    for (int i = 0; i < 40; ++i) {
        const double a = i * 3.14159265358979 / 20, r = (i % 2) ? 9.3 : 27.6;
        pts.push_back({static_cast<int>(30 + r * std::cos(a)), static_cast<int>(30 + r * std::sin(a))});
    }
    const Region star = Region::Polygon(pts);
    const RegionBox box = star.Box();
    int count = 0;
    for (int y = -2; y < 62; ++y)
        for (int x = -2; x < 62; ++x) {
            const bool in = star.Contains(x, y);
            count += in;
            if (in) {
                EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom);
            }
        }
    EXPECT_GT(count, 500);
}
