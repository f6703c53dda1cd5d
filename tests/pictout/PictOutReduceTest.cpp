// Colour and grey reduction through the converter's command line "IN -w --o OUT --cN [--g]".
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ConverterRunner.h"

using namespace bw;
using namespace bw::test;

namespace {

class PictOutReduceTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString in_ = dir_.filePath(QStringLiteral("in.bmp"));
    QString out_ = dir_.filePath(QStringLiteral("out.bmp"));

    // Writes the picture, reduces it and returns the result (empty when the run failed).
    PixelBuffer Reduce(const PixelBuffer& picture, int count, bool grey = false) {
        EXPECT_TRUE(WriteBmp(in_, picture));
        QStringList args{in_, QStringLiteral("-w"), QStringLiteral("--o"), out_, QStringLiteral("--c%1").arg(count)};
        if (grey) args << QStringLiteral("--g");
        const ConverterRun run = RunConverter(args);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return ReadBmp(out_);
    }
};

// A photo with a block of fabric and a few lone marker pixels.
PixelBuffer PhotoWithMarker() {
    PixelBuffer picture = Photo(48, 32);
    for (int y = 5; y < 12; ++y)
        for (int x = 4; x < 20; ++x) picture.At0(x, y) = BackgroundMarker;
    picture.At0(0, 0) = picture.At0(47, 31) = picture.At0(30, 17) = BackgroundMarker;
    return picture;
}

// Marker pixels stay exactly where they were, and no other pixel turns into one.
void ExpectMarkersKept(const PixelBuffer& before, const PixelBuffer& after) {
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            ASSERT_EQ(before.At0(x, y) == BackgroundMarker, after.At0(x, y) == BackgroundMarker)
                << "at (" << x << ", " << y << ")";
}

PixelColour Grey(int v) { return static_cast<PixelColour>(v) * 0x010101; }

}  // namespace

TEST_F(PictOutReduceTest, StaysWithinTheCountKeepsSizeAndMarkers) {
    const PixelBuffer picture = PhotoWithMarker();
    ASSERT_GT(ColoursBesidesMarker(picture).size(), 256u);
    for (int count : {1, 2, 3, 17, 60, 255, 256}) {
        SCOPED_TRACE(count);
        const PixelBuffer result = Reduce(picture, count);
        ASSERT_EQ(result.width, picture.width);
        ASSERT_EQ(result.height, picture.height);
        EXPECT_LE(ColoursBesidesMarker(result).size(), static_cast<std::size_t>(count));
        ExpectMarkersKept(picture, result);
    }
}

TEST_F(PictOutReduceTest, MarkerTakesNoPlaceFromTheCount) {
    // Three colours and fabric, reduced to three: nothing needs to change.
    PixelBuffer picture(6, 4, 0x00C81E1E);
    for (int x = 0; x < 6; ++x) picture.At0(x, 1) = 0x001EC81E, picture.At0(x, 2) = 0x001E1EC8;
    picture.At0(2, 3) = picture.At0(3, 3) = BackgroundMarker;
    EXPECT_TRUE(SamePicture(Reduce(picture, 3), picture));
    EXPECT_TRUE(SamePicture(Reduce(picture, 256), picture));

    const PixelBuffer two = Reduce(picture, 2);
    EXPECT_EQ(ColoursBesidesMarker(two).size(), 2u);
    ExpectMarkersKept(picture, two);
}

TEST_F(PictOutReduceTest, ColoursBesideTheMarkerNeverMergeIntoIt) {
    // Reduced to one colour, white and (255, 253, 255) average to the marker colour itself.
    PixelBuffer picture(8, 8, 0x00FFFFFF);
    for (int i = 0; i < 32; ++i) picture.pixels[i] = 0x00FFFDFF;
    const PixelBuffer result = Reduce(picture, 1);
    ASSERT_EQ(result.pixels.size(), picture.pixels.size());
    EXPECT_EQ(ColoursBesidesMarker(result).size(), 1u);
    ExpectMarkersKept(picture, result);
}

TEST_F(PictOutReduceTest, WellSeparatedColourGroupsKeepTheirColours) {
    // Four groups of nearby colours in a scattered layout: each pixel must end near its group's
    // centre, whatever channel it is strong in.
    const PixelColour centres[4] = {0x00C8141E, 0x0014B428, 0x001E28D2, 0x00303030};
    PixelBuffer picture(32, 32);
    std::vector<int> group(picture.pixels.size());
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        group[i] = static_cast<int>((state >> 28) & 3);
        const int jitter = static_cast<int>((state >> 8) % 9) - 4;
        PixelColour c = 0;
        for (int shift : {16, 8, 0}) c = c << 8 | static_cast<PixelColour>(Channel(centres[group[i]], shift) + jitter);
        picture.pixels[i] = c;
    }
    const PixelBuffer result = Reduce(picture, 4);
    ASSERT_EQ(result.pixels.size(), picture.pixels.size());
    for (std::size_t i = 0; i < result.pixels.size(); ++i)
        for (int shift : {16, 8, 0})
            ASSERT_NEAR(Channel(result.pixels[i], shift), Channel(centres[group[i]], shift), 5)
                << "pixel " << i << " channel shift " << shift;
}

