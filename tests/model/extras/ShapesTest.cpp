// Shape files: POLAR and RELATIVE points with the mirror factors, the failure positions of bad
// files, listing by language, the shape points of a selection, the number format and the saving
// of a free-hand selection as a user's shape. The program's own shapes all read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "model/extras/Shapes.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

namespace {

// Every line, the last included, ends in "\r\n", so each shape text built here uses CRLF line
// ends.
QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
}

// Three name lines, then the kind and a count of 5 points written as radius<degrees; the fifth
// point repeats the first, so the outline closes.
const QByteArray Diamond = Lines(
    {"3", "en:Diamond", "fr:Losange", "it:Rombo", "POLAR", "5", "0.5<0", "0.5<90", "0.5<180", "0.5<270", "0.5<0"});

}  // namespace

TEST(Shapes, APolarDiamondLiesOnTheCircleThroughTheSecondClick) {
    LoadedShape shape;
    ASSERT_TRUE(ParseShape(Diamond, 1, 1, shape));
    EXPECT_EQ(shape.kind, ShapeKind::Polar);
    ASSERT_EQ(shape.points.size(), 5u);
    // The file's radius 0.5 is held as 1.0, so a point at 0.5 lands exactly at the distance
    // between the two clicks.
    EXPECT_FLOAT_EQ(shape.points[1].s0, 1.0f);
    // The second click is 30 right and 40 down from the centre, so the radius is hypot(30, 40) =
    // 50.
    const std::vector<QPointF> p = ShapePoints(shape, QPointF(100, 100), QPointF(130, 140));  // r = 50
    // The point at 90 degrees comes out at y 50, above the centre, because the view's y grows
    // downward.
    const QPointF expected[] = {{150, 100}, {100, 50}, {50, 100}, {100, 150}, {150, 100}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(p[i].x(), expected[i].x(), 1e-3) << i;
        EXPECT_NEAR(p[i].y(), expected[i].y(), 1e-3) << i;
        EXPECT_NEAR(std::hypot(p[i].x() - 100, p[i].y() - 100), 50, 1e-3) << i;
    }
}

TEST(Shapes, RelativePointsAreRunningSumsAndTheMirrorsFlipThem) {
    // The kind is matched in lower case, and blank padding, numbers without a leading zero and
    // text after the second number are all accepted.
    const QByteArray text =
        Lines({"1", "en:Step", "relative", "3", "  .25;-.5", "-0.5; 0.25", "1;0 and the rest ignored"});
    LoadedShape shape;
    ASSERT_TRUE(ParseShape(text, 1, 1, shape));
    EXPECT_EQ(shape.kind, ShapeKind::Relative);
    // The raw running sums are (.25,-.5), (-.25,-.25) and (.75,-.25); held doubled, they become
    // these values, and s0 stays 0 for relative points.
    const std::vector<ShapePoint> plain = {{0, 0.5f, -1}, {0, -0.5f, -0.5f}, {0, 1.5f, -0.5f}};
    EXPECT_EQ(shape.points, plain);
    // With the centre at (10,10) and r = 10, the first point's x is 10 + 0.5 * 10 = 15 and its y
    // is 10 - (-1) * 10 = 20.
    const std::vector<QPointF> p = ShapePoints(shape, QPointF(10, 10), QPointF(10, 20));  // r = 10
    EXPECT_EQ(p[0], QPointF(15, 20));  // y points up in the file, down on the view
    LoadedShape mx;
    // Mirror factor -1 on x negates only s1 of every point and leaves s2 as it was.
    ASSERT_TRUE(ParseShape(text, -1, 1, mx));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mx.points[i].s1, -plain[i].s1);
        EXPECT_EQ(mx.points[i].s2, plain[i].s2);
    }
    LoadedShape polar;
    // Mirror -1 on y flips the 90-degree point's s2 from 1 to -1.
    ASSERT_TRUE(ParseShape(Diamond, 1, -1, polar));
    EXPECT_FLOAT_EQ(polar.points[1].s2, -1.0f);
    // Mirror X twice is the shape it started as.
    LoadedShape again;
    ASSERT_TRUE(ParseShape(text, -1 * -1, 1, again));
    EXPECT_EQ(again.points, shape.points);
}

