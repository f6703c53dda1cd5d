#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "image/FillPatterns.h"
#include "model/editor/Fill.h"
#include "model/editor/StitchEdits.h"

namespace bw {
namespace {

// A pattern of `threads` threads (thread i has the colour i * 0x010203 as a window colour) and
// the working picture in their colours.
struct Pattern {
    PatternModel model;
    PixelBuffer picture;

    Pattern(int width, int height, int threads) {
        model.PatternWidth = static_cast<std::int16_t>(width);
        model.PatternHeight = static_cast<std::int16_t>(height);
        model.Threads.resize(std::size_t(threads) + 1);
        model.Threads[0].Colours = {static_cast<std::int32_t>(SwapRedBlue(BackgroundMarker)), 0};
        for (int i = 1; i <= threads; ++i)
            model.Threads[std::size_t(i)].Colours = {static_cast<std::int32_t>(i * 0x010203), -1};
        picture = PixelBuffer(width, height, BackgroundMarker);
    }
    // Rows of digits/letters: '.' is 0, '1'..'9' threads 1..9, 'a' 254, 'b' 255.
    Pattern(const std::vector<std::string>& rows, int threads = 9)
        : Pattern(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), threads) {
        for (int y = 1; y <= model.PatternHeight; ++y)
            for (int x = 1; x <= model.PatternWidth; ++x)
                Set(x, y, FromChar(rows[std::size_t(y - 1)][std::size_t(x - 1)]));
    }
    static int FromChar(char c) { return c == '.' ? 0 : c == 'a' ? 254 : c == 'b' ? 255 : c - '0'; }
    static char ToChar(int t) { return t == 0 ? '.' : t == 254 ? 'a' : t == 255 ? 'b' : char('0' + t); }

    void Set(int x, int y, int t) {
        const auto v = static_cast<std::uint8_t>(t);
        model.Cell(x, y).b = {v, v, v, v, 0};
        picture.At(x, y) = StitchColour(model, t);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = 1; y <= model.PatternHeight; ++y) {
            std::string row;
            for (int x = 1; x <= model.PatternWidth; ++x) row += ToChar(model.Cell(x, y).b[0]);
            rows.push_back(row);
        }
        return rows;
    }
    // Every cell holds one number in bytes 0..3, byte 4 is free, and its pixel shows it.
    void ExpectConsistent() const {
        for (int y = 1; y <= model.PatternHeight; ++y)
            for (int x = 1; x <= model.PatternWidth; ++x) {
                const StitchCell& c = model.Cell(x, y);
                ASSERT_TRUE(c.b[1] == c.b[0] && c.b[2] == c.b[0] && c.b[3] == c.b[0] && c.b[4] == 0) << x << "," << y;
                ASSERT_EQ(picture.At(x, y), StitchColour(model, c.b[0])) << x << "," << y;
            }
    }
};

using Rows = std::vector<std::string>;

TEST(Fill, TheAreaReachesThroughCornersAndStopsAtOtherThreads) {
    Pattern p(Rows{"11.22",  //
                   "11.2.", "...2.", "33.1.", "3..11"});
    const FillResult r = FillArea(p.model, p.picture, 1, 1, 5, 0, SolidFill);
    // The 1s at the bottom right are cut off by empty cells.
    EXPECT_EQ(p.Rows(), (Rows{"55.22", "55.2.", "...2.", "33.1.", "3..11"}));
    EXPECT_EQ(r.cells, 4);
    p.ExpectConsistent();

    // Two areas meeting only at a corner are one.
    Pattern q(Rows{"11...",  //
                   "11...", "..1..", "...11", "....."});
    EXPECT_EQ(FillArea(q.model, q.picture, 5, 4, 7, 0, SolidFill).cells, 7);
    EXPECT_EQ(q.Rows(), (Rows{"77...", "77...", "..7..", "...77", "....."}));
    q.ExpectConsistent();
}

TEST(Fill, FromTheEdgeAndTheCornersOfThePattern) {
    // An empty cell fills the connected background out to every edge.
    for (auto [x, y] : {std::pair{1, 1}, {6, 1}, {1, 5}, {6, 5}, {3, 5}, {1, 3}}) {
        Pattern p(Rows{"......",  //
                       ".1111.", ".1..1.", ".1111.", "......"});
        FillArea(p.model, p.picture, x, y, 2, 0, SolidFill);
        EXPECT_EQ(p.Rows(), (Rows{"222222", "211112", "21..12", "211112", "222222"})) << x << "," << y;
        p.ExpectConsistent();
    }
}

TEST(Fill, AOneCellAreaAndAOneCellPattern) {
    Pattern p(Rows{"222",  //
                   "212", "222"});
    EXPECT_EQ(FillArea(p.model, p.picture, 2, 2, 3, 0, SolidFill).cells, 1);
    EXPECT_EQ(p.Rows(), (Rows{"222", "232", "222"}));

    Pattern one(Rows{"4"});
    EXPECT_EQ(FillArea(one.model, one.picture, 1, 1, 0, 0, SolidFill).cells, 1);
    EXPECT_EQ(one.Rows(), (Rows{"."}));
    one.ExpectConsistent();
}

