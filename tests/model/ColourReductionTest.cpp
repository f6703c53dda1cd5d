/*
 * Tests the colour reduction that runs an external converter. ReductionArguments builds the
 * converter's command line. ReduceColours reads the snapshot BrindlewaxPic<n>.bmp from the work
 * folder, reduces it through the converter, reads the result back into the picture and then
 * removes isolated stitches by the given flags. The failure cases check that the picture is left
 * exactly as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "image/IsolatedStitches.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(ColourReduction, TheConverterGetsItsExactArguments) {
    const QString w = QStringLiteral("/tmp/my work");
    EXPECT_EQ(
        ReductionArguments(w, 3, 30, false),
        (QStringList{QStringLiteral("/tmp/my work/BrindlewaxPic3.bmp"), QStringLiteral("-w"), QStringLiteral("--o"),
                     QStringLiteral("/tmp/my work/BrindlewaxPic0.bmp"), QStringLiteral("--c30")}));
    // mid(4) skips the input path, "-w", "--o" and the output path, leaving the colour count and
    // the "--g" added when the fourth argument is true.
    EXPECT_EQ(ReductionArguments(w, 12, 255, true).mid(4),
              (QStringList{QStringLiteral("--c255"), QStringLiteral("--g")}));
}

namespace {

// Four colours in wide bands with one lone stitch of a fifth inside the first band.
PixelBuffer LoneStitchInBands() {
    // Bands of 40 x 20 give 800 pixels, the denominator of the isolated rate checked below.
    PixelBuffer p = Bands(40, 20, {0xFF0000, 0xF00000, 0x00FF00, 0x0000FF});
    p.At0(4, 10) = 0x123456;
    return p;
}

}  // namespace

TEST(ColourReduction, ReducesThroughTheConverterThenRemovesLoneStitches) {
    TestEnvironment env;
    const QString work = env.Root() + QStringLiteral("/work");
    QDir().mkpath(work);
    const ConverterPaths converter{work, QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl")};
    PixelBuffer picture = LoneStitchInBands();
    // ReduceColours reads its input from the snapshot numbered by its third argument, so snapshot
    // 2 must exist before the call.
    ASSERT_TRUE(WriteBmp(work + QStringLiteral("/BrindlewaxPic2.bmp"), picture));

    ReductionResult r = ReduceColours(picture, converter, 2, 4, false, RemoveSingles);
    ASSERT_TRUE(r.reduced) << r.error.toStdString();
    EXPECT_LE(CountColours(picture), 4);
    // The converter's output file BrindlewaxPic0.bmp is gone afterwards, while the input snapshot
    // stays.
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/BrindlewaxPic0.bmp")));
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/BrindlewaxPic2.bmp")));

    picture = LoneStitchInBands();
    r = ReduceColours(picture, converter, 2, 5, true, 0);
    ASSERT_TRUE(r.reduced);
    for (PixelColour c : picture.pixels)
        EXPECT_TRUE(((c >> 16) & 0xFF) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF));
    EXPECT_EQ(r.isolatedRate, 0.0f);

    // Five colours to five: the lone stitch survives the converter and the removal takes it.
    picture = LoneStitchInBands();
    r = ReduceColours(picture, converter, 2, 5, false, RemoveSingles | RemoveDoubles);
    ASSERT_TRUE(r.reduced);
    EXPECT_EQ(r.singlesReplaced, 1);
    // One replaced stitch among 800 pixels gives 100 * 1 / 800 = 0.125 percent.
    EXPECT_FLOAT_EQ(r.isolatedRate, 100.0f / 800.0f);
    // The lone stitch takes the colour of the band around it.
    EXPECT_EQ(picture.At0(4, 10), 0xFF0000u);
}

TEST(ColourReduction, WithoutAConverterOrItsOutputThePictureStays) {
    TestEnvironment env;
    const QString work = env.Root() + QStringLiteral("/work");
    QDir().mkpath(work);
    PixelBuffer picture = LoneStitchInBands();
    // An empty table path means no conversion is run, and this is not reported as an error.
    ReductionResult r = ReduceColours(picture, ConverterPaths{work, QString()}, 2, 3, false, RemoveSingles);
    EXPECT_FALSE(r.reduced);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(SamePicture(picture, LoneStitchInBands()));

    // The converter runs but finds no snapshot to read.
    r = ReduceColours(picture, ConverterPaths{work, QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl")}, 7, 3,
                      false, 0);
    EXPECT_FALSE(r.reduced);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(SamePicture(picture, LoneStitchInBands()));
}
