/*
 * Checks that CountColours counts the distinct colours of a picture while skipping
 * BackgroundMarker. It also checks that each colour met is recorded into the given PatternState's
 * Threads, in the order met.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/convert/ColourCount.h"

using namespace bw;

TEST(ColourCount, CountsDistinctColoursButNeverTheMarker) {
    auto picture = [](std::initializer_list<PixelColour> colours) {
        PixelBuffer p(static_cast<int>(colours.size()), 1);
        std::copy(colours.begin(), colours.end(), p.pixels.begin());
        return p;
    };
    PatternState state;
    EXPECT_EQ(CountColours(picture({BackgroundMarker, BackgroundMarker}), &state), 0);
    EXPECT_EQ(CountColours(picture({0x112233, BackgroundMarker, 0x112233, 0x000000}), &state), 2);
    // Recorded in the order met, as window colours (red in the low byte).
    EXPECT_EQ(state.Threads[0].SourceColour, 0x332211u);
    EXPECT_EQ(state.Threads[1].SourceColour, 0x000000u);
    EXPECT_EQ(CountColours(PixelBuffer()), 0);

    // Each i * 0x0301 is a distinct colour, since even 4999 * 0x0301 stays below 0x1000000. The
    // count stops at 256, while recording fills at most slots 0 to 254.
    for (int n : {254, 255, 256, 300, 5000}) {
        PixelBuffer p(n, 3, BackgroundMarker);
        for (int i = 0; i < n; ++i) p.At0(i, 1) = static_cast<PixelColour>(i * 0x0301);
        PatternState recorded;
        recorded.Threads[254].SourceColour = 7;
        EXPECT_EQ(CountColours(p, &recorded), std::min(n, 256)) << n;
        // For n = 300 the last recorded slot is Threads[254], which holds SwapRedBlue(254 *
        // 0x0301).
        EXPECT_EQ(recorded.Threads[std::min(n, 255) - 1].SourceColour, SwapRedBlue((std::min(n, 255) - 1) * 0x0301u))
            << n;
        // Below 255 colours slot 254 is never written, so the 7 planted there survives.
        if (n < 255) {
            EXPECT_EQ(recorded.Threads[254].SourceColour, 7u);
        }
    }
}
