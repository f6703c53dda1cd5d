#include <gtest/gtest.h>

#include <string>

#include "image/FillPatterns.h"

namespace bw {
namespace {

// Rows 1..3, columns 1..6 of each pattern: '1' the first colour, '2' the second.
struct PatternCase {
    int type;
    const char* rows[3];
};

const PatternCase Cases[] = {
    {1, {"111111", "111111", "111111"}},  {2, {"121212", "222222", "121212"}},  {3, {"121212", "121212", "121212"}},
    {4, {"111111", "222222", "111111"}},  {5, {"212212", "122122", "221221"}},  {6, {"122122", "212212", "221221"}},
    {7, {"212121", "121212", "212121"}},  {8, {"211122", "122211", "121212"}},  {9, {"112112", "112112", "221221"}},
    {10, {"212121", "212121", "121212"}}, {11, {"221221", "112112", "221221"}}, {13, {"112112", "122122", "222222"}},
    {14, {"112112", "212212", "222222"}}, {15, {"122122", "112112", "222222"}}, {16, {"212212", "112112", "222222"}},
};

TEST(FillPatterns, EachPatternGivesItsMotif) {
    for (const PatternCase& c : Cases) {
        for (int y = 1; y <= 3; ++y) {
            std::string row;
            for (int x = 1; x <= 6; ++x) row += FillPatternFirst(c.type, x, y, 1, 1) ? '1' : '2';
            EXPECT_EQ(row, c.rows[y - 1]) << "pattern " << c.type << ", row " << y;
        }
    }
}

TEST(FillPatterns, RingsCircleTheCornerBelowRightOfTheStart) {
    // The four cells round the corner lie 0.707 away: ring 0, the second colour.
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}})
        EXPECT_FALSE(FillPatternFirst(12, x, y, 10, 10)) << x << "," << y;
    // Between 1 and 2 away: the first colour; 2.12 and 2.55: second; 3.54: first.
    EXPECT_TRUE(FillPatternFirst(12, 12, 10, 10, 10));
    EXPECT_TRUE(FillPatternFirst(12, 9, 10, 10, 10));
    EXPECT_FALSE(FillPatternFirst(12, 9, 9, 10, 10));
    EXPECT_FALSE(FillPatternFirst(12, 13, 10, 10, 10));
    EXPECT_TRUE(FillPatternFirst(12, 14, 10, 10, 10));
    // The rings move with the start.
    EXPECT_FALSE(FillPatternFirst(12, 1, 1, 1, 1));
    EXPECT_TRUE(FillPatternFirst(12, 3, 1, 1, 1));
}

TEST(FillPatterns, AnUnknownTypeIsSolid) {
    for (int type : {0, -1, 17, 255}) EXPECT_TRUE(FillPatternFirst(type, 2, 2, 1, 1)) << type;
}

}  // namespace
}  // namespace bw
