/*
 * Checks the colour conversion step: RGB to YCbCr, the nearest palette thread with its tie rule,
 * source colours mapped to threads, and a picture repainted and counted through a ColourLookup.
 * Each test builds a small palette byte by byte and reads it with ParsePalette, so it controls
 * every thread. ConvertColours fills the lookup that ReplaceColours then reads, so it has to run
 * first.
 */
#include <gtest/gtest.h>

#include "model/palette/Conversion.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// A palette from (reference, window colour) pairs, with its colour index sorted as text.
LoadedPalette Palette(std::initializer_list<std::pair<const char*, WindowColour>> threads) {
    // The bytes are written in the order ParsePalette reads them: a three-letter tag, a name with
    // its length, two zero 16-bit fields, the thread count, then a reference, a name and a colour
    // for each thread.
    ByteWriter w;
    w.Append("TST");
    w.U8(4), w.Append("Test");
    w.U16(0), w.U16(0);
    w.I16(static_cast<std::int16_t>(threads.size()));
    for (const auto& [ref, colour] : threads) {
        // The reference length shares a byte with the two top bits, so a reference must be shorter
        // than 64 characters or its length runs into them.
        w.U8(static_cast<std::uint8_t>(0xC0 | qstrlen(ref))), w.Append(ref);
        w.U8(4), w.Append("name");
        w.U32(colour);
    }
    LoadedPalette p;
    // EXPECT is used because gtest allows ASSERT only in functions returning void; a parse failure
    // is reported and the caller goes on.
    EXPECT_EQ(ParsePalette(w.Bytes(), p), PaletteProblem::None);
    return p;
}

// Red goes in the low byte and blue in the high byte; Rgb(10, 20, 30) = 10 + 5120 + 1966080 =
// 1971210.
WindowColour Rgb(int r, int g, int b) { return WindowColour(r + 256 * g + 65536 * b); }

}  // namespace

TEST(Conversion, YCbCrIsTheJpegTransformRoundedAndClamped) {
    struct Case {
        WindowColour c;
        YCbCr want;
    };
    // For red, Y = 0.299 * 255 = 76.2 rounds to 76 and Cb = 128 - 43.0 rounds to 85, while Cr =
    // 128 + 127.5 goes past 255 and is clamped.
    const Case cases[] = {
        {Rgb(255, 255, 255), {255, 128, 128}}, {Rgb(0, 0, 0), {0, 128, 128}},
        {Rgb(255, 0, 0), {76, 85, 255}},   // Cr 255.5 clamps
        {Rgb(0, 0, 255), {29, 255, 107}},  // Cb 255.5 clamps
        {Rgb(10, 20, 30), {18, 135, 122}},
    };
    for (const Case& c : cases) EXPECT_EQ(ToYCbCr(c.c), c.want) << std::hex << c.c;
}

TEST(Conversion, NearestThreadPrefersTheEarlierTextOnEqualDistances) {
    // Greys 14 and 18 lie at the same distance from grey 16; 18 (1184274) sorts before 14
    // (921102) as text although it is the larger number.
    const LoadedPalette p = Palette({{"14", Rgb(14, 14, 14)}, {"18", Rgb(18, 18, 18)}});
    // Both greys differ from grey 16 by 2 in every channel, so the tie is settled by the order of
    // ColourIndex.
    const int k = NearestThread(Rgb(16, 16, 16), p);
    EXPECT_EQ(p.ColourIndex[std::size_t(k)].text, QStringLiteral("1184274"));

    // ColourIndex stores 1-based thread numbers, hence the minus one before indexing Threads.
    const LoadedPalette whites = Palette({{"near", Rgb(250, 250, 250)}, {"white", Rgb(255, 255, 255)}, {"black", 0}});
    EXPECT_EQ(
        whites
            .Threads[std::size_t(whites.ColourIndex[std::size_t(NearestThread(Rgb(255, 255, 255), whites))].thread - 1)]
            .Reference,
        QStringLiteral("white"));
    // An empty palette has no thread to choose, and -1 says so.
    EXPECT_EQ(NearestThread(0, LoadedPalette{}), -1);
}

