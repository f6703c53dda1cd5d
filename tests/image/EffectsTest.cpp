// The picture effects with their worked examples: the in-place filter, the contour effects,
// the tints and the tone steps, with the program's luma and the JFIF conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "image/ColourSpace.h"
#include "image/Effects.h"
#include "image/Fabric.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

PixelColour Grey(int v) { return static_cast<PixelColour>(v * 0x010101); }
PixelColour Rgb(int r, int g, int b) { return static_cast<PixelColour>(r << 16 | g << 8 | b); }

// The red channel of every pixel, row by row.
std::vector<int> Reds(const PixelBuffer& p) {
    std::vector<int> out;
    for (PixelColour c : p.pixels) out.push_back(static_cast<int>(c >> 16 & 0xFF));
    return out;
}

}  // namespace

TEST(Effects, TheFilterWorksInPlaceFromTheTopLeft) {
    // One row of 0, 255, 0: the first takes its only neighbour, the second the mean of the
    // filtered 255 and 0 (127.5 to the even 128), the third its filtered left neighbour.
    PixelBuffer row = FromPixels(3, 1, {Grey(0), Grey(255), Grey(0)});
    SmoothPicture(row);
    EXPECT_TRUE(SamePicture(row, FromPixels(3, 1, {Grey(255), Grey(128), Grey(128)})));

    // A white pixel in the middle of a black 5 x 5 picture.
    PixelBuffer dot(5, 5, 0);
    dot.At(3, 3) = Grey(255);
    std::vector<float> progress;
    SmoothPicture(dot, [&](float f) { progress.push_back(f); });
    const std::vector<int> expected = {0, 0,  0,  0,  0,  //
                                       0, 0,  64, 16, 5,  //
                                       0, 64, 32, 12, 6,  //
                                       0, 16, 12, 6,  4,  //
                                       0, 5,  6,  4,  4};
    EXPECT_EQ(Reds(dot), expected);
    EXPECT_EQ(dot.At(3, 3), Grey(32));
    EXPECT_EQ(progress.size(), 5u);

    // A single pixel has no neighbours and stays.
    PixelBuffer one(1, 1, 0x123456);
    SmoothPicture(one);
    EXPECT_EQ(one.At(1, 1), 0x123456u);
}

TEST(Effects, TheLumaIsTheProgramsOwnWeighting) {
    EXPECT_EQ(Luma(0, 0, 0), 0);
    EXPECT_EQ(Luma(255, 255, 255), 255);
    EXPECT_EQ(Luma(0, 255, 0), 180);     // 180.285
    EXPECT_EQ(Luma(255, 0, 0), 57);      // 56.61
    EXPECT_EQ(Luma(0, 0, 255), 18);      // 18.105
    EXPECT_EQ(Luma(200, 100, 50), 119);  // 70.7 + 44.4 + 3.55 = 118.65
}

TEST(Effects, OnlyBlackContoursOnAPlainPictureIsAllWhite) {
    for (int mode : {OnlyBlackContours, OnlyContours}) {
        PixelBuffer p(7, 6, 0x336699);
        ContourEffect(p, mode);
        EXPECT_TRUE(SamePicture(p, PixelBuffer(7, 6, 0xFFFFFF))) << mode;
    }
    for (int mode : {Sharpen, AddBlackContours, AddContours}) {
        PixelBuffer p(7, 6, 0x336699);
        ContourEffect(p, mode);
        EXPECT_TRUE(SamePicture(p, PixelBuffer(7, 6, 0x336699))) << mode;
    }
}

TEST(Effects, ContourPixelsHaveBothOppositeNeighboursFarAway) {
    // A bright vertical line on black: its pixels differ from left and right by far more than
    // the threshold; the border stays or turns white by the mode.
    const PixelBuffer before =
        FromRows({"......", "..#...", "..#...", "..#...", "......"}, {{'.', Grey(0)}, {'#', Grey(200)}});
    struct Case {
        int mode;
        PixelColour line, ground, border;
    };
    const jfif::Components c = jfif::FromRgb(200, 200, 200);
    int r, g, b;
    jfif::ToRgb(c.y - 16, c.cb, c.cr, r, g, b);
    const Case cases[] = {
        {Sharpen, Rgb(r, g, b), Grey(0), Grey(0)},          {AddBlackContours, Grey(0), Grey(0), Grey(0)},
        {OnlyBlackContours, Grey(0), Grey(255), Grey(255)}, {AddContours, Grey(200), Grey(0), Grey(0)},
        {OnlyContours, Grey(200), Grey(255), Grey(255)},
    };
    for (const Case& k : cases) {
        PixelBuffer p = before;
        std::vector<float> progress;
        ContourEffect(p, k.mode, [&](float f) { progress.push_back(f); });
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        EXPECT_EQ(p.At(3, 2), k.line);
        EXPECT_EQ(p.At(3, 3), k.line);
        EXPECT_EQ(p.At(3, 4), k.line);
        EXPECT_EQ(p.At(3, 1), k.border);  // the line's end on the border
        EXPECT_EQ(p.At(5, 3), k.ground);
        EXPECT_EQ(p.At(1, 3), k.border);
        ASSERT_EQ(progress.size(), 10u);
        EXPECT_FLOAT_EQ(progress[4], 0.5f);
        EXPECT_FLOAT_EQ(progress[9], 1.0f);
    }
    // A step of 15 is no contour (strictly more than the threshold); 16 is, but not for the
    // sharpen's 20.
    for (auto [step, mode, contour] : {std::tuple{15, AddBlackContours, false},
                                       {16, AddBlackContours, true},
                                       {20, Sharpen, false},
                                       {21, Sharpen, true}}) {
        PixelBuffer p = FromRows({"...", ".#.", "..."}, {{'.', Grey(100)}, {'#', Grey(100 + step)}});
        const PixelBuffer q = p;
        ContourEffect(p, mode);
        EXPECT_EQ(p.At(2, 2) != q.At(2, 2), contour) << step << " " << mode;
    }
}

