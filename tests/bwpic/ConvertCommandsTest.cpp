/*
 * Runs the bwpic command-line program through RunBwpic and checks its exit code, its printed
 * output and the files it writes, reading them back with ReadBmp or ParsePatternFile. Exit code 0
 * means success, 1 a file or its content that fails, and 2 refused arguments; every error line
 * starts with "bwpic: ". Each test works in the temporary root of its own TestEnvironment, often
 * chaining commands so that one reads the file the previous one wrote.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <random>
#include <tuple>

#include "model/pattern/PatternFile.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Writes p as a BMP named name inside folder and returns the path. A failed write is recorded as a
// test failure, but the path is still returned, so the command that uses it then fails on its own.
QString Bmp(const QString& folder, const char* name, const PixelBuffer& p) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    EXPECT_TRUE(WriteBmp(path, p));
    return path;
}

}  // namespace

// The commands run in turn on one picture: 400×300 at 50 % becomes 200×150, which convert later
// keeps as the pattern size.
TEST(BwpicConvert, TheRoadStepByStep) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString in = Bmp(d, "in.bmp", Bands(400, 300, 40));

    CommandResult r = RunBwpic({QStringLiteral("size"), QStringLiteral("50"), in, d + QStringLiteral("/half.bmp")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadBmp(d + QStringLiteral("/half.bmp")).width, 200);

    // "0.0\n" is what reduce prints for this picture; after it, only the bound on the colour count
    // is checked.
    r = RunBwpic({QStringLiteral("reduce"), QStringLiteral("6"), d + QStringLiteral("/half.bmp"),
                  d + QStringLiteral("/six.bmp"), QStringLiteral("--singles")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("0.0\n"));
    r = RunBwpic({QStringLiteral("count"), d + QStringLiteral("/six.bmp")});
    EXPECT_LE(r.out.trimmed().toInt(), 6);

    // At is 1-based, so (3,3) is the centre of the 5×5 grey square. That single red pixel is the
    // one isolated pixel reported, and the cleaned picture is all grey.
    PixelBuffer lone(5, 5, 0x808080);
    lone.At(3, 3) = 0xFF0000;
    r = RunBwpic({QStringLiteral("isolated"), QStringLiteral("both"), Bmp(d, "lone.bmp", lone),
                  d + QStringLiteral("/clean.bmp")});
    EXPECT_EQ(r.out, QStringLiteral("1\n"));
    EXPECT_TRUE(SamePicture(ReadBmp(d + QStringLiteral("/clean.bmp")), PixelBuffer(5, 5, 0x808080)));

    // texts[2] holds the title, and texts[5] is expected to end with a closing guillemet, CRLF and
    // the --notes text. Thread slot 0 is not a thread, so threads[1] is the first one, named by
    // the chosen palette.
    const QString uxs = d + QStringLiteral("/six.uxs");
    r = RunBwpic({QStringLiteral("convert"), d + QStringLiteral("/six.bmp"), uxs, QStringLiteral("--palette"),
                  QStringLiteral("ANC"), QStringLiteral("--title"), QStringLiteral("Bands"),
                  QStringLiteral("--notes=first")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    PatternFileContents f;
    ASSERT_TRUE(ParsePatternFile(ReadFile(uxs), f));
    EXPECT_EQ(f.width, 200);
    EXPECT_EQ(f.height, 150);
    EXPECT_EQ(f.texts[2], QStringLiteral("Bands"));
    EXPECT_TRUE(f.texts[5].endsWith(QStringLiteral("»\r\nfirst")));
    ASSERT_GE(f.threads.size(), 2u);
    EXPECT_EQ(f.threads[1].PaletteCodes[0], QStringLiteral("ANC"));
    EXPECT_EQ(f.threads[1].Brands[0], QStringLiteral("Anchor"));

    r = RunBwpic({QStringLiteral("info"), uxs});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Size: 200 x 150 stitches\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Title: Bands\n")));
}

// On a 1280×800 JPEG, the longer side gets the requested length and the shorter one 800/1280 of
// it, rounded half to even. So 150 gives 93.75 → 94, the default 100 gives 62.5 → 62, and 999
// gives 624.375 → 624.
TEST(BwpicConvert, AutoGivesTheLongerSideExactly) {
    TestEnvironment env;
    const QString d = env.Root();
    QImage photo(1280, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1280; ++x) photo.setPixel(x, y, qRgb(x / 5, y / 4, (x + y) / 9));
    ASSERT_TRUE(photo.save(d + QStringLiteral("/photo.jpg"), "JPG", 90));
    struct Case {
        QStringList options;
        int w, h;
    };
    const Case cases[] = {
        {{QStringLiteral("--max-side"), QStringLiteral("150"), QStringLiteral("--colours"), QStringLiteral("12")},
         150,
         94},
        {{}, 100, 62},  // 62.5 rounds to the even 62
        {{QStringLiteral("--max-side=999"), QStringLiteral("--singles"), QStringLiteral("--doubles")}, 999, 624}};
    for (const Case& c : cases) {
        const QString out = d + QStringLiteral("/auto.uxs");
        const CommandResult r =
            RunBwpic(QStringList{QStringLiteral("auto"), d + QStringLiteral("/photo.jpg"), out} + c.options);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        PatternFileContents f;
        ASSERT_TRUE(ParsePatternFile(ReadFile(out), f));
        EXPECT_EQ(f.width, c.w);
        EXPECT_EQ(f.height, c.h);
        // At most 30 threads, slot 0 excluded.
        EXPECT_LE(f.threads.size(), 31u);
    }
    // --project also writes a project file at the given path.
    const QString project = d + QStringLiteral("/auto.bwp");
    const CommandResult r = RunBwpic({QStringLiteral("auto"), d + QStringLiteral("/photo.jpg"),
                                      d + QStringLiteral("/p.uxs"), QStringLiteral("--project"), project});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(project));
}

// Each case must exit with its code, print a line starting "bwpic: " and leave out absent. Because
// out is shared and never removed, a case that wrongly wrote it would also fail the check for
// every later case.
TEST(BwpicConvert, BadInputIsRefusedAndWritesNothing) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString many = Bmp(d, "many.bmp", Bands(300, 10, 300));
    const QString wide = Bmp(d, "wide.bmp", Bands(1000, 10, 3));
    // small is 30×20, which sets the limits crossed below: width 31 and height 21.
    const QString small = Bmp(d, "small.bmp", Bands(30, 20, 3));
    const QString out = d + QStringLiteral("/out.uxs");
    // A palette file in the test root, found through --program-folder in the case that asks for
    // palette BAD and expected to fail with 1.
    WriteFile(d + QStringLiteral("/BAD.plx"), "BAD");
    struct Case {
        QStringList args;
        int code;
    };
    const Case cases[] = {
        {{QStringLiteral("size"), QStringLiteral("2"), small, out}, 2},  // allowed: 34..100
        {{QStringLiteral("size"), QStringLiteral("x"), small, out}, 2},
        {{QStringLiteral("size"), QStringLiteral("--width"), QStringLiteral("0"), small, out}, 2},
        {{QStringLiteral("size"), QStringLiteral("--width"), QStringLiteral("31"), small, out}, 2},  // 30 wide
        {{QStringLiteral("size"), QStringLiteral("--height=21"), small, out}, 2},
        {{QStringLiteral("size"), QStringLiteral("--width=1000"), wide, out}, 2},  // past 999
        {{QStringLiteral("size"), QStringLiteral("--width=10"), QStringLiteral("--height=10"), small, out}, 2},
        {{QStringLiteral("size"), QStringLiteral("--width=x"), small, out}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--width"), QStringLiteral("0")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--height=1000")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--width=20"), QStringLiteral("--max-side=20")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--min-stitches=0")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--min-stitches=101")}, 2},
        {{QStringLiteral("fold"), QStringLiteral("0"), small, out}, 2},
        {{QStringLiteral("fold"), QStringLiteral("101"), small, out}, 2},
        {{QStringLiteral("fold"), QStringLiteral("5"), small, out}, 1},  // not a pattern file
        {{QStringLiteral("fold"), QStringLiteral("5"), d + QStringLiteral("/none.uxs"), out}, 1},
        {{QStringLiteral("reduce"), QStringLiteral("2"), small, out}, 2},
        {{QStringLiteral("reduce"), QStringLiteral("256"), small, out}, 2},
        {{QStringLiteral("isolated"), QStringLiteral("triples"), small, out}, 2},
        {{QStringLiteral("isolated"), QStringLiteral("both"), small, out, QStringLiteral("--grey")},
         2},                                                                                           // not its option
        {{QStringLiteral("reduce"), QStringLiteral("6"), small, out, QStringLiteral("--singel")}, 2},  // misspelt
        {{QStringLiteral("convert"), small, out, QStringLiteral("--titel=Rose")}, 2},
        {{QStringLiteral("convert"), many, out}, 1},
        {{QStringLiteral("convert"), wide, out}, 1},
        {{QStringLiteral("convert"), small, out, QStringLiteral("--palette"), QStringLiteral("XYZ")}, 1},
        {{QStringLiteral("convert"), small, out, QStringLiteral("--palette"), QStringLiteral("DMCX")}, 2},
        {{QStringLiteral("convert"), d + QStringLiteral("/missing.bmp"), out}, 1},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--colours"), QStringLiteral("300")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--max-side"), QStringLiteral("1000")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--colours=3"), QStringLiteral("--threads=3")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--threads"), QStringLiteral("0")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--threads=3"), QStringLiteral("--grey")}, 2},
        {{QStringLiteral("auto"), small, out, QStringLiteral("--threads"), QStringLiteral("4")}, 1},  // 3 colours
        {{QStringLiteral("convert"), many, out, QStringLiteral("--distinct")}, 1},
        {{QStringLiteral("palette"), QStringLiteral("NOP")}, 1},
        {{QStringLiteral("--program-folder"), d, QStringLiteral("palette"), QStringLiteral("BAD")}, 1},
        {{QStringLiteral("info"), small}, 1},
        {{QStringLiteral("info"), d + QStringLiteral("/none.uxs")}, 1},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: "))) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

// Declared here so that the tests above its definition can call it.
int ThreadsIn(const QString& uxs);

// Sizes typed in stitches: the side given exactly, the other in proportion; auto takes them too.
TEST(BwpicConvert, SizeAndAutoTakeAWidthOrAHeightInStitches) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString in = Bmp(d, "in.bmp", Bands(400, 300, 40));
    const QString out = d + QStringLiteral("/sized.bmp");
    struct Case {
        QStringList args;
        int w, h;
    };
    // For the 400×300 input, --width 100 gives a height of 100×300/400 = 75, and --height 80 gives
    // 80×400/300 ≈ 106.67 → 107. A bare number is a percentage, so 37 gives 148×111.
    const Case cases[] = {
        {{QStringLiteral("--width"), QStringLiteral("100")}, 100, 75},
        {{QStringLiteral("--height=80")}, 107, 80},   // 106.67
        {{QStringLiteral("--width=170")}, 170, 128},  // 127.5 goes to the even 128
        {{QStringLiteral("--width=400")}, 400, 300},  // the whole picture is no enlargement
        {{QStringLiteral("37")}, 148, 111},           // a percentage as before
    };
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic(QStringList{QStringLiteral("size")} + c.args + QStringList{in, out});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const PixelBuffer p = ReadBmp(out);
        EXPECT_EQ(p.width, c.w) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.height, c.h) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    // The refusal names the range.
    const CommandResult r = RunBwpic({QStringLiteral("size"), QStringLiteral("--width=401"), in, out});
    // A width of 401 would enlarge the 400-wide picture, so it is refused with code 2.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("1..400"))) << r.err.toStdString();

    const QString uxs = d + QStringLiteral("/auto.uxs");
    // auto takes the same options: 120 wide gives 120×300/400 = 90 high, and 45 high gives
    // 45×400/300 = 60 wide.
    for (const auto& [option, w, h] : {std::tuple{"--width=120", 120, 90}, std::tuple{"--height=45", 60, 45}}) {
        const CommandResult a = RunBwpic({QStringLiteral("auto"), in, uxs, QLatin1String(option)});
        ASSERT_EQ(a.code, 0) << a.err.toStdString();
        PatternFileContents f;
        ASSERT_TRUE(ParsePatternFile(ReadFile(uxs), f));
        EXPECT_EQ(f.width, w) << option;
        EXPECT_EQ(f.height, h) << option;
    }
}

// Fold rare threads on pattern files and at the end of auto.
TEST(BwpicConvert, FoldRemovesTheRareThreadsOfAPatternFile) {
    TestEnvironment env;
    const QString d = env.Root();
    // The 40×30 picture has rows 1–15 red and rows 16–30 blue, 600 stitches each, before the four
    // odd pixels below are set.
    PixelBuffer picture(40, 30, 0xC81E1E);
    for (int y = 16; y <= 30; ++y)
        for (int x = 1; x <= 40; ++x) picture.At(x, y) = 0x1E1EC8;
    picture.At(5, 5) = picture.At(6, 5) = picture.At(20, 8) = 0x701010;  // three dark red stitches
    picture.At(30, 25) = 0x10C010;                                       // one green
    const QString in = Bmp(d, "in.bmp", picture);
    const QString uxs = d + QStringLiteral("/in.uxs"), folded = d + QStringLiteral("/folded.uxs");
    // After conversion the counts are red 597, dark red 3, blue 599 and green 1, so four threads.
    ASSERT_EQ(RunBwpic({QStringLiteral("convert"), in, uxs, QStringLiteral("--title=Rare")}).code, 0);
    ASSERT_EQ(ThreadsIn(uxs), 4);

    // fold N removes threads with fewer than N stitches. At 2 only the 1-stitch green goes, and
    // one line is printed per removed thread.
    CommandResult r = RunBwpic({QStringLiteral("fold"), QStringLiteral("2"), uxs, folded});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 1);  // the green goes
    EXPECT_TRUE(r.out.contains(QStringLiteral("\t1 stitches"))) << r.out.toStdString();
    EXPECT_EQ(ThreadsIn(folded), 3);

    // At 5 the dark red (3) and the green (1) both go, leaving 2 threads plus slot 0, and the
    // title survives the rewrite.
    r = RunBwpic({QStringLiteral("fold"), QStringLiteral("5"), uxs, folded});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    PatternFileContents f;
    ASSERT_TRUE(ParsePatternFile(ReadFile(folded), f));
    ASSERT_EQ(f.threads.size(), 3u);
    EXPECT_EQ(f.texts[2], QStringLiteral("Rare"));
    std::vector<int> stitches(f.threads.size(), 0);
    // Counts stitches per thread by the first entry of each cell. Sorting from index 1 leaves slot
    // 0 in place.
    for (const StitchCell& cell : f.cells) ++stitches[cell.b[0]];
    std::sort(stitches.begin() + 1, stitches.end());
    // The dark red went to the red, the green to whichever is nearer; no stitch was lost.
    EXPECT_EQ(stitches[0], 0);
    EXPECT_EQ(stitches[1] + stitches[2], 1200);
    // Red ends with 597 + 3 = 600 and blue with 599 or 600, so the larger count is at least 600.
    EXPECT_GE(stitches[2], 600);

    // Nothing rare: the pattern is written as it is.
    r = RunBwpic({QStringLiteral("fold"), QStringLiteral("1"), uxs, folded});
    // No thread has fewer than 1 stitch, so nothing is printed and all 4 threads stay.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(ThreadsIn(folded), 4);

    // auto with --min-stitches=5 folds the same way after its own conversion, ending with the 2
    // main colours.
    r = RunBwpic(
        {QStringLiteral("auto"), in, folded, QStringLiteral("--colours=8"), QStringLiteral("--min-stitches=5")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ThreadsIn(folded), 2);
}

// Returns the number of threads in a pattern file: one less than the parsed list, because slot 0
// holds no thread. A parse failure is recorded as a test failure, and the count is then taken from
// f as it stands.
int ThreadsIn(const QString& uxs) {
    PatternFileContents f;
    EXPECT_TRUE(ParsePatternFile(ReadFile(uxs), f));
    return static_cast<int>(f.threads.size()) - 1;
}

// Twelve colours so close that their nearest threads coincide: the plain conversion merges them,
// --distinct gives each its own thread; and auto --threads N gives N threads from a photo-like
// picture.
TEST(BwpicConvert, ThreadsAndDistinctGiveExactlyTheThreadsAskedFor) {
    TestEnvironment env;
    const QString d = env.Root();
    // The 48×8 picture has 12 vertical stripes of 4 columns. Each stripe adds 1 to every channel,
    // from 0x604030 up to 0x6B4B3B for x = 44..47.
    PixelBuffer close(48, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 48; ++x) close.At0(x, y) = PixelColour(0x604030 + (x / 4) * 0x010101);
    const QString in = Bmp(d, "close.bmp", close), out = d + QStringLiteral("/out.uxs");
    // Plain convert must give fewer than 12 threads; with --distinct, exactly 12.
    CommandResult r = RunBwpic({QStringLiteral("convert"), in, out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_LT(ThreadsIn(out), 12);
    r = RunBwpic({QStringLiteral("convert"), in, out, QStringLiteral("--distinct")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ThreadsIn(out), 12);

    // The fixed seed gives the same noisy picture on every run, which the hash check at the end
    // relies on. grain is 0..23 and is added to each channel, with red and green capped at 255 and
    // blue wrapped to a byte.
    std::mt19937 random(5);
    PixelBuffer photo(240, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            const int grain = int(random() % 24);
            photo.At0(x, y) = PixelColour(std::min(255, x + grain) << 16 | std::min(255, y + grain) << 8 |
                                          ((x * y / 150 + grain) & 0xFF));
        }
    const QString photoPath = Bmp(d, "photo.bmp", photo);
    // Each thread count, from 1 up to 60, must come out exactly on the 120×80 pattern.
    for (int n : {1, 17, 60}) {
        r = RunBwpic({QStringLiteral("auto"), photoPath, out, QStringLiteral("--max-side=120"),
                      QStringLiteral("--threads"), QString::number(n)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ThreadsIn(out), n);
    }
    // The road through the reduced colours stays as it was, byte for byte (the hash of the file
    // the program wrote before the road to threads existed).
    r = RunBwpic(
        {QStringLiteral("auto"), photoPath, out, QStringLiteral("--max-side=80"), QStringLiteral("--colours=20")});
    // The whole written file is compared by its SHA-1, so any change to the reduced-colours path,
    // or to the random picture above, breaks this check.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QCryptographicHash::hash(ReadFile(out), QCryptographicHash::Sha1).toHex(),
              QByteArray("58657959fb0c4a93bf5bd0e5f83cbcde55072df8"));
}

// auto writes two files: when either cannot be written, neither is left behind.
TEST(BwpicConvert, AutoWritesThePatternAndTheProjectOrNeither) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString in = Bmp(d, "in.bmp", Bands(60, 40, 5));
    const QString uxs = d + QStringLiteral("/out.uxs"), bwp = d + QStringLiteral("/out.bwp");
    // This folder is never created, so any file under it cannot be written.
    const QString nowhere = d + QStringLiteral("/no/such/folder");
    // The first case puts the project in the missing folder, the second the pattern. Both must
    // exit 1 and leave neither file behind.
    const QStringList cases[] = {{in, uxs, QStringLiteral("--project"), nowhere + QStringLiteral("/out.bwp")},
                                 {in, nowhere + QStringLiteral("/out.uxs"), QStringLiteral("--project"), bwp}};
    for (const QStringList& args : cases) {
        const CommandResult r = RunBwpic(QStringList{QStringLiteral("auto")} + args);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: "))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(uxs)) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(bwp)) << args.join(QLatin1Char(' ')).toStdString();
    }
}

// Thread texts holding "%3" and "%5 %4" must be printed unchanged, which would fail if they went
// through QString::arg-style placeholder replacement.
TEST(BwpicConvert, InfoPrintsThreadNamesAsTheyAre) {
    TestEnvironment env;
    PatternModel model;
    model.PatternWidth = 2;
    model.PatternHeight = 1;
    model.Threads.resize(2);
    model.Threads[1].References[0] = QStringLiteral("%3");
    model.Threads[1].Names[0] = QStringLiteral("Rose %5 %4");
    // The colour is stored as 0x0000FF, yet the expected line shows FF0000, so info prints its
    // bytes in reverse order.
    model.Threads[1].Colours[0] = 0x0000FF;
    // A single cell whose entries name thread 1, counted by info as 1 stitch.
    model.Cell(1, 1).b = {1, 1, 1, 1, 0};
    const QString uxs = env.Root() + QStringLiteral("/percent.uxs");
    ASSERT_TRUE(WritePatternFile(uxs, model, PatternInfo{}, QString()));
    const CommandResult r = RunBwpic({QStringLiteral("info"), uxs});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n1\t%3\tRose %5 %4\tFF0000\t1 stitches\n"))) << r.out.toStdString();
}

// The DMC palette is printed one thread per line, as code, name and colour separated by tabs: 489
// lines in all.
TEST(BwpicConvert, PalettePrintsEveryThread) {
    const CommandResult r = RunBwpic({QStringLiteral("palette"), QStringLiteral("DMC")});
    ASSERT_EQ(r.code, 0);
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 489);
    EXPECT_EQ(lines[0], QStringLiteral("Blanc\tWhite\tFCFBF8"));
    EXPECT_TRUE(lines.contains(QStringLiteral("310\tBlack\t000000")));
}
