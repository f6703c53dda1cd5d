/*
 * Exercises the Help menu of the main window: help pages picked by language with an English
 * fallback, the web site link, and the demo replay that steps through recorded snapshots. Each
 * test builds a Window fixture, which starts Main over a WindowEnvironment and exposes its shared
 * AppState. The replay tests start a 1 ms QTimer before calling Choose or Start. The checks after
 * that call expect the replay to be over, so the timer's lambda both samples the state while the
 * replay runs and ends it with Esc or a close.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "model/pattern/StepData.h"
#include "model/work/Operations.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/extras/HelpWindow.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/DemoMode.h"
#include "ui/main/FileCommands.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"

using namespace bw;
using namespace bw::test;

namespace {

// Red depends on x and seed and the low byte on y, so different sizes or seeds give different
// pictures; for example x = 1 and seed = 1 give red (40 + 60) % 256 = 100.
PixelBuffer Picture(int w, int h, int seed) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At0(x, y) = static_cast<PixelColour>(((x * 40 + seed * 60) % 256) << 16 | (y * 30 % 256));
    return p;
}

// Member order matters: env is constructed before main is started from it, and s refers into
// env.state.
struct Window {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;

    // A picture and three recorded changes: snapshots 1..3 hold the earlier states.
    void MakeSteps() {
        s.work.picture = Picture(20, 16, 0);
        s.work.picturePath = QStringLiteral("<fil>");
        s.work.saved = false;
        // Each SaveStep records the picture on screen before it is replaced with one a column
        // wider and seeded i, so the loop ends on a 23×16 picture with stepCounter 3; an ASSERT
        // failing here returns from MakeSteps only, not from the test.
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(main->Frame().SaveStep(false, true));
            s.work.picture = Picture(20 + i, 16, i);
        }
        ASSERT_EQ(s.work.stepCounter, 3);
    }
    // sendEvent delivers the key at once, inside the timer callback, as the user's Esc would reach
    // the window.
    void PressEsc() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &press);
    }
    // True only when all four top-level menus are enabled; the replay tests use it to see the
    // menus switched off and back on.
    bool TopMenusEnabled() const {
        for (const char* m : {"m_File", "m_Tools", "m_Options", "m_Help"})
            if (!Menu(*main, m)->menuAction()->isEnabled()) return false;
        return true;
    }
};

}  // namespace

TEST(HelpMenu, HelpOpensTheLanguagesFileOrTheEnglishOne) {
    Window w;
    const QString help = w.env.program + QStringLiteral("/Help/");
    // With no French page, the first Choose has to fall back to the English file.
    QFile::remove(help + QStringLiteral("BrindlewaxPic-fr.html"));
    WriteFile(help + QStringLiteral("BrindlewaxPic-en.html"), "<html>English</html>");
    w.s.settings.language = QStringLiteral("French");
    w.s.catalog.LoadFile(w.env.program + QStringLiteral("/Languages/French.lng"));
    Choose(*w.main, QStringLiteral("m_Help(1)"));
    QTextBrowser* browser = w.main->Help().HelpPages()->Browser();
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(help + QStringLiteral("BrindlewaxPic-en.html")));
    // Once the French page exists, the same command switches to it.
    WriteFile(help + QStringLiteral("BrindlewaxPic-fr.html"), "<html>Fran&ccedil;ais</html>");
    Choose(*w.main, QStringLiteral("m_Help(1)"));
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(help + QStringLiteral("BrindlewaxPic-fr.html")));
    // The entity coming back as a real ç shows the page content was loaded and rendered, not just
    // its URL set.
    EXPECT_EQ(browser->toPlainText().trimmed(), QStringLiteral(u"Fran\u00e7ais"));
    // The pages open in the program: nothing goes to a browser.
    EXPECT_TRUE(w.env.desktop.opened.empty());
}

TEST(HelpMenu, TheWebSiteOpensInTheBrowser) {
    Window w;
    Choose(*w.main, QStringLiteral("m_Help(4)"));
    w.s.settings.makerWebSite = QStringLiteral("www.example.org/stitch");
    Choose(*w.main, QStringLiteral("m_Help(4)"));
    ASSERT_EQ(w.env.desktop.opened.size(), 2u);
    EXPECT_EQ(w.env.desktop.opened[0].toString(), QStringLiteral("https://www.brindlewax.org"));
    EXPECT_EQ(w.env.desktop.opened[1].toString(), QStringLiteral("http://www.example.org/stitch"));
    EXPECT_TRUE(w.env.prompter.asked.empty());
}

TEST(HelpMenu, DemoModeShowsEveryStepInTurnAndEscRestoresTheWork) {
    Window w;
    w.MakeSteps();
    const PixelBuffer before = w.s.work.picture;
    Settings& st = w.s.settings;
    st.magnifyingGlass = false;
    st.crossHair = true;
    st.displayZoom = 2;
    st.showGrid = false;
    // A short slide time keeps the full cycle of snapshots within a few hundred milliseconds.
    w.main->Demo().slideSeconds = 0.05;

    std::vector<int> shown;  // the snapshot on screen, in turn
    bool labelShown = false, menusOff = false, optionsSet = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Ticks outside the replay are ignored, so nothing is sampled before it starts or after it
        // stops.
        if (!w.s.replayRunning) return;
        labelShown = labelShown || !Label(*w.main, "cD0Cmt0")->isHidden();
        menusOff = menusOff || !w.TopMenusEnabled();
        // Unlike the two flags above, this one is overwritten on each tick, so it holds what the
        // last tick during the replay saw.
        optionsSet = st.magnifyingGlass && !st.crossHair && st.displayZoom == 0 && st.showGrid;
        // stepCounter 0 means snapshot 1 is shown, and stepCounter 3 means snapshot 4, the current
        // work; the expected 1, 2, 3, 4, 1, 2 shows the replay wrapping round after the current
        // state.
        const int snapshot = w.s.work.stepCounter + 1;
        if (snapshot >= 1 && (shown.empty() || shown.back() != snapshot)) shown.push_back(snapshot);
        // Esc may be sent on several ticks before the replay notices it; only the first six
        // entries are checked.
        if (shown.size() >= 6) w.PressEsc();
    });
    watch.start(1);
    Choose(*w.main, QStringLiteral("m_Help(6)"));

    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 6), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_TRUE(labelShown);
    EXPECT_TRUE(menusOff);
    EXPECT_TRUE(optionsSet);
    // Back as before: the step, the picture, the options, the menus and the unsaved mark.
    EXPECT_FALSE(w.s.replayRunning);
    EXPECT_EQ(w.s.work.stepCounter, 3);
    EXPECT_TRUE(SamePicture(w.s.work.picture, before));
    EXPECT_FALSE(st.magnifyingGlass);
    EXPECT_TRUE(st.crossHair);
    EXPECT_EQ(st.displayZoom, 2);
    EXPECT_FALSE(st.showGrid);
    EXPECT_TRUE(w.TopMenusEnabled());
    EXPECT_FALSE(w.s.work.saved);
    // Only after UpdateAvailability is the replay's label expected to be hidden again.
    w.main->Menus().UpdateAvailability();
    EXPECT_TRUE(Label(*w.main, "cD0Cmt0")->isHidden());
}

TEST(HelpMenu, DemoModePausesWhileTheWindowIsMinimised) {
    Window w;
    w.MakeSteps();
    w.main->show();
    w.main->Demo().slideSeconds = 0.02;
    // counterWhenMinimised starts at -2 so that it can never equal a real counter before phase 0
    // sets it.
    int phase = 0, counterWhenMinimised = -2;
    bool moved = false;
    QElapsedTimer clock;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.s.replayRunning) return;
        // Phase 0 minimises as soon as a snapshot is on screen, phase 1 watches for 300 ms and
        // restores, and phase 2 waits for the next step before pressing Esc.
        if (phase == 0 && w.s.work.stepCounter >= 0) {
            w.main->setWindowState(Qt::WindowMinimized);
            counterWhenMinimised = w.s.work.stepCounter;
            clock.start();
            phase = 1;
        } else if (phase == 1) {
            moved = moved || w.s.work.stepCounter != counterWhenMinimised;
            if (clock.elapsed() > 300) {
                w.main->setWindowState(Qt::WindowNoState);
                phase = 2;
            }
        } else if (phase == 2 && w.s.work.stepCounter != counterWhenMinimised) {
            phase = 3;
            w.PressEsc();
        }
    });
    watch.start(1);
    w.main->Demo().Start();
    // At 0.02 s a slide, about 15 steps would have passed in the 300 ms spent minimised, so no
    // change at all shows the replay paused.
    EXPECT_FALSE(moved);
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(w.s.work.stepCounter, 3);
}

TEST(HelpMenu, AProjectFlaggedForItStartsTheReplayWhenReloaded) {
    Window w;
    w.MakeSteps();
    const QString path = w.env.Root() + QStringLiteral("/flagged.bwp");
    ProjectSaveOptions options;
    // The replay flag saved with the project is what makes the reload start the replay.
    options.flags = ProjectReplayFlag;
    ASSERT_TRUE(SaveProject(w.s.work, w.main->Frame().Env(), options, path).Ok());
    w.main->Demo().slideSeconds = 0.02;
    bool ran = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.s.replayRunning) return;
        ran = true;
        w.PressEsc();
    });
    watch.start(1);
    // The file dialog opened by ReloadProject returns this path.
    w.env.files.answers = {path};
    w.main->Files().ReloadProject();
    EXPECT_TRUE(ran);
    // After the replay the flag is cleared from the work.
    EXPECT_EQ(w.s.work.projectFlags, 0u);
    EXPECT_FALSE(w.s.replayRunning);
    EXPECT_EQ(w.s.work.stepCounter, 3);
}

TEST(HelpMenu, ClosingDuringTheReplayKeepsTheWorkAndTheOptionsAsTheyWere) {
    Window w;
    w.MakeSteps();
    w.s.work.saved = true;  // as after saving the project
    w.s.settings.magnifyingGlass = false;
    w.s.settings.showGrid = false;
    w.main->show();
    w.main->Demo().slideSeconds = 0.05;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The window is closed while the replay shows snapshot 2, that is with stepCounter 1.
        if (w.s.replayRunning && w.s.work.stepCounter == 1) w.main->close();
    });
    watch.start(1);
    w.main->Demo().Start();
    // Saved work closes without the save question, and the options written are the user's.
    EXPECT_TRUE(w.env.prompter.asked.empty());
    EXPECT_TRUE(w.s.shuttingDown);
    Settings written;
    // Reading the configuration file back shows the settings written on close are the user's, not
    // the values the replay switched on.
    ReadConfiguration(w.s.folders.configFile, written, w.s.screen);
    EXPECT_FALSE(written.magnifyingGlass);
    EXPECT_FALSE(written.showGrid);
}
