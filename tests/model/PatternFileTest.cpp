/*
 * Tests for building a pattern model from a picture and a thread list, and for encoding, parsing
 * and writing pattern files. Build runs BuildPatternModel with the palette table from Keys and
 * fills in the PatternInfo it is given. EncodePatternFile turns the model and info into bytes.
 * U16At and U32At check those bytes at fixed offsets, and ParsePatternFile reads them back field
 * by field. Other tests cover the cap on run lengths, the refusal of damaged bytes, failed writes
 * that must leave the earlier file untouched, and the creator line taken from a text catalog.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstring>

#include "model/pattern/PatternFile.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds the byte form that PaletteKeys::Parse reads: a 16-bit entry count of 1, then
// length-prefixed strings around three single bytes. The bytes 7, 8 and 9 later show up in each
// thread's Attributes as {7, 0, 8, 9}.
PaletteKeys Keys() {
    ByteWriter w;
    w.I16(1);
    w.U16(3), w.Append("DMC");
    w.U8(7), w.U8(8), w.U8(9);
    w.U16(19), w.Append("DMC Stranded Cotton");
    w.U16(3), w.Append("DMC");
    PaletteKeys k;
    // A parse failure is reported here, but the table is still returned, so the calling test goes
    // on with an empty key set.
    EXPECT_TRUE(k.Parse(w.Bytes()));
    return k;
}

// The picture uses these values as they are, while Items passes them through SwapRedBlue. That is
// why the Blue item's thread record holds 0xC80000.
constexpr PixelColour Red = 0xC80000, Blue = 0x0000C8;

std::vector<ThreadListItem> Items() {
    // The tab separates the reference from the name: the second item becomes a thread with
    // reference "Blanc" and name "Blue one".
    return {{QStringLiteral("321\tRed"), SwapRedBlue(Red)}, {QStringLiteral("Blanc\tBlue one"), SwapRedBlue(Blue)}};
}

// The default InfoDefaults supplies the title "My pattern", which the build writes into info when
// its Title is empty.
PatternModel Build(const PixelBuffer& picture, const std::vector<ThreadListItem>& items, PatternInfo& info,
                   const InfoDefaults& defaults = {QStringLiteral("My pattern"), false, {}}) {
    PatternModel m;
    BuildPatternModel(items, picture, QStringLiteral("DMC"), Keys(), info, defaults, m);
    return m;
}

// Reads little-endian, low byte first. The bytes 0x63 0x00 give 99.
std::uint16_t U16At(const QByteArray& b, int at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
// Joins two little-endian halves, the second one shifted up 16 bits.
std::uint32_t U32At(const QByteArray& b, int at) { return U16At(b, at) | std::uint32_t(U16At(b, at + 2)) << 16; }

}  // namespace

// Threads 0 and 2 have the same reference, name and colour, so they merge into one item. Items
// keep the order in which each was first seen.
TEST(PatternModel, ThreadListMergesEqualItemsInTableOrder) {
    PatternState s;
    s.ColourCount = 3;
    s.Threads[0] = {1, 10, 0, 0, 0, QStringLiteral("310"), QStringLiteral("Black"), 0};
    s.Threads[1] = {2, 20, 0, 0, 0, QStringLiteral("Blanc"), QStringLiteral("White"), 0};
    s.Threads[2] = {3, 10, 0, 0, 0, QStringLiteral("310"), QStringLiteral("Black"), 0};
    const std::vector<ThreadListItem> want{{QStringLiteral("310\tBlack"), 10}, {QStringLiteral("Blanc\tWhite"), 20}};
    EXPECT_EQ(ThreadListItems(s), want);
}

TEST(PatternModel, BuildMakesTheFabricRecordThreadRecordsAndTheGrid) {
    PixelBuffer picture(3, 2);
    // The unlisted colour 0x123456 and BackgroundMarker both map to thread 0, the fabric, as the
    // expected grid shows.
    picture.pixels = {Red, Blue, BackgroundMarker, 0x123456, Red, Red};
    PatternInfo info;
    info.Author = QStringLiteral("Me");
    // With the flag true, the empty Title and RightsNotice are taken from the defaults, but the
    // Author "Me" already set is kept over "Not me".
    const InfoDefaults defaults{
        QStringLiteral("My pattern"), true, {QStringLiteral("Not me"), QStringLiteral("(c)"), QString()}};
    const PatternModel m = Build(picture, Items(), info, defaults);
    EXPECT_EQ(info.Title, QStringLiteral("My pattern"));
    EXPECT_EQ(info.Author, QStringLiteral("Me"));
    EXPECT_EQ(info.RightsNotice, QStringLiteral("(c)"));
    ASSERT_EQ(m.ThreadCount(), 2);
    EXPECT_EQ(m.PatternWidth, 3);
    EXPECT_EQ(m.PatternHeight, 2);
    EXPECT_EQ(m.EditorZoom, 5);
    EXPECT_EQ(m.Fabric, QStringLiteral("Aida"));

    // Threads[0] is always the fabric record; thread records start at index 1.
    PatternThread fabric;
    fabric.PaletteCodes[0] = QStringLiteral("DMC");
    fabric.Colours = {0x00FFFEFF, 0};
    fabric.StitchBytes = DefaultStitchBytes;
    fabric.SymbolFont = QStringLiteral("Arial");
    EXPECT_EQ(m.Threads[0], fabric);

    // Index 2 is the second list item, "Blanc\tBlue one".
    const PatternThread& t = m.Threads[2];
    EXPECT_EQ(t.Brands[0], QStringLiteral("DMC"));
    EXPECT_EQ(t.RangeNames[0], QStringLiteral("DMC Stranded Cotton"));
    EXPECT_EQ(t.Attributes, (std::array<std::uint8_t, 4>{7, 0, 8, 9}));
    EXPECT_EQ(t.Colours, (std::array<std::int32_t, 2>{0xC80000, -1}));
    EXPECT_EQ(t.References[0], QStringLiteral("Blanc"));
    EXPECT_EQ(t.Names[0], QStringLiteral("Blue one"));
    // Symbols are handed out from 33 upward in thread order, so the second thread gets 34.
    EXPECT_EQ(t.Symbols, (std::array<std::uint16_t, 2>{34, 34}));
    EXPECT_EQ(t.EndBytes, (std::array<std::uint8_t, 3>{0, 0, 1}));

    // Cells are 1-based. Each cell's first four bytes hold the thread index and the fifth is 0.
    const int want[2][3] = {{1, 2, 0}, {0, 1, 1}};
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x) {
            const std::uint8_t n = std::uint8_t(want[y - 1][x - 1]);
            EXPECT_EQ(m.Cell(x, y), (StitchCell{{n, n, n, n, 0}})) << x << "," << y;
        }
    EXPECT_EQ(m.Cell(4, 1), StitchCell{});
    // Per-thread counts: 2 fabric cells, 3 Red cells and 1 Blue cell.
    EXPECT_EQ(StitchCounts(m), (std::vector<std::int64_t>{2, 3, 1}));
}

TEST(PatternModel, ARebuildClearsEveryCellOutsideTheNewPicture) {
    PatternInfo info;
    PatternModel m = Build(PixelBuffer(30, 20, Red), Items(), info);
    // A cell far outside the 30 by 20 picture. The copy below shows that the model carries it.
    m.Cell(999, 999).b = {9, 9, 9, 9, 9};  // as an editor might write
    const PatternModel copy = m;
    EXPECT_EQ(copy.Cell(999, 999).b[0], 9);
    EXPECT_EQ(copy.Cell(30, 20).b[0], 1);
    // Blue is now the second item, thread 2. Every cell outside 5 by 4, across the whole
    // StitchGridSide square, must go back to 0.
    BuildPatternModel(Items(), PixelBuffer(5, 4, Blue), QStringLiteral("DMC"), Keys(), info, {}, m);
    for (int y = 1; y <= StitchGridSide; ++y)
        for (int x = 1; x <= StitchGridSide; ++x)
            ASSERT_EQ(m.Cell(x, y).b[0], x <= 5 && y <= 4 ? 2 : 0) << x << "," << y;
    EXPECT_EQ(m.Cell(999, 999), StitchCell{});
}

TEST(PatternModel, SymbolsStopAt255AndAnEmptyListGivesTheFabricOnly) {
    std::vector<ThreadListItem> many;
    for (int i = 1; i <= 255; ++i) many.push_back({QStringLiteral("%1\tn").arg(i), WindowColour(i)});
    PatternInfo info;
    const PatternModel m = Build(PixelBuffer(2, 2, 0), many, info);
    // Thread n gets symbol 32 + n up to 255, so thread 222 gets 254, thread 223 gets 255, and
    // every later thread stays at 255.
    EXPECT_EQ(m.Threads[1].Symbols[0], 33);
    EXPECT_EQ(m.Threads[222].Symbols[0], 254);
    EXPECT_EQ(m.Threads[223].Symbols[0], 255);
    EXPECT_EQ(m.Threads[255].Symbols[1], 255);

    const PatternModel empty = Build(PixelBuffer(2, 2, 0), {}, info);
    // With no items there is no thread to count, yet the fabric record is still present.
    EXPECT_EQ(empty.ThreadCount(), 0);
    EXPECT_EQ(empty.Threads.size(), 1u);
}

TEST(PatternFile, BytesFollowTheLayoutAndReadBackFieldByField) {
    PixelBuffer picture(3, 2);
    picture.pixels = {Red, Red, Blue, Blue, BackgroundMarker, BackgroundMarker};
    PatternInfo info;
    info.Author = QStringLiteral("A. Smith");
    info.RightsNotice = QStringLiteral(u"© 2026");
    info.WebSite = QStringLiteral("https://example.org");
    info.Notes = QStringLiteral("line one\nline two");
    const PatternModel m = Build(picture, Items(), info);
    const PatternInfo before = info;
    // Encoding leaves info untouched. The creator line and the notes are joined only in the bytes,
    // with each "\n" written as "\r\n".
    const QByteArray bytes = EncodePatternFile(m, info, QStringLiteral(u"Made with «X»\r\n"));
    EXPECT_EQ(info, before);

    EXPECT_EQ(bytes.left(14), QByteArray("Brindlewax UXS"));
    const std::pair<int, std::uint32_t> u32s[] = {{14, 10500}, {24, 0}, {30, 0}, {38, 0},
                                                  {42, 0},     {58, 0}, {62, 0}, {66, 0}};
    for (auto [at, v] : u32s) EXPECT_EQ(U32At(bytes, at), v) << at;
    // Offsets 46 and 48 hold the width 3 and height 2.
    const std::pair<int, std::uint16_t> u16s[] = {{18, 99}, {20, 0},  {22, 0}, {28, 0}, {46, 3}, {48, 2},
                                                  {50, 13}, {52, 13}, {54, 2}, {56, 0}, {70, 0}, {72, 0}};
    for (auto [at, v] : u16s) EXPECT_EQ(U16At(bytes, at), v) << at;
    // Little-endian IEEE float 1.5, read back as c.scale.
    EXPECT_EQ(bytes.mid(34, 4), QByteArray("\x00\x00\xC0\x3F", 4));
    // A 32-bit length of 8, followed by the author as 8 single bytes.
    EXPECT_EQ(U32At(bytes, 74), 8u);
    EXPECT_EQ(bytes.mid(78, 8), QByteArray("A. Smith"));

    PatternFileContents c;
    QString error;
    ASSERT_TRUE(ParsePatternFile(bytes, c, &error)) << error.toStdString();
    EXPECT_EQ(c.width, 3);
    EXPECT_EQ(c.height, 2);
    EXPECT_EQ(c.scale, 1.5f);
    // Ten text slots in file order: the author first, and the creator line with the notes in slot
    // six.
    const std::array<QString, 10> texts{info.Author,
                                        info.RightsNotice,
                                        info.Title,
                                        QStringLiteral("Bright White"),
                                        QStringLiteral("Aida"),
                                        QStringLiteral(u"Made with «X»\r\nline one\r\nline two"),
                                        QString(),
                                        QString(),
                                        info.WebSite,
                                        QString()};
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.threads, m.Threads);
    // Red Red | Blue Blue: one run across the row end; then the two fabric cells.
    EXPECT_EQ(c.runs, 3);
    const std::vector<std::uint8_t> cellThreads{1, 1, 2, 2, 0, 0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(c.cells[i].b[0], cellThreads[i]);
    // Each run is 7 bytes: a 16-bit cell count, then the five cell bytes. The three runs are 2
    // cells of thread 1, 2 cells of thread 2 and 2 fabric cells.
    const QByteArray tail = bytes.right(3 * 7);
    EXPECT_EQ(tail, QByteArray("\x02\x00\x01\x01\x01\x01\x00"
                               "\x02\x00\x02\x02\x02\x02\x00"
                               "\x02\x00\x00\x00\x00\x00\x00",
                               21));
}

TEST(PatternFile, RunsHoldAtMost32767Cells) {
    struct Case {
        int w, h;
        std::vector<int> runs;
    };
    const Case cases[] = {{1, 1, {1}}, {200, 200, {32767, 7233}}, {999, 999, {}}};
    for (const Case& c : cases) {
        PatternInfo info;
        const PatternModel m = Build(PixelBuffer(c.w, c.h, BackgroundMarker), {}, info);
        const QByteArray bytes = EncodePatternFile(m, info, QString());
        PatternFileContents contents;
        ASSERT_TRUE(ParsePatternFile(bytes, contents));
        const qsizetype total = qsizetype(c.w) * c.h;
        // Rounds up. For 200 by 200 that is 40000 cells, giving (40000 + 32766) / 32767 = 2 runs,
        // 32767 and 7233. For 999 by 999 only the count is checked.
        const qsizetype expectedRuns = (total + 32766) / 32767;
        EXPECT_EQ(contents.runs, expectedRuns) << c.w;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            // The runs fill the last 7 * expectedRuns bytes, so run i starts that far from the
            // end.
            const qsizetype at = bytes.size() - 7 * (expectedRuns - qsizetype(i));
            EXPECT_EQ(U16At(bytes, int(at)), c.runs[i]) << c.w << " run " << i;
            EXPECT_EQ(bytes.mid(at + 2, 5), QByteArray(5, '\0'));
        }
    }
}

TEST(PatternFile, TheReaderRefusesDamagedFiles) {
    PatternInfo info;
    PixelBuffer picture(2, 2, Red);
    const QByteArray good = EncodePatternFile(Build(picture, Items(), info), info, QString());
    PatternFileContents c;
    ASSERT_TRUE(ParsePatternFile(good, c));
    QByteArray longRun = good;
    // The 2 by 2 all-Red picture gives a single run of 4. Its count's low byte is set to 5.
    longRun[longRun.size() - 7] = 5;  // 5 cells in a 4-cell pattern
    // Each case must fail and give an error text: empty input, one byte short, a cut at 100 bytes,
    // a trailing byte, an overlong run, and a wrong signature.
    const QByteArray cases[] = {QByteArray(),   good.left(good.size() - 1),
                                good.left(100), good + 'x',
                                longRun,        QByteArray("Brindlewax UXZ") + good.mid(14)};
    for (const QByteArray& bad : cases) {
        QString error;
        EXPECT_FALSE(ParsePatternFile(bad, c, &error)) << bad.size();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PatternFile, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TestEnvironment env;
    PatternInfo info;
    const PatternModel m = Build(PixelBuffer(2, 2, Red), Items(), info);
    const QString path = env.Root() + QStringLiteral("/rose.uxs");
    ASSERT_TRUE(WritePatternFile(path, m, info, QString()));
    const QByteArray first = ReadFile(path);
    PatternFileContents c;
    ASSERT_TRUE(ParsePatternFile(first, c));

    // A folder where the file would go cannot be replaced by it.
    QDir().mkpath(env.Root() + QStringLiteral("/taken.uxs"));
    QString error;
    EXPECT_FALSE(WritePatternFile(env.Root() + QStringLiteral("/taken.uxs"), m, info, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A path below an existing file cannot be created either.
    EXPECT_FALSE(WritePatternFile(path + QStringLiteral("/inside.uxs"), m, info, QString(), &error));
    EXPECT_EQ(ReadFile(path), first);
    // Only files matching *.uxs* are listed. taken.uxs is a folder, so any leftover from the
    // failed writes would appear here beside rose.uxs.
    EXPECT_EQ(QDir(env.Root()).entryList({QStringLiteral("*.uxs*")}, QDir::Files),
              QStringList{QStringLiteral("rose.uxs")});
}

TEST(PatternFile, TheCreatorLineNamesTheProgramAndVersion) {
    bw::TextCatalog c;
    // The catalog holds the message "Pattern made with %1". CreatorLine fills %1 with the program
    // name and version in guillemets and ends the line in CR LF.
    c.Load("0FFD\nPattern made with %1\n7FFF\n");
    EXPECT_EQ(CreatorLine(c), QStringLiteral(u"Pattern made with «Brindlewax Pic v") +
                                  QLatin1String(ProgramVersionText) + QStringLiteral(u"»\r\n"));
    // Written as "1.13.00": minor and patch keep two digits, whatever the build numbers them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d\\.\\d\\d$"))
                    .match(QLatin1String(ProgramVersionText))
                    .hasMatch())
        << ProgramVersionText;
}