TEST(Shapes, BadFilesFailAtTheLineBeingReadNeverACrash) {
    struct Case {
        const char* what;
        QByteArray text;
        int at;
    };
    const Case cases[] = {
        {"empty", QByteArray(), 1},
        {"a word for the count of names", Lines({"three", "en:x"}), 1},
        {"fewer names than said", Lines({"3", "en:a", "fr:b"}), 3},
        {"no kind", Lines({"1", "en:a"}), 2},
        {"an unknown kind", Lines({"1", "en:a", "SPIRAL", "1", ".5<0"}), 2},
        {"no number of points", Lines({"1", "en:a", "POLAR"}), 2},
        {"a word for the number of points", Lines({"1", "en:a", "POLAR", "many"}), 2},
        {"more points than lines", Lines({"1", "en:a", "POLAR", "4", ".5<0", ".5<90"}), 5},
        {"a huge count", Lines({"1", "en:a", "POLAR", "99999999", ".5<0"}), 2},
        {"a huge count of points the file lacks", Lines({"1", "en:a", "POLAR", "30000", ".5<0"}), 4},
        {"no <", Lines({"0", "POLAR", "2", ".5<0", ".5 90"}), 3},
        {"no ;", Lines({"0", "RELATIVE", "1", ".5,.5"}), 2},
        {"a word for a number", Lines({"0", "RELATIVE", "2", ".5;.5", "x;.5"}), 3},
        {"a number missing after <", Lines({"0", "POLAR", "1", ".5<"}), 2},
        {"a huge count of names", Lines({"2000000000", "en:a"}), 1},
        {"not text", QByteArray("\x00\x01\x02\xff\xfe\n\x89PNG\r\n", 12), 1},
    };
    for (const Case& c : cases) {
        LoadedShape shape;
        // The -7 is not among the expected positions, so the check proves that ParseShape writes
        // the position on every failure.
        int at = -7;
        EXPECT_FALSE(ParseShape(c.text, 1, 1, shape, &at)) << c.what;
        EXPECT_EQ(at, c.at) << c.what;
        // A failed parse leaves no points, even where some points were read before the bad line.
        EXPECT_TRUE(shape.points.empty()) << c.what;
        // Even a bad file gets a non-empty display name, so it can still be listed.
        EXPECT_EQ(ShapeDisplayName(c.text, QStringLiteral("_bad.txt"), QStringLiteral("en")).isEmpty(), false);
    }
    LoadedShape shape;
    int at = -7;
    EXPECT_FALSE(LoadShape(QStringLiteral("/nonexistent/_gone.txt"), 1, 1, shape, &at));
    // A file that cannot be opened reports position 0, which no failure inside a text gives.
    EXPECT_EQ(at, 0);
}

TEST(Shapes, TheDisplayNameFollowsTheLanguageCode) {
    // The name comes from the line whose prefix before ':' matches the language code.
    EXPECT_EQ(ShapeDisplayName(Diamond, QStringLiteral("_diamond.txt"), QStringLiteral("fr")),
              QStringLiteral("Losange"));
    EXPECT_EQ(ShapeDisplayName(Diamond, QStringLiteral("_diamond.txt"), QStringLiteral("it")), QStringLiteral("Rombo"));
    // With no line for the code, the name falls back to the file name in parentheses.
    EXPECT_EQ(ShapeDisplayName(Diamond, QStringLiteral("_diamond.txt"), QStringLiteral("de")),
              QStringLiteral("(_diamond.txt)"));
    // Blanks around the whole line and after the colon are trimmed.
    EXPECT_EQ(ShapeDisplayName(Lines({"2", "  en:  Padded  ", "fr:x"}), QStringLiteral("a"), QStringLiteral("en")),
              QStringLiteral("Padded"));
    // Only the first n lines are names.
    EXPECT_EQ(ShapeDisplayName(Lines({"1", "fr:x", "en:late"}), QStringLiteral("f.txt"), QStringLiteral("en")),
              QStringLiteral("(f.txt)"));
    // A name count that is not a number also gives the fallback.
    EXPECT_EQ(ShapeDisplayName(Lines({"x"}), QStringLiteral("f.txt"), QStringLiteral("en")), QStringLiteral("(f.txt)"));
}

TEST(Shapes, NumbersHaveFifteenSignificantDigitsAndNoLeadingZero) {
    struct Case {
        double v;
        const char* text;
    };
    // Values print with at most fifteen significant digits, with no leading zero and no exponent.
    const Case cases[] = {{0, "0"},
                          {0.25, ".25"},
                          {-0.5, "-.5"},
                          {1, "1"},
                          {-2, "-2"},
                          {12.5, "12.5"},
                          {1.0 / 3, ".333333333333333"},
                          {-2.0 / 3, "-.666666666666667"},
                          {0.1 + 0.2, ".3"},
                          {1e-5, ".00001"},
                          {123456789012345678.0, "123456789012346000"},
                          {static_cast<float>(1.0 / 7), ".142857149243355"}};
    for (const Case& c : cases) EXPECT_EQ(FormatShapeNumber(c.v), QLatin1String(c.text)) << c.v;
}

