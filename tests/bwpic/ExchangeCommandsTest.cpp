/*
 * Runs bwpic's exchange commands: uxs to oxs and back, chart to PDF, and the import of oxs files
 * whose colours name no thread of the palette. Input files come from convert or are written by
 * hand in the test root, and results are checked by parsing the pattern files written. The last
 * test checks exit codes and message texts, and that no output file is left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/pattern/PatternFile.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(BwpicExchange, PatternToOxsToPatternAndChart) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString in = d + QStringLiteral("/bands.bmp");
    ASSERT_TRUE(WriteBmp(in, Bands(60, 45, 6)));
    const QString uxs = d + QStringLiteral("/bands.uxs");
    CommandResult r = RunBwpic({QStringLiteral("convert"), in, uxs, QStringLiteral("--title"), QStringLiteral("Bands"),
                                QStringLiteral("--notes"), QStringLiteral("two\nlines")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // oxs writes the exchange file and uxs reads it back; empty error output means the round trip
    // gave no warnings.
    r = RunBwpic({QStringLiteral("oxs"), uxs, d + QStringLiteral("/bands.oxs")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = RunBwpic({QStringLiteral("uxs"), d + QStringLiteral("/bands.oxs"), d + QStringLiteral("/back.uxs")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The pattern comes back the same: threads, stitches and texts.
    PatternFileContents a, b;
    ASSERT_TRUE(ParsePatternFile(ReadFile(uxs), a));
    ASSERT_TRUE(ParsePatternFile(ReadFile(d + QStringLiteral("/back.uxs")), b));
    EXPECT_EQ(b.threads, a.threads);
    EXPECT_EQ(b.cells, a.cells);
    EXPECT_EQ(b.texts, a.texts);

    // Charts are made from both formats with 30 stitches per page, --bw and letter paper. Only the
    // PDF header is checked, and the file is removed before the next run.
    for (const QString& source : {uxs, d + QStringLiteral("/bands.oxs")}) {
        const QString pdf = d + QStringLiteral("/chart.pdf");
        r = RunBwpic({QStringLiteral("chart"), source, pdf, QStringLiteral("--per-page"), QStringLiteral("30"),
                      QStringLiteral("--bw"), QStringLiteral("--paper"), QStringLiteral("letter")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF-"));
        QFile::remove(pdf);
    }
}

TEST(BwpicExchange, ColoursOfNoKnownThreadTakeTheNearestOfThePalette) {
    TestEnvironment env;
    const QString d = env.Root();
    // There are two palette items: one with another brand's number coloured 000000, one with an
    // unknown number coloured 010101. Neither names a DMC thread, so both are matched by colour
    // and reported in the warning.
    WriteFile(d + QStringLiteral("/other.oxs"),
              "<chart><properties chartwidth=\"2\" chartheight=\"1\"/><palette><palette_item index=\"0\"/>"
              "<palette_item index=\"1\" number=\"Anchor 403\" name=\"Black\" color=\"000000\"/>"
              "<palette_item index=\"2\" number=\"X 1\" name=\"Nearly black\" color=\"010101\"/></palette>"
              "<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"/><stitch x=\"1\" y=\"0\" palindex=\"2\"/>"
              "</fullstitches><backstitches/></chart>");
    const CommandResult r =
        RunBwpic({QStringLiteral("uxs"), d + QStringLiteral("/other.oxs"), d + QStringLiteral("/other.uxs"),
                  QStringLiteral("--palette"), QStringLiteral("DMC")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 colours name no DMC thread"))) << r.err.toStdString();
    PatternFileContents f;
    ASSERT_TRUE(ParsePatternFile(ReadFile(d + QStringLiteral("/other.uxs")), f));
    // Both meet on DMC 310: one thread, two stitches.
    ASSERT_EQ(f.threads.size(), 2u);
    EXPECT_EQ(f.threads[1].References[0], QStringLiteral("310"));
    EXPECT_EQ(f.threads[1].Brands[0], QStringLiteral("DMC"));
    EXPECT_EQ(f.cells[0].b[0], 1);
    EXPECT_EQ(f.cells[1].b[0], 1);
}

TEST(BwpicExchange, ErrorsNameTheFileAndWriteNothing) {
    TestEnvironment env;
    const QString d = env.Root();
    // One file is malformed XML with the colour value "red"; the other is a 16-byte pattern file
    // whose reading fails at a byte position given in the message.
    WriteFile(d + QStringLiteral("/broken.oxs"), "<chart><palette><palette_item index=\"1\" color=\"red\"/>");
    WriteFile(d + QStringLiteral("/short.uxs"), QByteArray("Brindlewax UXS\x04\x29", 16));
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    // Each case gives the exit code and a piece of the expected message. Files that cannot be
    // opened or parsed give 1, with the file name and position. Refused options, a wrong output
    // extension or a missing argument give 2.
    const Case cases[] = {
        {{QStringLiteral("chart"), d + QStringLiteral("/broken.oxs"), d + QStringLiteral("/out.pdf")},
         1,
         "broken.oxs: line 1, column 53: colour \"red\""},
        {{QStringLiteral("uxs"), d + QStringLiteral("/broken.oxs"), d + QStringLiteral("/out.uxs")}, 1, "broken.oxs"},
        {{QStringLiteral("oxs"), d + QStringLiteral("/short.uxs"), d + QStringLiteral("/out.oxs")},
         1,
         "short.uxs: at byte"},
        {{QStringLiteral("oxs"), d + QStringLiteral("/none.uxs"), d + QStringLiteral("/out.oxs")},
         1,
         "none.uxs: cannot be opened"},
        {{QStringLiteral("chart"), d + QStringLiteral("/short.uxs"), d + QStringLiteral("/out.pdf"),
          QStringLiteral("--per-page"), QStringLiteral("5")},
         2,
         "--per-page takes 10..200"},
        {{QStringLiteral("chart"), d + QStringLiteral("/short.uxs"), d + QStringLiteral("/out.pdf"),
          QStringLiteral("--paper"), QStringLiteral("a3")},
         2,
         "--paper is a4 or letter"},
        {{QStringLiteral("chart"), d + QStringLiteral("/short.uxs"), d + QStringLiteral("/out.png")}, 2, ".pdf"},
        {{QStringLiteral("uxs"), d + QStringLiteral("/broken.oxs")}, 2, "uxs needs"},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    // No case may leave any file starting with "out" in the root.
    EXPECT_EQ(QDir(d).entryList({QStringLiteral("out*")}, QDir::Files), QStringList());
}