TEST(Conversion, ColoursMapToThreadsAndThePictureIsRepaintedAndCounted) {
    const LoadedPalette p = Palette({{"red", Rgb(200, 0, 0)}, {"grey", Rgb(128, 128, 128)}, {"blue", Rgb(0, 0, 200)}});
    PatternState s;
    s.ColourCount = 3;
    s.Threads[0].SourceColour = Rgb(250, 10, 10);
    s.Threads[1].SourceColour = Rgb(120, 130, 125);
    s.Threads[2].SourceColour = Rgb(10, 10, 250);
    // A stale count shows that ConvertColours resets every stitch count to zero.
    s.Threads[0].StitchCount = 99;
    ColourLookup lookup;
    ASSERT_TRUE(ConvertColours(s, p, lookup));
    EXPECT_EQ(s.Threads[0].Reference, QStringLiteral("red"));
    EXPECT_EQ(s.Threads[1].Reference, QStringLiteral("grey"));
    EXPECT_EQ(s.Threads[2].ThreadColour, Rgb(0, 0, 200));
    EXPECT_EQ(s.Threads[2].Blue, 200);
    EXPECT_EQ(s.Threads[0].StitchCount, 0);
    // FindColour gives the 1-based thread slot of a known source colour and 0 for any other
    // colour.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lookup.FindColour(s.Threads[std::size_t(i - 1)].SourceColour), i);
    EXPECT_EQ(lookup.FindColour(12345), 0);

    // Pixels keep red in the high byte, so 0xFA0A0A stands for Rgb(250, 10, 10), whose
    // WindowColour is 0x0A0AFA.
    PixelBuffer picture = FromPixels(3, 2, {0xFA0A0A, 0x78827D, BackgroundMarker, 0x0A0AFA, 0xFA0A0A, 0x010203});
    PixelBuffer preview;
    // With false, only preview is painted and the stitch counts are left alone.
    ReplaceColours(picture, s, lookup, false, preview);
    EXPECT_EQ(s.Threads[0].StitchCount, 0);
    EXPECT_EQ(preview.pixels[0], 0xC80000u);
    EXPECT_EQ(picture.pixels[0], 0xFA0A0Au);  // the preview leaves the picture alone

    // With true and the picture as its own output, it is repainted in place; the marker is kept
    // and the returned 1 matches the one pixel missing from the lookup.
    EXPECT_EQ(ReplaceColours(picture, s, lookup, true, picture), 1);  // 0x010203 is unknown and stays
    EXPECT_TRUE(
        SamePicture(picture, FromPixels(3, 2, {0xC80000, 0x808080, BackgroundMarker, 0x0000C8, 0xC80000, 0x010203})));
    // Red covers two pixels and grey and blue one each; the marker and the unknown pixel count for
    // no thread.
    EXPECT_EQ(s.Threads[0].StitchCount, 2);
    EXPECT_EQ(s.Threads[1].StitchCount, 1);
    EXPECT_EQ(s.Threads[2].StitchCount, 1);

    PatternState untouched = s;
    // A failed conversion against an empty palette must leave the threads exactly as they were.
    EXPECT_FALSE(ConvertColours(s, LoadedPalette{}, lookup));
    EXPECT_EQ(s.Threads, untouched.Threads);
}

TEST(Conversion, LookupFindsEveryColourOfAFullTable) {
    for (int n : {1, 2, 3, 8, 254, 255}) {
        std::vector<std::pair<WindowColour, int>> pairs;
        // 7919 is prime, so i * 7919 % 100000 is distinct for every i up to 255; doubled, the
        // colours are even, and c + 1 is odd and never in the table.
        for (int i = 1; i <= n; ++i) pairs.emplace_back(WindowColour((i * 7919) % 100000 * 2), i);
        ColourLookup lookup;
        lookup.Rebuild(pairs);
        for (const auto& [c, i] : pairs) EXPECT_EQ(lookup.FindColour(c), i) << n;
        for (const auto& [c, i] : pairs) EXPECT_EQ(lookup.FindColour(c + 1), 0) << n;
    }
}
