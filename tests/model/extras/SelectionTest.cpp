// Selections made into areas: the rectangle's corners, the shape's points around the centre,
// the conversion of view pixels to picture pixels, and the tools' areas.
#include <gtest/gtest.h>

#include "model/extras/Selection.h"

using namespace bw;

TEST(Selection, TheRectangleBecomesItsFourCornersInEitherDirection) {
    const std::vector<QPoint> done = CompleteSelection(SelectionKind::Rectangle, {{10, 20}, {4, 3}});
    EXPECT_EQ(done, (std::vector<QPoint>{{10, 20}, {4, 20}, {4, 3}, {10, 3}}));
    // The free hand and the ellipse keep their points.
    const std::vector<QPoint> free = {{1, 1}, {5, 2}, {3, 7}};
    EXPECT_EQ(CompleteSelection(SelectionKind::FreeHand, free), free);
    EXPECT_EQ(CompleteSelection(SelectionKind::Ellipse, {{1, 1}, {5, 2}}), (std::vector<QPoint>{{1, 1}, {5, 2}}));
}

TEST(Selection, TheShapesPointsAreRoundedToWholeViewPixels) {
    LoadedShape diamond;
    diamond.kind = ShapeKind::Polar;
    for (int a : {0, 90, 180, 270}) {
        const double r = a * 3.1415926 / 180;
        diamond.points.push_back({1.0f, static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))});
    }
    const std::vector<QPoint> done = CompleteSelection(SelectionKind::Shape, {{50, 50}, {50, 60}}, diamond);
    EXPECT_EQ(done, (std::vector<QPoint>{{60, 50}, {50, 40}, {40, 50}, {50, 60}}));
}

TEST(Selection, ViewPixelsBecomePictureTimesTheWidthRatio) {
    // A view at twice the picture's size: (10, 20) - (30, 40) is the picture's (5, 10) - (15, 20).
    const Region r = SelectionArea(SelectionKind::Rectangle, {{30, 40}, {10, 20}}, 200, 100);
    EXPECT_EQ(r.Box(), (RegionBox{5, 10, 15, 20}));
    // Halves go to the even neighbour: 3 x 0.5 = 1.5 -> 2, 5 x 0.5 = 2.5 -> 2.
    const Region e = SelectionArea(SelectionKind::Ellipse, {{3, 3}, {5, 9}}, 200, 100);
    EXPECT_EQ(e.Box(), Region::Ellipse({2, 2}, {2, 4}).Box());
    EXPECT_TRUE(e.Empty());
    const Region f = SelectionArea(SelectionKind::FreeHand, {{0, 0}, {40, 0}, {0, 40}}, 100, 50);
    EXPECT_TRUE(f.Contains(0, 0));
    EXPECT_FALSE(f.Contains(19, 19));
}

TEST(Selection, TooFewPointsMakeAnEmptyArea) {
    EXPECT_TRUE(SelectionArea(SelectionKind::Rectangle, {{1, 1}}, 10, 10).Empty());
    EXPECT_TRUE(SelectionArea(SelectionKind::Ellipse, {{1, 1}}, 10, 10).Empty());
    EXPECT_TRUE(SelectionArea(SelectionKind::FreeHand, {{1, 1}, {5, 5}}, 10, 10).Empty());
    EXPECT_TRUE(SelectionArea(SelectionKind::Shape, {{1, 1}, {5, 5}}, 10, 10).Empty());  // no shape loaded
    EXPECT_TRUE(SelectionArea(SelectionKind::Rectangle, {{1, 1}, {5, 5}}, 0, 10).Empty());
}
