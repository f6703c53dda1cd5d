#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstring>

#include "model/picture/PictureFiles.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

const QString Converter = QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl");

QByteArray Encode(const PixelBuffer& p, const char* format) {
    if (QLatin1String(format) == QLatin1String("bmp")) return BmpBytes(p);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(PixelsToImage(p))) << format;
    return bytes;
}

// A working folder holding the converter as "IO.exe".
struct WorkFolder {
    QTemporaryDir dir;
    QString Path() const { return dir.path(); }
    ConverterPaths Paths(const QString& fallback = {}) const { return {dir.path(), fallback}; }
    WorkFolder() {
        const QString copy = dir.path() + QStringLiteral("/IO.exe");
        QFile::copy(Converter, copy);
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    }
};

// GIF files come from the converter: the toolkit reads GIF but does not write it.
QByteArray EncodeGif(const PixelBuffer& p) {
    WorkFolder work;
    const QString out = work.Path() + QStringLiteral("/made.gif");
    EXPECT_EQ(WritePictureFile(p, out, work.Paths()), PictureSave::Written);
    return ReadFile(out);
}

struct Loaded {
    bool ok = false;
    PixelBuffer picture;
    QString error;
};

Loaded LoadBytes(const QByteArray& bytes, const QString& name, bool* partial = nullptr) {
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + name;
    WriteFile(path, bytes);
    Loaded r;
    r.ok = LoadPicture(path, r.picture, &r.error, partial);
    return r;
}

// Lossless settings: PNG and TIFF always are; WebP is at quality 100.
QByteArray EncodeLossless(const PixelBuffer& p, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(PixelsToImage(p))) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

}  // namespace

