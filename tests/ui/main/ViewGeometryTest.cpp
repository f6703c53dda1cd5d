#include <gtest/gtest.h>

#include <QImage>

#include "image/ColourSpace.h"
#include "ui/main/PixelTransfer.h"
#include "ui/main/ViewGeometry.h"

using namespace bw;

namespace {

// A client area of 900 x 660 px at 15 twips per pixel with the glass on: the view may use
// 900 - 40 - 220 = 640 px across and 660 - 40 = 620 px down, starting at (20, 20).
ViewLayoutInput Client(int w, int h, int zoom, bool converted = false) {
    ViewLayoutInput in;
    in.clientWidth = 900;
    in.clientHeight = 660;
    in.magnifier = true;
    in.converted = converted;
    in.pictureWidth = w;
    in.pictureHeight = h;
    in.zoom = zoom;
    return in;
}

}  // namespace

TEST(ViewLayout, ZoomModesScaleUpToTheAvailableArea) {
    struct Case {
        const char* name;
        ViewLayoutInput in;
        QRect view;
        float scale;
    };
    const Case cases[] = {
        // Extents fills the width (640 / 200) and is centred down.
        {"extents", Client(200, 100, 0), QRect(20, 170, 640, 320), 3.2f},
        {"100%", Client(200, 100, 1), QRect(240, 280, 200, 100), 1.0f},
        {"150%", Client(200, 100, 2), QRect(190, 255, 300, 150), 1.5f},
        {"200% of a small picture is twice its size", Client(200, 100, 3), QRect(140, 230, 400, 200), 2.0f},
        // Larger than the area: every fixed zoom gives the fitted view of Extents (the top,
        // 252.5 px, rounds to the even 252).
        {"100% of a large picture", Client(1280, 310, 1), QRect(20, 252, 640, 155), 0.5f},
        {"extents of a large picture", Client(1280, 310, 0), QRect(20, 252, 640, 155), 0.5f},
        // A converted pattern leaves room for the frame: 26 px each side, 35 px top and bottom.
        {"converted at 200%", Client(100, 50, 3, true), QRect(214, 245, 252, 170), 2.0f},
    };
    for (const Case& c : cases) {
        const ViewLayout l = LayoutView(c.in);
        EXPECT_EQ(l.view, c.view) << c.name;
        EXPECT_FLOAT_EQ(l.displayScale, c.scale) << c.name;
        const int mx = c.in.converted ? 26 : 0, my = c.in.converted ? 35 : 0;
        EXPECT_EQ(l.picture, QRect(mx, my, c.view.width() - 2 * mx, c.view.height() - 2 * my)) << c.name;
    }
}

TEST(ViewLayout, TheRightHandColumnFollowsTheGlassAndTheSelectionPanel) {
    ViewLayoutInput in = Client(200, 100, 0);
    ViewLayout l = LayoutView(in);
    EXPECT_EQ(l.columnLeft, 900 - 220);
    EXPECT_EQ(l.glassTop, 20);
    EXPECT_EQ(l.panelTop, 240);
    in.magnifier = false;
    in.selectionTool = true;
    l = LayoutView(in);
    EXPECT_EQ(l.glassTop, 40);
    EXPECT_EQ(l.panelTop, 40);
    // Without glass and pattern the view may use the whole width: 860 x 600 px.
    EXPECT_EQ(l.view, QRect(20, 125, 860, 430));
}

TEST(ViewLayout, NoPictureGivesNoView) {
    const ViewLayout l = LayoutView(Client(0, 0, 0));
    EXPECT_TRUE(l.view.isEmpty());
    EXPECT_EQ(l.displayScale, 0.0f);
}

