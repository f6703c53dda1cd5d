// Folding rare colours: which colours go, which take them (nearest by CIEDE2000 among those
// that stay), and the picture repainted with the fabric left alone.
#include <gtest/gtest.h>

#include "image/FoldColours.h"

namespace bw {
namespace {

TEST(FoldColours, RareColoursGoToTheNearestColourThatStays) {
    struct Case {
        const char* what;
        std::vector<FoldItem> items;
        int k;
        std::vector<int> into;
    };
    const Case cases[] = {
        {"nothing rare", {{0xC00000, 50}, {0x00C000, 40}}, 5, {0, 1}},
        // Dark red (4 stitches) is nearer the red than the green, though the green has more.
        {"the nearest, not the largest", {{0xC00000, 50}, {0x00C000, 400}, {0x900000, 4}}, 5, {0, 1, 0}},
        // A rare colour never takes another rare one, however near: it goes to one that stays.
        {"rare into staying only", {{0x0000C0, 100}, {0xC00000, 3}, {0xC80000, 2}}, 5, {0, 0, 0}},
        {"K counts strictly fewer", {{0x0000C0, 100}, {0xC00000, 5}}, 5, {0, 1}},
        // All rare: the one with the most stitches stays so that the pattern keeps a thread.
        {"all rare keeps the largest", {{0x0000C0, 2}, {0xC00000, 3}, {0xC80000, 3}}, 5, {1, 1, 1}},
        {"no colours", {}, 5, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlanFold(c.items, c.k), c.into) << c.what;
}

TEST(FoldColours, RecolourMovesTheStitchesAndLeavesTheFabric) {
    PixelBuffer p(4, 2);
    p.pixels = {0x900000, 0xC00000, BackgroundMarker, 0x00C000, 0x900000, 0x00C000, 0xC00000, BackgroundMarker};
    RecolourPixels(p, {{0x900000, 0xC00000}, {BackgroundMarker, 0x00C000}});
    const std::vector<PixelColour> expected = {0xC00000, 0xC00000, BackgroundMarker, 0x00C000,
                                               0xC00000, 0x00C000, 0xC00000,         BackgroundMarker};
    EXPECT_EQ(p.pixels, expected);
}

}  // namespace
}  // namespace bw
