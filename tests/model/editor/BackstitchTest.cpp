// Backstitches in the pattern: their place under the crop and the margin, their threads when
// threads go, and the bytes the steps and the project keep them in.
#include <gtest/gtest.h>

#include "model/editor/StitchEdits.h"
#include "model/pattern/Backstitch.h"

namespace bw::test {
namespace {

// A pattern of w x h empty cells with three threads, its picture in step.
struct Lined {
    PatternModel model;
    PixelBuffer picture;
    Lined(int w, int h) {
        model.Threads.resize(4);
        std::vector<std::pair<WindowColour, int>> pairs;
        for (int i = 1; i <= 3; ++i) {
            model.Threads[std::size_t(i)].Colours = {0x10 * i, -1};
            pairs.emplace_back(WindowColour(0x10 * i), i);
        }
        model.Lookup.Rebuild(pairs);
        model.PatternWidth = std::int16_t(w);
        model.PatternHeight = std::int16_t(h);
        picture = PixelBuffer(w, h, BackgroundMarker);
    }
};

TEST(Backstitches, CropAndMarginMoveThemAndTheCropKeepsThemInside) {
    struct Case {
        const char* name;
        Backstitch line;
        int width, height;    // after the crop
        Backstitch cropped;   // after the crop
        Backstitch margined;  // after the crop and the margin
    };
    // Stitches fill columns 3..5 of rows 3..4 of a 10 x 8 pattern.
    const Case cases[] = {
        {"corners inside", {4, 4, 10, 4, 1}, 3, 2, {0, 0, 6, 0, 1}, {10, 10, 16, 10, 1}},
        {"halves inside", {7, 7, 9, 5, 2}, 3, 2, {3, 3, 5, 1, 2}, {13, 13, 15, 11, 2}},
        {"right of the stitches", {14, 6, 16, 6, 3}, 6, 2, {10, 2, 12, 2, 3}, {20, 12, 22, 12, 3}},
        {"above and left", {1, 0, 4, 4, 1}, 5, 4, {1, 0, 4, 4, 1}, {11, 10, 14, 14, 1}},
        {"along the pattern's edge", {20, 0, 20, 16, 2}, 8, 8, {16, 0, 16, 16, 2}, {26, 10, 26, 26, 2}},
    };
    for (const Case& c : cases) {
        Lined p(10, 8);
        for (int y = 3; y <= 4; ++y)
            for (int x = 3; x <= 5; ++x) SetStitch(p.model, p.picture, x, y, 1);
        p.model.Backstitches = {c.line};
        ASSERT_TRUE(CropToStitches(p.model, p.picture)) << c.name;
        EXPECT_EQ(p.model.PatternWidth, c.width) << c.name;
        EXPECT_EQ(p.model.PatternHeight, c.height) << c.name;
        EXPECT_EQ(p.model.Backstitches, BackstitchList{c.cropped}) << c.name;
        ASSERT_TRUE(AddMargin(p.model, p.picture)) << c.name;
        EXPECT_EQ(p.model.Backstitches, BackstitchList{c.margined}) << c.name;
    }
    // Lines alone hold a pattern without stitches together; a line off the pattern goes.
    Lined q(10, 8);
    q.model.Backstitches = {{6, 6, 8, 8, 1}};
    ASSERT_TRUE(CropToStitches(q.model, q.picture));
    EXPECT_EQ(q.model.PatternWidth, 1);
    EXPECT_EQ(q.model.Backstitches, (BackstitchList{{0, 0, 2, 2, 1}}));
    BackstitchList off{{0, 0, 2, 2, 1}, {0, 0, 2, 2, 2}};
    MoveBackstitches(off, -1, 0, 5, 5);
    EXPECT_TRUE(off.empty());
}

TEST(Backstitches, LinesGoWithTheirThreadAndFollowItsNewNumber) {
    const BackstitchList lines{{0, 0, 2, 0, 1}, {0, 0, 0, 2, 2}, {1, 1, 3, 3, 3}};
    BackstitchList replaced = lines;
    ReplaceBackstitchThread(replaced, 2, 0);
    EXPECT_EQ(replaced, (BackstitchList{{0, 0, 2, 0, 1}, {1, 1, 3, 3, 3}}));
    ReplaceBackstitchThread(replaced, 3, 1);
    EXPECT_EQ(replaced, (BackstitchList{{0, 0, 2, 0, 1}, {1, 1, 3, 3, 1}}));
    BackstitchList renumbered = lines;
    RenumberBackstitches(renumbered, {0, 0, 1, 2});  // thread 1 goes, 2 and 3 move down
    EXPECT_EQ(renumbered, (BackstitchList{{0, 0, 0, 2, 1}, {1, 1, 3, 3, 2}}));
    EXPECT_DOUBLE_EQ(BackstitchLength({0, 0, 6, 8, 1}), 5.0);
}

TEST(Backstitches, TheirBytesComeBackAndBadBytesLeaveTheListAlone) {
    const BackstitchList lines{{0, 0, 1997, 1998, 1}, {5, 7, 9, 3, 255}};
    BackstitchList read;
    QString error;
    ASSERT_TRUE(DecodeBackstitches(EncodeBackstitches(lines), read, &error)) << error.toStdString();
    EXPECT_EQ(read, lines);
    ASSERT_TRUE(DecodeBackstitches(EncodeBackstitches({}), read));
    EXPECT_TRUE(read.empty());

    const QByteArray good = EncodeBackstitches(lines);
    QByteArray offGrid = EncodeBackstitches({{0, 0, 1999, 0, 1}});
    QByteArray noThread = EncodeBackstitches({{0, 0, 2, 0, 0}});
    QByteArray huge = good;
    huge[7] = char(0x7F);
    for (const QByteArray& bad :
         {good.left(good.size() - 1), QByteArray("BST2") + good.mid(4), offGrid, noThread, huge, QByteArray()}) {
        BackstitchList kept = lines;
        EXPECT_FALSE(DecodeBackstitches(bad, kept, &error));
        EXPECT_EQ(kept, lines);
    }
}

}  // namespace
}  // namespace bw::test
