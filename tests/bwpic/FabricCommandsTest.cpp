// bwpic auto takes its picture in as Open picture does: a transparent PNG gives bare fabric where
// it is transparent, and a photo's own pixels of the marker colour are stitched like any other.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "model/exchange/Chart.h"
#include "model/picture/PictureFiles.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Runs bwpic auto on the picture at in, with at most 40 pixels a side and 8 colours, writing
// out.uxs into dir, then reads that pattern file back into a Chart. Failures are only recorded
// with EXPECT, so the caller still gets a chart, possibly empty, and checks its size with ASSERT.
Chart AutoChart(const QString& in, const QTemporaryDir& dir) {
    const QString out = dir.filePath(QStringLiteral("out.uxs"));
    const CommandResult r = RunBwpic({QStringLiteral("auto"), in, out, QStringLiteral("--max-side"),
                                      QStringLiteral("40"), QStringLiteral("--colours"), QStringLiteral("8")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    Chart chart;
    EXPECT_TRUE(ChartFromPatternFile(ReadFile(out), chart));
    return chart;
}

}  // namespace

TEST(BwpicFabric, AutoOnATransparentPngGivesBareFabricWhereItIsTransparent) {
    QTemporaryDir dir;
    const PixelBuffer photo = Photo(40, 30);
    QImage image(40, 30, QImage::Format_ARGB32);
    // The opaque block covers x 10 to 29 and y 8 to 21, 20 by 14 cells in the middle of the 40 by
    // 30 picture. Every other pixel is red with alpha 0, so only the alpha tells the transparent
    // part apart.
    const auto inside = [](int x, int y) { return x >= 10 && x < 30 && y >= 8 && y < 22; };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, inside(x, y) ? 0xFF000000u | photo.At0(x, y) : qRgba(200, 30, 30, 0));
    const QString in = dir.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(image.save(in, "PNG"));
    const Chart chart = AutoChart(in, dir);
    // The picture already fits in 40 pixels a side, so the chart keeps one cell per pixel and
    // cells can be matched to pixels directly.
    ASSERT_EQ(chart.width, 40);
    ASSERT_EQ(chart.height, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_EQ(chart.At(x, y) == 0, !inside(x, y)) << x << "," << y;
}

TEST(BwpicFabric, AutoStitchesAPhotosOwnMarkerColouredPixels) {
    QTemporaryDir dir;
    PixelBuffer photo = Photo(40, 30);
    // Sets every third pixel of row 12, from x 5 to x 32, ten pixels in all, to BackgroundMarker.
    // A BMP has no alpha, so these are plain photo colours.
    for (int x = 5; x < 35; x += 3) photo.At0(x, 12) = BackgroundMarker;
    const QString in = dir.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(WriteBmp(in, photo));
    const Chart chart = AutoChart(in, dir);
    ASSERT_EQ(chart.width, 40);
    // Index 0 counts the bare-fabric cells. Zero means the marker-coloured pixels were stitched
    // like the rest.
    EXPECT_EQ(chart.StitchCounts()[0], 0);
}
