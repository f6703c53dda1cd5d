// Quarter turns, the rotation by an angle with its table of sizes and offsets, and the mirrors.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "image/Rotate.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

// RotateByAngle on a real picture must give the same size that RotationFor reports. The sizes fit
// width·cos+height·sin and width·sin+height·cos of the angle, rounded to nearest: 100×50 by −30
// gives 86.6+25=111.6→112 and 50+43.3=93.3→93, and 200×100 by 75 gives 51.8+96.6=148.4→148 and
// 193.2+25.9=219.1→219.
TEST(Rotate, TheAngleRotationHasTheSizesAndOffsetsOfTheTable) {
    struct Case {
        int w, h, degrees, newW, newH, b, c;
    };
    const Case cases[] = {
        {10, 10, 45, 14, 14, 0, 7},
        {100, 50, 45, 106, 106, 0, 71},
        {100, 50, -30, 112, 93, 25, 0},
        {200, 100, 75, 148, 219, 0, 193},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " by " << c.degrees);
        const AngleRotation g = RotationFor(c.w, c.h, c.degrees);
        EXPECT_EQ(g.width, c.newW);
        EXPECT_EQ(g.height, c.newH);
        EXPECT_EQ(g.b, c.b);
        EXPECT_EQ(g.cOffset, c.c);
        PixelBuffer p = Gradient(c.w, c.h);
        RotateByAngle(p, c.degrees, RemovedFill::Grey);
        EXPECT_EQ(p.width, c.newW);
        EXPECT_EQ(p.height, c.newH);
    }
}

TEST(Rotate, ATenByTenPictureTurnedBy45DegreesHasFabricOrGreyCornersAndItsCentreInTheMiddle) {
    const PixelBuffer source = Noise(10, 10, 3);
    for (RemovedFill corners : {RemovedFill::Fabric, RemovedFill::Grey}) {
        const PixelColour uncovered = corners == RemovedFill::Fabric ? BackgroundMarker : FillGrey;
        PixelBuffer p = source;
        std::vector<float> progress;
        RotateByAngle(p, 45, corners, [&](float f) { progress.push_back(f); });
        ASSERT_EQ(p.width, 14);
        ASSERT_EQ(p.height, 14);
        // At is 1-based, so these are the four corners of the 14×14 canvas. They lie outside the
        // turned square and take the chosen fill.
        for (auto [x, y] : {std::pair{1, 1}, {14, 1}, {1, 14}, {14, 14}})
            EXPECT_EQ(p.At(x, y), uncovered) << x << "," << y;
        EXPECT_EQ(p.At(7, 7), source.At(5, 5));
        // Progress is reported 14 times, as many as the canvas side, and ends at exactly 1.
        ASSERT_EQ(progress.size(), 14u);
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    }
}

TEST(Rotate, AOnePixelPictureTurnedBy15DegreesIsOneUncoveredPixel) {
    for (int degrees : {15, -15}) {
        PixelBuffer p(1, 1, 0x123456), q = p;
        // By the size rule, 1·cos15+1·sin15≈1.22 rounds to 1, so the canvas keeps one pixel. That
        // pixel misses the source, leaving only the fill colour for either direction.
        RotateByAngle(p, degrees, RemovedFill::Grey);
        EXPECT_TRUE(SamePicture(p, PixelBuffer(1, 1, FillGrey))) << degrees;
        RotateByAngle(q, degrees, RemovedFill::Fabric);
        EXPECT_TRUE(SamePicture(q, PixelBuffer(1, 1, BackgroundMarker))) << degrees;
    }
}

TEST(Rotate, EveryPixelOfAnAngleRotationIsASourcePixelOrGrey) {
    const PixelBuffer source = Bands(40, 30, {0x110000, 0x002200, 0x000033, 0x440044});
    for (int degrees : {-90, -75, -60, -45, -30, -15, -1, 1, 15, 30, 45, 60, 75, 90}) {
        PixelBuffer p = source;
        RotateByAngle(p, degrees, RemovedFill::Grey);
        // grey counts the uncovered pixels. The rest must number at least 40·30·9/10 = 1080 at
        // every angle.
        int grey = 0;
        for (PixelColour c : p.pixels) {
            grey += c == FillGrey;
            // Only the four band colours or the grey may appear, so no pixel is a blend of source
            // pixels.
            EXPECT_TRUE(c == FillGrey || c == 0x110000 || c == 0x002200 || c == 0x000033 || c == 0x440044);
        }
        // The canvas holds at least the source's area.
        EXPECT_GE(p.width * p.height - grey, 40 * 30 * 9 / 10) << degrees;
    }
}