TEST(Shapes, SavingAFreeHandTriangleWritesTheNextNumberWithOffsetsSummingToZero) {
    QTemporaryDir dir;
    // Numbers 1 and 2 are already taken, so the save must choose 3.
    WriteFile(dir.filePath(QStringLiteral("@001.txt")), "x");
    WriteFile(dir.filePath(QStringLiteral("@002.txt")), "x");
    const std::vector<QPoint> triangle = {{10, 10}, {50, 10}, {30, 30}};
    QString why;
    const int n = SaveShape(dir.path(), triangle, &why);
    ASSERT_EQ(n, 3) << why.toStdString();
    // The box is 10..50 by 10..30, centre (30,20), larger side 40. The first point (10,10) is
    // offset (-20,-10) and becomes -.5;.25 with y flipped. The steps (40,0), (-20,20) and
    // (-20,-20) give the other three lines, and the last step returns to the start.
    const QByteArray text = ReadFile(dir.filePath(QStringLiteral("@003.txt")));
    // The scale 1/40 is a 32-bit float (0.0250000003725...), the values doubles of it.
    EXPECT_EQ(text, Lines({"5", "en:My shape 3", "fr:Ma forme 3", "it:Mia forma 3", "de:Meine Form 3", "es:Mi forma 3",
                           "Relative", "4", "-.500000007450581;.25000000372529", "1.00000001490116;0",
                           "-.500000007450581;-.500000007450581", "-.500000007450581;.500000007450581"}));
    LoadedShape shape;
    ASSERT_TRUE(ParseShape(text, 1, 1, shape));
    ASSERT_EQ(shape.points.size(), 4u);
    // The closing step returns to the start, so the last point equals the first.
    EXPECT_FLOAT_EQ(shape.points[3].s1, shape.points[0].s1);
    EXPECT_FLOAT_EQ(shape.points[3].s2, shape.points[0].s2);
    const std::pair<const char*, const char*> names[] = {{"en", "My shape 3"},
                                                         {"fr", "Ma forme 3"},
                                                         {"it", "Mia forma 3"},
                                                         {"de", "Meine Form 3"},
                                                         {"es", "Mi forma 3"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(ShapeDisplayName(text, QStringLiteral("@003.txt"), QLatin1String(code)), QLatin1String(name)) << code;

    // Placed with the centre of the selection's box and r = half its larger side, the saved
    // shape gives the selection back.
    const std::vector<QPointF> back = ShapePoints(shape, QPointF(30, 20), QPointF(50, 20));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(back[i].x(), triangle[i].x(), 1e-4) << i;
        EXPECT_NEAR(back[i].y(), triangle[i].y(), 1e-4) << i;
    }
}

TEST(Shapes, PointsOnOneSpotAreRefusedAndAFullFolderTakesNumberZero) {
    QTemporaryDir dir;
    QString why;
    // All three points on one spot span an empty box, so nothing is written and a reason is given.
    EXPECT_EQ(SaveShape(dir.path(), {{5, 5}, {5, 5}, {5, 5}}, &why), -1);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Two distinct points are also refused.
    EXPECT_EQ(SaveShape(dir.path(), {{5, 5}, {6, 6}}, &why), -1);
    // Collinear points still span a box: they save.
    EXPECT_EQ(SaveShape(dir.path(), {{0, 0}, {5, 5}, {10, 10}}, &why), 1);
    for (int i = 1; i <= 255; ++i) WriteFile(dir.filePath(UserShapeFileName(i)), "x");
    // With @001 to @255 all present, no number is free and 0 is returned.
    EXPECT_EQ(FreeShapeNumber(dir.path()), 0);
    EXPECT_EQ(UserShapeFileName(7), QStringLiteral("@007.txt"));
}

TEST(Shapes, TheProgramShapesAllReadInThreeLanguages) {
    // BW_PROGRAM_FOLDER is set at build time and points at the program's own files.
    const QString folder = QStringLiteral(BW_PROGRAM_FOLDER "/Shapes");
    const std::vector<ShapeEntry> en = ListShapes(folder, ShapeSet::Program, QStringLiteral("en"));
    ASSERT_GE(en.size(), 12u);
    QStringList files;
    for (const ShapeEntry& e : en) {
        files << e.fileName;
        EXPECT_TRUE(e.fileName.startsWith(QLatin1Char('_')));
        // A name starting with '(' is the fallback, so every program shape has an English name.
        EXPECT_FALSE(e.displayName.startsWith(QLatin1Char('('))) << e.fileName.toStdString();
        LoadedShape shape;
        int at = -1;
        EXPECT_TRUE(LoadShape(folder + QLatin1Char('/') + e.fileName, 1, 1, shape, &at))
            << e.fileName.toStdString() << " at " << at;
        EXPECT_GE(shape.points.size(), 4u) << e.fileName.toStdString();
        // Every point lies within the scale circle's box (the file unit 0.5 is the radius).
        for (const QPointF& p : ShapePoints(shape, QPointF(0, 0), QPointF(100, 0))) {
            EXPECT_LE(std::abs(p.x()), 100.5) << e.fileName.toStdString();
            EXPECT_LE(std::abs(p.y()), 100.5) << e.fileName.toStdString();
        }
    }
    for (const char* name : {"_heart.txt", "_star5.txt", "_circle.txt", "_diamond.txt"})
        EXPECT_TRUE(files.contains(QLatin1String(name))) << name;
    for (const char* code : {"fr", "it"})
        for (const ShapeEntry& e : ListShapes(folder, ShapeSet::Program, QLatin1String(code)))
            EXPECT_FALSE(e.displayName.startsWith(QLatin1Char('('))) << code << " " << e.fileName.toStdString();
    // Only the first listed user shape is checked for the '@' prefix; an empty list also passes.
    EXPECT_TRUE(ListShapes(folder, ShapeSet::User, QStringLiteral("en")).empty() ||
                ListShapes(folder, ShapeSet::User, QStringLiteral("en")).front().fileName.startsWith(QLatin1Char('@')));
}