TEST_F(PictOutReduceTest, GradientBecomesBandsWithoutDithering) {
    // Every pixel takes its nearest colour, so a ramp turns into solid bands: all rows alike and
    // one change of colour per band border.
    PixelBuffer picture(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) picture.At0(x, y) = static_cast<PixelColour>(x * 4) << 16 | 0x2040;
    const PixelBuffer result = Reduce(picture, 4);
    ASSERT_EQ(result.pixels.size(), picture.pixels.size());
    int changes = 0;
    for (int x = 1; x < 64; ++x) changes += result.At0(x, 0) != result.At0(x - 1, 0);
    EXPECT_EQ(changes, 3);
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(result.At0(x, y), result.At0(x, 0)) << "at (" << x << ", " << y << ")";
}

TEST_F(PictOutReduceTest, GreyGivesOnlyGreyShadesWithinTheCount) {
    const PixelBuffer picture = PhotoWithMarker();
    for (int count : {1, 2, 5, 256}) {
        SCOPED_TRACE(count);
        const PixelBuffer result = Reduce(picture, count, true);
        ASSERT_EQ(result.width, picture.width);
        ASSERT_EQ(result.height, picture.height);
        ExpectMarkersKept(picture, result);
        const auto shades = ColoursBesidesMarker(result);
        EXPECT_LE(shades.size(), static_cast<std::size_t>(count));
        for (PixelColour c : shades) EXPECT_EQ(c, Grey(Channel(c, 0))) << std::hex << c;
    }
}

TEST_F(PictOutReduceTest, GreyUsesTheRoundedLuma) {
    // With room for every shade, each pixel becomes 0.299 R + 0.587 G + 0.114 B rounded, halves to even.
    struct Case {
        PixelColour colour;
        int luma;
    };
    const Case cases[] = {
        {0x00FF0000, 76},  {0x0000FF00, 150}, {0x000000FF, 29}, {0x000A141E, 18}, {0x000000FA, 28},  // 28.5
        {0x00FFFFFF, 255}, {0x00000000, 0},
    };
    PixelBuffer picture(static_cast<int>(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) picture.pixels[i] = cases[i].colour;
    const PixelBuffer result = Reduce(picture, 256, true);
    ASSERT_EQ(result.pixels.size(), picture.pixels.size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(result.pixels[i], Grey(cases[i].luma)) << "colour " << std::hex << cases[i].colour;
}

TEST_F(PictOutReduceTest, GreyLevelsHaveTheLeastSquaredError) {
    // Small grey histograms whose best levels are easy to check by hand (the sum of squared
    // differences of every other grouping is larger).
    struct Case {
        std::vector<int> values;
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{0, 10, 20, 100}, 2, {10, 10, 10, 100}},    {{0, 100, 110, 255}, 3, {0, 105, 105, 255}},
        {{0, 0, 0, 90, 100}, 2, {0, 0, 0, 95, 95}},  {{100, 120, 140, 250}, 2, {120, 120, 120, 250}},
        {{5, 5, 5, 5, 50}, 1, {14, 14, 14, 14, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PixelBuffer picture(static_cast<int>(c.values.size()), 1);
        for (std::size_t i = 0; i < c.values.size(); ++i) picture.pixels[i] = Grey(c.values[i]);
        const PixelBuffer result = Reduce(picture, c.count, true);
        ASSERT_EQ(result.pixels.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(result.pixels[i], Grey(c.expected[i])) << "value " << c.values[i];
    }
}

TEST_F(PictOutReduceTest, OnePixelAndAllMarkerPictures) {
    const PixelBuffer one(1, 1, 0x00123456);
    EXPECT_TRUE(SamePicture(Reduce(one, 1), one));
    EXPECT_TRUE(SamePicture(Reduce(one, 1, true), PixelBuffer(1, 1, Grey(46))));  // 45.71

    const PixelBuffer fabric(3, 2, BackgroundMarker);
    EXPECT_TRUE(SamePicture(Reduce(fabric, 3), fabric));
    EXPECT_TRUE(SamePicture(Reduce(fabric, 3, true), fabric));
}
