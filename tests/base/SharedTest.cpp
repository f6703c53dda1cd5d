/*
 * Checks the text, number, path and process helpers of the shared base code. Each test calls a
 * helper directly with hand-picked inputs and compares exact results, and the last test
 * round-trips bytes through the Windows code page conversion. FileExists and LastTestedPath share
 * remembered state, so their calls in that test must stay in the order shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/Ansi.h"
#include "base/Shared.h"

using namespace bw;

// The flags combine: KeepName | DropExtension first takes the name "pic.bmp", then drops ".bmp",
// giving "pic". A path with no slash has no folder, so KeepFolder yields empty text, and with no
// dot KeepExtension returns the whole text.
TEST(Shared, SplitPathAppliesItsPartsInOrder) {
    struct Case {
        int flags;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {KeepName, "/a/b/pic.one.bmp", "pic.one.bmp"},
        {KeepFolder, "/a/b/pic.bmp", "/a/b"},
        {DropExtension, "/a/b/pic.one.bmp", "/a/b/pic.one"},
        {KeepExtension, "/a/b/pic.bmp", "bmp"},
        {KeepExtension, "noext", "noext"},
        {KeepName | DropExtension, "/a/b/pic.bmp", "pic"},
        {KeepName, "plain", "plain"},
        {KeepFolder, "plain", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPath(c.flags, QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path << " " << c.flags;
}

// The arguments are what to find, its replacement, then the text. Searching resumes after each
// inserted replacement, so "a" to "aa" in "banana" cannot loop forever. Likewise "&&" to "&" turns
// four ampersands into two, not one, because the new "&" is not searched again. An empty search
// text leaves the text unchanged.
TEST(Shared, ReplaceAllContinuesAfterTheReplacement) {
    EXPECT_EQ(ReplaceAll(QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("banana")),
              QStringLiteral("baanaanaa"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("&&"), QStringLiteral("&"), QStringLiteral("a &&&& b")),
              QStringLiteral("a && b"));
    EXPECT_EQ(ReplaceAll(QString(), QStringLiteral("x"), QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(Shared, TextHelpers) {
    const QString nul(QChar(0));
    // A NUL after the content ends the text, so "cd" is dropped, while spaces and NULs at either
    // end are removed.
    EXPECT_EQ(TrimNul(QStringLiteral("  ab") + nul + QStringLiteral("cd") + nul + nul), QStringLiteral("ab"));
    EXPECT_EQ(TrimNul(nul + QStringLiteral("ab ")), QStringLiteral("ab"));
    EXPECT_EQ(QuoteText(QStringLiteral("x")), QStringLiteral("\"x\""));
    EXPECT_EQ(QuoteText(QStringLiteral("x"), true), QString(QChar(0xAB)) + QStringLiteral("x") + QChar(0xBB));
    // When the fourth argument is false, the text is padded on the right and keeps its first
    // characters ("ANCHOR" to "ANC"). When it is true, the text is padded on the left and keeps
    // its last characters ("1234" to "234").
    EXPECT_EQ(PadText(QStringLiteral("AN"), 3, QLatin1Char(' '), false), QStringLiteral("AN "));
    EXPECT_EQ(PadText(QStringLiteral("ANCHOR"), 3, QLatin1Char(' '), false), QStringLiteral("ANC"));
    EXPECT_EQ(PadText(QStringLiteral("7"), 3, QLatin1Char('0'), true), QStringLiteral("007"));
    EXPECT_EQ(PadText(QStringLiteral("1234"), 3, QLatin1Char('0'), true), QStringLiteral("234"));
    EXPECT_EQ(Clamp(15, 1, 9), 9);
    EXPECT_EQ(Clamp(-3, 1, 9), 1);
}

// Trailing zeros go ("3.0" becomes "3"). 1.25 to one digit gives "1.3", so halves round up here,
// unlike RoundHalfEven below.
TEST(Shared, FormatRoundedGivesTheShortestText) {
    struct Case {
        double value;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {2.5, 0, "3"},        {1.25, 1, "1.3"}, {0.5, 2, "0.5"},  {3.0, 2, "3"},
        {12.345, 2, "12.35"}, {0.04, 1, "0"},   {0.06, 1, "0.1"}, {99.99, 1, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRounded(c.value, c.digits), QString::fromUtf8(c.expected)) << c.value << " " << c.digits;
}

// Leading spaces are skipped, and reading stops at the first character that cannot continue the
// number ("2.5.1" gives 2.5). An exponent is read, text without a number gives 0, and "&H" starts
// hexadecimal.
TEST(Shared, LeadingNumberReadsLikeTheClassicValue) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"25", 25},     {"  -7abc", -7}, {"3.5x", 3.5},          {"abc", 0},     {"", 0}, {"&H1F", 31},
        {"&HFFFF", -1}, {"1e3", 1000},   {"99999999", 99999999}, {"2.5.1", 2.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST(Shared, FileExistsRemembersThePathItTested) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("here.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // With true as the second argument the tested path is remembered, whether the file exists or
    // not.
    EXPECT_TRUE(FileExists(file, true));
    EXPECT_EQ(LastTestedPath(), file);
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing")), true));
    EXPECT_EQ(LastTestedPath(), dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(FileExists(dir.path()));                                  // a folder is no file
    EXPECT_EQ(LastTestedPath(), dir.filePath(QStringLiteral("missing")));  // not remembered
}

// The name holds quotes, a semicolon, backquotes and a dollar sign. Exactly one file with that
// name shows that the arguments reached touch unsplit and unexpanded. A program that cannot be
// started gives -1 rather than an exit code.
TEST(Shared, RunAndWaitNeverGoesThroughAShell) {
    QTemporaryDir dir;
    // Every character a shell would act on stays part of the one file name.
    const QString name = dir.filePath(QStringLiteral("-x $HOME; rm -rf 'q' \"z\" `id`.txt"));
    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/touch"), {QStringLiteral("--"), name}), 0);
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(RunAndWait(dir.filePath(QStringLiteral("no-such-program")), {}), -1);
}

// For an existing folder, a path that cannot be made and an empty path, the test checks only that
// the calls return.
TEST(Shared, MakeFolderIgnoresFailures) {
    QTemporaryDir dir;
    MakeFolder(dir.filePath(QStringLiteral("a/b")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("a/b"))).exists());
    MakeFolder(dir.filePath(QStringLiteral("a/b")));  // exists: no harm
    MakeFolder(QStringLiteral("/proc/cannot/be/made"));
    MakeFolder(QString());
}

// Every byte except 0 must survive the trip to text and back. Characters outside the code page
// come back as "?", one per character.
TEST(Ansi, WindowsCodePageRoundTrips) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    EXPECT_EQ(FromAnsi("\xE9t\xE9 \x80"), QStringLiteral(u"été €"));
    EXPECT_EQ(ToAnsi(QStringLiteral(u"日本")), QByteArray("??"));
}
