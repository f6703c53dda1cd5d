/*
 * Checks RemoveIsolatedStitches on small letter pictures. A table pairs each starting picture and
 * flag set with the picture expected afterwards and the count the call must return. A second test
 * shows that pixels are visited column by column and that each replacement is seen by later tests,
 * so a pair can fall one stitch at a time.
 */
#include <gtest/gtest.h>

#include "image/IsolatedStitches.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// A picture from rows of letters: '.' is a grey, the other letters their colour.
PixelBuffer Picture(std::initializer_list<const char*> rows) {
    // The grey and the three letter colours all differ, so a replaced pixel shows which
    // neighbour's colour it took.
    return FromRows(rows, {{'.', 0xAAAAAA}, {'B', 0x0000BB}, {'C', 0x00CC00}, {'D', 0xDD0000}});
}

}  // namespace

TEST(IsolatedStitches, RemovesLoneStitchesAndPairsAsAsked) {
    struct Case {
        const char* what;
        PixelBuffer before;
        int flags;
        PixelBuffer after;
        // The expected return value. Only stitches removed as singles count, so a pair removed
        // under RemoveDoubles adds nothing: the case with both flags returns 1 while its pair goes
        // too.
        int singles;
    };
    const Case cases[] = {
        {"a lone centre", Picture({"...", ".B.", "..."}), RemoveSingles, Picture({"...", "...", "..."}), 1},
        {"a lone pixel on the border stays", Picture({"...", "B..", "..."}), RemoveSingles,
         Picture({"...", "B..", "..."}), 0},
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
        // The call changes the picture in place and the table is const, so it runs on a copy.
        PixelBuffer p = c.before;
        EXPECT_EQ(RemoveIsolatedStitches(p, c.flags), c.singles) << c.what;
        EXPECT_TRUE(SamePicture(p, c.after)) << c.what;
    }
}

TEST(IsolatedStitches, EarlierReplacementsCountForLaterTests) {
    // Column by column: (2,2) takes the grey first, after which (3,2) stands alone too.
    PixelBuffer p = Picture({".....", ".BC..", "....."});
    int columns = 0;
    // Both stitches count as singles, giving 2, though they began as a pair. The progress callback
    // runs 5 times, once for each of the picture's 5 columns.
    EXPECT_EQ(RemoveIsolatedStitches(p, RemoveSingles, [&](float) { ++columns; }), 2);
    EXPECT_TRUE(SamePicture(p, Picture({".....", ".....", "....."})));
    EXPECT_EQ(columns, 5);
}
