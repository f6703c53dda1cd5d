/*
 * Tests the program's line-based configuration file. ParseConfiguration overlays KEY=value lines
 * onto a Settings, converting each value by its key's type and keeping it in range, and fits the
 * saved window into a ScreenGeometry's work area. FormatConfiguration writes every key in a fixed
 * order with CRLF endings, and WriteConfiguration and ReadConfiguration carry that text through a
 * file. Each expectation starts from Defaults() and changes only the fields the input should
 * touch, so any other change fails the comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "model/settings/Settings.h"

// Declared at global scope, where QRect lives, so gtest's argument-dependent lookup finds it and
// failures print the rectangle readably.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace bw {
// Failures show the settings as the file would hold them.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "\n"
        << FormatConfiguration(s, s.maximized, s.window).toStdString() << "contrast " << s.realisticContrast
        << ", palette [" << s.defaultPalette.toStdString() << "]";
}
}  // namespace bw

using namespace bw;

namespace {

// A 1920 x 1080 screen at 15 twips per pixel with the task bar at the top, so that the work
// area's corner is not the screen's.
ScreenGeometry TestScreen() {
    ScreenGeometry g;
    // 1920 x 1080 pixels at 15 twips each are 28800 x 16200 twips. The work area starts 600 twips
    // down, so it spans y 600 to 16200.
    g.workArea = QRect(0, 600, 28800, 15600);
    return g;
}

Settings Defaults() {
    Settings s;
    // (28800 - 9480) / 2 = 9660 across and 600 + (15600 - 6390) / 2 = 5205 down: the design size
    // centred in the work area.
    s.window = QRect(9660, 5205, 9480, 6390);  // centred design size
    return s;
}

// s is taken by value, so each call parses onto fresh defaults unless other settings are passed
// in.
Settings Parse(const QByteArray& bytes, Settings s = Defaults()) {
    ParseConfiguration(bytes, s, TestScreen());
    return s;
}

struct KeyCase {
    const char* file;
    std::function<void(Settings&)> expect;  // applied to the defaults
};

// Each row: the file's bytes and how the settings must differ from the defaults (nothing
// else may change).
const KeyCase KeyCases[] = {
    {"MagnifyX=25", [](Settings& s) { s.magnifyIndex = 9; }},
    {"MagnifyX=0", [](Settings& s) { s.magnifyIndex = 1; }},
    {"MagnifyX=2.5", [](Settings& s) { s.magnifyIndex = 2; }},
    {"MagnifyX=3.5", [](Settings& s) { s.magnifyIndex = 4; }},
    {"MagnifyX=&H6", [](Settings& s) { s.magnifyIndex = 6; }},
    {"MagnifyX=7 stitches", [](Settings& s) { s.magnifyIndex = 7; }},
    {"MagnifyX=many", [](Settings& s) { s.magnifyIndex = 1; }},
    {"DsplZoom=99999999999999999999999", [](Settings& s) { s.displayZoom = 3; }},
    {"CurFrame=-70000", [](Settings& s) { s.currentFrame = 0; }},
    {"CurFrame=&HFFFFFFFFFFFFFFFFFFFF", [](Settings& s) { s.currentFrame = 0; }},
    {"CurFrame=11", [](Settings& s) { s.currentFrame = 11; }},
    {"EditGrid=0\r\nEditReal=9",
     [](Settings& s) {
         // EditReal=9 is held to 7, while EditGrid=0 is already in range.
         s.editGrid = 0;
         s.editRealistic = 7;
     }},
    {"RealIcon=10", [](Settings& s) { s.stitchTexture = 10; }},
    {"RealCstr=7", [](Settings& s) { s.realisticContrast = 0.7; }},
    {"RealCstr=12", [](Settings& s) { s.realisticContrast = 1.0; }},
    {"ShwHKeys=yes", [](Settings& s) { s.showHotKeys = true; }},
    {"ShwHKeys=Y", [](Settings&) {}},
    {"ShwHKeys=\"YES\"", [](Settings&) {}},
    {"  CrssHair  =  no  ", [](Settings& s) { s.crossHair = false; }},
    {"$AutoChk=NO", [](Settings& s) { s.autoCheck = false; }},
    {"magnifyx=5", [](Settings&) {}},
    {"'MagnifyX=5", [](Settings&) {}},
    {"$Version=0.01", [](Settings&) {}},
    {"DefltPal=AN", [](Settings& s) { s.defaultPalette = QStringLiteral("AN "); }},
    {"DefltPal=\"ANCHOR\"", [](Settings& s) { s.defaultPalette = QStringLiteral("ANC"); }},
    {"DefltPal=\"\"", [](Settings& s) { s.defaultPalette = QStringLiteral("   "); }},
    {"DefInfo1=\"Jones, Smith & Co\"", [](Settings& s) { s.defaultInfo[0] = QStringLiteral("Jones, Smith & Co"); }},
    {"DefInfo2=\"say \"hi\" twice\"", [](Settings& s) { s.defaultInfo[1] = QStringLiteral("say hi twice"); }},
    {"DefInfo3=\"http://x.org/?a=b", [](Settings& s) { s.defaultInfo[2] = QStringLiteral("http://x.org/?a=b"); }},
    {"Language=\"Fran\xE7"
     "ais\"",
     [](Settings& s) { s.language = QStringLiteral("Fran\u00E7ais"); }},
    {"BckImage=\"\"", [](Settings& s) { s.windowTexture.clear(); }},
    {"FldOpPic=\"/home/a b/Pictures\"",
     [](Settings& s) { s.openPictureFolder = QStringLiteral("/home/a b/Pictures"); }},
    {"BestComp=YES\nCurrStep=YES\nSvFramed=YES\nConvPrev=YES\nMaximize=YES",
     [](Settings& s) { s.archive7z = s.oneStep = s.saveFramed = s.conversionPreview = s.maximized = true; }},
    {"ConvDist=YES", [](Settings& s) { s.conversionDistinct = true; }},
    {"RedColrs=24\nFoldMinS=300\nSizeFbrc=18\nSizeInch=YES",
     [](Settings& s) {
         s.reduceTarget = 24;
         s.foldStitches = 100;  // kept in range
         s.sizeFabric = 18;
         s.sizeInches = true;
     }},
    {"FillGrey=YES", [](Settings& s) { s.fillGrey = true; }},
    {"InColour=YES\rCtlFocus=YES\rPlaySnds=YES\rStayOpen=YES\rShowGrid=NO\rRealView=NO\rMgnGlass=NO",
     [](Settings& s) {
         // Lines ended by a bare CR are split just as CRLF and LF lines are.
         s.inColour = s.controlFocus = s.playSounds = s.stayOpen = true;
         s.showGrid = s.realisticView = s.magnifyingGlass = false;
     }},
    {"MagnifyX=2\r\nMagnifyX=5", [](Settings& s) { s.magnifyIndex = 5; }},
    // Garbage never stops the reading.
    {"[Brindlewax Pic]\r\nno equals sign\r\n=\r\n==5\r\n\r\nUnknown=1\r\nMagnifyX=8",
     [](Settings& s) { s.magnifyIndex = 8; }},
};

// Numbers are read from their leading digits, with &H for hexadecimal, and a non-number reads 0.
// Halves round to even, so MagnifyX 2.5 gives 2 and 3.5 gives 4. Results are held in range, so 25
// gives 9 and 0 gives 1. Flags take only an unquoted YES or NO in any letter case, and keys are
// case-sensitive. Quotes around and inside text are dropped, and a missing closing quote is
// accepted. DefltPal is cut or padded to three letters, the text byte 0xE7 reads as ç, and the
// last of repeated keys wins.
TEST(Configuration, EachKeyIsReadWithItsConversionAndRange) {
    for (const auto& row : KeyCases) {
        Settings expected = Defaults();
        row.expect(expected);
        const Settings actual = Parse(QByteArray(row.file));
        EXPECT_EQ(actual, expected) << "file: " << row.file;
    }
}

TEST(Configuration, NulBytesAndBinaryGarbageAreHarmless) {
    // The explicit length keeps the NUL bytes, where a bare char pointer would stop at the first
    // one.
    QByteArray bytes("MagnifyX=4\0\0\r\n", 14);
    // The NUL splits the key, so no Language line is recognised and the default English stays.
    bytes += QByteArray("Lang\0uage=\"x\"\r\n", 15);
    // Inside quoted text the NUL is kept as a QChar(0) character.
    bytes += QByteArray("DefInfo1=\"a\0b\"\r\n", 16);
    // Because 37 is odd, i * 37 mod 256 gives every byte value twice, with no line structure.
    // These bytes must not upset the keys read before them.
    for (int i = 0; i < 512; ++i) bytes += static_cast<char>(i * 37 % 256);
    const Settings s = Parse(bytes);
    EXPECT_EQ(s.magnifyIndex, 4);
    EXPECT_EQ(s.language, QStringLiteral("English"));
    EXPECT_EQ(s.defaultInfo[0], QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

TEST(Configuration, ShortcutPartsSetTheirEntries) {
    struct Row {
        const char* value;
        // The defaults are {0, 0, 72, 71, 0, 0}. Parts present replace entries from the left, and
        // an empty part reads 0. Values are held to the int16 range, so 70000 gives 32767, and
        // halves round to even.
        std::array<std::int16_t, 6> expected;
    };
    const Row rows[] = {
        {"\"1;2;3;4;5;6\"", {1, 2, 3, 4, 5, 6}},
        {"\"9;8\"", {9, 8, 72, 71, 0, 0}},
        {"\"1;;3\"", {1, 0, 3, 71, 0, 0}},
        {"\"1;2;3;4;5;6;7\"", {1, 2, 3, 4, 5, 6}},  // the sixth part keeps the rest: "6;7" reads 6
        {"\"2.5;3.5;-1\"", {2, 4, -1, 71, 0, 0}},
        {"\"70000;-70000\"", {32767, -32768, 72, 71, 0, 0}},
        {"\"\"", {0, 0, 72, 71, 0, 0}},
        {"7", {7, 0, 72, 71, 0, 0}},
    };
    for (const auto& row : rows) {
        const Settings s = Parse(QByteArray("ShortCut=") + row.value);
        EXPECT_EQ(s.shortcuts, row.expected) << row.value;
    }
}

TEST(Configuration, WindowSizeIsKeptInsideTheScreenAndWorkArea) {
    // Work area: x 0..28800, y 600..16200. Design size 9480 x 6390; screen 28800 x 16200.
    struct Row {
        const char* value;
        QRect expected;
    };
    // Each value is left;top;width;height in twips. Sizes below the design size are raised to it,
    // and sizes above the screen are cut to it. The corner is then pulled into the work area, with
    // the top-left edge winning when the rectangle is too big. So "0;0;100;100" gets top 600 and
    // size 9480 x 6390, and non-numbers read 0 before these steps.
    const Row rows[] = {
        {"\"1000;2000;12000;8000\"", QRect(1000, 2000, 12000, 8000)},
        {"\"0;0;100;100\"", QRect(0, 600, 9480, 6390)},
        // Saved on a second screen that is gone: back inside the work area.
        {"\"40000;-9000;12000;8000\"", QRect(28800 - 12000, 600, 12000, 8000)},
        {"\"-30000;90000;12000;8000\"", QRect(0, 16200 - 8000, 12000, 8000)},
        {"\"0;0;99999999999;99999999999\"", QRect(0, 600, 28800, 16200)},  // screen size, taller than the work area
        // Only parts followed by ";" are left, top and width; the rest is the height.
        {"\"100;200\"", QRect(100, 5205, 9480, 6390)},
        {"\"7000\"", QRect(9660, 5205, 9480, 7000)},
        {"\"\"", QRect(9660, 5205, 9480, 6390)},
        {"\"a;b;c;d\"", QRect(0, 600, 9480, 6390)},
        {"\"1000.5;2000.5;12000;8000;9\"", QRect(1000, 2000, 12000, 8000)},  // "8000;9" reads 8000
    };
    for (const auto& row : rows) {
        const Settings s = Parse(QByteArray("WindowSz=") + row.value);
        EXPECT_EQ(s.window, row.expected) << row.value;
    }
}

TEST(Configuration, MissingFileLeavesTheDefaults) {
    Settings s = Defaults();
    // A file that cannot be opened is not an error: the settings passed in stay untouched.
    ReadConfiguration(QStringLiteral("/nonexistent/BrindlewaxPic.cfg"), s, TestScreen());
    EXPECT_EQ(s, Defaults());
}

TEST(Configuration, WrittenInTheFixedOrder) {
    Settings s = Defaults();
    s.openPictureFolder = QStringLiteral("/home/u/Pictures");
    s.savePictureFolder = QStringLiteral("/home/u/Pictures");
    s.openProjectFolder = QStringLiteral("/opt/bw/Samples");
    s.saveProjectFolder = QStringLiteral("/home/u/Documents/BrindlewaxPic Projects");
    // The version is the program's own, whatever release this is.
    const QByteArray expected =
        "[Brindlewax Pic]\r\n"
        "$Version=" +
        QByteArray(ProgramVersionText) +
        "\r\n"
        "$AutoChk=YES\r\n"
        "\r\n"
        "'-=- Interface -=-\r\n"
        "Language=\"English\"\r\n"
        "BckImage=\"_Default.jpg\"\r\n"
        "RealView=YES\r\n"
        "RealCstr=5\r\n"
        "RealIcon=0\r\n"
        "ShortCut=\"0;0;72;71;0;0\"\r\n"
        "InColour=NO\r\n"
        "CtlFocus=NO\r\n"
        "ShwHKeys=NO\r\n"
        "PlaySnds=NO\r\n"
        "CrssHair=YES\r\n"
        "MgnGlass=YES\r\n"
        "MagnifyX=3\r\n"
        "StayOpen=NO\r\n"
        "FillGrey=NO\r\n"
        "DsplZoom=0\r\n"
        "ShowGrid=YES\r\n"
        "CurFrame=0\r\n"
        "\r\n"
        "'-=- Edit -=-\r\n"
        "EditGrid=3\r\n"
        "EditReal=4\r\n"
        "DefInfo1=\"\"\r\n"
        "DefInfo2=\"\"\r\n"
        "DefInfo3=\"\"\r\n"
        "\r\n"
        "'-=- Main -=-\r\n"
        "FldOpPic=\"/home/u/Pictures\"\r\n"
        "FldSvPic=\"/home/u/Pictures\"\r\n"
        "FldOpPrj=\"/opt/bw/Samples\"\r\n"
        "FldSvPrj=\"/home/u/Documents/BrindlewaxPic Projects\"\r\n"
        "BestComp=NO\r\n"
        "CurrStep=NO\r\n"
        "SvFramed=NO\r\n"
        "DefltPal=\"DMC\"\r\n"
        "ConvPrev=NO\r\n"
        "ConvDist=NO\r\n"
        "RedColrs=0\r\n"
        "FoldMinS=5\r\n"
        "SizeFbrc=14\r\n"
        "SizeInch=NO\r\n"
        "Maximize=NO\r\n"
        "WindowSz=\"-120;300;10000;7000\"\r\n"
        "\r\n"
        "'-=- End -=-\r\n";
    // The maximized flag and the rectangle come from the arguments rather than from s. The
    // rectangle is written as given, negative left included.
    EXPECT_EQ(FormatConfiguration(s, false, QRect(-120, 300, 10000, 7000)), expected);
}

TEST(Configuration, ValueFormsOnWriting) {
    Settings s = Defaults();
    s.realisticContrast = 0.25;  // 2.5 tenths: halves go to even
    // A shorter palette name is padded with spaces to three letters on writing too.
    s.defaultPalette = QStringLiteral("AN");
    s.shortcuts = {-1, 32767, 0, 1, 2, 3};
    s.defaultInfo[1] = QStringLiteral("line one\r\nMagnifyX=9");
    const QByteArray text = FormatConfiguration(s, true, QRect(1, 2, 3, 4));
    EXPECT_TRUE(text.contains("\r\nRealCstr=2\r\n"));
    EXPECT_TRUE(text.contains("\r\nDefltPal=\"AN \"\r\n"));
    EXPECT_TRUE(text.contains("\r\nShortCut=\"-1;32767;0;1;2;3\"\r\n"));
    EXPECT_TRUE(text.contains("\r\nMaximize=YES\r\n"));
    // With maximized true the window size line is left out.
    EXPECT_FALSE(text.contains("WindowSz"));
    // A line break inside a text must not start a line of its own.
    EXPECT_TRUE(text.contains("\r\nDefInfo2=\"line one  MagnifyX=9\"\r\n"));
    // The line break became two spaces, so no MagnifyX=9 line appears and the default 3 is read
    // back.
    EXPECT_EQ(Parse(text).magnifyIndex, 3);
}

TEST(Configuration, WriteThenReadGivesTheSameSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("BrindlewaxPic.cfg"));

    Settings s = Defaults();
    s.autoCheck = false;
    s.language = QStringLiteral("Fran\u00E7ais");
    s.windowTexture = QStringLiteral("Linen weave.jpg");
    s.realisticView = false;
    s.realisticContrast = 0.7;
    s.stitchTexture = 10;
    s.shortcuts = {1, 2, 3, 4, 5, -6};
    s.inColour = s.controlFocus = s.showHotKeys = s.playSounds = s.stayOpen = true;
    s.crossHair = s.magnifyingGlass = s.showGrid = false;
    s.magnifyIndex = 9;
    s.displayZoom = 3;
    s.currentFrame = 11;
    s.editGrid = 0;
    s.editRealistic = 5;
    s.defaultInfo = {QStringLiteral("\u00C9lodie Cr\u00E9mieux"),
                     QStringLiteral("\u00A9 2024 Jones, Smith & Co \u20AC"), QStringLiteral("https://example.org/a=b")};
    s.openPictureFolder = QStringLiteral("/a/Open pictures");
    s.savePictureFolder = QStringLiteral("/a/Save pictures");
    s.openProjectFolder = QStringLiteral("/a/Samples");
    s.saveProjectFolder = QStringLiteral("/a/Projects");
    s.archive7z = s.oneStep = s.saveFramed = s.conversionPreview = s.conversionDistinct = true;
    s.defaultPalette = QStringLiteral("AN ");
    s.window = QRect(1500, 2500, 12000, 8000);

    ASSERT_TRUE(WriteConfiguration(path, s, false, s.window));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is stored one byte per character, so É is the single byte 0xC9.
    EXPECT_TRUE(file.readAll().contains("DefInfo1=\"\xC9lodie Cr\xE9mieux\"\r\n"));  // single-byte text

    Settings back = Defaults();
    ReadConfiguration(path, back, TestScreen());
    // Every field changed above survives the round trip. The rectangle 1500;2500;12000;8000
    // already fits the work area, so it comes back unchanged.
    EXPECT_EQ(back, s);

    // Maximized: no window size is written, so the next start keeps the centred default.
    ASSERT_TRUE(WriteConfiguration(path, s, true, s.window));
    Settings again = Defaults();
    ReadConfiguration(path, again, TestScreen());
    EXPECT_TRUE(again.maximized);
    // With no WindowSz line, the window keeps the centred rectangle from Defaults.
    EXPECT_EQ(again.window, Defaults().window);
}

TEST(Configuration, FailedWriteReportsFalseAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteConfiguration(dir.filePath(QStringLiteral("missing/BrindlewaxPic.cfg")), Defaults(), false, {}));
    // A folder standing where the file should go stays a folder.
    const QString blocked = dir.filePath(QStringLiteral("BrindlewaxPic.cfg"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(WriteConfiguration(blocked, Defaults(), false, {}));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // No file, not even a partial or temporary one, is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

}  // namespace
