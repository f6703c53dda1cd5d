// Fabric (BackgroundMarker) through the operations that mix pixels: the area-averaging resize
// makes a stitch fabric when at least half of it is fabric and otherwise the mean of its picture
// pixels alone; the isolated stitch removal neither replaces fabric nor puts any in; nothing
// computes the marker's colour for a picture pixel.
#include <gtest/gtest.h>

#include "image/Fabric.h"
#include "image/IsolatedStitches.h"
#include "image/Resize.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

constexpr PixelColour F = BackgroundMarker;

TEST(Fabric, TheResizeMakesHalfFabricStitchesFabricAndAveragesThePictureAlone) {
    struct Case {
        const char* what;
        PixelBuffer source;
        int w, h;
        PixelBuffer expected;
    };
    const Case cases[] = {
        {"half fabric is fabric", FromPixels(2, 1, {F, 0x204060}), 1, 1, FromPixels(1, 1, {F})},
        {"a third fabric: the mean of the rest", FromPixels(3, 1, {F, 0x204060, 0x406080}), 1, 1,
         FromPixels(1, 1, {0x305070})},
        {"no pale seam next to fabric", FromPixels(3, 1, {0x102030, 0x102030, F}), 1, 1, FromPixels(1, 1, {0x102030})},
        {"three quarters fabric", FromPixels(2, 2, {F, F, 0x102030, F}), 1, 1, FromPixels(1, 1, {F})},
        {"a quarter fabric", FromPixels(2, 2, {F, 0x000000, 0x000003, 0x0000FF}), 1, 1, FromPixels(1, 1, {0x000056})},
        // 5 x 1 onto 2: the middle pixel is split half and half between the two stitches.
        {"overlaps count by their area", FromPixels(5, 1, {F, F, 0x646464, 0x000000, 0x000000}), 2, 1,
         FromPixels(2, 1, {F, 0x141414})},
        {"enlarged fabric stays fabric", FromPixels(1, 1, {F}), 3, 2, PixelBuffer(3, 2, F)},
        // The mean of two picture colours is the marker's: it stays a stitch.
        {"a computed marker colour moves off it", FromPixels(2, 1, {0xFFFDFF, 0xFFFFFF}), 1, 1,
         FromPixels(1, 1, {NotFabric(F)})},
    };
    for (const Case& c : cases) EXPECT_TRUE(SamePicture(BoxResize(c.source, c.w, c.h), c.expected)) << c.what;
}

// A photo cut out by an ellipse and shrunk by 4: every stitch is fabric exactly when at least 8
// of its 16 pixels are, and any other is the rounded mean of its picture pixels.
TEST(Fabric, AShrunkCutOutHasNoHaloAndKeepsEveryCellThatIsMostlyInside) {
    PixelBuffer cut = Photo(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const double u = (x + 0.5 - 30) / 25, v = (y + 0.5 - 25) / 19;
            if (u * u + v * v > 1) cut.At0(x, y) = F;
        }
    const PixelBuffer small = BoxResize(cut, 16, 12);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i) {
            int fabric = 0, n = 0;
            unsigned r = 0, g = 0, b = 0;
            for (int y = 4 * j; y < 4 * j + 4; ++y)
                for (int x = 4 * i; x < 4 * i + 4; ++x) {
                    const PixelColour c = cut.At0(x, y);
                    if (c == F) {
                        ++fabric;
                        continue;
                    }
                    ++n;
                    r += c >> 16, g += (c >> 8) & 0xFF, b += c & 0xFF;
                }
            const PixelColour got = small.At0(i, j);
            if (fabric >= 8) {
                EXPECT_EQ(got, F) << i << "," << j;
                continue;
            }
            auto mean = [n](unsigned s) { return static_cast<PixelColour>(std::nearbyint(double(s) / n)); };
            EXPECT_EQ(got, mean(r) << 16 | mean(g) << 8 | mean(b)) << i << "," << j << " with " << fabric << " fabric";
        }
}

TEST(Fabric, IsolatedStitchRemovalNeitherReplacesFabricNorPutsAnyIn) {
    const std::map<char, PixelColour> legend{{'.', F}, {'a', 0x112233}, {'b', 0x445566}, {'c', 0x778899}};
    struct Case {
        const char* what;
        std::initializer_list<const char*> before, after;
        int flags, singles;
    };
    const Case cases[] = {
        {"a lone stitch on fabric stays",
         {".....", ".....", "..a..", ".....", "....."},
         {".....", ".....", "..a..", ".....", "....."},
         RemoveSingles | RemoveDoubles,
         0},
        {"a lone fabric pixel stays",
         {"aaaaa", "aaaaa", "aa.aa", "aaaaa", "aaaaa"},
         {"aaaaa", "aaaaa", "aa.aa", "aaaaa", "aaaaa"},
         RemoveSingles | RemoveDoubles,
         0},
        {"a stitch mostly among fabric takes the stitches' colour",
         {".....", "..a..", ".ba..", "..a..", "....."},
         {".....", "..a..", ".aa..", "..a..", "....."},
         RemoveSingles,
         1},
        {"a pair beside a fabric pixel takes the stitches' colour; the fabric stays",
         {"aaaaaa", "aaaaaa", "a.bbaa", "aaaaaa", "aaaaaa"},
         {"aaaaaa", "aaaaaa", "a.aaaa", "aaaaaa", "aaaaaa"},
         RemoveSingles | RemoveDoubles,
         0},
    };
    for (const Case& c : cases) {
        PixelBuffer p = FromRows(c.before, legend);
        EXPECT_EQ(RemoveIsolatedStitches(p, c.flags), c.singles) << c.what;
        EXPECT_TRUE(SamePicture(p, FromRows(c.after, legend))) << c.what;
    }
}

}  // namespace
}  // namespace bw::test
