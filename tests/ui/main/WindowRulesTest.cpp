/*
 * Tests pure window and start-up helpers without showing any window: the opacity steps of Fader,
 * snapping a window position to the work area, parsing the program's command line, and the size
 * and centring of the first window.
 */
#include <gtest/gtest.h>

#include "model/work/CommandLine.h"
#include "ui/main/WindowRules.h"

using namespace bw;

TEST(Fader, FadesInAndOutInTwelveStepsOfFifteen) {
    Fader f;
    f.FadeIn(90);
    std::vector<int> shown{f.Applied()};
    for (int i = 0; i < 20; ++i) {
        const int before = f.Applied();
        f.Step();
        // Only changes are recorded, so the twelve values are 90 plus eleven steps of 15, which
        // add up to 165 and reach 255.
        if (f.Applied() != before) shown.push_back(f.Applied());
    }
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), 90);
    EXPECT_EQ(shown.back(), 255);

    f.FadeOut();
    shown = {f.Applied()};
    // The loop ends once Opacity is at most 90 while Applied still shows 105, so Applied trails
    // Opacity by one step.
    while (f.Opacity() > 90) {
        f.Step();
        shown.push_back(f.Applied());
    }
    EXPECT_EQ(shown.front(), 255);
    EXPECT_EQ(shown.back(), 105);
    f.Step();
    EXPECT_EQ(f.Applied(), 90);
    f.Step();  // below 90 nothing moves any more
    EXPECT_EQ(f.Applied(), 90);
}

TEST(WindowRules, SnapsToTheWorkAreaEdgesAndKeepsInside) {
    const QRect work(0, 0, 1000, 700);  // right 1000, bottom 700
    struct Case {
        QPoint proposed;
        QSize size;
        QPoint expected;
    };
    // The snap distance is 8 px. At x = 695 the right edge is at 995, 5 px from 1000, so x becomes
    // 1000 - 300 = 700. At y = 495 the bottom is at 695, so y becomes 700 - 200 = 500.
    const Case cases[] = {
        {{7, 100}, {300, 200}, {0, 100}},       // within 8 of the left edge
        {{9, 100}, {300, 200}, {9, 100}},       // just outside the snap distance
        {{695, 100}, {300, 200}, {700, 100}},   // right edge within 8 snaps
        {{-50, 100}, {300, 200}, {0, 100}},     // never left of 0
        {{900, 100}, {300, 200}, {700, 100}},   // kept inside on the right
        {{100, 495}, {300, 200}, {100, 500}},   // bottom edge
        {{50, 100}, {1200, 200}, {-200, 100}},  // wider than the work area: right edge wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToWorkArea(c.proposed, c.size, work), c.expected) << c.proposed.x() << "," << c.proposed.y();
}

TEST(CommandLine, GreetingProjectPictureOrNothing) {
    struct Case {
        QStringList args;
        CommandLineRequest::Kind kind;
        const char* path;
    };
    // Quoted or split arguments are joined with spaces and the quotes removed, the extension is
    // matched without regard to case, and a lone /I in either case means the greeting.
    const Case cases[] = {
        {{QStringLiteral("/I")}, CommandLineRequest::Greeting, ""},
        {{QStringLiteral("/i")}, CommandLineRequest::Greeting, ""},
        {{QStringLiteral("\"/i\"")}, CommandLineRequest::Greeting, ""},
        {{QStringLiteral("/home/me/My Flower.bwp")}, CommandLineRequest::ReloadProject, "/home/me/My Flower.bwp"},
        {{QStringLiteral("\"/home/me/My"), QStringLiteral("Flower.BWP\"")},
         CommandLineRequest::ReloadProject,
         "/home/me/My Flower.BWP"},
        {{QStringLiteral("a.bwp"), QStringLiteral("b.bwp")}, CommandLineRequest::ReloadProject, "a.bwp b.bwp"},
        {{QStringLiteral("\"/home/me/My"), QStringLiteral("Cat.png\"")},
         CommandLineRequest::OpenPicture,
         "/home/me/My Cat.png"},
        {{QStringLiteral("picture.jpg")}, CommandLineRequest::OpenPicture, "picture.jpg"},
        {{QStringLiteral("/I"), QStringLiteral("x")}, CommandLineRequest::OpenPicture, "/I x"},
        {{}, CommandLineRequest::None, ""},
        {{QStringLiteral("\"\"")}, CommandLineRequest::None, ""},
    };
    for (const Case& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_EQ(r.kind, c.kind) << c.args.join(QLatin1Char('|')).toStdString();
        // For Greeting and None the project path is checked, and it must be empty.
        const QString path = r.kind == CommandLineRequest::OpenPicture ? r.picturePath : r.projectPath;
        EXPECT_EQ(path, QString::fromUtf8(c.path));
    }
}

TEST(WindowRules, TheFirstWindowTakesTwoThirdsOfTheWorkAreaCentred) {
    const QSize design(9480, 6390);
    struct Case {
        QRect workArea;
        QRect expected;
    };
    // Two thirds of 24000 x 14400 twips is 16000 x 9600. Two thirds of 12000 x 9000 is 8000 x
    // 6000, which is below the 9480 x 6390 design size, so the design size is used.
    const Case cases[] = {
        // 1600 x 1000 pixels at 15 twips, a task bar of 40 at the top: 1066 x 640 pixels.
        {QRect(0, 600, 24000, 14400), QRect(4000, 2999 + 600, 16000, 9600)},
        // A small screen: never below the design size.
        {QRect(0, 0, 12000, 9000), QRect(1260, 1305, 9480, 6390)},
        // Smaller than the design size: the design size, as before.
        {QRect(0, 0, 9000, 6000), QRect(-240, -195, 9480, 6390)},
    };
    for (const Case& c : cases) {
        const QRect g = FirstWindowGeometry(design, c.workArea);
        // Only the size and the centre are checked, not the origin, so an odd rounding in the
        // expected rectangle does not matter.
        EXPECT_EQ(g.size(), c.expected.size()) << c.workArea.width();
        // Centred to within a twip.
        EXPECT_NEAR(g.center().x(), c.workArea.center().x(), 1) << c.workArea.width();
        EXPECT_NEAR(g.center().y(), c.workArea.center().y(), 1) << c.workArea.width();
    }
}