TEST(PictureFiles, LoadsBmpGifAndJpegByTheirContent) {
    const PixelBuffer p = Gradient(7, 5);
    struct Case {
        QByteArray bytes;
        const char* name;
        int tolerance;  // largest channel difference; JPEG is lossy
    };
    const Case cases[] = {
        {Encode(p, "bmp"), "a.bmp", 0},
        {EncodeGif(p), "a.gif", 0},
        {Encode(p, "jpeg"), "a.jpg", 24},
        {Encode(p, "jpeg"), "jpeg-named.gif", 24},  // the content decides, not the name
        {Encode(Gradient(1, 1), "bmp"), "one.bmp", 0},
        {EncodeGif(Gradient(1, 1)), "one.gif", 0},
        {Encode(Gradient(1, 1), "jpeg"), "one.jpg", 24},
    };
    for (const Case& c : cases) {
        const Loaded r = LoadBytes(c.bytes, QLatin1String(c.name));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        const PixelBuffer expected = QLatin1String(c.name).startsWith(QLatin1String("one")) ? Gradient(1, 1) : p;
        EXPECT_TRUE(SamePicture(r.picture, expected, c.tolerance)) << c.name;
    }

    // A grey JPEG decodes to another layout than a colour one: the same pixels come out.
    QImage grey(9, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) grey.scanLine(y)[x] = static_cast<uchar>(x * 28);
    QByteArray greyJpeg;
    QBuffer buffer(&greyJpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(grey.save(&buffer, "JPEG", 100));
    const Loaded r = LoadBytes(greyJpeg, QStringLiteral("grey.jpg"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.picture.width, 9);
    for (int x = 0; x < 9; ++x) {
        const PixelColour c = r.picture.At0(x, 2);
        EXPECT_EQ(c >> 16, c & 0xFF) << x;
        EXPECT_NEAR(int(c & 0xFF), x * 28, 3) << x;
    }
}

TEST(PictureFiles, LoadsPngWebpAndTiffToTheSamePixels) {
    const PixelBuffer p = Noise(13, 7);
    struct Case {
        const char* format;
        const char* name;
    };
    const Case cases[] = {
        {"png", "a.png"},         {"webp", "a.webp"},         {"tiff", "a.tif"},
        {"png", "png-named.bmp"}, {"tiff", "tiff-named.jpg"},  // the content decides, not the name
    };
    for (const Case& c : cases) {
        bool partial = true;
        const Loaded r = LoadBytes(EncodeLossless(p, c.format), QLatin1String(c.name), &partial);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.picture, p) << c.name;
        EXPECT_FALSE(partial) << c.name;
    }
}

TEST(PictureFiles, ATruncatedJpegLoadsWithThePartialFlag) {
    const PixelBuffer p = Photo(64, 48);
    const QByteArray jpeg = Encode(p, "jpeg");
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const QByteArray cut = jpeg.left(scan + (jpeg.size() - scan) / 2);
    // An embedded thumbnail (as cameras write in their APP1 block) carries a scan and an end
    // marker of its own; they must not make the cut picture look whole.
    const QByteArray thumb = Encode(Gradient(4, 4), "jpeg");
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((thumb.size() + 2) >> 8)).append(char((thumb.size() + 2) & 0xFF)).append(thumb);
    const QByteArray cutWithThumb = QByteArray(cut).insert(2, app1);
    struct Case {
        QByteArray bytes;
        const char* name;
        bool partial;
    };
    const Case cases[] = {
        {jpeg, "whole.jpg", false},
        {jpeg + QByteArray("trailing bytes"), "trailing.jpg", false},
        {QByteArray(jpeg).insert(2, app1), "whole-with-thumbnail.jpg", false},
        {cut, "cut.jpg", true},
        {cutWithThumb, "cut-with-thumbnail.jpg", true},
    };
    for (const Case& c : cases) {
        bool partial = !c.partial;
        const Loaded r = LoadBytes(c.bytes, QLatin1String(c.name), &partial);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(partial, c.partial) << c.name;
        EXPECT_EQ(r.picture.width, 64) << c.name;
        EXPECT_EQ(r.picture.height, 48) << c.name;
    }
    // The part before the cut is the picture's own.
    bool partial = false;
    const Loaded r = LoadBytes(cut, QStringLiteral("cut.jpg"), &partial);
    const Loaded whole = LoadBytes(jpeg, QStringLiteral("whole.jpg"));
    ASSERT_TRUE(r.ok && whole.ok);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(r.picture.At0(x, 0), whole.picture.At0(x, 0)) << x;
}

TEST(PictureFiles, RefusesWhatIsNoPictureAndSurvivesDamagedFiles) {
    const PixelBuffer p = Gradient(40, 30);
    const QByteArray bmp = Encode(p, "bmp"), gif = EncodeGif(p), jpeg = Encode(p, "jpeg");
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        PixelsToImage(p).save(&b, "PNG");
    }
    QByteArray zeroWide = Encode(Gradient(1, 1), "bmp");
    zeroWide[18] = 0;  // width 0

    // Each of these must be refused.
    const std::pair<QByteArray, const char*> refused[] = {
        {QByteArray("This is a letter, not a photo.\n"), "letter.jpg"},
        {QByteArray(), "empty.bmp"},
        {png.left(20), "header-cut.png"},
        {zeroWide, "zero.bmp"},
        {bmp.left(20), "header-cut.bmp"},
        {gif.left(10), "header-cut.gif"},
        {jpeg.left(30), "header-cut.jpg"},
    };
    for (const auto& [bytes, name] : refused) {
        const Loaded r = LoadBytes(bytes, QLatin1String(name));
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.error.isEmpty()) << name;
    }

    // Cut or scrambled pixel data: refused, or read at the picture's own size, never a crash.
    QByteArray scrambledJpeg = jpeg, scrambledGif = gif, scrambledBmp = bmp;
    for (qsizetype i = scrambledJpeg.size() / 3; i < scrambledJpeg.size() - 2; i += 7) scrambledJpeg[i] = char(0xFF);
    for (qsizetype i = 20; i < scrambledGif.size(); i += 5) scrambledGif[i] = char(i * 13);
    for (qsizetype i = 2; i < 54; i += 3) scrambledBmp[i] = char(0x7F);
    const std::pair<QByteArray, const char*> damaged[] = {
        {bmp.left(bmp.size() / 2), "half.bmp"},   {gif.left(gif.size() / 2), "half.gif"},
        {jpeg.left(jpeg.size() / 2), "half.jpg"}, {scrambledBmp, "scrambled.bmp"},
        {scrambledGif, "scrambled.gif"},          {scrambledJpeg, "scrambled.jpg"},
    };
    for (const auto& [bytes, name] : damaged) {
        const Loaded r = LoadBytes(bytes, QLatin1String(name));
        if (!r.ok) continue;
        EXPECT_EQ(r.picture.width, 40) << name;
        EXPECT_EQ(r.picture.height, 30) << name;
    }
}

