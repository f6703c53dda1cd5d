/*
 * Runs the count command on generated pictures and checks that it prints only the number of
 * distinct colours, at most 256, without counting background-marker pixels. It also checks that
 * bad files and wrong argument counts fail with the right code and message. Finally, PNG, WebP and
 * TIFF files must give the same pixels as the BMP they were made from.
 */
#include <gtest/gtest.h>

#include <QImageWriter>
#include <QTemporaryDir>

#include "model/picture/PictureFiles.h"

#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// A picture of `colours` distinct colours, each pixel once, then `markers` marker pixels.
QString WritePicture(const QTemporaryDir& dir, int colours, int markers) {
    // Each colour fills one column of two pixels, so it appears twice yet must count once. The
    // file name holds both counts, so each case writes its own file.
    const int n = colours + markers;
    PixelBuffer p(n, 2);
    for (int i = 0; i < colours; ++i) p.At0(i, 0) = p.At0(i, 1) = static_cast<PixelColour>(i * 7);
    for (int i = colours; i < n; ++i) p.At0(i, 0) = p.At0(i, 1) = BackgroundMarker;
    const QString path = dir.path() + QStringLiteral("/p%1-%2.bmp").arg(colours).arg(markers);
    EXPECT_TRUE(WriteBmp(path, p));
    return path;
}

}  // namespace

TEST(BwpicCount, PrintsTheColourCountAloneOnItsLine) {
    QTemporaryDir dir;
    struct Case {
        int colours, markers;
        const char* out;
    };
    // 700 colours still print 256, so counting stops there; 0 colours with only markers prints 0.
    const Case cases[] = {{1, 0, "1\n"},     {0, 3, "0\n"},     {2, 5, "2\n"},
                          {255, 1, "255\n"}, {256, 0, "256\n"}, {700, 2, "256\n"}};
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic({QStringLiteral("count"), WritePicture(dir, c.colours, c.markers)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QLatin1String(c.out)) << c.colours << " colours, " << c.markers << " markers";
    }
}

TEST(BwpicCount, BadInputFailsWithOneLineNamingTheFile) {
    QTemporaryDir dir;
    const QString letter = dir.path() + QStringLiteral("/letter.jpg");
    WriteFile(letter, "Dear reader,\n");
    const QString missing = dir.path() + QStringLiteral("/missing.bmp");
    // A text file named .jpg and a missing file both exit 1, with nothing on stdout and exactly
    // one error line starting "bwpic: ", the path and ": ".
    for (const QString& path : {letter, missing}) {
        const CommandResult r = RunBwpic({QStringLiteral("count"), path});
        EXPECT_EQ(r.code, 1) << path.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + path + QStringLiteral(": "))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    }
    // No picture or two pictures is a usage error, code 2.
    for (const QStringList& args :
         {QStringList{QStringLiteral("count")}, QStringList{QStringLiteral("count"), letter, letter}})
        EXPECT_EQ(RunBwpic(args).code, 2);
}

TEST(BwpicCount, ReadsPngWebpAndTiffAsTheSamePixels) {
    QTemporaryDir dir;
    // 61 colours, each pixel once: a single changed pixel changes the count.
    PixelBuffer p(61, 1);
    for (int i = 0; i < 61; ++i) p.At0(i, 0) = static_cast<PixelColour>(i * 0x010305);
    const QString bmp = dir.path() + QStringLiteral("/p.bmp");
    ASSERT_TRUE(WriteBmp(bmp, p));
    for (const char* format : {"png", "webp", "tiff"}) {
        const QString path = dir.path() + QStringLiteral("/p.") + QLatin1String(format);
        QImageWriter writer(path, format);
        writer.setQuality(100);  // lossless WebP
        ASSERT_TRUE(writer.write(PixelsToImage(p))) << format;
        const CommandResult count = RunBwpic({QStringLiteral("count"), path});
        EXPECT_EQ(count.code, 0) << format << ": " << count.err.toStdString();
        EXPECT_EQ(count.out, QStringLiteral("61\n")) << format;
        // The pixels themselves: written back as BMP unchanged.
        const QString out = path + QStringLiteral(".bmp");
        // size 100 keeps every pixel, so reading the result back with LoadPicture allows an exact
        // comparison with the original buffer.
        const CommandResult size = RunBwpic({QStringLiteral("size"), QStringLiteral("100"), path, out});
        ASSERT_EQ(size.code, 0) << format << ": " << size.err.toStdString();
        PixelBuffer back;
        ASSERT_TRUE(LoadPicture(out, back)) << format;
        EXPECT_EQ(back, p) << format;
    }
}
