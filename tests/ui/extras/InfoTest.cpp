/*
 * Drives the About dialog Info against a started main window: the text and link labels it builds
 * from the settings, the option that switches automatic update checks and with it button 2, the
 * timing and order of its animation frames, and what each button and the link do when the help
 * menu's ShowAbout runs it. The last test replaces env.services.showModal with a function that
 * clicks inside the dialog and returns, so ShowAbout finishes within the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "support/ui/WindowSupport.h"
#include "ui/extras/HelpWindow.h"
#include "ui/extras/Info.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/Main.h"

using namespace bw;
using namespace bw::test;

namespace {

// Sends a left press and then a release at the widget's centre straight to the widget, so labels
// such as eOpt0 and Msg[1], which have no click(), can be clicked too; the release carries
// NoButton because no button is held after it.
void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(Info, TextBlockLinkAndTheOptionThatRulesTheCheckButton) {
    WindowEnvironment env;
    auto main = env.StartMain();
    env.state.settings.autoCheck = true;
    env.state.settings.contactAddress = QStringLiteral("someone@example.org");
    Info info(env.ctx, main.get(), {});
    const QString text = info.Msg[0]->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Brindlewax Pic version 1.13.00\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("someone@example.org")));
    EXPECT_EQ(text.count(QStringLiteral("-=-")), 4);
    EXPECT_EQ(info.Msg[1]->text(), env.state.settings.makerWebSite);
    EXPECT_EQ(info.windowTitle(), env.state.catalog.LookupText(0x4F00));
    // The link is centred in the part right of x = 2010 twips.
    const int left = info.Msg[1]->x(), right = info.width() - info.Msg[1]->geometry().right();
    // For example, at 15 twips per pixel the left margin less 134 pixels must match the right
    // margin within 3 pixels.
    EXPECT_NEAR(left - 2010 / env.state.twipsPerPixelX, right, 3);

    // At start-up on: Check for updates is off, and the option (or its label) switches both.
    EXPECT_TRUE(info.cOpt0->isChecked());
    EXPECT_FALSE(info.cBtn[2]->isEnabled());
    // Clicking the label eOpt0 toggles the setting as the check box does: autoCheck goes false and
    // button 2 becomes usable, and clicking the box turns both back.
    Click(info.eOpt0);
    EXPECT_FALSE(env.state.settings.autoCheck);
    EXPECT_TRUE(info.cBtn[2]->isEnabled());
    info.cOpt0->click();
    EXPECT_TRUE(env.state.settings.autoCheck);
    EXPECT_FALSE(info.cBtn[2]->isEnabled());
}

TEST(Info, AnimatesThroughItsSeventeenFrames) {
    EXPECT_EQ(Info::FrameTime(1), 1000);
    EXPECT_EQ(Info::FrameTime(2), 50);
    EXPECT_EQ(Info::FrameTime(3), 50);
    EXPECT_EQ(Info::FrameTime(4), 700);
    // The first frame lasts 1000, the next two 50 each, the fourth 700, and frames 5 to 17 100
    // each.
    for (int f = 5; f <= 17; ++f) EXPECT_EQ(Info::FrameTime(f), 100);

    WindowEnvironment env;
    auto main = env.StartMain();
    Info info(env.ctx, main.get(), {});
    std::vector<int> frames;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The 1 ms timer samples Frame() and records a value only when it differs from the last
        // one, so frames holds the distinct frames in the order seen.
        if (frames.empty() || frames.back() != info.Frame()) {
            frames.push_back(info.Frame());
            // BW_SHOT_DIR names a folder for a picture of the box, to look at by hand.
            if (frames.back() == 5 && qEnvironmentVariableIsSet("BW_SHOT_DIR"))
                info.grab().save(qEnvironmentVariable("BW_SHOT_DIR") + QStringLiteral("/about.png"));
        }
        // After 20 distinct frames, button 0 ends exec, and the test then expects Requested() to
        // be Quit and the timer cTim stopped.
        if (frames.size() >= 20) info.cBtn[0]->click();
    });
    watch.start(1);
    // A zero-delay single shot fires only once exec's event loop runs, so the dialog is made
    // active after it has been shown.
    QTimer::singleShot(0, &info, [&] {
        info.activateWindow();
        QApplication::setActiveWindow(&info);
    });
    info.exec();
    // After frame 1 (a second) the animation runs 2, 3, ... 17 and starts again at 1.
    ASSERT_GE(frames.size(), 19u);
    // A first sample of 0, taken before the animation began, is skipped; then for i from 0 to 17
    // the expected frames are 1 to 17 and, at i = 17, 17 % 17 + 1 = 1 again.
    const int first = frames[0] == 0 ? 1 : 0;
    for (int i = 0; i < 18; ++i) EXPECT_EQ(frames[first + i], i % 17 + 1) << i;
    EXPECT_EQ(info.Requested(), Info::Quit);
    EXPECT_FALSE(info.cTim->isActive());
    EXPECT_TRUE(env.state.skipNextActivation);
}

TEST(Info, ItsButtonsAndLinkActThroughTheHelpMenu) {
    WindowEnvironment env;
    auto main = env.StartMain();
    WriteFile(env.program + QStringLiteral("/Help/BrindlewaxPic-en.html"), "<html></html>");
    // With automatic checks off, button 2 is enabled, which the final step needs in order to run a
    // check by hand.
    env.state.settings.autoCheck = false;
    struct Case {
        int button;  // -1: the web link
        QString opened;
        bool help;  // the help window shows the page
    };
    const Case cases[] = {
        {0, {}, false},
        {1, {}, true},
        {-1, env.state.settings.makerWebSite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        env.desktop.opened.clear();
        // Hides a help window left visible by an earlier case so that the visibility check
        // reflects this case alone.
        if (HelpWindow* help = main->Help().HelpPages()) help->hide();
        env.services.showModal = [&](QDialog& d) {
            auto& info = static_cast<Info&>(d);
            if (c.button < 0) Click(info.Msg[1]);
            else info.cBtn[c.button]->click();
            return 0;
        };
        main->Help().ShowAbout();
        if (c.opened.isEmpty()) EXPECT_TRUE(env.desktop.opened.empty());
        else {
            ASSERT_EQ(env.desktop.opened.size(), 1u);
            EXPECT_EQ(env.desktop.opened[0].toString(), c.opened);
        }
        HelpWindow* help = main->Help().HelpPages();
        EXPECT_EQ(help && help->isVisible(), c.help);
        if (c.help) {
            EXPECT_EQ(help->Browser()->source(),
                      QUrl::fromLocalFile(env.program + QStringLiteral("/Help/BrindlewaxPic-en.html")));
        }
    }
    // Check for updates runs the check by hand: with no network, "no newer version".
    env.services.showModal = [](QDialog& d) {
        static_cast<Info&>(d).cBtn[2]->click();
        return 0;
    };
    main->Help().ShowAbout();
    ASSERT_EQ(env.prompter.asked.size(), 1u);
    EXPECT_EQ(env.prompter.asked[0].id, MsgUpdateNone);
}
