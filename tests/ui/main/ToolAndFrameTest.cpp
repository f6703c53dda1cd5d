// The view's tool interface (the pointer, the overlay, the relayout, the availability input and
// every Tools command closing the tool first) and the command frame a picture command runs in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>

#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/Tool.h"

using namespace bw;
using namespace bw::test;

namespace {

// A tool that records what the view asked of it and paints a white square as its overlay.
struct Calls {
    // How often the view activated, deactivated and cleared the tool.
    int activated = 0, deactivated = 0, cleared = 0;
    std::vector<std::pair<char, QPointF>> pointer;  // 'p'ress, 'm'ove, 'r'elease
    // Each scale ratio passed to Relayout, in call order.
    std::vector<float> relayouts;
    // The area of each overlay paint, in call order.
    std::vector<QRect> painted;
};

// Returns the code and point count it was built with, writes every call into the shared Calls, and
// reports every press and release as handled.
class RecordingTool : public Tool {
public:
    RecordingTool(Calls& calls, ToolCode code, int points) : calls_(calls), code_(code), points_(points) {}
    ToolCode Code() const override { return code_; }
    void Activate() override { ++calls_.activated; }
    void Deactivate() override { ++calls_.deactivated; }
    bool Press(QPointF at, Qt::MouseButton) override {
        calls_.pointer.emplace_back('p', at);
        return true;
    }
    void Move(QPointF at, Qt::MouseButtons) override { calls_.pointer.emplace_back('m', at); }
    bool Release(QPointF at, Qt::MouseButton) override {
        calls_.pointer.emplace_back('r', at);
        return true;
    }
    // out covers only area, so the area's top-left is subtracted, which puts the white pixel at
    // view position (10, 10).
    void PaintOverlay(QImage& out, const QRect& area) const override {
        calls_.painted.push_back(area);
        out.setPixel(QPoint(10, 10) - area.topLeft(), qRgb(255, 255, 255));
    }
    void ClearOverlay() override { ++calls_.cleared; }
    void Relayout(float scaleRatio) override { calls_.relayouts.push_back(scaleRatio); }
    int PointCount() const override { return points_; }

private:
    // Held by reference, so the Calls must outlive the tool.
    Calls& calls_;
    ToolCode code_;
    int points_;
};

struct Window {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;
    Calls calls;

