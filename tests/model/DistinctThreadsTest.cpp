// The picture repainted in exactly N distinct threads of the DMC range: the count holds from one
// thread to the picture's own colour count, the colours are the chosen threads', the background
// marker stays, and a count the picture or the range cannot give is refused without a change.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "image/ColourDifference.h"
#include "model/palette/DistinctThreads.h"
#include "support/TestSupport.h"

namespace bw::test {
namespace {

std::set<PixelColour> Colours(const PixelBuffer& p) {
    std::set<PixelColour> out;
    for (PixelColour c : p.pixels)
        if (c != BackgroundMarker) out.insert(c);
    return out;
}

// Vertical bands of `colours` distinct colours, close enough that several share a nearest thread.
PixelBuffer Bands(int w, int h, int colours) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At0(x, y) = PixelColour((x * colours / w) * 0x030201 + 0x604030);
    return p;
}

// Colour noise: nearly every pixel its own colour, as a shrunk photo is.
PixelBuffer Noise(int w, int h) {
    std::mt19937 random(11);
    PixelBuffer p(w, h);
    for (PixelColour& c : p.pixels) c = random() & 0xFFFFFF;
    return p;
}

TEST(DistinctThreads, ExactlyNThreadsOfTheRange) {
    ASSERT_GT(Dmc().Count(), 400);
    struct Case {
        const char* picture;
        PixelBuffer p;
        int n;
    };
    PixelBuffer marked = Bands(60, 20, 30);
    for (int y = 0; y < 20; ++y) marked.At0(0, y) = BackgroundMarker;
    const Case cases[] = {
        {"bands, one thread", Bands(80, 10, 40), 1},
        {"bands, as many threads as colours", Bands(80, 10, 40), 40},
        {"bands, fewer", Bands(80, 10, 40), 7},
        {"bands with a background column", marked, 29},
        {"noise", Noise(120, 100), 30},
        {"noise, the most a pattern takes", Noise(120, 100), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        PixelBuffer picture = c.p;
        DistinctThreads out;
        ASSERT_EQ(ReduceToDistinctThreads(picture, Dmc(), c.n, out), DistinctProblem::None);
        ASSERT_EQ(out.threads.size(), std::size_t(c.n));
        EXPECT_EQ(std::set<int>(out.threads.begin(), out.threads.end()).size(), std::size_t(c.n));
        std::set<PixelColour> threadColours;
        for (int t : out.threads) threadColours.insert(SwapRedBlue(Dmc().Threads[std::size_t(t - 1)].Colour));
        EXPECT_EQ(Colours(picture), threadColours);
        EXPECT_EQ(out.pictureColours, int(Colours(c.p).size()));
        // The reported mean is the picture's own, and the marker pixels stay where they were.
        double sum = 0, pixels = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            ASSERT_EQ(picture.pixels[i] == BackgroundMarker, c.p.pixels[i] == BackgroundMarker) << "pixel " << i;
            if (picture.pixels[i] == BackgroundMarker) continue;
            sum += Ciede2000(PixelToLab(c.p.pixels[i]), PixelToLab(picture.pixels[i]));
            ++pixels;
        }
        EXPECT_NEAR(out.meanDifference, sum / pixels, 1e-6);
    }
}

// A picture painted in thread colours is given back those very threads.
TEST(DistinctThreads, APictureOfThreadColoursKeepsThem) {
    PixelBuffer picture(40, 10);
    const int picks[] = {3, 50, 51, 52, 120, 200, 201, 300, 301, 400};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) picture.At0(x, y) = SwapRedBlue(Dmc().Threads[std::size_t(picks[x / 4])].Colour);
    const PixelBuffer before = picture;
    DistinctThreads out;
    ASSERT_EQ(ReduceToDistinctThreads(picture, Dmc(), 10, out), DistinctProblem::None);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(out.meanDifference, 0.0);
}

// One thread a colour: two colours whose nearest thread is the same one, the first on a large
// area and the second on a few stitches. The large area keeps the near thread; the few stitches
// take another.
TEST(DistinctThreads, ALargeAreaKeepsItsNearestThreadWhenColoursMustDiffer) {
    const PixelColour salmon = 0xBF2D2D;  // DMC 347, Very Dark Salmon
    for (const bool largeFirst : {true, false}) {
        PixelBuffer p(40, 20, largeFirst ? 0xC1302B : 0xBD2B2F);
        const PixelColour few = largeFirst ? 0xBD2B2F : 0xC1302B;
        for (int x = 1; x <= 6; ++x) p.At(x, 1) = few;
        const PixelColour large = p.At(40, 20);
        DistinctThreads out;
        ASSERT_EQ(ReduceToDistinctThreads(p, Dmc(), 2, out), DistinctProblem::None);
        EXPECT_EQ(p.At(40, 20), salmon) << std::hex << large;
        EXPECT_NE(p.At(1, 1), salmon);
        EXPECT_EQ(Colours(p).size(), 2u);
    }
}

TEST(DistinctThreads, ACountThePictureOrTheRangeCannotGiveIsRefused) {
    const int most = DistinctThreadColours(Dmc());
    EXPECT_LE(most, Dmc().Count());
    struct Case {
        PixelBuffer p;
        int n;
        DistinctProblem problem;
    };
    const Case cases[] = {
        {Bands(30, 5, 6), 7, DistinctProblem::TooFewColours},
        {PixelBuffer(4, 4, BackgroundMarker), 1, DistinctProblem::TooFewColours},
        {Noise(40, 40), 0, DistinctProblem::BadCount},
        {Noise(40, 40), most + 1, DistinctProblem::BadCount},
    };
    for (const Case& c : cases) {
        PixelBuffer picture = c.p;
        DistinctThreads out;
        EXPECT_EQ(ReduceToDistinctThreads(picture, Dmc(), c.n, out), c.problem) << c.n;
        EXPECT_EQ(picture, c.p);
    }
}

}  // namespace
}  // namespace bw::test
