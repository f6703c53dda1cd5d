// A close request that arrives while the program cannot stop at once is kept, not dropped: behind
// a message (the real message dialog, at start-up or from a command) and while a command or an
// outside program is at work, the window stays until they are done and then closes as it would
// have.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "base/Shared.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/Warn.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"

namespace bw::test {
namespace {

// A close request as the window system delivers it: to the window, not through close().
void SendWindowClose(Main& main) {
    QCloseEvent event;
    QCoreApplication::sendEvent(main.windowHandle(), &event);
}

bool ClosesWithin(Main& main, int ms) {
    QDeadlineTimer deadline(ms);
    while (main.isVisible() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return !main.isVisible();
}

// Counts the mouse presses that reach a widget.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

Warn* OpenMessage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* warn = qobject_cast<Warn*>(w); warn && warn->isVisible()) return warn;
    return nullptr;
}

QString BrokenProject(WindowEnvironment& env) {
    const QString path = env.Root() + QStringLiteral("/Broken.bwp");
    WriteFile(path, "not a project at all");
    return path;
}

TEST(CloseRequest, ArrivingBehindAMessageIsHonouredOnceItIsAnswered) {
    struct Case {
        const char* name;
        std::function<QStringList(WindowEnvironment&)> commandLine;
        bool openFromMenu;
    };
    const Case cases[] = {
        {"greeting", [](WindowEnvironment&) { return QStringList{QStringLiteral("/I")}; }, false},
        {"unreadable project at start-up", [](WindowEnvironment& e) { return QStringList{BrokenProject(e)}; }, false},
        {"unreadable project from the menu",
         [](WindowEnvironment& e) {
             e.files.answers.push_back(BrokenProject(e));
             return QStringList{};
         },
         true},
    };
    for (const Case& c : cases) {
        WindowEnvironment env;
        WarnPrompter messages(env.ctx);
        env.services.prompter = &messages;
        auto main = env.StartMain(c.commandLine(env));
        main->show();
        bool sawMessage = false, windowBlocked = true, stayedOpen = false;
        auto* poll = new QTimer(main.get());
        QObject::connect(poll, &QTimer::timeout, main.get(), [&] {
            Warn* warn = OpenMessage();
            if (!warn) return;
            poll->stop();
            sawMessage = true;
            // Nothing blocks the main window for the window system, so its close request
            // reaches it instead of being thrown away.
            windowBlocked = QGuiApplication::modalWindow() != nullptr;
            SendWindowClose(*main);
            QApplication::processEvents();
            stayedOpen = main->isVisible() && warn->isVisible();
            // The main window's input is held back while the message is open; the message's own
            // buttons take theirs.
            PressCounter menuBar;
            main->menuBar()->installEventFilter(&menuBar);
            MouseClick(main->menuBar(), QPoint(10, 5));
            EXPECT_EQ(menuBar.presses, 0) << c.name;
            main->menuBar()->removeEventFilter(&menuBar);
            MouseClick(warn->cBtn[0], warn->cBtn[0]->rect().center());
        });
        poll->start(5);
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
        if (c.openFromMenu) Choose(*main, FileOp::ReloadProject);
        ASSERT_TRUE(sawMessage) << c.name;
        EXPECT_FALSE(windowBlocked) << c.name;
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_TRUE(ClosesWithin(*main, 3000)) << c.name;
        EXPECT_TRUE(env.state.shuttingDown) << c.name;
    }
}

TEST(CloseRequest, ArrivingWhileACommandOrAnOutsideProgramWorksWaitsForItsEnd) {
    struct Case {
        const char* name;
        std::function<void(Main&)> work;
    };
    const Case cases[] = {
        {"outside program",
         [](Main&) {
             // The converter's and the archiver's wait: the window is kept alive meanwhile.
             EXPECT_EQ(RunAndWait(QStringLiteral("sleep"), {QStringLiteral("0.3")}), 0);
         }},
        {"command",
         [](Main&) {
             BusyScope busy;
             WaitSeconds(0.3);
         }},
    };
    for (const Case& c : cases) {
        WindowEnvironment env;
        auto main = env.StartMain();
        main->show();
        QApplication::processEvents();
        QTimer::singleShot(50, main.get(), [&] { SendWindowClose(*main); });
        c.work(*main);
        EXPECT_TRUE(main->isVisible()) << c.name;
        EXPECT_FALSE(env.state.shuttingDown) << c.name;
        EXPECT_TRUE(ClosesWithin(*main, 3000)) << c.name;
        EXPECT_TRUE(env.state.shuttingDown) << c.name;
    }
}

}  // namespace
}  // namespace bw::test
