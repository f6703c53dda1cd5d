// The converter's argument lists: wrong command lines and bad input files write nothing and
// leave no temporary file; paths are taken literally, whatever characters they hold.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ConverterRunner.h"

using namespace bw;
using namespace bw::test;

namespace {

// Each test gets a new temporary folder that holds only in.bmp, written in SetUp, so folder
// listings can be compared exactly. out_ names a file that does not exist yet.
class PictOutCommandLineTest : public ::testing::Test {
protected:
    // This is declared before in_ and out_ because members are set up in declaration order, and
    // both paths are built from it.
    QTemporaryDir dir_;
    QString in_ = dir_.filePath(QStringLiteral("in.bmp"));
    QString out_ = dir_.filePath(QStringLiteral("out.bmp"));

    void SetUp() override { ASSERT_TRUE(WriteBmp(in_, Photo(12, 9))); }

    // QIODevice::WriteOnly truncates the file, so calling this again on the same path replaces the
    // old bytes. A failed open ends only this helper, not the test.
    void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Writes the value low byte first. For example, 100000 is 0x000186A0 and is written as A0 86 01
// 00.
void SetLe32(QByteArray& bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// These are the three output switches, with JPEG given a quality. The count for -w is added by
// each test, because it has to come after "--o OUT".
const QStringList Kinds[] = {
    {QStringLiteral("-g")},
    {QStringLiteral("-j"), QStringLiteral("--jq90")},
    {QStringLiteral("-w")},
};

}  // namespace

// Every case must exit with code 2, print the usage text, and leave only in.bmp. The cases show
// that order matters: a quality or count placed before or after its spot, a --g before --c, or a
// repeated --g is refused. Counts outside 1..256, counts that are not numbers, and a count split
// from "--c" are refused too.
TEST_F(PictOutCommandLineTest, WrongCommandLinesShowUsageAndWriteNothing) {
    const QString o = QStringLiteral("--o");
    auto s = [](const char* text) { return QString::fromLatin1(text); };
    const QStringList cases[] = {
        {},
        {in_},
        {in_, out_},
        {in_, s("-x"), o, out_},
        {in_, s("-G"), o, out_},
        {in_, s("-g"), out_},
        {in_, s("-g"), o},
        {in_, s("-g"), o, out_, s("--g")},
        {in_, s("-j"), s("--jqhigh"), o, out_},
        {in_, s("-j"), s("--jq"), o, out_},
        {in_, s("-j"), o, out_, s("--jq90")},
        {in_, s("-w"), o, out_},
        {in_, s("-w"), o, out_, s("--c0")},
        {in_, s("-w"), o, out_, s("--c257")},
        {in_, s("-w"), o, out_, s("--c-5")},
        {in_, s("-w"), o, out_, s("--c99999999999999999999")},
        {in_, s("-w"), o, out_, s("--cfew")},
        {in_, s("-w"), o, out_, s("--c"), s("60")},
        {in_, s("-w"), o, out_, s("--c60"), s("--g"), s("--g")},
        {in_, s("-w"), o, out_, s("--g"), s("--c60")},
        {in_, s("-w"), s("--c60"), o, out_},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ConverterRun run = RunConverter(args);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("usage: pictout")));
        // Hidden and system entries are listed, so a temporary file left behind by the converter
        // would fail this check.
        EXPECT_EQ(FolderEntries(dir_.path()), QStringList{QStringLiteral("in.bmp")});
    }
}