TEST(PictureFiles, AHugeJpegHeaderIsRefusedBeforeDecoding) {
    QByteArray jpeg = Encode(Gradient(8, 8), "jpeg");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // Height and width follow the marker, the segment length and the sample precision.
    for (qsizetype at : {sof + 5, sof + 7}) {
        jpeg[at] = char(30000 >> 8);
        jpeg[at + 1] = char(30000 & 0xFF);
    }
    const Loaded r = LoadBytes(jpeg, QStringLiteral("huge.jpg"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("30000 x 30000"))) << r.error.toStdString();
}

// Where a picture is transparent (alpha below 128) the pattern is bare fabric; the rest is laid
// over white, and a pixel that would come out as the marker's colour is white, for either intake.
TEST(PictureFiles, TransparentPixelsAreFabricAndTheRestIsLaidOverWhite) {
    struct Case {
        QRgb argb;
        PixelColour expected;
    };
    const Case cases[] = {
        {qRgba(10, 20, 30, 255), 0x0A141E},
        {qRgba(10, 20, 30, 0), BackgroundMarker},
        {qRgba(10, 20, 30, 127), BackgroundMarker},
        {qRgba(0, 0, 0, 128), 0x7F7F7F},        // 255 * 127 / 255
        {qRgba(255, 0, 100, 204), 0xFF3383},    // 0.8 of the colour, 0.2 white
        {qRgba(255, 254, 255, 255), 0xFFFFFF},  // the marker's colour, opaque: picture
        {qRgba(255, 253, 255, 128), 0xFFFFFF},  // laid over white it would be the marker
        {qRgba(BackgroundMarker >> 16, 254, 255, 0), BackgroundMarker},
    };
    QImage image(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < image.width(); ++i) image.setPixel(i, 0, cases[i].argb);
    for (PictureIntake intake : {PictureIntake::AsStored, PictureIntake::Photo}) {
        const PixelBuffer p = ImageToPixels(image, intake);
        for (int i = 0; i < image.width(); ++i) EXPECT_EQ(p.At0(i, 0), cases[i].expected) << i;
    }
    // And back: opaque, same colours.
    const QImage back = PixelsToImage(ImageToPixels(image));
    for (int i = 0; i < image.width(); ++i) EXPECT_EQ(back.pixel(i, 0), 0xFF000000u | cases[i].expected) << i;
}

// A transparent picture in every format that carries transparency opens with bare fabric where
// it is transparent, taken in as a photo or as it is stored.
TEST(PictureFiles, ATransparentPngWebpOrTiffOpensWithFabricWhereItIsTransparent) {
    QImage image(12, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) image.setPixel(x, y, x < 4 ? qRgba(0, 0, 0, 0) : qRgba(40 + 10 * x, 60, 90, 255));
    // (GIF reads through the same conversion; the toolkit cannot write one to test with.)
    for (const char* format : {"png", "webp", "tiff"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(image)) << format;
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.") + QLatin1String(format);
        WriteFile(path, bytes);
        for (PictureIntake intake : {PictureIntake::AsStored, PictureIntake::Photo}) {
            PixelBuffer p;
            ASSERT_TRUE(LoadPicture(path, p, nullptr, nullptr, intake)) << format;
            ASSERT_EQ(p.width, 12) << format;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 12; ++x)
                    EXPECT_EQ(p.At0(x, y) == BackgroundMarker, x < 4) << format << " at " << x << "," << y;
        }
    }
}