TEST(StitchGrid, LinesAppearByStitchSize) {
    struct Case {
        const char* name;
        int pxPerStitch;
        int singles, tenths;  // vertical lines of a 20-stitch-wide pattern
    };
    const Case cases[] = {{"2 px: tenth lines only", 2, 0, 3},
                          {"4 px: single and tenth lines", 4, 18, 3},
                          {"3 px is not above 3", 3, 0, 3}};
    for (const Case& c : cases) {
        const int w = 20 * c.pxPerStitch + 52, h = 20 * c.pxPerStitch + 70;
        const auto lines = StitchGridLines(w, h, 20, 20);
        int singles = 0, tenths = 0;
        bool tenthSeen = false;
        for (const GridLine& l : lines) {
            if (!l.vertical) continue;
            (l.tenth ? tenths : singles)++;
            if (l.tenth) tenthSeen = true;
            else EXPECT_FALSE(tenthSeen) << c.name << ": tenth lines are drawn over the single ones";
            EXPECT_EQ(l.start, 35) << c.name;
            EXPECT_EQ(l.length, 20 * c.pxPerStitch + 1) << c.name;
        }
        EXPECT_EQ(singles, c.singles) << c.name;
        EXPECT_EQ(tenths, c.tenths) << c.name;
    }
    // The tenth lines of the 2 px grid lie on every twentieth pixel from the frame margin.
    std::vector<int> xs, ys;
    for (const GridLine& l : StitchGridLines(92, 110, 20, 20)) (l.vertical ? xs : ys).push_back(l.pos);
    EXPECT_EQ(xs, (std::vector<int>{26, 46, 66}));
    EXPECT_EQ(ys, (std::vector<int>{35, 55, 75}));
    // Below 0.3 px per stitch there is no grid at all.
    EXPECT_TRUE(StitchGridLines(52 + 250, 70 + 250, 999, 999).empty());
}

TEST(Magnifier, SourceSquareForEachFactor) {
    const int spans[] = {100, 67, 50, 40, 33, 29, 25, 22, 20};
    for (int m = 1; m <= 9; ++m) EXPECT_EQ(MagnifierSpan(m), spans[m - 1]) << m;
    // Half of 67 is 33.5, rounded to the even 34; the corner is rounded the same way.
    EXPECT_EQ(MagnifierOrigin(100, 50, 2), QPoint(66, 16));
    EXPECT_EQ(MagnifierOrigin(10.5f, 11.5f, 3), QPoint(-14, -14));
}

TEST(Progress, RedrawsOnlyWhenTheWidthInPixelsChanges) {
    float last = -1;
    struct Step {
        float fraction;
        bool redraw;
        int width;
    };
    const Step steps[] = {{0.0f, true, 0},   {0.001f, false, 0}, {0.01f, true, 2},   {0.011f, false, 2},
                          {0.5f, true, 100}, {2.0f, true, 200},  {1.0f, false, 200}, {-1.0f, true, 0}};
    for (const Step& s : steps) {
        int width = -5;
        EXPECT_EQ(AdvanceProgress(last, s.fraction, 200, width), s.redraw) << s.fraction;
        EXPECT_EQ(width, s.width) << s.fraction;
    }
}

TEST(FramePieces, EdgesEveryHundredPixelsThenCorners) {
    const auto pieces = FramePieces(252, 170);
    // x = 0, 100, 200 for top and bottom; y = 0, 100 for left and right; four corners last.
    ASSERT_EQ(pieces.size(), 6u + 4u + 4u);
    EXPECT_EQ(pieces[1].at, QPoint(0, 135));
    EXPECT_EQ(pieces[1].source, QRect(26, 135, 100, 35));
    EXPECT_EQ(pieces[7].at, QPoint(226, 0));
    EXPECT_EQ(pieces[7].source, QRect(125, 26, 26, 100));  // the right edge starts at y = 26
    EXPECT_EQ(pieces[10].source, QRect(0, 0, 26, 35));
    EXPECT_EQ(pieces[13].at, QPoint(226, 135));
    EXPECT_EQ(pieces[13].source, QRect(125, 135, 26, 35));
}

TEST(FrameChooser, SixFramesInEachOfTwoRows) {
    struct Case {
        double x, y;
        int frame;
    };
    const Case cases[] = {{0, 0, 0},   {499, 0, 0},      {500, 0, 1},     {2999, 562, 5},
                          {0, 563, 6}, {2999, 1124, 11}, {3000, 1125, 11}};
    for (const Case& c : cases) EXPECT_EQ(FrameAt(c.x, c.y, 3000, 1125), c.frame) << c.x << "," << c.y;
}

