// Charts read from pattern files and interchange files, written back, and the messages that
// broken files give.
#include <gtest/gtest.h>

#include <QDir>

#include "model/exchange/Chart.h"
#include "model/exchange/Oxs.h"
#include "model/pattern/PatternFile.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

const PaletteKeys& Keys() {
    // The lambda runs only on the first call, since a function-local static is set up once; every
    // test after that shares the loaded keys.
    static const PaletteKeys keys = [] {
        PaletteKeys k;
        k.Load(QStringLiteral(BW_PROGRAM_FOLDER "/Tables"));
        return k;
    }();
    return keys;
}

// A 7 x 5 chart of three DMC threads with every text filled.
Chart SmallChart() {
    Chart c;
    c.width = 7;
    c.height = 5;
    c.paletteCode = QStringLiteral("DMC");
    // The fields are brand, number, name, colour and strand count; the hand-written case shows a
    // file without strands giving 2.
    c.threads = {{QStringLiteral("DMC"), QStringLiteral("310"), QStringLiteral("Black"), 0x000000, 2},
                 {QStringLiteral("DMC"), QStringLiteral("666"), QStringLiteral("Bright Red"), 0xE31D42, 2},
                 {QStringLiteral("DMC"), QStringLiteral("798"), QStringLiteral("Dark Delft Blue"), 0x466A8E, 2}};
    c.cells.assign(35, 0);
    // i % 4 cycles 0..3, so the cloth (0) and each of the three threads, numbered from 1, all
    // appear in the grid.
    for (int i = 0; i < 35; ++i) c.cells[std::size_t(i)] = std::uint8_t(i % 4);
    // The texts hold non-ASCII characters, an ampersand, angle brackets, quotes and a newline, so
    // a round trip has to escape them in XML and keep them exactly in the pattern file.
    c.info = {QStringLiteral(u"Rose & «thorn»"), QStringLiteral("A. Stitcher"), QStringLiteral("(c) 2026 A. Stitcher"),
              QStringLiteral("https://example.org/rose"), QStringLiteral("First line\nsecond <line> \"quoted\"")};
    return c;
}

// A chart whose <properties> carries `count` attributes, most of them unknown.
QByteArray Crowded(int count) {
    QByteArray oxs = "<chart>\n<properties chartwidth=\"2\"";
    // With chartwidth the element gets count attributes in all, so Crowded(257) is one more than
    // the 256 a parse accepts.
    for (int i = 1; i < count; ++i) oxs += " a" + QByteArray::number(i) + "='1'";
    return oxs + "/></chart>";
}

QByteArray PatternBytes(const Chart& chart) {
    PatternModel model;
    PatternInfo info;
    // PatternFromChart looks thread keys up in the shared palette keys before the model is
    // encoded.
    PatternFromChart(chart, Keys(), model, info);
    // The creator line is fixed, so two encodings of equal charts can be compared byte for byte.
    return EncodePatternFile(model, info, QStringLiteral(u"Created with «Brindlewax Pic v1.13.00»\r\n"));
}

}  // namespace

TEST(Exchange, PatternFileToOxsAndBackKeepsThePattern) {
    const Chart original = SmallChart();
    const QByteArray uxs = PatternBytes(original);
    Chart fromUxs;
    QString error;
    ASSERT_TRUE(ChartFromPatternFile(uxs, fromUxs, &error)) << error.toStdString();
    // Reading the pattern file gives back the whole chart, thread names and info included.
    EXPECT_EQ(fromUxs, original);

    const QByteArray oxs = EncodeOxs(fromUxs);
    // The palette number joins brand and number with one space, and the colour is six hex digits
    // with no prefix.
    EXPECT_TRUE(oxs.contains("<palette_item index=\"1\" number=\"DMC 310\" name=\"Black\" color=\"000000\""));
    Chart fromOxs;
    ChartWarnings warnings;
    // The title argument is used only when the file has no title; this file has one, as the info
    // comparison below shows.
    ASSERT_TRUE(ParseOxs(oxs, QStringLiteral("ignored"), fromOxs, &warnings, &error)) << error.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(fromOxs.cells, original.cells);
    EXPECT_EQ(fromOxs.info, original.info);
    // Matching against the Dmc() palette turns text numbers back into palette threads; 0 means no
    // thread had to take a nearest colour.
    EXPECT_EQ(MatchChartToPalette(fromOxs, Dmc(), QStringLiteral("DMC"), QStringLiteral("DMC")), 0);
    EXPECT_EQ(fromOxs, original);
    // The pattern file written again is the same, byte for byte.
    EXPECT_EQ(PatternBytes(fromOxs), uxs);
}

