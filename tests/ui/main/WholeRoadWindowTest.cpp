// The whole road a user walks, on the real windows: a photo opened, its background removed with
// the ellipse selection, turned, tinted, its size adjusted, its colours reduced with isolated
// stitches removed, converted to threads, a few stitches changed in the pattern editor, a title
// given, the pattern file and the project saved, the program quit and started again with the
// project on its command line, every step undone and redone, and the steps replayed in Demo
// mode. Each step must give what the same operation gives on the model, and every state must
// come back after the restart as it was shown on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <numeric>

#include "image/IsolatedStitches.h"
#include "model/editor/StitchEdits.h"
#include "model/extras/Selection.h"
#include "model/pattern/StepData.h"
#include "model/picture/PictureFiles.h"
#include "model/text/Messages.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/dialogs/SetInfo.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorGrid.h"
#include "ui/editor/EditorWindowFixture.h"
#include "ui/editor/PaletteBoard.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/DemoMode.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"
#include "ui/main/SelectionCommands.h"

namespace bw::test {
namespace {

// What the window showed after a step: the work's picture, the view as drawn, and once the
// picture is converted its pattern and thread list. Before the conversion the pattern state
// and the thread list hold what the dialogs of Reduce colours and Convert to pattern counted and
// previewed, and a step keeps them as the next command's dialog left them; they are compared
// from the conversion on.
struct Shown {
    PixelBuffer picture;
    QImage view;
    QByteArray pattern;  // the converted pattern state as its step file holds it
    QStringList threads;
};

QByteArray ConvertedPattern(const Work& work) {
    return work.pattern.IsConverted() ? EncodeStepData(work.pattern) : QByteArray();
}

Shown Now(Main& main, const Work& work) {
    Shown s{work.picture, main.View().State().view, ConvertedPattern(work), {}};
    const QListWidget* list = List(main, "cD0Pal");
    for (int i = 0; work.pattern.IsConverted() && i < list->count(); ++i) s.threads << list->item(i)->text();
    EXPECT_FALSE(s.view.isNull());
    return s;
}

::testing::AssertionResult SameAsShown(const Shown& now, const Shown& before) {
    const ::testing::AssertionResult picture = SamePicture(now.picture, before.picture);
    if (!picture) return picture;
    if (now.pattern != before.pattern) return ::testing::AssertionFailure() << "another pattern state";
    if (now.threads != before.threads)
        return ::testing::AssertionFailure() << "thread list " << now.threads.join(QLatin1Char('|')).toStdString()
                                             << " instead of " << before.threads.join(QLatin1Char('|')).toStdString();
    if (now.view != before.view) return ::testing::AssertionFailure() << "the view is drawn differently";
    return ::testing::AssertionSuccess();
}

// The main window of the road, shown at a fixed size, with its dialogs driven in turn.
struct Road : EditorWindow {
    QString folder = env.Root() + QStringLiteral("/My Stitching");

    Road() {
        QDir().mkpath(folder);
        Show();
    }
    void Show() {
        main->resize(900, 700);
        main->show();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }
    // The next dialog is a D, handed to `drive`, which closes it.
    template <typename D>
    void Next(std::function<void(D&)> drive) {
        modal.push_back([drive](QDialog& d) {
            auto* dialog = dynamic_cast<D*>(&d);
            ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
            drive(*dialog);
            EXPECT_FALSE(d.isVisible());
        });
    }
    QWidget* View() const { return Label(*main, "cD0Prv1"); }
    QString Path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
    QByteArray SavePatternAs(const char* name) {
        env.files.answers = {Path(name)};
        Choose(*main, FileOp::SavePatternAs);
        return ReadFile(Path(name));
    }
    void PressEsc() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &press);
    }
};

