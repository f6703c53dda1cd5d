// bwpic effect, rotate, mirror and background: the same pixels as the Work operations, usage
// errors with status 2, failures with one line and no output file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "image/Effects.h"
#include "image/Region.h"
#include "image/Rotate.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Each Files owns a temporary folder with a 31 by 19 photo written as in.bmp. Run appends in and
// out to the command, so every call has the form "command arguments in out". dir is declared
// first, so it exists before in and out take their paths from it.
struct Files {
    QTemporaryDir dir;
    PixelBuffer picture = Photo(31, 19);
    QString in = dir.filePath(QStringLiteral("in.bmp"));
    QString out = dir.filePath(QStringLiteral("out.bmp"));
    // Runs after every member is set, so in already names a path inside dir.
    Files() { EXPECT_TRUE(WriteBmp(in, picture)); }
    CommandResult Run(QStringList args) {
        args << in << out;
        return RunBwpic(args);
    }
};

}  // namespace

TEST(BwpicPreparation, EveryEffectWritesThePixelsOfItsOperation) {
    struct Case {
        const char* name;
        std::function<void(PixelBuffer&)> op;
    };
    // Each command name maps to the library call that produces the same pixels, chosen by a
    // variant number: ContourEffect 1 to 5, TintPicture 1 to 6, and ToneStep ±1 for contrast and
    // ±2 for brightness.
    const Case cases[] = {
        {"filter", [](PixelBuffer& p) { SmoothPicture(p); }},
        {"sharpen", [](PixelBuffer& p) { ContourEffect(p, 1); }},
        {"add-black-contours", [](PixelBuffer& p) { ContourEffect(p, 2); }},
        {"only-black-contours", [](PixelBuffer& p) { ContourEffect(p, 3); }},
        {"add-contours", [](PixelBuffer& p) { ContourEffect(p, 4); }},
        {"only-contours", [](PixelBuffer& p) { ContourEffect(p, 5); }},
        {"red", [](PixelBuffer& p) { TintPicture(p, 1); }},
        {"blue", [](PixelBuffer& p) { TintPicture(p, 2); }},
        {"sepia", [](PixelBuffer& p) { TintPicture(p, 3); }},
        {"gold", [](PixelBuffer& p) { TintPicture(p, 4); }},
        {"pink", [](PixelBuffer& p) { TintPicture(p, 5); }},
        {"brown", [](PixelBuffer& p) { TintPicture(p, 6); }},
        {"contrast+", [](PixelBuffer& p) { ToneStep(p, 1); }},
        {"contrast-", [](PixelBuffer& p) { ToneStep(p, -1); }},
        {"brightness+", [](PixelBuffer& p) { ToneStep(p, 2); }},
        {"brightness-", [](PixelBuffer& p) { ToneStep(p, -2); }},
    };
    // One Files serves every case. Each run reads the same untouched in.bmp and overwrites
    // out.bmp, so every case is judged against its own operation on the original picture.
    Files f;
    for (const Case& c : cases) {
        const CommandResult r = f.Run({QStringLiteral("effect"), QLatin1String(c.name)});
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
        PixelBuffer expected = f.picture;
        // The expected picture is made in this process from a copy, so the command's BMP output
        // must match the library pixel for pixel.
        c.op(expected);
        EXPECT_TRUE(SamePicture(ReadBmp(f.out), expected)) << c.name;
    }
}