TEST(Effects, TintsFollowTheirTable) {
    struct Case {
        int tint;
        PixelColour before, after;
    };
    const Case cases[] = {
        {TintRed, Rgb(200, 100, 50), Rgb(255, 47, 47)},  // h = 350, d = 47
        {TintBlue, Rgb(200, 100, 50), Rgb(47, 47, 255)},
        {TintRed, Rgb(100, 100, 55), Rgb(255, 0, 0)},  // h = 255
        {TintRed, Rgb(10, 20, 30), Rgb(60, 0, 0)},
        {TintBlue, Rgb(255, 255, 255), Rgb(255, 255, 255)},  // d = 255
        {TintRed, Rgb(100, 100, 56), Rgb(255, 0, 0)},        // h = 256, d = 0
        {TintRed, Rgb(100, 100, 58), Rgb(255, 1, 1)},        // h = 258, d = 1 (remainder dropped)
        {TintSepia, Rgb(200, 100, 50), Rgb(151, 119, 94)},   // luma 119
        {TintSepia, Grey(250), Rgb(255, 250, 225)},
        {TintSepia, Grey(10), Rgb(42, 10, 0)},
        {TintGold, Rgb(200, 100, 50), Rgb(119, 112, 60)},  // 111.86; 59.5 to the even 60
        {TintPink, Rgb(200, 100, 50), Rgb(119, 60, 89)},   // 59.5 -> 60; 89.25
        {TintBrown, Rgb(200, 100, 50), Rgb(119, 60, 60)},
        {TintGold, Grey(25), Rgb(25, 24, 12)},  // 23.5 -> 24, 12.5 -> 12
    };
    for (const Case& c : cases) {
        PixelBuffer p(2, 2, c.before);
        TintPicture(p, c.tint);
        EXPECT_TRUE(SamePicture(p, PixelBuffer(2, 2, c.after))) << "tint " << c.tint << " of " << std::hex << c.before;
    }
}

TEST(Effects, ToneStepsMoveTheJfifLuma) {
    // Brightness up keeps white (clamped) and takes a mid grey of 128 to Y = round(153.6) = 154.
    PixelBuffer white(3, 2, 0xFFFFFF), grey(3, 2, Grey(128));
    ToneStep(white, 2);
    ToneStep(grey, 2);
    EXPECT_TRUE(SamePicture(white, PixelBuffer(3, 2, 0xFFFFFF)));
    EXPECT_TRUE(SamePicture(grey, PixelBuffer(3, 2, Grey(154))));

    struct Case {
        int step;
        PixelColour before, after;
    };
    const Case cases[] = {
        {1, Grey(100), Grey(92)},   {1, Grey(128), Grey(136)},  {-1, Grey(100), Grey(108)},
        {-1, Grey(200), Grey(192)}, {-2, Grey(128), Grey(102)},  // 102.4
        {1, Grey(3), Grey(0)},                                   // Y - 8 below 0 is clamped on the way back
        {-2, Grey(0), Grey(0)},     {2, Grey(0), Grey(0)},
    };
    for (const Case& c : cases) {
        PixelBuffer p(1, 1, c.before);
        ToneStep(p, c.step);
        EXPECT_EQ(p.At(1, 1), c.after) << c.step << " on " << std::hex << c.before;
    }

    // Colours go through Y, Cb, Cr rounded but not clamped: pure blue has Cb = 255.5 -> 256.
    PixelBuffer blue(1, 1, Rgb(0, 0, 255));
    ToneStep(blue, 2);
    // Y = round(29.07) = 29 -> round(34.8) = 35; B = floor(35 + 1.772 * 128) = 261 -> 255;
    // R = floor(35 + 1.402 * (Cr - 128)) with Cr = round(107.27) = 107: floor(5.558) = 5;
    // G = floor(35 - 0.344136 * 128 + 0.714136 * 21) = floor(5.95) = 5.
    EXPECT_EQ(blue.At(1, 1), Rgb(5, 5, 255));

    // More contrast then less does not in general give the colours back.
    PixelBuffer p = Photo(20, 20);
    const PixelBuffer before = p;
    ToneStep(p, 1);
    ToneStep(p, -1);
    EXPECT_FALSE(p == before);
}