TEST(Rotate, QuarterTurnsCopyEveryPixel) {
    // a b c
    // d e f
    const PixelBuffer source = FromPixels(3, 2, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF});
    PixelBuffer cw = source;
    RotateQuarter(cw, Turn::Clockwise);
    // Clockwise, the new first row is the source's first column read upward (d, a), and 3×2
    // becomes 2×3.
    EXPECT_TRUE(SamePicture(cw, FromPixels(2, 3, {0xD, 0xA, 0xE, 0xB, 0xF, 0xC})));
    EXPECT_EQ(cw.At(1, 1), source.At(1, 2));  // the top-left is the source's bottom-left
    PixelBuffer ccw = source;
    RotateQuarter(ccw, Turn::CounterClockwise);
    // Counter-clockwise, the new first row is the last column read downward (c, f).
    EXPECT_TRUE(SamePicture(ccw, FromPixels(2, 3, {0xC, 0xF, 0xB, 0xE, 0xA, 0xD})));

    // Four turns in one direction, and a turn each way, give the picture back.
    const PixelBuffer photo = Noise(17, 11);
    for (Turn t : {Turn::Clockwise, Turn::CounterClockwise}) {
        PixelBuffer p = photo;
        for (int i = 0; i < 4; ++i) RotateQuarter(p, t);
        EXPECT_TRUE(SamePicture(p, photo));
    }
    PixelBuffer p = photo;
    RotateQuarter(p, Turn::Clockwise);
    RotateQuarter(p, Turn::CounterClockwise);
    EXPECT_TRUE(SamePicture(p, photo));
}

TEST(Rotate, MirrorsExchangeSidesAndTwiceGiveThePictureBack) {
    const PixelBuffer source = FromPixels(3, 2, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF});
    PixelBuffer h = source, v = source;
    std::vector<float> rows, none;
    MirrorPicture(h, false, [&](float f) { rows.push_back(f); });
    MirrorPicture(v, true, [&](float f) { none.push_back(f); });
    EXPECT_TRUE(SamePicture(h, FromPixels(3, 2, {0xC, 0xB, 0xA, 0xF, 0xE, 0xD})));
    EXPECT_TRUE(SamePicture(v, FromPixels(3, 2, {0xD, 0xE, 0xF, 0xA, 0xB, 0xC})));
    // The horizontal mirror reports progress once per row, 0.5 and 1 for two rows; the vertical
    // one reports none.
    EXPECT_EQ(rows, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(none.empty());
    const PixelBuffer photo = Noise(9, 7);
    for (bool vertical : {false, true}) {
        PixelBuffer p = photo;
        MirrorPicture(p, vertical);
        EXPECT_FALSE(p == photo);
        MirrorPicture(p, vertical);
        EXPECT_TRUE(SamePicture(p, photo)) << vertical;
    }
}

// The angle rotation written plainly, one row after the other, against the tiled walk.
TEST(Rotate, TheTiledWalkGivesTheRowByRowResult) {
    // Wide, tall and square pictures at angles up to a quarter turn each way.
    for (auto [w, h, degrees] : {std::tuple{130, 70, 37}, {70, 130, -61}, {200, 3, 89}, {3, 200, -90}, {65, 65, 45}}) {
        const PixelBuffer source = Noise(w, h, 5);
        const AngleRotation g = RotationFor(w, h, degrees);
        PixelBuffer expected(g.width, g.height);
        // The start and the steps are kept as float and advanced by repeated addition in this
        // order. The check is exact, so a different accumulation could round a coordinate near .5
        // the other way and pick a neighbouring source pixel.
        float u = static_cast<float>(double(g.cOffset) * g.s - double(g.b) * g.c + 0.5);
        float v = static_cast<float>(-double(g.b) * g.s - double(g.cOffset) * g.c + 0.5);
        for (int r = 1; r <= g.height; ++r) {
            u = u - g.s;
            v = v + g.c;
            float uu = u, vv = v;
            for (int k = 1; k <= g.width; ++k) {
                uu = uu + g.c;
                vv = vv + g.s;
                // In the default rounding mode nearbyint sends halves to the even integer.
                const int sx = static_cast<int>(std::nearbyint(uu)), sy = static_cast<int>(std::nearbyint(vv));
                // Source positions are 1-based. Anything outside 1..w, 1..h is uncovered and takes
                // FillGrey, matching RemovedFill::Grey below.
                expected.At(k, r) = sx >= 1 && sx <= w && sy >= 1 && sy <= h ? source.At(sx, sy) : FillGrey;
            }
        }
        PixelBuffer p = source;
        RotateByAngle(p, degrees, RemovedFill::Grey);
        EXPECT_TRUE(SamePicture(p, expected)) << w << "x" << h << " by " << degrees;
    }
}