    Window() {
        main->resize(900, 700);
        main->show();
        PixelBuffer picture(40, 30);
        // One flat colour, so a white overlay pixel stands out and the view's own image stays
        // non-white at (10, 10).
        for (auto& p : picture.pixels) p = 0x204060;
        s.work.picture = std::move(picture);
        s.work.picturePath = QStringLiteral("<fil>");
        main->View().HideWelcomePanel();
        main->View().RedrawView();
        QApplication::processEvents();
    }
    void UseTool(ToolCode code, int points = 0) {
        // Each call hands the view a new recording tool; the first test shows the view activates
        // it once.
        main->View().SetTool(std::make_unique<RecordingTool>(calls, code, points));
    }
    void Mouse(QEvent::Type type, QPointF at) {
        QWidget* view = Label(*main, "cD0Prv1");
        // A press carries the left button as both cause and held set, a release only as cause, and
        // a move neither.
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    // Counts the played sounds whose file name ends with the numbered wave name; the wait flag is
    // ignored.
    int Sounds(int number) const {
        int n = 0;
        for (const auto& [file, wait] : env.sound.played)
            n += file.endsWith(QStringLiteral("BrindlewaxPic%1.wav").arg(number));
        return n;
    }
};

}  // namespace

TEST(MainTool, TheViewHandsTheToolThePointerAndPaintsItsOverlay) {
    Window w;
    w.UseTool(ToolCode::Rectangle);
    EXPECT_EQ(w.calls.activated, 1);
    w.Mouse(QEvent::MouseButtonPress, QPointF(5, 6));
    w.Mouse(QEvent::MouseMove, QPointF(7, 8));
    w.Mouse(QEvent::MouseButtonRelease, QPointF(9, 10));
    const std::vector<std::pair<char, QPointF>> expected = {{'p', {5, 6}}, {'m', {7, 8}}, {'r', {9, 10}}};
    EXPECT_EQ(w.calls.pointer, expected);

    // The overlay is drawn onto the composed picture on every repaint, not into the view's own.
    const QImage grabbed = Label(*w.main, "cD0Prv1")->grab().toImage();
    EXPECT_FALSE(w.calls.painted.empty());
    EXPECT_EQ(grabbed.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_NE(w.main->View().State().view.pixel(10, 10), qRgb(255, 255, 255));

    // Leaving the view clears the overlay that follows the pointer.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Label(*w.main, "cD0Prv1"), &leave);
    // One Leave gives exactly one clear.
    EXPECT_EQ(w.calls.cleared, 1);
}

TEST(MainTool, ARedrawRelaysOutTheToolWithTheScaleRatio) {
    Window w;
    w.UseTool(ToolCode::FreeHand);
    const float before = w.main->View().State().DisplayScale;
    Choose(*w.main, QStringLiteral("m_Zoom(3)"));  // 200 %
    ASSERT_FALSE(w.calls.relayouts.empty());
    // The ratio is the new display scale over the old one.
    EXPECT_FLOAT_EQ(w.calls.relayouts.back(), w.main->View().State().DisplayScale / before);
    // A laid-out window with the same scale: ratio 1.
    w.main->resize(950, 720);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(w.calls.relayouts.back(), 1.0f);
}

TEST(MainTool, TheAvailabilityReadsTheToolsCodeAndPoints) {
    struct Case {
        ToolCode code;
        int points;
        bool saveShape, crossHair;
    };
    // In these cases Save shape shows only for free hand with three points, not for two points or
    // for a rectangle's four. The cross hair option is disabled only while the rotation tool runs.
    const Case cases[] = {{ToolCode::None, 0, false, true},
                          {ToolCode::FreeHand, 2, false, true},
                          {ToolCode::FreeHand, 3, true, true},
                          {ToolCode::Rectangle, 4, false, true},
                          {ToolCode::Rotation, 0, false, false}};
    Window w;
    for (const Case& c : cases) {
        // EndTool gives the no-tool case; every other case installs a fresh recording tool with
        // its code and point count.
        if (c.code == ToolCode::None) w.main->View().EndTool();
        else w.UseTool(c.code, c.points);
        w.main->Menus().UpdateAvailability();
        EXPECT_EQ(Item(*w.main, FileOp::SaveShape)->isVisible(), c.saveShape) << Index(c.code) << " " << c.points;
        EXPECT_EQ(Item(*w.main, OptionOpt::CrossHair)->isEnabled(), c.crossHair) << Index(c.code);
    }
}

// Every Tools command closes the active tool before it runs; Undo and Redo did not.
TEST(MainTool, EveryToolsCommandClosesTheToolFirst) {
    const ToolsOp commands[] = {ToolsOp::Undo,
                                ToolsOp::Redo,
                                ToolsOp::AdjustSize,
                                ToolsOp::ReduceColours,
                                ToolsOp::ConvertToPattern,
                                ToolsOp::MirrorHorizontal};
    Window w;
    // Each dialog closes at once, so a command that opens one returns without blocking.
    w.env.services.showModal = [](QDialog&) { return 0; };  // every dialog quit
    for (ToolsOp command : commands) {
        w.UseTool(ToolCode::Ellipse);
        // Exactly one more deactivation per command shows that the tool was closed once, before
        // the command ran.
        const int deactivated = w.calls.deactivated;
        Choose(*w.main, command);
        EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None) << Index(command);
        EXPECT_EQ(w.calls.deactivated, deactivated + 1) << Index(command);
    }
}

TEST(CommandFrame, APictureCommandRunsFromBusyToTheFinishingSound) {
    struct Case {
        const char* name;
        StepFirst step;
        bool stepWritable;
        bool operationWritesStep;
        OpResult::Status status;
        bool ran, operationRan;
        int finishSounds, stepMessages, steps;
    };
    // step says whether the frame saves the step first or leaves it to the operation. A false
    // stepWritable removes the work folder, and operationWritesStep has the operation save its
    // step through the frame. The remaining fields give the expected return, whether the operation
    // ran, the finishing sounds, the step messages and the step counter.
    const Case cases[] = {
        {"the change", StepFirst::Save, true, false, OpResult::Done, true, true, 1, 0, 1},
        {"an operation that refused", StepFirst::Save, true, false, OpResult::Unchanged, false, true, 0, 0, 1},
        {"a step that cannot be written", StepFirst::Save, false, false, OpResult::Done, false, false, 0, 1, 0},
        {"an operation with its own step", StepFirst::ByOperation, true, true, OpResult::Done, true, true, 1, 0, 1},
        {"an operation whose step cannot be written", StepFirst::ByOperation, true, false, OpResult::Failed, false,
         true, 0, 1, 0},
        {"an operation that failed after its step", StepFirst::ByOperation, true, true, OpResult::Failed, true, true, 1,
         0, 1},
    };
    for (const Case& c : cases) {
        Window w;
        w.s.settings.playSounds = true;
        // Sounds are on and unmuted, so a finished command plays the finishing sound.
        w.s.muteNextSound = false;
        // saved starts true, so only a command that ran leaves it cleared.
        w.s.work.saved = true;
        // The window is made active, as the busy scope test below also needs.
        QApplication::setActiveWindow(w.main.get());
        // Without the work folder every step save fails.
        if (!c.stepWritable) QDir(w.s.folders.workFolder).removeRecursively();
        // cacheKey changes when the view image is replaced, so comparing keys tells whether the
        // frame redrew.
        const qint64 view = w.main->View().State().view.cacheKey();
        bool operationRan = false, busyDuring = false;
        const bool ran = w.main->Frame().RunPictureCommand(c.step, [&] {
            operationRan = true;
            // The busy state is read from inside the operation, through the override cursor.
            busyDuring = QApplication::overrideCursor() != nullptr;
            if (c.operationWritesStep) {
                EXPECT_TRUE(w.main->Frame().SaveStep(false, true));
            }
            OpResult result;
            result.status = c.status;
            // An operation tells when its own step could not be written.
            result.stepNotWritten = c.status == OpResult::Failed && !c.operationWritesStep;
            return result;
        });
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(operationRan, c.operationRan) << c.name;
        if (operationRan) {
            EXPECT_TRUE(busyDuring) << c.name;
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name << ": the busy pointer is off again";
        EXPECT_EQ(w.main->View().State().view.cacheKey() != view, c.ran) << c.name << ": redrawn";
        EXPECT_EQ(!w.s.work.saved, c.ran) << c.name << ": unsaved";
        EXPECT_EQ(w.Sounds(2), c.finishSounds) << c.name;
        int messages = 0;
        // Only plain messages with the step-not-saved id count, not questions.
        for (const auto& a : w.env.prompter.asked) messages += a.id == MsgStepNotSaved && !a.question;
        EXPECT_EQ(messages, c.stepMessages) << c.name;
        EXPECT_EQ(w.s.work.stepCounter, c.steps) << c.name;
    }
}

TEST(CommandFrame, TheBusyScopeEndsOnceWhateverTheWayOut) {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    // With no active window the busy cursor cannot be checked, so the test is skipped.
    if (!QApplication::activeWindow()) GTEST_SKIP() << "no active window on this platform";
    {
        BusyScope busy;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyScope busy;
        // End clears the cursor early, and the scope's destructor must then leave the cursor
        // alone.
        busy.End();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        SetBusy(true);  // someone else's busy time; the ended scope leaves it alone
    }
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // Clears the busy state set inside the scope.
    SetBusy(false);
}
