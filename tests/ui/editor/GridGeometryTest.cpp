// The arithmetic of the editor's grid and its drawing: how many cells fit, where a centred view
// starts, which cell lies under the pointer, and what an empty cell shows in each style.
#include <gtest/gtest.h>

#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "ui/editor/EditorGrid.h"
#include "ui/editor/GridGeometry.h"

namespace bw::test {
namespace {

TEST(EditorGridGeometry, CellsThatFitTheViewAndTheFirstCellOfAView) {
    struct Case {
        int view, cell, grid, pattern;
        int columns, width;
    };
    const Case cases[] = {
        {100, 8, 1, 999, 11, 100},  // 11 x 9 + 1: the closing line fits exactly
        {99, 8, 1, 999, 10, 91},    // one pixel short of it: a cell less
        {100, 8, 0, 999, 12, 96},   // no lines: whole cells only
        {100, 1, 3, 30, 30, 61},    // never more than the pattern has
        {10, 32, 2, 50, 0, 1},
    };
    for (const Case& c : cases) {
        const GridFit f = FitGrid(c.view, c.view, c.cell, c.grid, c.pattern, c.pattern);
        EXPECT_EQ(f.columns, c.columns) << c.view << " / " << c.cell;
        EXPECT_EQ(f.width, c.width) << c.view << " / " << c.cell;
        EXPECT_EQ(f.halfColumns, c.columns / 2);
    }
    // Centred: (100 - 45) / 2 = 27.5 goes to 28, (100 - 47) / 2 = 26.5 to 26, never below 1.
    EXPECT_EQ(CentredFirst(100, 45), 28);
    EXPECT_EQ(CentredFirst(100, 47), 26);
    EXPECT_EQ(CentredFirst(20, 20), 1);
    // Keeping the centre stays within the pattern; the shifted one follows a new margin.
    EXPECT_EQ(KeptFirst(50, 10, 0, 100, 20), 40);
    EXPECT_EQ(KeptFirst(95, 10, 0, 100, 20), 81);
    EXPECT_EQ(KeptFirst(3, 10, 5, 100, 20), 1);
    EXPECT_EQ(KeptFirst(50, 10, 5, 100, 20), 45);
}

TEST(EditorGridGeometry, TheCellUnderThePointerAndItsPlace) {
    const GridFit f = FitGrid(200, 200, 12, 3, 10, 10);  // 10 cells of 13 and the closing line
    int a = -1, b = -1;
    ASSERT_TRUE(CellUnder(f, QPoint(13, 26), a, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(CellRect(f, 1, 2), QRect(14, 27, 12, 12));
    // The closing line after the last cell, and points off the grid, are no cell.
    EXPECT_FALSE(CellUnder(f, QPoint(130, 5), a, b));
    EXPECT_FALSE(CellUnder(f, QPoint(-3, 5), a, b));
    const GridFit flat = FitGrid(200, 200, 12, 0, 10, 10);
    EXPECT_EQ(CellRect(flat, 1, 2), QRect(12, 24, 12, 12));
}

TEST(EditorGridGeometry, EmptyCellsShowTheFabricBehindStitchesAndTheMarkerWhenFlat) {
    PatternModel model;
    model.Threads.resize(2);
    model.Threads[1].Colours = {0x0000FF, -1};
    model.PatternWidth = 4;
    model.PatternHeight = 1;
    PixelBuffer picture(4, 1, BackgroundMarker);
    SetStitch(model, picture, 2, 1, 1);
    GridLook look;
    look.gridMode = 0;
    look.fabricTile = QImage(3, 3, QImage::Format_RGB32);
    look.fabricTile.fill(qRgb(10, 20, 30));
    for (int style : {0, 2}) {
        // Zoom level 1: one-pixel flat cells whatever the style.
        look.style = style;
        look.cellSize = 1;
        look.strip = BuildCellStrip(1, style, 1, {0x0000FF}, QString());
        const GridFit fit = FitGrid(100, 100, 1, 0, 4, 1);
        QImage out, fabric;
        RenderGrid(out, fabric, model, fit, 1, 1, look);
        EXPECT_EQ(out.pixel(1, 0), qRgb(255, 0, 0)) << style;
        EXPECT_EQ(out.pixel(0, 0), style == 0 ? qRgb(255, 254, 255) : qRgb(10, 20, 30)) << style;
        // An emptied cell takes the fabric back (or the empty cell's picture when flat).
        RenderCell(out, fabric, fit, 1, 0, 0, look);
        EXPECT_EQ(out.pixel(1, 0), out.pixel(0, 0)) << style;
    }
}

}  // namespace
}  // namespace bw::test