TEST(Exchange, BackstitchesGoToOxsAndComeBackWithTheirHalves) {
    Chart original = SmallChart();
    // Corners, centres of cells and of edges; a line along the chart's far edge.
    original.backstitches = {{0, 0, 2, 2, 1}, {1, 1, 5, 1, 2}, {2, 3, 9, 7, 3}, {14, 0, 14, 10, 1}};
    const QByteArray oxs = EncodeOxs(original);
    // The second line, {1, 1, 5, 1, 2}, is written with each coordinate halved: 1 becomes 0.5 and
    // 5 becomes 2.5, and its last field becomes palindex 2.
    EXPECT_TRUE(oxs.contains(R"(<backstitch x1="0.5" y1="0.5" x2="2.5" y2="0.5" palindex="2")")) << oxs.toStdString();
    Chart back;
    ChartWarnings warnings;
    QString error;
    ASSERT_TRUE(ParseOxs(oxs, QStringLiteral("t"), back, &warnings, &error)) << error.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(back.backstitches, original.backstitches);

    // The pattern model keeps them both ways.
    PatternModel model;
    PatternInfo info;
    PatternFromChart(original, Keys(), model, info);
    // PatternFromChart copies the lines into the model, and ChartFromPatternModel brings them back
    // unchanged.
    EXPECT_EQ(model.Backstitches, original.backstitches);
    EXPECT_EQ(ChartFromPatternModel(model, info).backstitches, original.backstitches);

    // Other programs' lines: quarters round to the nearest half; lines off the chart, of the
    // cloth, of a missing palette entry or with unreadable ends are left out with a warning.
    const QByteArray other = R"(<chart><properties chartwidth="3" chartheight="3"/>
<palette><palette_item index="0" color="ffffff"/><palette_item index="1" color="000000"/></palette>
<backstitches>
<backstitch x1="0.25" y1="1" x2="3" y2="3.0" palindex="1" objecttype="backstitch"/>
<backstitch x1="0" y1="0" x2="4" y2="0" palindex="1"/>
<backstitch x1="0" y1="0" x2="1" y2="0" palindex="0"/>
<backstitch x1="0" y1="0" x2="1" y2="0" palindex="7"/>
<backstitch x1="a" y1="0" x2="1" y2="0" palindex="1"/>
</backstitches></chart>)";
    // Cleared so the check below sees only this parse's warnings.
    warnings.clear();
    ASSERT_TRUE(ParseOxs(other, QStringLiteral("t"), back, &warnings, &error)) << error.toStdString();
    // 0.25 doubled is 0.5 and rounds to 1, and 1, 3 and 3.0 double to 2, 6 and 6; 6 half cells is
    // the far edge of the 3-wide chart, so only the first line stays.
    EXPECT_EQ(back.backstitches, (BackstitchList{{1, 2, 6, 6, 1}}));
    // The four dropped lines share one warning that gives their count.
    EXPECT_TRUE(warnings.join(QLatin1Char(';')).contains(QStringLiteral("4 back stitches")))
        << warnings.join(QLatin1Char(';')).toStdString();
}

