/*
 * Tests the arithmetic of pattern sizes. It covers the percentage limits for a picture, scaled
 * sizes, finished sizes on several fabric counts, and fitting the longer side to a length. It also
 * covers sizes typed for one side, with the reason a size is refused. The box resize is checked
 * pixel by pixel against a brute-force area-weighted mean. It is also checked for half-to-even
 * rounding and for empty sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/convert/PatternSize.h"
#include "model/text/TextCatalog.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(PatternSize, LimitsFollowThe999AndTenStitchRules) {
    struct Case {
        int w, h, lowest, highest, initial;
    };
    // Lowest is the smallest percentage whose longer side reaches 10 stitches: 999 x 20 at 1 %
    // gives 9.99 and at 2 % gives 19.98, so it is 2. Highest keeps the longer side at 999 or less:
    // 2500 gives 39. Initial is the midpoint: (1 + 39) / 2 = 20. For 8 x 6, even 100 % is under
    // 10, so lowest is 0.
    const Case cases[] = {
        {400, 300, 3, 100, 52},   // 3 % gives 12 stitches, 2 % only 8; 51.5 rounds to 52
        {1998, 500, 1, 50, 26},   // 999 / 1998 is exactly one half; 25.5 rounds to 26
        {2500, 2500, 1, 39, 20},  // 39.96
        {8, 6, 0, 100, 50},       // too small even at 100 %
        {10, 10, 100, 100, 100}, {999, 20, 2, 100, 51},
    };
    for (const Case& c : cases) {
        const SizeLimits s = PatternSizeLimits(c.w, c.h);
        EXPECT_EQ(s.lowest, c.lowest) << c.w << "x" << c.h;
        EXPECT_EQ(s.highest, c.highest) << c.w << "x" << c.h;
        EXPECT_EQ(s.initial, c.initial) << c.w << "x" << c.h;
    }
    EXPECT_EQ(ScaledSize(1998, 500, 50).width, 999);
    EXPECT_EQ(ScaledSize(1998, 500, 50).height, 250);
    EXPECT_EQ(ScaledSize(10, 3, 70).width, 7);  // 10 x 0.01 x 70 in double precision
    EXPECT_EQ(ScaledSize(10, 3, 70).height, 2);
}

TEST(PatternSize, FinishedSizesShowEveryFabricCount) {
    bw::TextCatalog c;
    c.Load("4003\nNew %1 x %2\n4006\n%1 x %2 cm (%3 x %4 in)\n4007\non %1 (%2/cm)\n7FFF\n");
    // For 140 x 70 on 14 count: 140 / 14 = 10 in = 25.4 cm, 70 / 14 = 5 in = 12.7 cm, and 14 /
    // 2.54 is about 5.5 per cm. On 8 count, 17.5 in is 44.45 cm, shown as 44.5.
    const QStringList lines = FinishedSizesText(c, {140, 70}).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("New 140 x 70"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("44.5 x 22.2 cm (17.5 x 8.8 in) on 8 (3.1/cm)"));
    EXPECT_EQ(lines[6], QStringLiteral("25.4 x 12.7 cm (10 x 5 in) on 14 (5.5/cm)"));
}

namespace {

// The area-weighted mean computed cell by cell over the whole source, independently of the
// filter's spans: overlaps are measured on an axis scaled by both sizes.
PixelBuffer ReferenceBox(const PixelBuffer& s, int nw, int nh) {
    PixelBuffer out(nw, nh);
    const std::int64_t total = std::int64_t(s.width) * s.height;
    // Lengths of the common part of two half-open ranges, or 0 when they do not meet.
    auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
        return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    for (int j = 0; j < nh; ++j)
        for (int i = 0; i < nw; ++i) {
            std::int64_t sum[3] = {0, 0, 0};
            for (int y = 0; y < s.height; ++y) {
                // Source row y spans [y * nh, (y + 1) * nh) and target row j spans [j * h, (j + 1)
                // * h) on the same scaled axis. For 5 rows into 2, row 2 overlaps row 0 on [4, 5)
                // with weight 1, and rows 0 and 1 give 2 each. The weights of one target row add
                // up to h, and those of a column add up to w, so every cell's weights sum to w *
                // h.
                const std::int64_t wy = overlap(std::int64_t(y) * nh, std::int64_t(y + 1) * nh,
                                                std::int64_t(j) * s.height, std::int64_t(j + 1) * s.height);
                if (!wy) continue;
                for (int x = 0; x < s.width; ++x) {
                    const std::int64_t wx = overlap(std::int64_t(x) * nw, std::int64_t(x + 1) * nw,
                                                    std::int64_t(i) * s.width, std::int64_t(i + 1) * s.width);
                    const PixelColour c = s.At0(x, y);
                    // k = 0, 1 and 2 take the bytes at shifts 16, 8 and 0 of each 24-bit colour.
                    for (int k = 0; k < 3; ++k) sum[k] += std::int64_t((c >> (16 - 8 * k)) & 0xFF) * wx * wy;
                }
            }
            PixelColour c = 0;
            for (int k = 0; k < 3; ++k) {
                // The sums are exact integers, and dividing by w * h in long double keeps the mean
                // precise before nearbyint rounds it. Under the default rounding mode, nearbyint
                // sends halves to even.
                const long double mean = static_cast<long double>(sum[k]) / total;
                c |= PixelColour(std::nearbyint(mean)) << (16 - 8 * k);
            }
            out.At0(i, j) = c;
        }
    return out;
}

}  // namespace

TEST(BoxResize, EveryPixelIsTheExactAreaWeightedMean) {
    struct Case {
        int w, h, nw, nh;
    };
    // The cases cover shrinking, enlarging (4 x 6 to 9 x 7), the same size, and 1 x 1.
    const Case cases[] = {{7, 5, 3, 2}, {10, 10, 3, 3}, {13, 9, 13, 9}, {17, 3, 5, 1},
                          {4, 6, 9, 7}, {1, 1, 1, 1},   {31, 20, 7, 11}};
    unsigned seed = 5;
    for (const Case& c : cases) {
        const PixelBuffer src = Noise(c.w, c.h, seed++);
        EXPECT_TRUE(SamePicture(BoxResize(src, c.nw, c.nh), ReferenceBox(src, c.nw, c.nh)))
            << c.w << "x" << c.h << "->" << c.nw << "x" << c.nh;
    }
}

TEST(BoxResize, HalvesRoundToEvenAndEmptySizesGiveNothing) {
    PixelBuffer two(2, 1);
    two.pixels = {0x000001, 0x000000};  // blue 0.5 -> 0
    EXPECT_EQ(BoxResize(two, 1, 1).pixels[0], 0u);
    // Averaging gives red 255 / 2 = 127.5, which rounds to even 128, and blue 3 / 2 = 1.5, which
    // rounds to 2.
    two.pixels = {0xFF0003, 0x000000};  // red 127.5 -> 128, blue 1.5 -> 2
    EXPECT_EQ(BoxResize(two, 1, 1).pixels[0], 0x800002u);
    EXPECT_TRUE(BoxResize(two, 0, 1).Empty());
    EXPECT_TRUE(BoxResize(PixelBuffer(), 1, 1).Empty());

    PixelBuffer picture(10, 4, 0x123456);
    // At 50 %, 10 x 4 becomes 5 x 2 of the same colour.
    EXPECT_TRUE(AdjustSize(picture, 50));
    EXPECT_TRUE(SamePicture(picture, PixelBuffer(5, 2, 0x123456)));
    // At 10 %, 5 x 2 gives 0.5 x 0.2, which is no pixels, so AdjustSize refuses and the picture
    // keeps its size.
    EXPECT_FALSE(AdjustSize(picture, 10));  // 0 x 0: the picture stays
    EXPECT_EQ(picture.width, 5);
}

TEST(BoxResize, TheLongerSideFitsExactly) {
    struct Case {
        int w, h, side, nw, nh;
    };
    // 2560 x 1600 fitted to 150 gives 1600 * 150 / 2560 = 93.75, which rounds to 94. 80 x 60 is
    // not enlarged to 100. 1000 x 3 keeps a height of at least 1.
    const Case cases[] = {{2560, 1600, 150, 150, 94},
                          {1600, 2560, 150, 94, 150},
                          {80, 60, 100, 80, 60},
                          {1000, 3, 100, 100, 1},
                          {300, 300, 150, 150, 150}};
    for (const Case& c : cases) {
        const NewSize s = FitLongerSide(c.w, c.h, c.side);
        EXPECT_EQ(s.width, c.nw) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.nh) << c.w << "x" << c.h;
    }
}

// Sizes typed in the size dialog and given to bwpic size: a width, a height or a finished size
// on a fabric, each giving the other side in proportion (nearest, at least 1) or a refusal.
TEST(PatternSize, TypedSizesGiveTheOtherSideInProportionOrSayWhyNot) {
    struct Case {
        int w, h;
        char side;  // 'w' width, 'h' height
        int value;
        int nw, nh;
        SizeProblem problem;
    };
    // PastLimit means the other side exceeds 999: 2000 x 1000 at a height of 600 needs a width of
    // 1200. LargerThanPicture means a side beyond the picture's own: a height of 301 on 300, or a
    // width of 1000 on 500.
    const Case cases[] = {
        {6000, 4000, 'w', 100, 100, 67, SizeProblem::None},  // a 6000 x 4000 photo at 100 stitches
        {999, 666, 'w', 100, 100, 67, SizeProblem::None},    // 66.67 -> 67
        {999, 666, 'h', 80, 120, 80, SizeProblem::None},
        {400, 300, 'w', 150, 150, 112, SizeProblem::None},  // 112.5 -> 112, halves to even
        {400, 300, 'w', 170, 170, 128, SizeProblem::None},  // 127.5 -> 128
        {1000, 3, 'w', 100, 100, 1, SizeProblem::None},     // 0.3 -> at least 1
        {400, 300, 'w', 400, 400, 300, SizeProblem::None},  // the whole picture
        {400, 300, 'w', 0, 0, 0, SizeProblem::Zero},
        {400, 300, 'h', 301, 401, 301, SizeProblem::LargerThanPicture},
        {2000, 1000, 'w', 999, 999, 500, SizeProblem::None},  // 499.5 -> 500
        {2000, 1000, 'h', 600, 1200, 600, SizeProblem::PastLimit},
        {500, 400, 'w', 1000, 1000, 800, SizeProblem::LargerThanPicture},
    };
    for (const Case& c : cases) {
        const SizeChoice s = c.side == 'w' ? SizeForWidth(c.w, c.h, c.value) : SizeForHeight(c.w, c.h, c.value);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.side << "=" << c.value);
        EXPECT_EQ(s.size.width, c.nw);
        EXPECT_EQ(s.size.height, c.nh);
        EXPECT_EQ(s.problem, c.problem);
    }
    EXPECT_EQ(CheckSize(6000, 4000, {100, 67}), SizeProblem::None);

    // Finished sizes: the stitches nearest to the length on the fabric.
    struct Length {
        double length;
        int count;
        bool cm;
        int stitches;
    };
    // Centimetres are converted at 2.54 per inch: 20 * 14 / 2.54 = 110.24 gives 110, and 18.1 * 14
    // / 2.54 = 99.76 gives 100. Zero and negative lengths give 0.
    const Length lengths[] = {{10, 14, false, 140},  {20, 14, true, 110},  // 110.2
                              {18.1, 14, true, 100},                       // 99.76
                              {7.2, 10, false, 72},  {0, 14, true, 0},    {-3, 14, true, 0}};
    for (const Length& l : lengths)
        EXPECT_EQ(StitchesForLength(l.length, l.count, l.cm), l.stitches) << l.length << (l.cm ? " cm" : " in");
    // The slider follows a typed size to its nearest percentage within the allowed range.
    const SizeLimits limits = PatternSizeLimits(400, 300);
    // 100 x 75 from 400 x 300 is exactly 25 %. 5 x 4 is about 1.25 %, below the lowest of 3, so it
    // is clamped to the lowest.
    EXPECT_EQ(PercentNearest(400, 300, {100, 75}, limits), 25);
    EXPECT_EQ(PercentNearest(400, 300, {5, 4}, limits), limits.lowest);
}