// Only what the user removes is fabric: a photo's own pixels of the marker's exact colour open
// as white, in every format; the program's own files (steps, the converter's output, bwpic's
// pictures) keep them as fabric.
TEST(PictureFiles, APhotosMarkerColouredPixelsOpenAsWhite) {
    PixelBuffer photo = Photo(16, 8);
    for (int x : {0, 5, 15}) photo.At0(x, 3) = BackgroundMarker;
    for (const char* format : {"bmp", "png", "tiff"}) {
        const QByteArray bytes =
            QLatin1String(format) == QLatin1String("bmp") ? BmpBytes(photo) : EncodeLossless(photo, format);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/p.") + QLatin1String(format);
        WriteFile(path, bytes);
        PixelBuffer asPhoto, asStored;
        ASSERT_TRUE(LoadPicture(path, asPhoto, nullptr, nullptr, PictureIntake::Photo)) << format;
        ASSERT_TRUE(LoadPicture(path, asStored)) << format;
        EXPECT_TRUE(SamePicture(asStored, photo)) << format;
        PixelBuffer white = photo;
        for (int x : {0, 5, 15}) white.At0(x, 3) = 0xFFFFFF;
        EXPECT_TRUE(SamePicture(asPhoto, white)) << format;
    }
    // The clipboard's picture is a photo as well.
    PixelBuffer white = photo;
    for (int x : {0, 5, 15}) white.At0(x, 3) = 0xFFFFFF;
    EXPECT_TRUE(SamePicture(ImageToPixels(PixelsToImage(photo), PictureIntake::Photo), white));
}

TEST(PictureFiles, TheExtensionDecidesHowThePictureIsWritten) {
    const PixelBuffer p = Gradient(9, 4);
    WorkFolder work;
    struct Case {
        const char* name;
        PictureSave result;
        const char* format;  // what the file holds; nullptr: no file
    };
    const Case cases[] = {
        {"p.bmp", PictureSave::Written, "bmp"},          {"P.BMP", PictureSave::Written, "bmp"},
        {"p.gif", PictureSave::Written, "gif"},          {"p.jpg", PictureSave::Written, "jpeg"},
        {"P2.JPG", PictureSave::Written, "jpeg"},        {"p.jpeg", PictureSave::NotWritten, nullptr},
        {"p", PictureSave::NotWritten, nullptr},         {"p.png", PictureSave::NotWritten, nullptr},
        {"p.gif.txt", PictureSave::NotWritten, nullptr},
    };
    QTemporaryDir out;
    for (const Case& c : cases) {
        const QString path = out.path() + QLatin1Char('/') + QLatin1String(c.name);
        EXPECT_EQ(WritePictureFile(p, path, work.Paths()), c.result) << c.name;
        if (!c.format) {
            EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
            continue;
        }
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), QSize(9, 4)) << c.name;
    }
    // The BMP and the GIF keep every pixel.
    for (const char* name : {"p.bmp", "p.gif"}) {
        PixelBuffer back;
        ASSERT_TRUE(LoadPicture(out.path() + QLatin1Char('/') + QLatin1String(name), back));
        EXPECT_TRUE(SamePicture(back, p)) << name;
    }
    // The converter's input stays in the working folder.
    EXPECT_TRUE(QFileInfo::exists(work.Path() + QStringLiteral("/BrindlewaxPic0.bmp")));
    // Nothing but the pictures themselves was left beside them.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 5);
}