TEST(Exchange, HandWrittenOxsOpens) {
    // Written from the format notes: no indexes (the first item is the cloth), brand and number
    // four spaces apart, a symbol given as a character, stitch kinds this program leaves out,
    // elements and attributes it does not know.
    const QByteArray oxs = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
  <format comments01="hand made"/>
  <properties oxsversion="1.0" chartwidth="4" chartheight="3" author="Me" stitchesperinch="18" unknown="x"/>
  <palette>
    <palette_item number="cloth" name="cloth" color="F0E8D0"/>
    <palette_item number="DMC    310" name="Black" color="000000" symbol="X" strands="3"/>
    <palette_item number="Anchor 46" name="Red" color="c8102e"/>
    <palette_item number="Mine" name="No colour"/>
  </palette>
  <fullstitches>
    <stitch x="0" y="0" palindex="1"/>
    <stitch x="3" y="2" palindex="2" marked="true"/>
    <stitch x="1" y="1" palindex="0"/>
    <stitch x="2" y="1" palindex="3"/>
  </fullstitches>
  <partstitches><partstitch x="1" y="1" palindex1="1" palindex2="2" direction="1"/></partstitches>
  <backstitches><backstitch x1="0" y1="0" x2="1.5" y2="1" palindex="1"/><backstitch/></backstitches>
  <extra><nested/></extra>
</chart>
)";
    Chart c;
    ChartWarnings warnings;
    QString error;
    ASSERT_TRUE(ParseOxs(oxs, QStringLiteral("sample"), c, &warnings, &error)) << error.toStdString();
    EXPECT_EQ(c.width, 4);
    EXPECT_EQ(c.height, 3);
    // The file has no title, so the name passed to ParseOxs becomes the title.
    EXPECT_EQ(c.info.Title, QStringLiteral("sample"));
    EXPECT_EQ(c.info.Author, QStringLiteral("Me"));
    EXPECT_EQ(c.stitchesPerInch, 18);
    // The first item has no index and is taken as the cloth, so it sets fabric and is not one of
    // the threads.
    EXPECT_EQ(c.fabric, 0xF0E8D0u);
    ASSERT_EQ(c.ThreadCount(), 3);
    // The run of spaces in "DMC    310" separates brand from number, and strands="3" is kept; the
    // Anchor item has no strands and gets 2.
    EXPECT_EQ(c.threads[0], (ChartThread{QStringLiteral("DMC"), QStringLiteral("310"), QStringLiteral("Black"), 0, 3}));
    EXPECT_EQ(c.threads[1],
              (ChartThread{QStringLiteral("Anchor"), QStringLiteral("46"), QStringLiteral("Red"), 0xC8102E, 2}));
    // An item with no colour attribute gets 0xFF00FF.
    EXPECT_EQ(c.threads[2].colour, 0xFF00FFu);
    // Cells run row by row at width 4: (0,0) is index 0 with thread 1, (3,2) is 2 * 4 + 3 = 11
    // with thread 2 and (2,1) is 6 with thread 3, while (1,1) with palindex 0 stays cloth and the
    // part stitch adds nothing.
    EXPECT_EQ(c.cells, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2}));
    // The line ends at a centre: three half stitches to the right, two down.
    EXPECT_EQ(c.backstitches, (BackstitchList{{0, 0, 3, 2, 1}}));
    // Only the number of warnings is fixed here, not their wording.
    EXPECT_EQ(warnings.size(), 3) << warnings.join(QStringLiteral("; ")).toStdString();

    // To DMC: 310 is a DMC thread; the Anchor red and the unnamed colour take the nearest.
    EXPECT_EQ(MatchChartToPalette(c, Dmc(), QStringLiteral("DMC"), QStringLiteral("DMC")), 2);
    EXPECT_EQ(c.threads[0].number, QStringLiteral("310"));
    for (const ChartThread& t : c.threads) EXPECT_EQ(t.brand, QStringLiteral("DMC"));
}

