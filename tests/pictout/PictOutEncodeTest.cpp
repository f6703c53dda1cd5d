// GIF and JPEG output through the converter's command lines "IN -g --o OUT" and
// "IN -j --jqQ --o OUT", read back with Qt's decoders.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "ConverterRunner.h"

using namespace bw;
using namespace bw::test;

namespace {

// Each Convert call rewrites in.bmp. Results have their own names, so several can sit side by side
// in one test.
class PictOutEncodeTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString in_ = dir_.filePath(QStringLiteral("in.bmp"));

    // Failures are only EXPECTed, so the path is still returned and the test goes on to read
    // whatever was written.
    QString Convert(const PixelBuffer& picture, const QStringList& switches, const QString& outName) {
        EXPECT_TRUE(WriteBmp(in_, picture));
        const QString out = dir_.filePath(outName);
        const ConverterRun run = RunConverter(QStringList{in_} + switches + QStringList{QStringLiteral("--o"), out});
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return out;
    }
    QString Gif(const PixelBuffer& picture) {
        return Convert(picture, {QStringLiteral("-g")}, QStringLiteral("out.gif"));
    }
    // The quality goes into the switch, so 90 becomes "--jq90". The name parameter keeps earlier
    // files when sizes are compared.
    QString Jpeg(const PixelBuffer& picture, int quality, const QString& name = QStringLiteral("out.jpg")) {
        return Convert(picture, {QStringLiteral("-j"), QStringLiteral("--jq%1").arg(quality)}, name);
    }
};

}  // namespace

// The picture has ten colours: the fill, seven reds that differ only in the blue byte, the marker
// row, and one white pixel. They fit in a GIF palette, so the result must match exactly.
TEST_F(PictOutEncodeTest, GifOfFewColoursIsExact) {
    PixelBuffer picture(7, 5, 0x00102030);
    for (int x = 0; x < 7; ++x) picture.At0(x, 1) = 0x00FF0000 | x, picture.At0(x, 3) = BackgroundMarker;
    picture.At0(6, 4) = 0x00FFFFFF;
    EXPECT_TRUE(SamePicture(ReadWithQt(Gif(picture)), picture));

    const PixelBuffer one(1, 1, 0x00ABCDEF);
    EXPECT_TRUE(SamePicture(ReadWithQt(Gif(one)), one));
}

// The twenty marker pixels must come back exactly, and the remaining colours must fit in the other
// 255 palette places, with a small mean error.
TEST_F(PictOutEncodeTest, GifOfManyColoursIsReducedTo256) {
    PixelBuffer picture = Photo(64, 48, 0);
    for (int x = 10; x < 30; ++x) picture.At0(x, 20) = BackgroundMarker;
    ASSERT_GT(ColoursBesidesMarker(picture).size(), 256u);
    const PixelBuffer result = ReadWithQt(Gif(picture));
    ASSERT_EQ(result.width, 64);
    ASSERT_EQ(result.height, 48);
    EXPECT_LE(ColoursBesidesMarker(result).size(), 255u);  // the marker holds the 256th place
    for (int x = 10; x < 30; ++x) EXPECT_EQ(result.At0(x, 20), BackgroundMarker);
    EXPECT_LT(MeanChannelDifference(picture, result), 4.5);
}

TEST_F(PictOutEncodeTest, JpegKeepsSizeAndColoursAndFollowsTheQuality) {
    const PixelBuffer picture = Photo(64, 48, 0);
    const PixelBuffer result = ReadWithQt(Jpeg(picture, 90));
    ASSERT_EQ(result.width, 64);
    ASSERT_EQ(result.height, 48);
    EXPECT_LT(MeanChannelDifference(picture, result), 2.0);

    // A lower quality must give a smaller file for the same picture.
    const qint64 low = QFileInfo(Jpeg(picture, 10, QStringLiteral("low.jpg"))).size();
    const qint64 high = QFileInfo(Jpeg(picture, 95, QStringLiteral("high.jpg"))).size();
    EXPECT_LT(low, high);
    // Qualities outside 1..100 are clamped, not refused.
    EXPECT_EQ(QFileInfo(Jpeg(picture, 0, QStringLiteral("zero.jpg"))).size(),
              QFileInfo(Jpeg(picture, 1, QStringLiteral("one.jpg"))).size());
    EXPECT_EQ(QFileInfo(Jpeg(picture, 500, QStringLiteral("big.jpg"))).size(),
              QFileInfo(Jpeg(picture, 100, QStringLiteral("hundred.jpg"))).size());
}

// A one-pixel JPEG still decodes to one pixel, and its green channel must be within 3 of the
// middle grey 0x80.
TEST_F(PictOutEncodeTest, JpegOfOnePixel) {
    const PixelBuffer result = ReadWithQt(Jpeg(PixelBuffer(1, 1, 0x00808080), 90));
    ASSERT_EQ(result.width, 1);
    ASSERT_EQ(result.height, 1);
    EXPECT_NEAR(Channel(result.pixels[0], 8), 0x80, 3);
}
