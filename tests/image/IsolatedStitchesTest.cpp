#include <gtest/gtest.h>

#include <cstring>

#include "image/IsolatedStitches.h"

using namespace bw;

namespace {

constexpr PixelColour A = 0xAAAAAA, B = 0x0000BB, C = 0x00CC00, D = 0xDD0000;

// A picture from rows of letters: '.' is A, the other letters their colour.
PixelBuffer Picture(std::initializer_list<const char*> rows) {
    PixelBuffer p(static_cast<int>(std::strlen(*rows.begin())), static_cast<int>(rows.size()));
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            const char k = row[x];
            p.At0(x, y) = k == 'B' ? B : k == 'C' ? C : k == 'D' ? D : A;
        }
        ++y;
    }
    return p;
}

}  // namespace

TEST(IsolatedStitches, RemovesLoneStitchesAndPairsAsAsked) {
    struct Case {
        const char* what;
        PixelBuffer before;
        int flags;
        PixelBuffer after;
        int singles;
    };
    const Case cases[] = {
        {"a lone centre", Picture({"...", ".B.", "..."}), RemoveSingles, Picture({"...", "...", "..."}), 1},
        {"a lone pixel on the border stays", Picture({"...", "B..", "..."}), RemoveSingles, Picture({"...", "B..", "..."}), 0},
        {"a pair is no single", Picture({".....", ".BB..", ".....", "....."}), RemoveSingles,
         Picture({".....", ".BB..", ".....", "....."}), 0},
        {"a horizontal pair", Picture({".....", ".BB..", ".....", "....."}), RemoveDoubles,
         Picture({".....", ".....", ".....", "....."}), 0},
        {"a vertical pair", Picture({"....", ".B..", ".B..", "....", "...."}), RemoveDoubles,
         Picture({"....", "....", "....", "....", "...."}), 0},
        {"a diagonal pair down to the right", Picture({".....", ".B...", "..B..", ".....", "....."}), RemoveDoubles,
         Picture({".....", ".....", ".....", ".....", "....."}), 0},
        {"a diagonal pair down to the left", Picture({".....", "..B..", ".B...", ".....", "....."}), RemoveDoubles,
         Picture({".....", ".....", ".....", ".....", "....."}), 0},
        {"a pair of two colours goes whole", Picture({".....", ".CD..", ".....", "....."}), RemoveDoubles,
         Picture({".....", ".....", ".....", "....."}), 0},
        {"both flags count only singles", Picture({".......", ".B.....", "....BB.", ".......", "......."}),
         RemoveSingles | RemoveDoubles, Picture({".......", ".......", ".......", ".......", "......."}), 1},
        {"a pair touching the border stays", Picture({"......", "....BB", "......", "......"}), RemoveDoubles,
         Picture({"......", "....BB", "......", "......"}), 0},
        {"a tie goes to the neighbour met first", Picture({"BBB", "BCD", "DDD"}), RemoveSingles,
         Picture({"BBB", "BBD", "DDD"}), 1},
        {"no flags, no change", Picture({"...", ".B.", "..."}), 0, Picture({"...", ".B.", "..."}), 0},
    };
    for (const Case& c : cases) {
        PixelBuffer p = c.before;
        EXPECT_EQ(RemoveIsolatedStitches(p, c.flags), c.singles) << c.what;
        for (int y = 1; y <= p.height; ++y)
            for (int x = 1; x <= p.width; ++x)
                EXPECT_EQ(p.At(x, y), c.after.At(x, y)) << c.what << " at " << x << "," << y;
    }
}

TEST(IsolatedStitches, EarlierReplacementsCountForLaterTests) {
    // Column by column: (2,2) takes A first, after which (3,2) stands alone too.
    PixelBuffer p = Picture({".....", ".BC..", "....."});
    int columns = 0;
    EXPECT_EQ(RemoveIsolatedStitches(p, RemoveSingles, [&](float) { ++columns; }), 2);
    EXPECT_EQ(p, Picture({".....", ".....", "....."}));
    EXPECT_EQ(columns, 5);
}