TEST(WholeRoadWindows, PhotoToPatternThroughARestartAndBackStepByStep) {
    Road w;
    const WorkEnv workEnv = w.main->Frame().Env();
    // The same road on the model, one operation a step.
    Work twin;
    twin.folder = w.env.Root() + QStringLiteral("/twin");
    QDir().mkpath(twin.folder);
    std::vector<Shown> shown;
    const auto stepDone = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(w.work().stepCounter, static_cast<int>(shown.size()));
        EXPECT_TRUE(SamePicture(w.work().picture, twin.picture));
        EXPECT_FALSE(w.work().saved);
        shown.push_back(Now(*w.main, w.work()));
    };

    // 1. Open picture: a photo of 160 x 120.
    const QString photo = w.Path("garden.jpg");
    QImageWriter writer(photo);
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(PixelsToImage(Photo(160, 120))));
    w.env.files.answers = {photo};
    Choose(*w.main, FileOp::OpenPicture);
    PixelBuffer opened;
    ASSERT_TRUE(LoadPicture(photo, opened));
    TakeNewPicture(twin, opened, PictureSource::File);
    ASSERT_EQ(w.work().picture.width, 160);
    stepDone("open");

    // 2. Remove background: the outside of an ellipse drawn with two clicks on the view.
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(%1)").arg(Index(ToolCode::Ellipse)));
    ASSERT_EQ(w.main->View().ActiveTool(), ToolCode::Ellipse);
    const QSize v = w.View()->size();
    const std::vector<QPoint> points{{v.width() * 7 / 8, v.height() * 6 / 7}, {v.width() / 6, v.height() / 5}};
    for (QPoint p : points) MouseClick(w.View(), p);
    Find<QComboBox>(*w.main, "cD0Lst2")->setCurrentIndex(static_cast<int>(BackgroundMode::Outside));
    Find<QPushButton>(*w.main, "cD0Btn5")->click();
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
    const Region area =
        SelectionArea(SelectionKind::Ellipse, points, v.width(), twin.picture.width, w.main->Selection().Shape());
    ASSERT_TRUE(RemoveBackground(twin, area, BackgroundMode::Outside, RemovedFill::Fabric).Ok());
    stepDone("background");

    // 3. Rotate a quarter turn clockwise, and the sepia effect.
    Choose(*w.main, QStringLiteral("m_ToolsRot(13)"));
    ASSERT_TRUE(RotateQuarter(twin, Turn::Clockwise).Ok());
    EXPECT_EQ(w.work().picture.width, 120);
    stepDone("rotation");
    Choose(*w.main, QStringLiteral("m_Effect(%1)").arg(static_cast<int>(PictureEffect::Sepia)));
    ASSERT_TRUE(ApplyEffect(twin, PictureEffect::Sepia).Ok());
    stepDone("effect");

    // 4. Adjust size to half, reduce to 8 colours without isolated stitches, convert to DMC.
    w.Next<PtnSize>([](PtnSize& d) {
        d.cSld->setValue(50);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::AdjustSize);
    ASSERT_TRUE(AdjustSize(twin, 50).Ok());
    EXPECT_EQ(w.work().picture.width, 60);
    EXPECT_EQ(w.work().picture.height, 80);
    stepDone("size");
    w.Next<PtnColors>([](PtnColors& d) {
        d.cSld->setValue(8);
        d.cOpt[1]->setChecked(true);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ReduceColours);
    // The short message of the isolated stitches replaced, and no other.
    ASSERT_EQ(w.Asked(), std::vector<int>{MsgIsolatedReplaced});
    w.env.prompter.asked.clear();
    ASSERT_TRUE(ReduceColours(twin, workEnv, 8, false, RemoveSingles).op.Ok());
    EXPECT_EQ(w.work().pattern.ColourCount, 8);
    stepDone("colours");
    w.Next<PtnConv>([](PtnConv& d) {
        const QList<QListWidgetItem*> dmc = d.cPal->findItems(QStringLiteral("DMC Stranded Cotton"), Qt::MatchExactly);
        ASSERT_EQ(dmc.size(), 1);
        d.cPal->setCurrentItem(dmc[0]);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    ASSERT_TRUE(w.work().pattern.IsConverted());
    ASSERT_EQ(CountForConversion(twin), Convertible::Yes);
    twin.pattern.PaletteCode = QStringLiteral("DMC");
    ColourLookup lookup;
    ASSERT_TRUE(ConvertColours(twin.pattern, Dmc(), lookup));
    ASSERT_TRUE(ConvertToThreads(twin, workEnv, std::move(lookup)).Ok());
    EXPECT_EQ(w.work().model.Threads, twin.model.Threads);
    EXPECT_EQ(List(*w.main, "cD0Pal")->count(), w.work().model.ThreadCount());
    stepDone("conversion");

    // 5. The pattern editor: three stitches of the middle row take another thread, Apply.
    int column = 0, row = 0, thread = 0;
    w.Edit([&](Editor& e) {
        column = e.grid->FirstColumn() + e.grid->Fit().columns / 2;
        row = e.grid->FirstRow() + e.grid->Fit().rows / 2;
        const int was = Thread(w.work(), column, row);
        thread = was == 1 ? 2 : 1;
        e.board->cPal->setCurrentRow(thread - 1);
        for (int x = column; x < column + 3; ++x) Press(e, x, row);
        e.cBtn[0]->click();
    });
    ASSERT_GT(thread, 0);
    for (int x = column; x < column + 3; ++x) {
        EXPECT_EQ(Thread(w.work(), x, row), thread) << x;
        EXPECT_EQ(w.work().picture.At(x, row), StitchColour(w.work().model, thread)) << x;
    }
    twin.picture = w.work().picture;  // the editor has no twin on the model
    stepDone("editor");

    // 6. The title, the pattern file and the project.
    w.Next<SetInfo>([](SetInfo& d) {
        d.cTxt[0]->setText(QStringLiteral("Garden Road"));
        d.cBtn->click();
    });
    Choose(*w.main, ToolsOp::EditInformation);
    EXPECT_EQ(w.work().info.Title, QStringLiteral("Garden Road"));
    const QByteArray pattern = w.SavePatternAs("garden.uxs");
    ASSERT_FALSE(pattern.isEmpty());
    w.env.files.answers = {w.Path("garden.bwp")};
    Choose(*w.main, FileOp::SaveProject);  // an unnamed project asks for its name
    ASSERT_TRUE(QFileInfo::exists(w.Path("garden.bwp")));
    EXPECT_TRUE(w.work().saved);
    EXPECT_EQ(w.env.files.asked.size(), 3u);
    EXPECT_TRUE(w.Asked().empty());
    const int steps = static_cast<int>(shown.size()) - 1;
    ASSERT_EQ(steps, 7);

    // 7. Quit as the user does: saved work ends without a question and leaves no work files.
    const QString workFolder = w.env.state.folders.workFolder;
    Choose(*w.main, FileOp::Quit);
    EXPECT_TRUE(w.env.state.shuttingDown);
    EXPECT_FALSE(w.main->isVisible());
    EXPECT_TRUE(w.Asked().empty());
    EXPECT_TRUE(QDir(workFolder).entryList({QStringLiteral("BrindlewaxPic*")}, QDir::Files).isEmpty());
    w.main.reset();

    // 8. The program again, with the project on its command line as the shell hands it over:
    // one argument, its space and all.
    w.main = w.env.RestartMain({w.Path("garden.bwp")});
    w.Show();
    ASSERT_EQ(w.work().projectPath, w.Path("garden.bwp"));
    EXPECT_TRUE(w.Asked().empty());
    EXPECT_EQ(w.env.files.asked.size(), 3u);  // no dialog either
    EXPECT_EQ(w.work().info.Title, QStringLiteral("Garden Road"));
    ASSERT_EQ(w.work().stepCounter, steps);
    EXPECT_TRUE(w.work().saved);
    EXPECT_TRUE(SameAsShown(Now(*w.main, w.work()), shown.back()));
    EXPECT_EQ(w.SavePatternAs("again.uxs"), pattern);

    // Every step back to the photo, and forward again.
    for (int k = steps - 1; k >= 0; --k) {
        Choose(*w.main, ToolsOp::Undo);
        ASSERT_EQ(w.work().stepCounter, k);
        EXPECT_TRUE(SameAsShown(Now(*w.main, w.work()), shown[std::size_t(k)])) << "undo to step " << k;
    }
    Choose(*w.main, ToolsOp::Undo);
    EXPECT_EQ(w.work().stepCounter, 0);
    for (int k = 1; k <= steps; ++k) {
        Choose(*w.main, ToolsOp::Redo);
        ASSERT_EQ(w.work().stepCounter, k);
        EXPECT_TRUE(SameAsShown(Now(*w.main, w.work()), shown[std::size_t(k)])) << "redo to step " << k;
    }
    EXPECT_EQ(w.SavePatternAs("redone.uxs"), pattern);

    // 9. Demo mode shows the steps in turn until Esc, and leaves the work as it found it.
    const bool saved = w.work().saved;
    const Settings options = w.env.state.settings;
    w.main->Demo().slideSeconds = 0.02;
    std::vector<int> replayed;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.env.state.replayRunning) return;
        const int k = w.work().stepCounter;
        if (k < 0 || k > steps || (!replayed.empty() && replayed.back() == k)) return;
        replayed.push_back(k);
        EXPECT_TRUE(SamePicture(w.work().picture, shown[std::size_t(k)].picture)) << "replay of step " << k;
        EXPECT_EQ(ConvertedPattern(w.work()), shown[std::size_t(k)].pattern) << "replay of step " << k;
        if (k == steps) w.PressEsc();
    });
    watch.start(1);
    Choose(*w.main, QStringLiteral("m_Help(%1)").arg(Index(HelpOp::DemoMode)));
    watch.stop();
    std::vector<int> everyStep(std::size_t(steps) + 1);
    std::iota(everyStep.begin(), everyStep.end(), 0);
    EXPECT_EQ(replayed, everyStep);
    EXPECT_FALSE(w.env.state.replayRunning);
    EXPECT_EQ(w.work().stepCounter, steps);
    EXPECT_EQ(w.work().saved, saved);
    EXPECT_EQ(w.env.state.settings, options);
    EXPECT_TRUE(SameAsShown(Now(*w.main, w.work()), shown.back()));
    EXPECT_EQ(w.SavePatternAs("after demo.uxs"), pattern);
    EXPECT_TRUE(w.Asked().empty());
    EXPECT_TRUE(w.modal.empty());
    EXPECT_EQ(w.shown,
              (std::vector<QString>{QStringLiteral("PtnSize"), QStringLiteral("PtnColors"), QStringLiteral("PtnConv"),
                                    QStringLiteral("Editor"), QStringLiteral("SetInfo")}));
}

}  // namespace
}  // namespace bw::test