TEST(PictureFiles, AFailedSaveLeavesNoFileAndKeepsTheOldOne) {
    const PixelBuffer p = Gradient(5, 5);
    WorkFolder work;
    QTemporaryDir out;
    // A "folder" that is a file cannot take a file, whoever runs the test.
    const QString blocker = out.path() + QStringLiteral("/blocker");
    WriteFile(blocker, "x");
    for (const char* name : {"a.bmp", "a.gif", "a.jpg"}) {
        QString error;
        EXPECT_EQ(WritePictureFile(p, blocker + QLatin1Char('/') + QLatin1String(name), work.Paths(), &error),
                  PictureSave::Failed)
            << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});

    // A converter that fails is noticed even where an older file stands, which stays as it was.
    const QString old = out.path() + QStringLiteral("/old.gif");
    WriteFile(old, "the earlier picture");
    const QString failing = work.Path() + QStringLiteral("/IO.exe");
    QFile::remove(failing);
    WriteFile(failing, "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(WritePictureFile(p, old, work.Paths()), PictureSave::Failed);
    EXPECT_EQ(ReadFile(old), QByteArray("the earlier picture"));

    // No converter anywhere: a failure, not a silent nothing.
    QFile::remove(failing);
    EXPECT_EQ(
        WritePictureFile(p, out.path() + QStringLiteral("/b.gif"), work.Paths(work.Path() + QStringLiteral("/none"))),
        PictureSave::Failed);
    EXPECT_FALSE(QFileInfo::exists(out.path() + QStringLiteral("/b.gif")));
}

TEST(PictureFiles, AConverterThatCannotRunGivesWayToTheOriginal) {
    const PixelBuffer p = Gradient(6, 3);
    WorkFolder work;
    QFile::setPermissions(work.Path() + QStringLiteral("/IO.exe"), QFile::ReadOwner | QFile::WriteOwner);
    QTemporaryDir out;
    const QString path = out.path() + QStringLiteral("/p.gif");
    EXPECT_EQ(WritePictureFile(p, path, work.Paths()), PictureSave::Failed);
    EXPECT_EQ(WritePictureFile(p, path, work.Paths(Converter)), PictureSave::Written);
    PixelBuffer back;
    ASSERT_TRUE(LoadPicture(path, back));
    EXPECT_TRUE(SamePicture(back, p));
}

TEST(PictureFiles, NamesNoShellWouldLeaveAlone) {
    const PixelBuffer p = Gradient(4, 4);
    WorkFolder work;
    QTemporaryDir out;
    const QString folder = out.path() + QStringLiteral("/it's a \"test\" $HOME; `true` & more");
    QDir().mkpath(folder);
    for (const char* name : {"-g --o x.gif", "pic $(touch pwned).jpg", "a;b|c.bmp", "--help.gif"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        ASSERT_EQ(WritePictureFile(p, path, work.Paths()), PictureSave::Written) << name;
        EXPECT_EQ(QImageReader(path).size(), QSize(4, 4)) << name;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
}

TEST(PictureFiles, ABmpCutShortIsRefusedNotFilledIn) {
    // A whole file, one without the last row's padding, one cut in its pixels, and a header of a
    // hundred bytes that claims twelve by two million pixels.
    QTemporaryDir dir;
    const QByteArray whole = BmpBytes(Bands(7, 5, 3));
    QByteArray tall = whole.left(119);
    const qint32 height = -2097154;
    std::memcpy(tall.data() + 22, &height, 4);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"no last padding", whole.left(whole.size() - 3), true},
        {"cut in the pixels", whole.left(whole.size() - 30), false},
        {"a header claiming millions", tall, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".bmp"));
        WriteFile(path, c.bytes);
        PixelBuffer picture;
        QString error;
        EXPECT_EQ(LoadPicture(path, picture, &error), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(error, QStringLiteral("the picture file is cut short")) << c.name;
        }
    }
}