TEST(Fill, PatternsCountColumnsAndRowsFromThePatternsEdge) {
    Pattern p(Rows{"......",  //
                   "......", "......"});
    FillArea(p.model, p.picture, 4, 2, 1, 2, 3);  // odd columns take the first thread
    EXPECT_EQ(p.Rows(), (Rows{"121212", "121212", "121212"}));
    p.ExpectConsistent();

    Pattern q(Rows{"......",  //
                   "......", "......"});
    FillArea(q.model, q.picture, 6, 3, 3, 0, 2);  // an empty second thread leaves holes
    EXPECT_EQ(q.Rows(), (Rows{"3.3.3.", "......", "3.3.3."}));
    q.ExpectConsistent();
}

TEST(Fill, RefillingWithTheSameThreadChangesNothing) {
    Pattern p(Rows{"1122",  //
                   "1.22"});
    const Rows before = p.Rows();
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, 1, 1, 2).cells, 3);
    EXPECT_EQ(p.Rows(), before);
    p.ExpectConsistent();
}

TEST(Fill, ThreadsNumbered254And255FillLikeAnyOther) {
    // The fill's marks live apart from the thread numbers: an area of thread 254 or 255 is
    // found and filled once, and cells of those threads beside an area stay as they are.
    Pattern p(Rows{"aab..",  //
                   "aab..", "bbbaa", "...aa"},
              255);
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, 255, 254, 3).cells, 4);
    EXPECT_EQ(p.Rows(), (Rows{"bab..", "bab..", "bbbaa", "...aa"}));
    p.ExpectConsistent();

    // The 255s are now one area of 7 cells (corners included); odd rows take 254, even ones 1.
    EXPECT_EQ(FillArea(p.model, p.picture, 3, 3, 254, 1, 4).cells, 7);
    EXPECT_EQ(p.Rows(), (Rows{"aaa..", "1a1..", "aaaaa", "...aa"}));
    p.ExpectConsistent();
}

TEST(Fill, TheWholeLargestPatternInEveryPattern) {
    Pattern p(StitchGridSide, StitchGridSide, 255);
    for (int y = 1; y <= StitchGridSide; ++y)
        for (int x = 1; x <= StitchGridSide; ++x) p.Set(x, y, 200);
    for (int type = SolidFill; type <= LastFillPattern; ++type) {
        const FillResult r = FillArea(p.model, p.picture, 500, 500, 255, 254, type);
        EXPECT_EQ(r.cells, StitchGridSide * StitchGridSide) << "pattern " << type;
        EXPECT_FALSE(r.interrupted);
        for (int y : {1, 2, 3, 500, 998, 999})
            for (int x : {1, 2, 3, 500, 998, 999})
                ASSERT_EQ(p.model.Cell(x, y).b[0], FillPatternFirst(type, x, y, 500, 500) ? 255 : 254)
                    << "pattern " << type << " at " << x << "," << y;
        if (type == LastFillPattern) break;
        for (int y = 1; y <= StitchGridSide; ++y)
            for (int x = 1; x <= StitchGridSide; ++x) p.Set(x, y, 200);
    }
    p.ExpectConsistent();
}

TEST(Fill, StartsOutsideThePatternOrWithUnknownThreadsDoNothing) {
    Pattern p(Rows{"11", "11"}, 3);
    const Rows before = p.Rows();
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-5, 999}})
        EXPECT_EQ(FillArea(p.model, p.picture, x, y, 2, 0, SolidFill).cells, 0);
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, 4, 0, SolidFill).cells, 0);
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, 1, -1, SolidFill).cells, 0);
    EXPECT_EQ(p.Rows(), before);
}

TEST(Fill, ALongFillLetsEventsRunAndAnEndedWalkLeavesNoMarks) {
    Pattern p(300, 300, 3);
    std::int64_t clock = 0;
    int kept = 0;
    FillPacing pacing;
    pacing.milliseconds = [&] { return clock += 10; };  // every look at the clock 10 ms later
    pacing.keepAlive = [&] { ++kept; };
    EXPECT_EQ(FillArea(p.model, p.picture, 1, 1, 1, 2, 7, pacing).cells, 90000);
    EXPECT_GT(kept, 0);
    p.ExpectConsistent();

    // The walk ends where keepAlive throws; what it marked is filled, the rest is untouched.
    Pattern q(300, 300, 3);
    pacing.keepAlive = [] { throw std::runtime_error("stop"); };
    const FillResult r = FillArea(q.model, q.picture, 150, 150, 1, 2, 5, pacing);
    EXPECT_TRUE(r.interrupted);
    EXPECT_GT(r.cells, 0);
    EXPECT_LT(r.cells, 90000);
    int filled = 0;
    for (int y = 1; y <= 300; ++y)
        for (int x = 1; x <= 300; ++x)
            if (q.model.Cell(x, y).b[0] != 0) ++filled;
    EXPECT_EQ(filled, r.cells);
    q.ExpectConsistent();
}

}  // namespace
}  // namespace bw
