/*
 * Tests the palette reader end to end. ReadTaggedValue decodes one reference whose first byte
 * picks its form; ParsePalette reads a whole palette, drops threads without a colour and builds a
 * colour index sorted as text. ListPalettes and LoadPalette find palettes in a folder by
 * three-character code, and PaletteKeys reads a keys table, searches it and falls back to one
 * default entry when the table is damaged. The last two tests check the shipped palettes against
 * their CSV sources and that unreadable files are told apart from missing ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <climits>
#include <sys/stat.h>

#include "model/palette/Palette.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Each int is cut to one byte, so a byte table can be written as a list of numbers.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v));
    return b;
}

// reference holds already tagged bytes, made with Bytes or Text, and goes into the palette as it
// is.
struct Thread {
    QByteArray reference;  // tagged
    const char* name;
    std::uint32_t colour;
};

// Writes a palette in the layout ParsePalette reads: "XYZ", the display name after a one-byte
// length, a two-byte-length field, a zero 16-bit field, a signed 16-bit count, then each thread's
// tagged reference, one-byte-length name and 32-bit colour. The default INT_MIN writes the real
// thread count; any other value lets a test write a wrong one.
QByteArray PaletteBytes(const char* display, const std::vector<Thread>& threads, int count = INT_MIN) {
    ByteWriter w;
    w.Append("XYZ");
    w.U8(static_cast<std::uint8_t>(qstrlen(display)));
    w.Append(display);
    w.U16(2), w.Append("ab");
    w.U16(0);
    w.I16(static_cast<std::int16_t>(count == INT_MIN ? int(threads.size()) : count));
    for (const Thread& t : threads) {
        w.Append(t.reference);
        w.U8(static_cast<std::uint8_t>(qstrlen(t.name)));
        w.Append(t.name);
        w.U32(t.colour);
    }
    return w.Bytes();
}

// A text reference: 0xC0 with the length in the low bits, then the characters; "B5200" starts with
// 0xC5.
QByteArray Text(const char* s) { return Bytes({0xC0 | int(qstrlen(s))}) + QByteArray(s); }

}  // namespace

TEST(Palette, TaggedReferencesGiveTheirTexts) {
    struct Case {
        QByteArray bytes;
        const char* text;
        bool ok;
    };
    // The top two bits of the first byte pick the form: 0x00 one byte, 0x40 two bytes
    // little-endian signed (0x39 0x30 gives 12345, 0xFF 0xFF gives -1), 0x80 four bytes (0x2C 0x01
    // gives 300), 0xC0 text of the length in the low six bits. Input that stops short fails and
    // leaves the text empty, not "old".
    const Case cases[] = {
        {Bytes({0x00, 0xD2}), "210", true},
        {Bytes({0x3F, 0x07}), "7", true},  // low bits ignored for numbers
        {Bytes({0x40, 0x39, 0x30}), "12345", true},
        {Bytes({0x40, 0xFF, 0xFF}), "-1", true},
        {Bytes({0x80, 0x2C, 0x01, 0x00, 0x00}), "300", true},
        {Bytes({0xC3, 0x41, 0x42, 0x43}), "ABC", true},
        {Bytes({0xC0}), "", true},
        {Bytes({0x40, 0x39}), "", false},
        {Bytes({0xC3, 0x41}), "", false},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        QString text = QStringLiteral("old");
        EXPECT_EQ(ReadTaggedValue(r, text), c.ok) << c.bytes.toHex().constData();
        EXPECT_EQ(text, QLatin1String(c.text)) << c.bytes.toHex().constData();
    }
}

TEST(Palette, ThreadsWithoutColourAreLeftOutAndTheIndexSortsAsText) {
    // The thread whose colour is 0xFFFFFFFF is left out, so four threads become three and the
    // third in the file becomes index 1.
    const QByteArray bytes = PaletteBytes("Test Range", {{Text("A"), "first", 255},
                                                         {Bytes({0x00, 5}), "gone", 0xFFFFFFFF},
                                                         {Bytes({0x40, 0x10, 0x27}), "second", 20},
                                                         {Text("B5200"), "third", 1000}});
    LoadedPalette p;
    ASSERT_EQ(ParsePalette(bytes, p), PaletteProblem::None);
    EXPECT_EQ(p.DisplayName, QStringLiteral("Test Range"));
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Threads[1], (PaletteThread{20, QStringLiteral("10000"), QStringLiteral("second")}));
    EXPECT_EQ(p.ReferenceItems(), (QStringList{QStringLiteral("A\tfirst"), QStringLiteral("10000\tsecond"),
                                               QStringLiteral("B5200\tthird")}));
    // Colours as decimal text, sorted as text, with 1-based thread numbers: "1000" before "20"
    // before "255", which belong to threads 3, 2 and 1.
    const std::vector<ColourIndexItem> index{
        {QStringLiteral("1000"), 3}, {QStringLiteral("20"), 2}, {QStringLiteral("255"), 1}};
    EXPECT_EQ(p.ColourIndex, index);
}

TEST(Palette, DamagedOrUnusablePalettesAreRefused) {
    const QByteArray good = PaletteBytes("R", {{Text("1"), "one", 1}, {Text("2"), "two", 2}});
    struct Case {
        const char* what;
        QByteArray bytes;
        PaletteProblem problem;
    };
    // Cut or impossible counts are Malformed; a palette that parses but has no thread with a
    // colour is NoUsableThread.
    const Case cases[] = {
        {"empty file", QByteArray(), PaletteProblem::Malformed},
        {"cut in the header", good.left(6), PaletteProblem::Malformed},
        {"cut in the last thread", good.left(good.size() - 1), PaletteProblem::Malformed},
        {"negative count", PaletteBytes("R", {}, -3), PaletteProblem::Malformed},
        {"count beyond the file", PaletteBytes("R", {{Text("1"), "one", 1}}, 30000), PaletteProblem::Malformed},
        {"every colour -1", PaletteBytes("R", {{Text("1"), "a", 0xFFFFFFFF}, {Text("2"), "b", 0xFFFFFFFF}}),
         PaletteProblem::NoUsableThread},
        {"no threads", PaletteBytes("R", {}), PaletteProblem::NoUsableThread},
    };
    for (const Case& c : cases) {
        LoadedPalette p;
        EXPECT_EQ(ParsePalette(c.bytes, p), c.problem) << c.what;
        // Whatever the problem, the palette is left with no threads and no colour index.
        EXPECT_TRUE(p.Threads.empty() && p.ColourIndex.empty()) << c.what;
        EXPECT_FALSE(DescribePaletteProblem(c.problem, QStringLiteral("XYZ")).isEmpty());
    }
}

TEST(Palette, ListingTakesThreeCharacterCodesAndLoadingNeedsTheExactName) {
    TestEnvironment env;
    const QString dir = env.Root() + QStringLiteral("/Palettes");
    const QByteArray palette = PaletteBytes("Range", {{Text("1"), "one", 1}});
    WriteFile(dir + QStringLiteral("/ABCDE.plx"), palette);
    WriteFile(dir + QStringLiteral("/AB.plx"), palette);
    WriteFile(dir + QStringLiteral("/BAD.plx"), QByteArray("XY"));
    WriteFile(dir + QStringLiteral("/notes.txt"), palette);
    // Listing keys on the first three characters of the name: ABCDE.plx lists as "ABC", AB.plx as
    // "AB " padded with a blank, BAD.plx with an empty display name, and notes.txt not at all.
    const std::vector<PaletteFile> expected{{QStringLiteral("AB "), QStringLiteral("Range")},
                                            {QStringLiteral("ABC"), QStringLiteral("Range")},
                                            {QStringLiteral("BAD"), QString()}};
    EXPECT_EQ(ListPalettes(dir), expected);
    LoadedPalette p;
    // Loading needs a file named exactly code.plx: "ABC" is missing while only ABCDE.plx exists,
    // "AB " finds no file, and "../" does not reach outside the folder.
    EXPECT_EQ(LoadPalette(dir, QStringLiteral("ABC"), p), PaletteProblem::Missing);
    EXPECT_EQ(LoadPalette(dir, QStringLiteral("AB "), p), PaletteProblem::Missing);
    EXPECT_EQ(LoadPalette(dir, QStringLiteral("../"), p), PaletteProblem::Missing);
    EXPECT_EQ(LoadPalette(dir, QStringLiteral("BAD"), p), PaletteProblem::Malformed);
    WriteFile(dir + QStringLiteral("/ABC.plx"), palette);
    EXPECT_EQ(LoadPalette(dir, QStringLiteral("ABC"), p), PaletteProblem::None);
    EXPECT_EQ(p.Count(), 1);
}

TEST(PaletteKeys, BinarySearchFindsEveryKeyExactly) {
    PaletteKeys defaults;
    // The default table has one entry, and the lookup is case-sensitive; 0 means not found.
    EXPECT_EQ(defaults.FindPaletteKey(QStringLiteral("DMC")), 1);
    EXPECT_EQ(defaults.FindPaletteKey(QStringLiteral("dmc")), 0);
    EXPECT_EQ(defaults.Entry(1)->FullName, QStringLiteral("DMC Stranded Cotton"));

    // The keys are not in alphabetical order. Each table entry is a length-prefixed key, three
    // one-byte values with the entry's index first, a length-prefixed full name and a
    // length-prefixed one-letter field.
    const char* keys[] = {"MAD", "ANC", "DMC", "COS", "JPC", "DLE", "DSA"};
    ByteWriter w;
    w.I16(7);
    for (int i = 0; i < 7; ++i) {
        w.U16(3), w.Append(keys[i]);
        w.U8(std::uint8_t(i)), w.U8(2), w.U8(3);
        w.U16(4), w.Append("Full");
        w.U16(1), w.Append("B");
    }
    PaletteKeys table;
    ASSERT_TRUE(table.Parse(w.Bytes()));
    for (int i = 0; i < 7; ++i) {
        // Each key is found at its 1-based position in file order, with the Attr1 written for it.
        EXPECT_EQ(table.FindPaletteKey(QLatin1String(keys[i])), i + 1) << keys[i];
        EXPECT_EQ(table.Entry(i + 1)->Attr1, i);
    }
    // Keys that sort before, after and between the real ones, the empty key and a lower-case key
    // all give 0.
    for (const char* absent : {"AAA", "ZZZ", "DMD", "", "dmc"})
        EXPECT_EQ(table.FindPaletteKey(QLatin1String(absent)), 0) << absent;

    // A damaged table falls back to the single default entry.
    EXPECT_FALSE(table.Parse(w.Bytes().left(w.Bytes().size() - 1)));
    EXPECT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.FindPaletteKey(QStringLiteral("DMC")), 1);
    EXPECT_FALSE(table.Parse(QByteArray("\xFF\xFF", 2)));
}

// The shipped ranges hold every thread of their colour tables, references and colours intact.
TEST(Palette, ShippedRangesMatchTheirColourTables) {
    const QString program = QStringLiteral(BW_PROGRAM_FOLDER);
    // The CSV sources sit beside the test data, two folders up.
    const QString tables = QDir::cleanPath(QStringLiteral(BW_TEST_DATA "/../../data/palettes-src"));
    PaletteKeys keys;
    ASSERT_TRUE(keys.Load(program + QStringLiteral("/Tables")));
    const std::pair<const char*, const char*> ranges[] = {
        {"DMC", "DMC Stranded Cotton"}, {"ANC", "Anchor Stranded Cotton"}, {"MAD", "Madeira Stranded Cotton"}};
    for (const auto& [code, display] : ranges) {
        const QString c = QLatin1String(code);
        ASSERT_GT(keys.FindPaletteKey(c), 0) << code;
        LoadedPalette p;
        ASSERT_EQ(LoadPalette(program + QStringLiteral("/Palettes"), c, p), PaletteProblem::None) << code;
        EXPECT_EQ(p.DisplayName, QLatin1String(display));
        QFile csv(tables + QLatin1Char('/') + c + QStringLiteral(".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << code;
        // trimmed drops the final line feed so no empty last line is counted, and mid(1) skips the
        // header line.
        const QList<QByteArray> lines = csv.readAll().trimmed().split('\n').mid(1);
        ASSERT_EQ(p.Count(), lines.size()) << code;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].trimmed().split(',');
            const PaletteThread& t = p.Threads[static_cast<std::size_t>(i)];
            EXPECT_EQ(t.Reference, QString::fromLatin1(f[0])) << code;
            EXPECT_EQ(t.Name, QString::fromLatin1(f[1])) << code;
            // Three CSV fields make one colour: fields 2, 3 and 4 are the low, middle and high
            // bytes, so 10, 20, 30 give 10 + 5120 + 1966080 = 1971210.
            EXPECT_EQ(t.Colour, f[2].toUInt() + 256 * f[3].toUInt() + 65536 * f[4].toUInt())
                << code << " " << f[0].constData();
        }
    }
}

// A folder, a FIFO and a link to /dev/zero named as palettes all exist, so each must be
// Unreadable; only a code with no file is Missing.
TEST(Palette, APaletteThatIsThereButCannotBeReadIsNotCalledMissing) {
    TestEnvironment env;
    const QString folder = env.Root() + QStringLiteral("/Palettes");
    QDir().mkpath(folder + QStringLiteral("/DIR.plx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/PIP.plx")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/ZER.plx")));
    const std::pair<const char*, PaletteProblem> cases[] = {
        {"DIR", PaletteProblem::Unreadable},
        {"PIP", PaletteProblem::Unreadable},
        {"ZER", PaletteProblem::Unreadable},
        {"NON", PaletteProblem::Missing},
    };
    for (const auto& [code, problem] : cases) {
        LoadedPalette palette;
        EXPECT_EQ(LoadPalette(folder, QLatin1String(code), palette), problem) << code;
    }
    EXPECT_TRUE(DescribePaletteProblem(PaletteProblem::Unreadable, QStringLiteral("PIP"))
                    .contains(QLatin1String("cannot be read")));
    // The keys table behind a pipe gives the default entry at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/PalKeys.tbl")).constData(), 0644), 0);
    PaletteKeys keys;
    // A FIFO in place of PalKeys.tbl makes Load fail and leaves the one default entry.
    EXPECT_FALSE(keys.Load(folder));
    EXPECT_EQ(keys.Entries().size(), 1u);
}
