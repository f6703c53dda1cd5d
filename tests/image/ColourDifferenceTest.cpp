// CIELAB of sRGB colours and the CIEDE2000 difference against the published test pairs of
// Sharma, Wu and Dalal, which include the pairs where the mean hue wraps around 0/360.
#include <gtest/gtest.h>

#include "image/ColourDifference.h"

namespace bw {
namespace {

TEST(ColourDifference, Ciede2000MatchesThePublishedPairs) {
    struct Case {
        int pair;
        Lab x, y;
        double expected;
    };
    // Pair 7 starts from a colour with no chroma (a = b = 0); pairs 11 and 12 have opposite a
    // values with b near 0, so their hues lie near 0 and 180 degrees.
    const Case cases[] = {
        {1, {50.0000f, 2.6772f, -79.7751f}, {50.0000f, 0.0000f, -82.7485f}, 2.0425},
        {2, {50.0000f, 3.1571f, -77.2803f}, {50.0000f, 0.0000f, -82.7485f}, 2.8615},
        {3, {50.0000f, 2.8361f, -74.0200f}, {50.0000f, 0.0000f, -82.7485f}, 3.4412},
        {7, {50.0000f, 0.0000f, 0.0000f}, {50.0000f, -1.0000f, 2.0000f}, 2.3669},
        {11, {50.0000f, 2.4900f, -0.0010f}, {50.0000f, -2.4900f, 0.0011f}, 7.2195},
        {12, {50.0000f, 2.4900f, -0.0010f}, {50.0000f, -2.4900f, 0.0012f}, 7.2195},
        {17, {50.0000f, 2.5000f, 0.0000f}, {73.0000f, 25.0000f, -18.0000f}, 27.1492},
        {18, {50.0000f, 2.5000f, 0.0000f}, {61.0000f, -5.0000f, 29.0000f}, 22.8977},
        {19, {50.0000f, 2.5000f, 0.0000f}, {56.0000f, -27.0000f, -3.0000f}, 31.9030},
        {20, {50.0000f, 2.5000f, 0.0000f}, {58.0000f, 24.0000f, 15.0000f}, 19.4535},
        {25, {60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
        {26, {63.0109f, -31.0961f, -5.8663f}, {62.8187f, -29.7946f, -4.0864f}, 1.2630},
        {31, {90.8027f, -2.0831f, 1.4410f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441},
    };
    // The tolerance of 1e-4 matches the four decimals of the published values; the reversed call
    // checks that the difference is symmetric.
    for (const Case& c : cases) {
        EXPECT_NEAR(Ciede2000(c.x, c.y), c.expected, 1e-4) << "pair " << c.pair;
        EXPECT_NEAR(Ciede2000(c.y, c.x), c.expected, 1e-4) << "pair " << c.pair << " reversed";
    }
    // Identical colours must give exactly 0, not merely near it.
    EXPECT_EQ(Ciede2000({37.5f, -12.0f, 40.0f}, {37.5f, -12.0f, 40.0f}), 0.0);
}

TEST(ColourDifference, LabOfSrgbColours) {
    struct Case {
        PixelColour colour;
        Lab expected;
    };
    // Black and white are the ends of the L scale with no chroma, and grey 0x808080 must have no
    // chroma either; red and blue test saturated colours, blue's b falling below -100.
    const Case cases[] = {
        {0x000000, {0.0f, 0.0f, 0.0f}},
        {0xFFFFFF, {100.0f, 0.0f, 0.0f}},
        {0xFF0000, {53.2408f, 80.0925f, 67.2032f}},
        {0x0000FF, {32.2970f, 79.1875f, -107.8602f}},
        {0x808080, {53.5850f, 0.0f, 0.0f}},
    };
    // Each channel must be within 2e-3, looser than the four printed decimals.
    for (const Case& c : cases) {
        const Lab lab = PixelToLab(c.colour);
        EXPECT_NEAR(lab.L, c.expected.L, 2e-3) << std::hex << c.colour;
        EXPECT_NEAR(lab.a, c.expected.a, 2e-3) << std::hex << c.colour;
        EXPECT_NEAR(lab.b, c.expected.b, 2e-3) << std::hex << c.colour;
    }
}

}  // namespace
}  // namespace bw
