/*
 * Checks that bwpic info can set a pattern file's or a project's title, author, web site and
 * notes. Values are trimmed, written into the file and printed after the unchanged thread and
 * stitch listing. A sample project keeps opening once it is retitled. A pattern file cut short
 * must fail with status 1 and keep its bytes, and a missing value or an unknown option gives
 * status 2.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "image/BmpFile.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(BwpicInfoSet, NamesAPatternFileAndAProject) {
    TestEnvironment env;
    const QString d = env.Root();
    const QString bmp = d + QStringLiteral("/in.bmp");
    ASSERT_TRUE(WriteBmp(bmp, Bands(30, 20, 3)));
    const QString uxs = d + QStringLiteral("/bands.uxs");
    ASSERT_EQ(RunBwpic({QStringLiteral("convert"), bmp, uxs}).code, 0);
    const CommandResult before = RunBwpic({QStringLiteral("info"), uxs});

    const CommandResult r = RunBwpic({QStringLiteral("info"), uxs, QStringLiteral("--title"),
                                      QStringLiteral("  Three bands "), QStringLiteral("--author=Ann Smith"),
                                      QStringLiteral("--website"), QStringLiteral(u"caf\u00e9.example/\u0142")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The spaces around the title are trimmed, and --author=value works like the two-word form.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nTitle: Three bands\nAuthor: Ann Smith\n"))) << r.out.toStdString();
    // The é is kept, while the ł comes back as '?'.
    EXPECT_TRUE(r.out.contains(QStringLiteral(u"\nWeb site: caf\u00e9.example/?\n")));
    // The threads and stitches are as they were.
    const QString threads = before.out.section(QStringLiteral("Title:"), 0, 0);
    EXPECT_TRUE(r.out.startsWith(threads));

    // A project of the program's samples gets a title; it still opens.
    const QString bwp = d + QStringLiteral("/heart.bwp");
    ASSERT_TRUE(QFile::copy(QStringLiteral(BW_PROGRAM_FOLDER "/Samples/Heart.bwp"), bwp));
    const CommandResult p =
        RunBwpic({QStringLiteral("info"), bwp, QStringLiteral("--title"), QStringLiteral("Red heart"),
                  QStringLiteral("--notes"), QStringLiteral("line one\nline two")});
    ASSERT_EQ(p.code, 0) << p.err.toStdString();
    EXPECT_TRUE(p.out.contains(QStringLiteral("\nTitle: Red heart\n"))) << p.out.toStdString();
    // Notes come last, with each of their lines indented by two spaces.
    EXPECT_TRUE(p.out.endsWith(QStringLiteral("Notes:\n  line one\n  line two\n"))) << p.out.toStdString();
    EXPECT_TRUE(p.out.contains(QStringLiteral("\nSteps: 1\n")));
}

TEST(BwpicInfoSet, AFileThatCannotBeChangedFailsAndStaysAsItWas) {
    TestEnvironment env;
    const QString cut = env.Root() + QStringLiteral("/cut.uxs");
    // The file is only these 16 bytes, and the explicit length keeps all of them.
    WriteFile(cut, QByteArray("Brindlewax UXS\x04\x29", 16));
    const CommandResult r = RunBwpic({QStringLiteral("info"), cut, QStringLiteral("--title"), QStringLiteral("x")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ") + cut)) << r.err.toStdString();
    EXPECT_EQ(ReadFile(cut), QByteArray("Brindlewax UXS\x04\x29", 16));
    // Status 2 marks usage errors: --title without its value, and the unknown option --colour.
    EXPECT_EQ(RunBwpic({QStringLiteral("info"), cut, QStringLiteral("--title")}).code, 2);
    EXPECT_EQ(RunBwpic({QStringLiteral("info"), cut, QStringLiteral("--colour"), QStringLiteral("x")}).code, 2);
}
