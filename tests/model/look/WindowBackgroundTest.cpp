/*
 * Checks how a window background is made from a texture: the rectangle cut out for StretchCutOut,
 * the three paint methods and the plain fallback. It also checks the running average colour of a
 * texture, and how ComputeWindowColours picks background, text and grey. Each picks from system
 * colours, that average and description overrides, depending on inColour.
 */
#include <gtest/gtest.h>

#include "model/look/WindowBackground.h"

namespace bw {
namespace {

TEST(WindowBackground, CutOutHasTheWindowsProportions) {
    // A 400 x 800 window is twice as tall as wide, so the cut-out keeps the full 256 height and
    // takes 256 × 400 / 800 = 128 in width, anchored at the top left.
    EXPECT_EQ(CutOutSource(256, 256, 400, 800), QRect(0, 0, 128, 256));
    EXPECT_EQ(CutOutSource(256, 256, 800, 400), QRect(0, 0, 256, 128));
    EXPECT_EQ(CutOutSource(300, 200, 100, 100), QRect(0, 0, 300, 200));
    EXPECT_EQ(CutOutSource(256, 256, 0, 0), QRect(0, 0, 256, 256));
}

TEST(WindowBackground, MethodsCoverTheWindow) {
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(Qt::red);
    texture.setPixel(0, 0, qRgb(0, 0, 255));
    const QColor plain(10, 20, 30);
    // Tiles repeat at the texture's size.
    const QImage tiled = PaintBackground(texture, PaintMethod::Tile, QSize(10, 9), plain);
    // With a 4 x 4 tile, pixel (8, 4) maps to (0, 0), the blue one, and (9, 8) maps to (1, 0),
    // which is red.
    EXPECT_EQ(tiled.pixel(8, 4), qRgb(0, 0, 255));
    EXPECT_EQ(tiled.pixel(9, 8), qRgb(255, 0, 0));
    // The whole picture stretched leaves the last row and column.
    const QImage all = PaintBackground(texture, PaintMethod::StretchAll, QSize(10, 9), plain);
    // Only the last column (x = 9) and last row (y = 8) stay plain; (8, 7) is still covered by the
    // stretched picture.
    EXPECT_EQ(all.pixel(9, 3), plain.rgb());
    EXPECT_EQ(all.pixel(3, 8), plain.rgb());
    EXPECT_NE(all.pixel(8, 7), plain.rgb());
    const QImage cut = PaintBackground(texture, PaintMethod::StretchCutOut, QSize(10, 9), plain);
    EXPECT_NE(cut.pixel(9, 8), plain.rgb());
    // No texture: the plain colour.
    EXPECT_EQ(PaintBackground(QImage(), PaintMethod::Tile, QSize(3, 3), plain).pixel(2, 2), plain.rgb());
    // A texture of one pixel still tiles a large window.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::green);
    // Every window pixel maps to the tile's only pixel, since x % 1 and y % 1 are always 0.
    EXPECT_EQ(PaintBackground(dot, PaintMethod::Tile, QSize(50, 40), plain).pixel(49, 39), qRgb(0, 255, 0));
}

TEST(WindowBackground, AverageWeighsLaterPixelsMore) {
    QImage uniform(8, 8, QImage::Format_RGB32);
    uniform.fill(QColor(200, 100, 0));
    // Running halves from 0 settle just below an even value.
    EXPECT_EQ(TextureAverage(uniform, Qt::black), QColor(200, 100, 0));
    EXPECT_EQ(TextureAverage(QImage(), QColor(239, 239, 239)), QColor(238, 238, 238));
    // Pixel (7, 7) is read last and counts half.
    QImage last = uniform;
    last.fill(Qt::black);
    last.setPixel(7, 7, qRgb(255, 255, 255));
    // Halving the running value at each pixel, the last white pixel adds 255 / 2 ≈ 128. The first
    // one is halved 64 times and adds nothing.
    EXPECT_EQ(TextureAverage(last, Qt::black).red(), 128);
    last.fill(Qt::black);
    last.setPixel(0, 0, qRgb(255, 255, 255));
    EXPECT_EQ(TextureAverage(last, Qt::black).red(), 0);
}

TEST(WindowBackground, ColoursFollowInColourAndOverrides) {
    LookInputs in;
    in.average = QColor(20, 30, 40);
    in.systemBackground = QColor(240, 240, 240);
    in.systemText = QColor(1, 2, 3);
    in.systemGrey = QColor(120, 120, 120);
    // When inColour is false, the system colours are used and neither set flag is raised.
    LookColours c = ComputeWindowColours(in);
    EXPECT_EQ(c.background, in.systemBackground);
    EXPECT_EQ(c.text, in.systemText);
    EXPECT_FALSE(c.setBackground || c.setText);
    in.inColour = true;
    c = ComputeWindowColours(in);
    EXPECT_EQ(c.background, in.average);
    // The text colour follows the brightness of the background: 20, 30, 40 gets white, and 200,
    // 200, 200 gets black.
    EXPECT_EQ(c.text, QColor(255, 255, 255));  // a dark average takes white text
    in.average = QColor(200, 200, 200);
    EXPECT_EQ(ComputeWindowColours(in).text, QColor(0, 0, 0));
    // The override values hold red in the low byte, so 0x0000FF becomes red 255 and 0xFF0000
    // becomes blue. The overrides also win over the average.
    in.description.backColour = 0x0000FF;
    in.description.foreColour = 0xFF0000;
    in.description.greyColour = 0x00FF00;
    c = ComputeWindowColours(in);
    EXPECT_EQ(c.background, QColor(255, 0, 0));
    EXPECT_EQ(c.text, QColor(0, 0, 255));
    EXPECT_EQ(c.grey, QColor(0, 255, 0));
    EXPECT_EQ(Luma(QColor(255, 255, 255)), 255);
}

}  // namespace
}  // namespace bw