// Empty arguments and arguments with spaces around them are taken as if trimmed. This run asks for
// five grey shades.
TEST_F(PictOutCommandLineTest, StraySpacesAndEmptyArgumentsAreTolerated) {
    const ConverterRun run =
        RunConverter({QString(), in_, QStringLiteral(" -w"), QString(), QStringLiteral("--o "), out_,
                      QStringLiteral(" --c5 "), QStringLiteral(" --g"), QStringLiteral("  ")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const auto shades = ColoursBesidesMarker(ReadBmp(out_));
    EXPECT_GE(shades.size(), 1u);
    EXPECT_LE(shades.size(), 5u);
    // A grey shade has three equal channels. For example, a blue byte of 0x7F must give 0x7F7F7F.
    for (PixelColour c : shades) EXPECT_EQ(c, (c & 0xFF) * 0x010101u);
}

// A bad input file must end with exit code 1 rather than the usage code 2, with a message, and
// nothing new in the folder.
TEST_F(PictOutCommandLineTest, BadInputFilesFailWithoutWriting) {
    const QByteArray good = BmpBytes(Photo(12, 9));
    QByteArray truncated = good.left(good.size() - 40);
    QByteArray huge = good;
    // Bytes 18 and 22 of a BMP info header hold the width and height. Here both are set to 100000,
    // much more than the pixel data holds.
    SetLe32(huge, 18, 100000), SetLe32(huge, 22, 100000);
    QByteArray eightBit = good;
    // Byte 28 of a BMP info header holds the bits per pixel.
    eightBit[28] = 8;
    // 54 bytes are the BMP file header and info header with no pixels after them, and the size is
    // then set to 0 by 0.
    QByteArray empty0x0 = BmpBytes(PixelBuffer(1, 1)).left(54);
    SetLe32(empty0x0, 18, 0), SetLe32(empty0x0, 22, 0);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is no picture\n")},
        {"header only", good.left(30)},
        {"truncated pixels", truncated},
        {"huge size, little data", huge},
        {"8-bit", eightBit},
        {"0x0", empty0x0},
    };
    const QString bad = dir_.filePath(QStringLiteral("bad.bmp"));
    for (const auto& file : files) {
        WriteBytes(bad, file.bytes);
        for (const QStringList& kind : Kinds) {
            SCOPED_TRACE(std::string(file.name) + " " + kind.first().toStdString());
            QStringList args = QStringList{bad} + kind + QStringList{QStringLiteral("--o"), out_};
            // Without a count, -w would be a usage error with code 2, not the input error tested
            // here.
            if (kind.first() == QStringLiteral("-w")) args << QStringLiteral("--c8");
            const ConverterRun run = RunConverter(args);
            EXPECT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_FALSE(run.standardError.isEmpty());
            EXPECT_EQ(FolderEntries(dir_.path()), (QStringList{QStringLiteral("bad.bmp"), QStringLiteral("in.bmp")}));
        }
    }
    // A missing input and an output folder that does not exist fail the same way.
    for (const QStringList& kind : Kinds) {
        SCOPED_TRACE(kind.first().toStdString());
        const QString noFolder = dir_.filePath(QStringLiteral("no such folder/out.bmp"));
        for (const QStringList& paths :
             {QStringList{dir_.filePath(QStringLiteral("missing.bmp")), out_}, QStringList{in_, noFolder}}) {
            QStringList args = QStringList{paths[0]} + kind + QStringList{QStringLiteral("--o"), paths[1]};
            if (kind.first() == QStringLiteral("-w")) args << QStringLiteral("--c8");
            const ConverterRun run = RunConverter(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_FALSE(run.standardError.isEmpty());
        }
        // bad.bmp is still in the folder from the first loop.
        EXPECT_EQ(FolderEntries(dir_.path()), (QStringList{QStringLiteral("bad.bmp"), QStringLiteral("in.bmp")}));
    }
}

// Every failing kind is run against the same prefilled output. The test checks that the old bytes
// are still there after each run.
TEST_F(PictOutCommandLineTest, FailureLeavesAnExistingOutputAsItWas) {
    WriteBytes(out_, QByteArray("previous picture"));
    const QString bad = dir_.filePath(QStringLiteral("bad.bmp"));
    // This starts with the BMP signature but is far too short to be a picture.
    WriteBytes(bad, QByteArray("BM broken"));
    for (const QStringList& kind : Kinds) {
        QStringList args = QStringList{bad} + kind + QStringList{QStringLiteral("--o"), out_};
        if (kind.first() == QStringLiteral("-w")) args << QStringLiteral("--c8");
        EXPECT_EQ(RunConverter(args).exitCode, 1);
        QFile f(out_);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous picture"));
    }
}

TEST_F(PictOutCommandLineTest, OutputThatCannotBeReplacedLeavesNoTemporaryFile) {
    // The picture is encoded and written beside the target, but the rename onto a folder fails.
    const QString folder = dir_.filePath(QStringLiteral("taken"));
    // Only the top level of dir_ is listed later, so whatever is inside this folder is not
    // checked.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QStringList& kind : Kinds) {
        SCOPED_TRACE(kind.first().toStdString());
        QStringList args = QStringList{in_} + kind + QStringList{QStringLiteral("--o"), folder};
        if (kind.first() == QStringLiteral("-w")) args << QStringLiteral("--c8");
        const ConverterRun run = RunConverter(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.standardError.isEmpty());
        EXPECT_EQ(FolderEntries(dir_.path()), (QStringList{QStringLiteral("in.bmp"), QStringLiteral("taken")}));
    }
}

TEST_F(PictOutCommandLineTest, PathsAreTakenLiterally) {
    // Names a shell would split, expand or run, and names that look like switches.
    const char* names[] = {"with space.bmp", "it's \"quoted\".bmp", "$HOME;touch hacked.bmp", "-w", "--o", "`id`&.bmp"};
    // The folder's own name holds a space, and QTemporaryDir replaces the XXXXXX with random
    // characters.
    QTemporaryDir spaced(QDir::tempPath() + QStringLiteral("/pictout folder XXXXXX"));
    ASSERT_TRUE(spaced.isValid());
    const PixelBuffer picture = Photo(9, 7);
    for (const char* name : names) {
        for (const QStringList& kind : Kinds) {
            SCOPED_TRACE(std::string(name) + " " + kind.first().toStdString());
            // Emptying and remaking the folder on every pass means the listing holds only the two
            // files of this pass.
            QDir(spaced.path()).removeRecursively();
            QDir().mkpath(spaced.path());
            const QString in = spaced.filePath(QString::fromUtf8(name));
            // The output name keeps the odd characters, for example "out -w".
            const QString out = spaced.filePath(QStringLiteral("out ") + QString::fromUtf8(name));
            ASSERT_TRUE(WriteBmp(in, picture));
            // The bare names, run from the folder, put a leading '-' first in an argument.
            QProcess process;
            process.setWorkingDirectory(spaced.path());
            process.setProgram(QStringLiteral(BW_PROGRAM_FOLDER "/Tables/PictOut.tbl"));
            // When the name is "-w" and the kind is -g, the arguments are "-w -g --o out -w". The
            // first one still has to be read as the input path.
            QStringList args = QStringList{QString::fromUtf8(name)} + kind +
                               QStringList{QStringLiteral("--o"), QFileInfo(out).fileName()};
            if (kind.first() == QStringLiteral("-w")) args << QStringLiteral("--c4");
            process.setArguments(args);
            process.start();
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            QStringList expected{QFileInfo(in).fileName(), QFileInfo(out).fileName()};
            expected.sort();
            // A command run by a shell would have left an extra entry here. For example, the name
            // with "touch" would have added a file.
            EXPECT_EQ(FolderEntries(spaced.path()), expected);
        }
    }
}