TEST(BwpicPreparation, RotateAndMirror) {
    struct Case {
        QStringList args;
        std::function<void(PixelBuffer&)> op;
    };
    // cw and ccw are exact quarter turns. A number is an angle in degrees through RotateByAngle,
    // even 90, with the exposed corners filled with fabric, or with grey under --grey.
    const Case cases[] = {
        {{QStringLiteral("rotate"), QStringLiteral("cw")}, [](PixelBuffer& p) { RotateQuarter(p, Turn::Clockwise); }},
        {{QStringLiteral("rotate"), QStringLiteral("ccw")},
         [](PixelBuffer& p) { RotateQuarter(p, Turn::CounterClockwise); }},
        {{QStringLiteral("rotate"), QStringLiteral("45")},
         [](PixelBuffer& p) { RotateByAngle(p, 45, RemovedFill::Fabric); }},
        {{QStringLiteral("rotate"), QStringLiteral("-30")},
         [](PixelBuffer& p) { RotateByAngle(p, -30, RemovedFill::Fabric); }},
        {{QStringLiteral("rotate"), QStringLiteral("90")},
         [](PixelBuffer& p) { RotateByAngle(p, 90, RemovedFill::Fabric); }},
        {{QStringLiteral("rotate"), QStringLiteral("-30"), QStringLiteral("--grey")},
         [](PixelBuffer& p) { RotateByAngle(p, -30, RemovedFill::Grey); }},
        {{QStringLiteral("mirror"), QStringLiteral("horizontal")}, [](PixelBuffer& p) { MirrorPicture(p, false); }},
        {{QStringLiteral("mirror"), QStringLiteral("vertical")}, [](PixelBuffer& p) { MirrorPicture(p, true); }},
    };
    Files f;
    for (const Case& c : cases) {
        const CommandResult r = f.Run(c.args);
        ASSERT_EQ(r.code, 0) << c.args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        PixelBuffer expected = f.picture;
        c.op(expected);
        EXPECT_TRUE(SamePicture(ReadBmp(f.out), expected)) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(BwpicPreparation, BackgroundRemovalByShapeAndMode) {
    Files f;
    {
        const CommandResult r = f.Run({QStringLiteral("background"), QStringLiteral("crop"), QStringLiteral("rect"),
                                       QStringLiteral("12,10,2,2")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const PixelBuffer p = ReadBmp(f.out);
        // The corners 12,10 and 2,2 keep x 2 to 11 and y 2 to 9, which is 10 by 8 pixels, each
        // taken from 2 columns right and 2 rows down in the original.
        ASSERT_EQ(p.width, 10);
        ASSERT_EQ(p.height, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(p.At0(x, y), f.picture.At0(x + 2, y + 2));
    }
    {
        const CommandResult r = f.Run({QStringLiteral("background"), QStringLiteral("inside"),
                                       QStringLiteral("ellipse"), QStringLiteral("3,2,25,17")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        PixelBuffer expected = f.picture;
        // "inside" is FillRegion with true and "outside" with false. The region is filled with
        // fabric and the picture keeps its size.
        FillRegion(expected, Region::Ellipse({3, 2}, {25, 17}), true, RemovedFill::Fabric);
        EXPECT_TRUE(SamePicture(ReadBmp(f.out), expected));
    }
    {
        const CommandResult r = f.Run({QStringLiteral("background"), QStringLiteral("outside"),
                                       QStringLiteral("polygon"), QStringLiteral("-3,0,20,4,8,30")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        PixelBuffer expected = f.picture;
        FillRegion(expected, Region::Polygon({{-3, 0}, {20, 4}, {8, 30}}), false, RemovedFill::Fabric);
        EXPECT_TRUE(SamePicture(ReadBmp(f.out), expected));
    }
    {
        const CommandResult r =
            f.Run({QStringLiteral("background"), QStringLiteral("outside"), QStringLiteral("polygon"),
                   QStringLiteral("-3,0,20,4,8,30"), QStringLiteral("--grey")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        PixelBuffer expected = f.picture;
        FillRegion(expected, Region::Polygon({{-3, 0}, {20, 4}, {8, 30}}), false, RemovedFill::Grey);
        EXPECT_TRUE(SamePicture(ReadBmp(f.out), expected));
    }
}

TEST(BwpicPreparation, UsageErrorsAndFailuresWriteNothing) {
    // Each case is a usage error: an unknown effect, angles 0 and 91, an angle that is not a
    // number, an unknown mirror axis, an unknown mode, an unknown shape, three numbers for a rect,
    // only two points for a polygon, and a letter among the numbers.
    const QStringList usage[] = {
        {QStringLiteral("effect"), QStringLiteral("blur")},
        {QStringLiteral("rotate"), QStringLiteral("0")},
        {QStringLiteral("rotate"), QStringLiteral("91")},
        {QStringLiteral("rotate"), QStringLiteral("half")},
        {QStringLiteral("mirror"), QStringLiteral("diagonal")},
        {QStringLiteral("background"), QStringLiteral("away"), QStringLiteral("rect"), QStringLiteral("1,1,5,5")},
        {QStringLiteral("background"), QStringLiteral("crop"), QStringLiteral("star"), QStringLiteral("1,1,5,5")},
        {QStringLiteral("background"), QStringLiteral("crop"), QStringLiteral("rect"), QStringLiteral("1,1,5")},
        {QStringLiteral("background"), QStringLiteral("crop"), QStringLiteral("polygon"), QStringLiteral("1,1,5,5")},
        {QStringLiteral("background"), QStringLiteral("crop"), QStringLiteral("rect"), QStringLiteral("1,a,5,5")},
    };
    for (const QStringList& args : usage) {
        // A fresh folder for each case means the missing out.bmp shows that this very run wrote
        // nothing.
        Files f;
        const CommandResult r = f.Run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(f.out));
    }
    Files f;
    const QString missing = f.dir.filePath(QStringLiteral("missing.bmp"));
    // An input that does not exist is a failure, status 1, not a usage error.
    const CommandResult r = RunBwpic({QStringLiteral("mirror"), QStringLiteral("vertical"), missing, f.out});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + missing)) << r.err.toStdString();
    // Exactly one newline: the failure is reported on a single line that names the missing input.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
    EXPECT_FALSE(QFile::exists(f.out));
    // --help after a command name is not an error and exits with 0.
    EXPECT_EQ(RunBwpic({QStringLiteral("effect"), QStringLiteral("--help")}).code, 0);
}
