#include <gtest/gtest.h>

#include "image/ColourSpace.h"
#include "ui/common/SwatchList.h"

using namespace bw;

namespace {

// At 15 twips per pixel a row is 13 px: the swatch box fills its first 12 rows, 29 px wide,
// with its two darker lines at 4 and 8 px.
constexpr int Pitch = 13;
const QColor Back(0xF0, 0xF0, 0xF0);

struct Column {
    SwatchColumn column;
    std::vector<long long> colours;
    int rows = 4;

    std::optional<SwatchDraw> Update(int top, int slot = 0, RealisticSwatch realistic = {}) {
        const SwatchPaint paint{15, 15, QSize(200, rows * Pitch + 4), Back, std::move(realistic)};
        return UpdateSwatchColumn(
            column, slot, top, static_cast<int>(colours.size()), rows, [this](int i) { return colours.at(i); }, paint);
    }
    // The colour of row i's swatch (red in the low byte), or -1 for the background.
    long long Shown(int row, int dy = 1) const {
        const QRgb p = column.image.pixel(10, row * Pitch + dy);
        if (QColor(p) == Back) return -1;
        return qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
    }
    std::vector<long long> ShownRows() const {
        std::vector<long long> out;
        for (int i = 0; i < rows; ++i) out.push_back(Shown(i));
        return out;
    }
};

std::vector<long long> Colours(int n) {
    std::vector<long long> c;
    for (int i = 0; i < n; ++i) c.push_back(0x102030 + i * 0x0A0B05);
    return c;
}

}  // namespace

TEST(SwatchColumn, ScrollingByOneRowDrawsOneSwatchLargerJumpsDrawAll) {
    Column c;
    c.colours = Colours(10);
    struct Step {
        int top;
        bool changed, full;
        int first, last;
        int firstShown;  // the item shown in row 0 afterwards
    };
    const Step steps[] = {
        {0, true, true, 0, 3, 0},                                // a fresh list draws every visible row
        {0, false, false, 0, -1, 0},                             // not scrolled: nothing
        {1, true, false, 3, 3, 1},                               // down by one: shift up, draw the new last row
        {2, true, false, 3, 3, 2},   {1, true, false, 0, 0, 1},  // up by one: shift down, draw the new top row
        {5, true, true, 0, 3, 5},                                // a jump (dragging the scroll box)
        {6, true, false, 3, 3, 6},                               // the last rows of the list
    };
    for (const Step& s : steps) {
        const auto drawn = c.Update(s.top);
        ASSERT_EQ(drawn.has_value(), s.changed) << "top " << s.top;
        if (drawn) {
            EXPECT_EQ(drawn->full, s.full) << "top " << s.top;
            EXPECT_EQ(drawn->first, s.first) << "top " << s.top;
            EXPECT_EQ(drawn->last, s.last) << "top " << s.top;
        }
        const std::vector<long long> expected(c.colours.begin() + s.firstShown, c.colours.begin() + s.firstShown + 4);
        EXPECT_EQ(c.ShownRows(), expected) << "top " << s.top;
    }
}

TEST(SwatchColumn, RowsWithoutItemsOrColourStayEmpty) {
    Column c;
    c.colours = {0x0000FF, -1};
    const auto drawn = c.Update(0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->last, 1);  // two items in four rows
    EXPECT_EQ(c.ShownRows(), (std::vector<long long>{0x0000FF, -1, -1, -1}));
    // The lines across the swatch are the colour darkened.
    EXPECT_EQ(c.Shown(0, 4), static_cast<long long>(DarkenWindowColour(0x0000FF)));
    EXPECT_EQ(c.Shown(0, 8), static_cast<long long>(DarkenWindowColour(0x0000FF)));
    EXPECT_EQ(c.Shown(0, 12), -1);  // the gap between swatches

    // A row without colour scrolled in by one row is cleared, not left as the shifted swatch.
    c.colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, -1};
    c.column.topRow = -1;
    c.Update(0);
    c.Update(1);
    EXPECT_EQ(c.ShownRows(), (std::vector<long long>{0x00FF00, 0xFF0000, 0x00FFFF, -1}));

    // An emptied list takes its swatches with it, once.
    c.colours.clear();
    ASSERT_TRUE(c.Update(0));
    EXPECT_EQ(c.ShownRows(), (std::vector<long long>{-1, -1, -1, -1}));
    EXPECT_FALSE(c.Update(0));
}

TEST(SwatchColumn, TheConversionDialogAlwaysDrawsEveryRow) {
    Column c;
    c.colours = Colours(10);
    c.Update(0, 1);
    const auto drawn = c.Update(1, 1);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->full);
    EXPECT_EQ(drawn->last, 3);
}

TEST(SwatchColumn, RealisticSwatchesAreCopiedFromTheRenderer) {
    Column c;
    c.colours = {0x123456};
    std::vector<WindowColour> asked;
    c.Update(0, 0, [&](WindowColour colour) {
        asked.push_back(colour);
        QImage swatch(40, 20, QImage::Format_RGB32);
        swatch.fill(QColor(9, 8, 7));
        return swatch;
    });
    EXPECT_EQ(asked, (std::vector<WindowColour>{0x123456}));
    EXPECT_EQ(c.Shown(0, 4), 0x070809);  // the whole row pitch, lines and all, from the renderer
    EXPECT_EQ(c.Shown(0, 12), 0x070809);
}

TEST(KeepRowInView, TheSelectedRowNeverSitsAtAnEdgeWithMoreBeyond) {
    struct Case {
        int selected, top, count, fit, newTop;
    };
    const Case cases[] = {
        {-1, 3, 20, 5, 3},                      // nothing selected
        {7, 3, 20, 5, 4},                       // the last fully visible row: down by one
        {6, 3, 20, 5, 3},                       // inside
        {3, 3, 20, 5, 2},                       // the top row: up by one
        {0, 0, 20, 5, 0},                       // the first row at the top: nothing above
        {19, 15, 20, 5, 15},                    // the last row of the list: nothing beyond
        {4, 0, 20, 5, 1},    {2, 2, 20, 1, 2},  // a single visible row would lose the selection
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepRowInViewTop(c.selected, c.top, c.count, c.fit), c.newTop) << c.selected << " at top " << c.top;
}

TEST(SetListTabStop, TabStopInDialogUnitsBehindTheWidestKey) {
    struct Case {
        double key, space;
        int units;
    };
    // n = round(key / space); units = 8 x whole part of (n / 4 + 1.5).
    const Case cases[] = {{0, 60, 8}, {60, 60, 8}, {180, 60, 16}, {300, 60, 16}, {330, 60, 24}, {600, 60, 32}};
    for (const Case& c : cases) EXPECT_EQ(TabStopDialogUnits(c.key, c.space), c.units) << c.key;
}