TEST(Exchange, OtherProgramsVariantsOpen) {
    struct Case {
        const char* what;
        QByteArray oxs;
        int width, height;
        const char* title;
        PixelColour fabric;
        int threads;
    };
    // The one stitch is at (6, 5), the bottom-right cell of a 7 x 6 chart, so the corner check
    // finds a thread there only when the size was read correctly.
    const QByteArray stitches = "<fullstitches><stitch x=\"6\" y=\"5\" palindex=\"1\"/></fullstitches>";
    const QByteArray palette =
        "<palette><palette_item index=\"0\" color=\"F0F0F0\"/>"
        "<palette_item index=\"1\" number=\"DMC 310\" color=\"000000\"/></palette>";
    // color="nil" on the cloth leaves the fabric white, and a nil thread item still counts;
    // chart_info gives values as value attributes; "7.0" reads as 7; with no size given the chart
    // is 100 x 100.
    const Case cases[] = {
        {"nil colours",
         "<chart><properties chartwidth=\"7\" chartheight=\"6\"/><palette>"
         "<palette_item index=\"0\" color=\"nil\"/><palette_item index=\"1\" color=\"000000\"/>"
         "<palette_item index=\"2\" color=\"nil\"/></palette>" +
             stitches + "</chart>",
         7, 6, "t", 0xFFFFFF, 2},
        {"chart_info",
         "<chart><chart_info><title value=\"Rose\"/><width value=\"7\"/><height value=\"6\"/>"
         "<author value=\"Ann\"/><stitchesperinch value=\"16\"/></chart_info>" +
             palette + stitches + "</chart>",
         7, 6, "Rose", 0xF0F0F0, 1},
        {"chart_info of a large chart",
         "<chart><chart_info><chartwidth value=\"300\"/><chartheight value=\"200\"/></chart_info>" + palette +
             "<fullstitches><stitch x=\"299\" y=\"199\" palindex=\"1\"/></fullstitches></chart>",
         300, 200, "t", 0xF0F0F0, 1},
        {"numbers written 1.0",
         "<chart><properties chartwidth=\"7.0\" chartheight=\"6.00\"/>" + palette +
             "<fullstitches><stitch x=\"6.0\" y=\"5.0\" palindex=\"1.0\"/></fullstitches></chart>",
         7, 6, "t", 0xF0F0F0, 1},
        {"a comment after the chart",
         "<chart>" + palette + QByteArray(stitches).replace("6", "1") + "</chart>\n<!-- end -->\n", 100, 100, "t",
         0xF0F0F0, 1},
    };
    for (const Case& c : cases) {
        Chart chart;
        QString error;
        ASSERT_TRUE(ParseOxs(c.oxs, QStringLiteral("t"), chart, nullptr, &error))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(chart.width, c.width) << c.what;
        EXPECT_EQ(chart.height, c.height) << c.what;
        EXPECT_EQ(chart.info.Title, QLatin1String(c.title)) << c.what;
        EXPECT_EQ(chart.fabric, c.fabric) << c.what;
        EXPECT_EQ(chart.ThreadCount(), c.threads) << c.what;
        // Skipped for the 100 x 100 default, because there the stitch is not in the corner.
        if (c.width != 100) {
            EXPECT_NE(chart.At(c.width - 1, c.height - 1), 0) << c.what;
        }
    }
}

TEST(Exchange, ThreadsThatMeetOnOnePaletteThreadAreMerged) {
    Chart c;
    c.width = 3;
    c.height = 1;
    c.threads = {{QString(), QStringLiteral("x"), QString(), 0x010101, 2},
                 {QStringLiteral("DMC"), QStringLiteral("666"), QString(), 0xE31D42, 2},
                 {QString(), QStringLiteral("y"), QString(), 0x000000, 2}};
    c.cells = {1, 2, 3};
    // Threads without a brand are matched by colour: 0x010101 and 0x000000 both come to 310, so
    // the third thread joins the first and its cell 3 becomes 1, while 666 keeps slot 2.
    EXPECT_EQ(MatchChartToPalette(c, Dmc(), QStringLiteral("DMC"), QStringLiteral("DMC")), 2);
    ASSERT_EQ(c.ThreadCount(), 2);
    EXPECT_EQ(c.threads[0].number, QStringLiteral("310"));
    EXPECT_EQ(c.cells, (std::vector<std::uint8_t>{1, 2, 1}));
}

