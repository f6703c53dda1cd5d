/*
 * Runs the step replay inside Start as a loop that pumps events itself: each slide is a Redo of
 * the next step file followed by WaitSlide. The application-wide event filter swallows keys and
 * central-widget clicks in the meantime. Start records the step counter, the saved flag and four
 * view options first, and ApplyOptions and RestoreWork put them back at the end, or earlier
 * through StopForClose. stopRequested_ is the loop's only way out apart from shutdown.
 */
#include "ui/main/DemoMode.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QThread>
#include <QWidget>

#include "model/pattern/Steps.h"
#include "model/work/AppState.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"

namespace bw {

DemoMode::DemoMode(CommandFrame& frame, MainMenus& menus, StepCommands& steps)
    : frame_(frame), menus_(menus), steps_(steps) {}

bool DemoMode::Running() const { return frame_.Context().state.replayRunning; }

void DemoMode::ApplyOptions(const ViewOptions& o) {
    Settings& st = frame_.Context().state.settings;
    st.magnifyingGlass = o.magnifyingGlass;
    st.crossHair = o.crossHair;
    st.displayZoom = o.displayZoom;
    st.showGrid = o.showGrid;
    menus_.TickOptions();
}

void DemoMode::StopForClose() {
    if (!Running()) return;
    stopRequested_ = true;
    // The options go back at once, so the shutdown sees the user's settings. optionsRestored_
    // keeps the end of Start from applying them a second time.
    if (!optionsRestored_) ApplyOptions(saved_);
    optionsRestored_ = true;
    RestoreWork();
}

void DemoMode::RestoreWork() {
    AppState& s = frame_.Context().state;
    // Redo moves the counter forward by one, so setting it to savedCounter_ - 1 makes Redo land on
    // the step that was on screen. This is skipped during shutdown.
    if (!s.shuttingDown && s.work.stepCounter != savedCounter_) {
        s.work.stepCounter = savedCounter_ - 1;
        steps_.Redo();
    }
    s.work.saved = savedFlag_;
}

void DemoMode::WaitSlide() {
    // With the default 1.5 seconds the deadline is 1500 ms. Events are pumped for at most 5 ms
    // with a 2 ms sleep between rounds, so a stop request is seen within a few milliseconds.
    QDeadlineTimer deadline(static_cast<qint64>(slideSeconds * 1000));
    while (!deadline.hasExpired() && !stopRequested_) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

void DemoMode::Start() {
    AppState& s = frame_.Context().state;
    Work& work = s.work;
    // 1.
    if (s.replayRunning || work.stepCounter == 0) return;
    // 2.
    s.replayRunning = true;
    stopRequested_ = false;
    optionsRestored_ = false;
    savedFlag_ = work.saved;
    // 3. The state on screen becomes the snapshot after the counter, later ones kept.
    if (!QFile::exists(StepPicturePath(work.folder, work.stepCounter + 1))) {
        // If the step cannot be written, the start ends before any option or counter is changed;
        // only replayRunning needs resetting.
        if (!frame_.SaveStep(false, false)) {
            s.replayRunning = false;
            return;
        }
        work.stepCounter -= 1;
    }
    // 4.
    savedCounter_ = work.stepCounter;
    const Settings& st = s.settings;
    saved_ = {st.magnifyingGlass, st.crossHair, st.showGrid, st.displayZoom};
    // The replay view has the magnifying glass and grid on, the cross hair off and zoom 0. The
    // fields follow ViewOptions' order: magnifyingGlass, crossHair, showGrid, displayZoom.
    ApplyOptions({true, false, true, 0});
    MainView& view = frame_.View();
    view.DrawCrossHair(-1, 0);
    view.RedrawView();
    // 5.
    menus_.EnableTopMenus(false);
    qApp->installEventFilter(this);
    QWidget& window = frame_.Window();

    // 6. Round after round from the first snapshot.
    while (!stopRequested_ && !s.shuttingDown) {
        // Starting at -1 makes the first Redo show the first snapshot. If the counter is still -1
        // after the inner loop, CanRedo failed at once.
        work.stepCounter = -1;
        while (!stopRequested_ && !s.shuttingDown && CanRedo(work.folder, work.stepCounter)) {
            // A minimized window holds the show at its current slide, checking every 20 ms,
            // without advancing.
            if (window.isMinimized()) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(20);
                continue;
            }
            steps_.Redo();
            WaitSlide();
        }
        // Nothing was there to show: do not spin.
        if (work.stepCounter == -1) break;
    }

    // 7. The options, and the state from before the replay.
    qApp->removeEventFilter(this);
    // The options are skipped here if StopForClose already restored them.
    if (!optionsRestored_) ApplyOptions(saved_);
    RestoreWork();
    view.RedrawView();
    // 8.
    stopRequested_ = false;
    menus_.EnableTopMenus(true);
    s.replayRunning = false;
}

bool DemoMode::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for other top-level windows, such as message boxes, pass through untouched.
    if (!widget || widget->window() != &frame_.Window()) return false;
    // The view's clicks (and the mouse shortcuts) wait until the show has stopped.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        // This cast assumes the frame's window is a QMainWindow.
        const QWidget* client = static_cast<QMainWindow&>(frame_.Window()).centralWidget();
        if (client && (widget == client || client->isAncestorOf(widget))) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a key press of Esc stops the show, but every key press, release and shortcut override
    // is swallowed.
    if (type == QEvent::KeyPress && key->key() == Qt::Key_Escape) stopRequested_ = true;
    // A key that would start a command (a shortcut) is taken here.
    event->accept();
    return true;
}

}  // namespace bw