namespace {

// The formulas written out plainly, for comparison with the optimised passes.
int RefLuma(int r, int g, int b) { return static_cast<int>(std::nearbyint(0.707 * g + 0.222 * r + 0.071 * b)); }

PixelBuffer RefSmooth(PixelBuffer p) {
    const int w = p.width, h = p.height;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            int sum[3] = {0, 0, 0}, k = 0;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                if (x + dx < 1 || x + dx > w || y + dy < 1 || y + dy > h) continue;
                const PixelColour n = p.At(x + dx, y + dy);
                for (int c = 0; c < 3; ++c) sum[c] += static_cast<int>(n >> (16 - 8 * c) & 0xFF);
                ++k;
            }
            if (k == 0) continue;
            int v[3];
            for (int c = 0; c < 3; ++c) v[c] = static_cast<int>(std::nearbyint(static_cast<double>(sum[c]) / k));
            p.At(x, y) = NotFabric(Rgb(v[0], v[1], v[2]));
        }
    return p;
}

// Fabric stays as it is, and a picture colour never becomes the marker's.
PixelColour RefTone(PixelColour p, int step) {
    if (p == BackgroundMarker) return p;
    const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
    int Y = static_cast<int>(std::nearbyint(0.299 * r + 0.587 * g + 0.114 * b));
    const int cb = static_cast<int>(std::nearbyint(-0.168736 * r - 0.331264 * g + 0.5 * b + 128));
    const int cr = static_cast<int>(std::nearbyint(0.5 * r - 0.418688 * g - 0.081312 * b + 128));
    if (step == 1) Y = Y <= 127 ? Y - 8 : Y + 8;
    if (step == -1) Y = Y <= 127 ? Y + 8 : Y - 8;
    if (step == 2) Y = static_cast<int>(std::nearbyint(Y * 1.2));
    if (step == -2) Y = static_cast<int>(std::nearbyint(Y * 0.8));
    auto clamp = [](double v) { return static_cast<int>(std::clamp(std::floor(v), 0.0, 255.0)); };
    return NotFabric(Rgb(clamp(Y + 1.402 * (cr - 128)), clamp(Y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)),
                         clamp(Y + 1.772 * (cb - 128))));
}

}  // namespace

TEST(Effects, TheFastPassesGiveTheFormulasResults) {
    // The luma of every colour.
    int wrong = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) wrong += Luma(r, g, b) != RefLuma(r, g, b);
    EXPECT_EQ(wrong, 0);

    const PixelBuffer noise = Noise(67, 41, 9);
    PixelBuffer smooth = noise;
    SmoothPicture(smooth);
    EXPECT_TRUE(SamePicture(smooth, RefSmooth(noise)));
    for (int step : {1, -1, 2, -2}) {
        PixelBuffer p = noise;
        ToneStep(p, step);
        PixelBuffer expected = noise;
        for (PixelColour& c : expected.pixels) c = RefTone(c, step);
        EXPECT_TRUE(SamePicture(p, expected)) << step;
    }
    // Every colour of a grey and colour ramp through the tone steps.
    PixelBuffer ramp(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ramp.At0(x, y) = Rgb(x, y, (x * 7 + y * 13) & 0xFF);
    for (int step : {1, -1, 2, -2}) {
        PixelBuffer p = ramp;
        ToneStep(p, step);
        PixelBuffer expected = ramp;
        for (PixelColour& c : expected.pixels) c = RefTone(c, step);
        EXPECT_TRUE(SamePicture(p, expected)) << step;
    }
}

TEST(Effects, TheToneStepsGiveTheFormulasResultForEveryColour) {
    for (int step : {1, -1, 2, -2}) {
        long long wrong = 0;
        PixelBuffer slice(256, 256);
        for (int r = 0; r < 256; ++r) {
            for (int g = 0; g < 256; ++g)
                for (int b = 0; b < 256; ++b) slice.At0(b, g) = Rgb(r, g, b);
            ToneStep(slice, step);
            for (int g = 0; g < 256; ++g)
                for (int b = 0; b < 256; ++b) wrong += slice.At0(b, g) != RefTone(Rgb(r, g, b), step);
        }
        EXPECT_EQ(wrong, 0) << step;
    }
}