TEST(Exchange, BrokenOxsGivesAMessageWithItsPosition) {
    const QByteArray head =
        "<chart><properties chartwidth=\"10\" chartheight=\"10\"/><palette>"
        "<palette_item index=\"0\" color=\"FFFFFF\"/><palette_item index=\"1\" color=\"102030\"/>"
        "</palette><fullstitches>";
    const QByteArray tail = "</fullstitches></chart>";
    QByteArray many = head;
    // 201 stitch elements, one past the 200 the message names.
    for (int i = 0; i < 201; ++i) many += "<stitch x=\"1\" y=\"1\" palindex=\"1\"/>";
    many += tail;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    // palindex 2 is past the two items and x=10 is one past the 10 x 10 grid; coordinates must lie
    // in 0..998 and sizes in 1..999; a DOCTYPE that declares entities is refused whether they nest
    // or point to a file, and an undeclared entity is a plain XML error.
    const Case cases[] = {
        {"not XML", "Brindlewax? no, a letter", "not well-formed"},
        {"empty", "", "no <chart>"},
        {"other root", "<pattern><chart/></pattern>", "no <chart>"},
        {"no closing", head + "<stitch x=\"1\" y=\"1\" palindex=\"1\"/>", "ends before </chart>"},
        {"bad nesting", "<chart><palette></chart>", "not well-formed"},
        {"index beyond", head + "<stitch x=\"1\" y=\"1\" palindex=\"2\"/>" + tail, "palette index 2"},
        {"index not a number", head + "<stitch x=\"1\" y=\"1\" palindex=\"one\"/>" + tail, "not a whole number"},
        {"outside", head + "<stitch x=\"10\" y=\"0\" palindex=\"1\"/>" + tail, "outside the 10 x 10 chart"},
        {"negative", head + "<stitch x=\"-1\" y=\"0\" palindex=\"1\"/>" + tail, "outside 0..998"},
        {"too wide", "<chart><properties chartwidth=\"1000\"/></chart>", "outside 1..999"},
        {"zero", "<chart><properties chartheight=\"0\"/></chart>", "outside 1..999"},
        {"colour", "<chart><palette><palette_item color=\"12345G\"/></palette></chart>", "not six hexadecimal"},
        {"short colour", "<chart><palette><palette_item color=\"FFF\"/></palette></chart>", "not six hexadecimal"},
        {"twice", "<chart><palette><palette_item index=\"1\"/><palette_item index=\"1\"/></palette></chart>",
         "given twice"},
        {"too many stitches", many, "more than 200 stitches"},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE chart [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
         "<chart><properties charttitle=\"&b;&b;&b;&b;\"/></chart>",
         "declares entities"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE chart [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<chart><properties charttitle=\"&x;\"/></chart>",
         "declares entities"},
        {"undeclared entity", "<chart><properties charttitle=\"&x;\"/></chart>", "not well-formed"},
        {"empty chart", "<chart/>", "the chart is empty"},
        {"empty chart with blanks", "<?xml version=\"1.0\"?>\n<chart>\n</chart>\n", "the chart is empty"},
        {"element after the chart", head + tail + "<chart/>", "goes on after </chart>"},
        {"text after the chart", head + tail + "\nand more", "goes on after </chart>"},
        {"crowded element", Crowded(257), "more than 256 attributes"},
        {"whole number with a fraction", head + "<stitch x=\"1.5\" y=\"1\" palindex=\"1\"/>" + tail,
         "not a whole number"},
    };
    for (const Case& c : cases) {
        Chart chart;
        QString error;
        EXPECT_FALSE(ParseOxs(c.bytes, QStringLiteral("t"), chart, nullptr, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String("line "))) << c.what << ": " << error.toStdString();
        // Every failure must give a line, contain the expected words and leave the chart equal to
        // a default Chart, so a failed parse never hands back part of a chart.
        EXPECT_EQ(chart, Chart{}) << c.what;
    }
}

TEST(Exchange, BrokenPatternFilesGiveAMessageNeverACrash) {
    const QByteArray good = PatternBytes(SmallChart());
    Chart chart;
    QString error;
    // Every shorter prefix of the file is refused with the position where it broke.
    for (qsizetype n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(ChartFromPatternFile(good.left(n), chart, &error)) << n;
        ASSERT_TRUE(error.startsWith(QLatin1String("at byte "))) << n << ": " << error.toStdString();
    }
    // A thread number beyond the three threads: the last run's cell says 9.
    QByteArray beyond = good;
    beyond[beyond.size() - 5] = 9;
    EXPECT_FALSE(ChartFromPatternFile(beyond, chart, &error));
    EXPECT_TRUE(error.contains(QLatin1String("uses thread 9, but the file lists 3"))) << error.toStdString();
    // A length past the end of the file: the author's text claims a megabyte.
    QByteArray length = good;
    length[76] = 0x10;
    EXPECT_FALSE(ChartFromPatternFile(length, chart, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("at byte "))) << error.toStdString();

    Chart empty = SmallChart();
    // A chart with no cells can be encoded, but reading it back is refused because it has no
    // stitches.
    empty.width = empty.height = 0;
    empty.cells.clear();
    EXPECT_FALSE(ChartFromPatternFile(PatternBytes(empty), chart, &error));
    EXPECT_TRUE(error.contains(QLatin1String("no stitches (0 x 0)"))) << error.toStdString();

    Chart largest = SmallChart();
    // 999 is the largest size the readers accept; the single non-zero last cell shows that the
    // final cell is read.
    largest.width = largest.height = 999;
    largest.cells.assign(999 * 999, 0);
    largest.cells.back() = 3;
    ASSERT_TRUE(ChartFromPatternFile(PatternBytes(largest), chart, &error)) << error.toStdString();
    EXPECT_EQ(chart.cells, largest.cells);
}

TEST(Exchange, ReadChartFileNamesTheFileAndWritersReplaceWholeFiles) {
    TestEnvironment env;
    const QString folder = env.Root();
    WriteFile(folder + QStringLiteral("/broken.oxs"), "<chart><palette>");
    Chart chart;
    QString error;
    EXPECT_FALSE(ReadChartFile(folder + QStringLiteral("/broken.oxs"), chart, nullptr, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("broken.oxs: line 1, column 16:"))) << error.toStdString();
    EXPECT_FALSE(ReadChartFile(folder + QStringLiteral("/missing.uxs"), chart, nullptr, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("missing.uxs: cannot be opened"))) << error.toStdString();

    WriteFile(folder + QStringLiteral("/rose.uxs"), PatternBytes(SmallChart()));
    // ReadChartFile opens both the pattern file here and the XML file written from it below.
    ASSERT_TRUE(ReadChartFile(folder + QStringLiteral("/rose.uxs"), chart, nullptr, &error)) << error.toStdString();
    const QString oxs = folder + QStringLiteral("/rose.oxs");
    ASSERT_TRUE(WriteOxs(oxs, chart, &error)) << error.toStdString();
    Chart back;
    ASSERT_TRUE(ReadChartFile(oxs, back, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(back.cells, chart.cells);
    // A folder where the file should go: nothing is written, and no temporary file stays.
    EXPECT_FALSE(WriteOxs(folder + QStringLiteral("/no/such/folder/x.oxs"), chart, &error));
    // Only broken.oxs, rose.uxs and rose.oxs are in the folder, so the failed write left nothing
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}