TEST(PaletteRows, RowsThatFitNeverNegative) {
    // 10000 tw client, panel at 300, chooser 1125: (10000 - 300 - 660 - 1125) / 195 = 40.6.
    EXPECT_EQ(PaletteRows(12, 10000, 300, 1125), 12);
    EXPECT_EQ(PaletteRows(255, 10000, 300, 1125), 40);
    EXPECT_EQ(PaletteRows(12, 1000, 3600, 1125), 0);
}

TEST(PixelTransfer, ReplaceColourSwapsTheNewColourAndReportsEachRow) {
    PixelBuffer p(3, 2, 0x00FF00FF);
    p.At(2, 1) = 0x00FF00FE;
    p.At(3, 2) = 0x00123456;
    std::vector<float> progress;
    ReplaceColour(p, 0x00FF00FF, 0x00332211, [&](float f) { progress.push_back(f); });
    const std::vector<PixelColour> expected = {0x112233, 0xFF00FE, 0x112233, 0x112233, 0x112233, 0x123456};
    EXPECT_EQ(p.pixels, expected);
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));

    // On a surface: the logo's key colour 0xFF00FF becomes the window colour given.
    QImage logo(2, 1, QImage::Format_ARGB32);
    logo.setPixel(0, 0, qRgb(255, 0, 255));
    logo.setPixel(1, 0, qRgb(1, 2, 3));
    ReplaceColour(logo, 0xFF00FF, 0x00CC8844);
    EXPECT_EQ(logo.pixel(0, 0), qRgb(0x44, 0x88, 0xCC));
    EXPECT_EQ(logo.pixel(1, 0), qRgb(1, 2, 3));
}

TEST(PixelTransfer, ReadAndWriteKeepEveryPixel) {
    PixelBuffer p(4, 3);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<PixelColour>(i * 0x0A1B2C);
    for (auto& v : p.pixels) v &= 0xFFFFFF;
    QImage surface;
    WritePixels(surface, p);
    EXPECT_EQ(surface.size(), QSize(4, 3));
    EXPECT_EQ(ReadPixels(surface), p);
    EXPECT_TRUE(ReadPixels(QImage()).Empty());
}

TEST(PixelTransfer, StretchRepeatsOrDropsWholePixels) {
    PixelBuffer p(2, 2);
    p.pixels = {0x000001, 0x000002, 0x000003, 0x000004};
    QImage dest(6, 5, QImage::Format_RGB32);
    dest.fill(0);
    StretchInto(dest, QRect(1, 1, 4, 4), p);
    auto at = [&](int x, int y) { return dest.pixel(x, y) & 0xFFFFFF; };
    const unsigned rows[5][6] = {
        {0, 0, 0, 0, 0, 0}, {0, 1, 1, 2, 2, 0}, {0, 1, 1, 2, 2, 0}, {0, 3, 3, 4, 4, 0}, {0, 3, 3, 4, 4, 0}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(at(x, y), rows[y][x]) << x << "," << y;
    // Shrinking takes the pixel under each destination pixel's centre; the target may reach
    // past the image.
    PixelBuffer wide(6, 1);
    wide.pixels = {10, 11, 12, 13, 14, 15};
    QImage small(3, 1, QImage::Format_RGB32);
    StretchInto(small, QRect(-1, 0, 4, 1), wide);
    EXPECT_EQ(small.pixel(0, 0) & 0xFFFFFF, 12u);
    EXPECT_EQ(small.pixel(2, 0) & 0xFFFFFF, 15u);
}

TEST(ColourSpace, SwatchLinesAreTheColourWithItsLumaLoweredBy16) {
    struct Case {
        WindowColour in, out;
    };
    const Case cases[] = {{0xFFFFFF, 0xEFEFEF},
                          {0x000000, 0x000000},
                          {0x808080, 0x707070},
                          // Pure red: Y 76, Cb 85, Cr 255; back with Y 60 gives (238, 0, 0).
                          {0x0000FF, 0x0000EE}};
    for (const Case& c : cases) EXPECT_EQ(DarkenWindowColour(c.in), c.out) << std::hex << c.in;
}
