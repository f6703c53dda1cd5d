// The pattern editor on a converted pattern, opened from the Tools menu as the user does: its
// display, the modes under the mouse, the buttons and keys, each change undone, and how Apply
// and Cancel leave the work in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <deque>

#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/SelThread.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorWindowFixture.h"
#include "ui/editor/PaletteBoard.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/EditCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

namespace bw::test {
namespace {

void Drag(Editor& e, int column, int row, Qt::MouseButtons buttons = Qt::LeftButton,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint p = At(e, column, row);
    QMouseEvent ev(QEvent::MouseMove, p, e.grid->cPrv1->mapToGlobal(p), Qt::NoButton, buttons, mods);
    QApplication::sendEvent(e.grid->cPrv1, &ev);
}
void Key(Editor& e, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(e.cMod, &ev);
}
// The grid's pixel at the centre of a cell.
QRgb Shown(Editor& e, int column, int row) { return e.grid->cPrv1->image.pixel(At(e, column, row)); }
QRgb Screen(WindowColour c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Three bands of 20 x 12.
PixelBuffer Pattern() { return Bands(21, 12, {0x00D02020, 0x0020A040, 0x002040C0}); }

TEST(Editor, OpensOnTheConvertedPatternAndCancelWithoutChangesDoesNothing) {
    EditorWindow w;
    w.Convert(Pattern());
    const int steps = w.work().stepCounter;
    w.work().model.EditorZoom = 5;
    bool opened = false;
    w.Edit([&](Editor& e) {
        opened = true;
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Pattern editor"));
        EXPECT_EQ(e.board->cPal->count(), w.work().model.ThreadCount());
        EXPECT_EQ(e.board->cPal->currentRow(), 0);
        EXPECT_EQ(e.CurrentThread(), 1);
        EXPECT_EQ(e.board->eLgd0->text(), QStringLiteral("DMC Stranded Cotton"));
        EXPECT_EQ(e.cMod->count(), 5);
        EXPECT_EQ(e.Mode(), EditMode::Draw);
        EXPECT_FALSE(e.cBtn[0]->isEnabled());
        EXPECT_FALSE(e.cBtn[99]->isEnabled());
        EXPECT_TRUE(e.cBtn[1]->isEnabled());
        EXPECT_TRUE(e.cBtn[2]->isEnabled());
        // The small pattern fits: all of it shows, centred, without scroll bars.
        EXPECT_EQ(e.grid->Fit().columns, 21);
        EXPECT_EQ(e.grid->Fit().rows, 12);
        EXPECT_TRUE(e.grid->hScr->isHidden());
        EXPECT_EQ(e.grid->cPrv1->width(), 13 * 21 + 1);  // cells of 12 and the lines
        EXPECT_EQ(e.grid->cPrv1->x(), (e.grid->ViewWidth() - e.grid->cPrv1->width()) / 2);
        e.cBtn[7]->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(w.Asked().empty());
    EXPECT_EQ(w.work().stepCounter, steps);
    EXPECT_TRUE(w.work().saved);
}

TEST(Editor, DrawingAndApplyKeepTheStitchesInTheViewThePatternFileAndTheSteps) {
    EditorWindow w;
    w.Convert(Pattern());
    const int steps = w.work().stepCounter;
    const int first = Thread(w.work(), 1, 1);
    const int middle = Thread(w.work(), 12, 3);
    const int other = Thread(w.work(), 20, 1);
    ASSERT_NE(middle, other);
    w.Edit([&](Editor& e) {
        // A left press with the thread the cell already has: nothing at all.
        Press(e, 1, 1);
        EXPECT_EQ(e.Session().UndoCount(), 0);
        EXPECT_EQ(w.work().stepCounter, steps);
        // A drag over six cells of which two already hold the thread: four entries, one step.
        e.board->cPal->setCurrentRow(other - 1);
        const int afterSelect = e.Session().UndoCount();
        Press(e, 11, 3);
        for (int x = 12; x <= 16; ++x) Drag(e, x, 3);
        EXPECT_EQ(e.Session().UndoCount(), afterSelect + 4);  // columns 15 and 16 already hold `other`
        EXPECT_EQ(w.work().stepCounter, steps + 1);
        for (int x = 11; x <= 16; ++x) EXPECT_EQ(Thread(w.work(), x, 3), other) << x;
        EXPECT_EQ(w.work().picture.At(12, 3), StitchColour(w.work().model, other));
        EXPECT_EQ(Shown(e, 12, 3), e.grid->cPrv1->image.pixel(At(e, 20, 3)));
        // With Shift held a drag draws nothing; the middle button empties.
        Drag(e, 1, 5, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(Thread(w.work(), 1, 5), first);
        Press(e, 2, 5, Qt::MiddleButton);
        EXPECT_EQ(Thread(w.work(), 2, 5), 0);
        EXPECT_EQ(w.work().picture.At(2, 5), BackgroundMarker);
        EXPECT_TRUE(e.cBtn[0]->isEnabled());
        e.cBtn[0]->click();
    });
    EXPECT_FALSE(w.work().saved);
    EXPECT_EQ(Thread(w.work(), 12, 3), other);
    EXPECT_EQ(w.work().picture.At(2, 5), BackgroundMarker);
    EXPECT_TRUE(QDir(w.work().folder).entryList({QStringLiteral("Undo*")}).isEmpty());
    // The pattern file and the steps carry the edits.
    const QString path = w.env.Root() + QStringLiteral("/edited.uxs");
    ASSERT_TRUE(WritePattern(w.work(), w.main->Frame().Env(), path).Ok());
    PatternFileContents read;
    ASSERT_TRUE(ParsePatternFile(ReadFile(path), read));
    EXPECT_EQ(read.cells[2 * 21 + 11].b[0], other);
    EXPECT_EQ(read.cells[4 * 21 + 1].b[0], 0);
    // The main Undo goes back to the pattern as the editor found it, Redo to the edits.
    Choose(*w.main, ToolsOp::Undo);
    EXPECT_EQ(Thread(w.work(), 12, 3), middle);
    Choose(*w.main, ToolsOp::Redo);
    EXPECT_EQ(Thread(w.work(), 12, 3), other);
}

TEST(Editor, CancelAsksAndThrowsTheEditsAwayThroughTheMainUndo) {
    EditorWindow w;
    w.Convert(Pattern());
    const PixelBuffer before = w.work().picture;
    const int steps = w.work().stepCounter;
    w.Edit([&](Editor& e) {
        Press(e, 3, 3, Qt::RightButton);
        EXPECT_EQ(Thread(w.work(), 3, 3), 0);
        // No: the editor stays open with its state.
        w.env.prompter.answers = {1};
        e.cBtn[7]->click();
        EXPECT_EQ(w.Asked(), (std::vector<int>{AskEditorQuestion}));
        EXPECT_EQ(e.Result(), EditResult::Kept);
        EXPECT_EQ(Thread(w.work(), 3, 3), 0);
        w.env.prompter.answers = {0};
        e.cBtn[7]->click();
    });
    EXPECT_TRUE(SamePicture(w.work().picture, before));
    EXPECT_EQ(Thread(w.work(), 3, 3), Thread(w.work(), 4, 3));
    EXPECT_EQ(w.work().stepCounter, steps);
    EXPECT_TRUE(w.work().saved);
    EXPECT_FALSE(CanRedo(w.work().folder, w.work().stepCounter));

    // Everything undone: no question, Apply disabled, and Cancel still throws the step away.
    w.env.prompter.asked.clear();
    w.Edit([&](Editor& e) {
        Press(e, 3, 3, Qt::RightButton);
        e.cBtn[99]->click();
        EXPECT_FALSE(e.cBtn[0]->isEnabled());
        EXPECT_FALSE(e.cBtn[99]->isEnabled());
        // A new change can be applied again; undone too, it leaves nothing to ask about.
        Press(e, 4, 4, Qt::RightButton);
        EXPECT_TRUE(e.cBtn[0]->isEnabled());
        e.cBtn[99]->click();
        e.cBtn[7]->click();
        EXPECT_EQ(e.Result(), EditResult::Discarded);
    });
    EXPECT_TRUE(w.Asked().empty());
    EXPECT_EQ(w.work().stepCounter, steps);
    EXPECT_TRUE(SamePicture(w.work().picture, before));
}

TEST(Editor, AreaModesPickCropAndMarginEachUndo) {
    EditorWindow w;
    PixelBuffer picture(20, 16, BackgroundMarker);
    for (int y = 5; y <= 10; ++y)
        for (int x = 4; x <= 12; ++x) picture.At(x, y) = x < 8 ? 0x00C02020 : 0x002020C0;
    w.Convert(picture);
    const PatternModel original = w.work().model;
    w.Edit([&](Editor& e) {
        const int left = Thread(w.work(), 4, 5), right = Thread(w.work(), 12, 5);
        // Pick: the thread under the pointer becomes the current one.
        e.cMod->setCurrentIndex(int(EditMode::PickThread));
        Press(e, 12, 6);
        EXPECT_EQ(e.CurrentThread(), right);
        Press(e, 1, 1);  // an empty cell picks nothing
        EXPECT_EQ(e.CurrentThread(), right);
        // Fill the left block with the right thread, then clear the background around it.
        e.cMod->setCurrentIndex(int(EditMode::FillArea));
        Press(e, 5, 6);
        EXPECT_EQ(Thread(w.work(), 7, 10), right);
        e.cMod->setCurrentIndex(int(EditMode::ClearArea));
        Press(e, 10, 8);
        EXPECT_EQ(Thread(w.work(), 4, 5), 0);
        EXPECT_EQ(w.work().picture.At(4, 5), BackgroundMarker);
        // Undo the clear, then crop to the block and add a margin around it.
        e.cBtn[99]->click();
        EXPECT_EQ(Thread(w.work(), 4, 5), right);
        e.cBtn[4]->click();
        EXPECT_EQ(w.work().model.PatternWidth, 9);
        EXPECT_EQ(w.work().model.PatternHeight, 6);
        EXPECT_EQ(w.work().picture.width, 9);
        e.cBtn[5]->click();
        EXPECT_EQ(w.work().model.PatternWidth, 19);
        EXPECT_EQ(Thread(w.work(), 6, 6), right);
        // Back through margin, crop, the choice of ClearArea, the fill, the modes and the pick.
        for (int i = 0; i < 3; ++i) e.cBtn[99]->click();
        EXPECT_EQ(w.work().model.PatternWidth, 20);
        EXPECT_EQ(w.work().picture.width, 20);
        EXPECT_EQ(e.Mode(), EditMode::FillArea);
        e.cBtn[99]->click();
        EXPECT_EQ(Thread(w.work(), 4, 5), left);
        while (e.cBtn[99]->isEnabled()) e.cBtn[99]->click();
        EXPECT_EQ(e.Mode(), EditMode::Draw);
        EXPECT_EQ(e.CurrentThread(), 1);
        EXPECT_EQ(w.work().model.StitchGrid, original.StitchGrid);
        e.cBtn[7]->click();
    });
}

TEST(Editor, ZoomGridAndStyleRedrawAndUndo) {
    EditorWindow w;
    w.Convert(Bands(300, 200, 4));
    w.env.state.settings.editGrid = 3;
    w.env.state.settings.editRealistic = 0;
    w.work().model.EditorZoom = 9;
    w.Edit([&](Editor& e) {
        const GridFit fit = e.grid->Fit();
        EXPECT_EQ(fit.cell, 28);
        EXPECT_FALSE(e.grid->hScr->isHidden());
        // Heavy lines every ten cells, counted from the first visible cell.
        e.grid->hScr->setValue(4);
        EXPECT_EQ(e.grid->FirstColumn(), 4);
        const QImage& img = e.grid->cPrv1->image;
        EXPECT_EQ(img.pixel(10 * fit.pitch, 5), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(5 * fit.pitch, 5), qRgb(128, 128, 128));
        // Flat cells: the cell shows its thread's colour.
        const int x = e.grid->FirstColumn() + 2, y = e.grid->FirstRow() + 2;
        const auto colour =
            static_cast<WindowColour>(w.work().model.Threads[std::size_t(Thread(w.work(), x, y))].Colours[0]);
        EXPECT_EQ(Shown(e, x, y), Screen(colour));

        e.cBtn[1]->click();
        EXPECT_EQ(e.ZoomLevel(), 10);
        EXPECT_FALSE(e.cBtn[1]->isEnabled());
        EXPECT_EQ(e.focusWidget(), e.cBtn[2]);
        Key(e, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(e.GridMode(), 0);
        EXPECT_EQ(e.grid->Fit().pitch, 32);
        Key(e, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(e.StitchStyle(), 1);
        // A stitch picture: not one flat colour any more.
        const QImage cell = e.grid->cPrv1->image.copy(CellRect(e.grid->Fit(), 2, 2));
        EXPECT_NE(cell.pixel(16, 0), cell.pixel(16, 16));
        Key(e, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(e.ZoomLevel(), 9);

        Key(e, Qt::Key_Z, Qt::ControlModifier);  // the zoom
        EXPECT_EQ(e.ZoomLevel(), 10);
        Key(e, Qt::Key_Z, Qt::ControlModifier);  // the style
        EXPECT_EQ(e.StitchStyle(), 0);
        Key(e, Qt::Key_Z, Qt::ControlModifier);  // the grid
        EXPECT_EQ(e.GridMode(), 3);
        Key(e, Qt::Key_Z, Qt::ControlModifier);  // the zoom in
        EXPECT_EQ(e.ZoomLevel(), 9);
        EXPECT_FALSE(e.cBtn[99]->isEnabled());
        // View changes alone leave nothing to apply.
        EXPECT_FALSE(e.cBtn[0]->isEnabled());
        e.cBtn[7]->click();
        EXPECT_EQ(e.Result(), EditResult::Unchanged);
    });
    EXPECT_EQ(w.work().model.EditorZoom, 9);
}

TEST(Editor, AddThreadAppendsTheChosenThreadAndRefusesAFullTable) {
    EditorWindow w;
    w.Convert(Pattern());
    const int n = w.work().model.ThreadCount();
    w.Edit([&](Editor& e) {
        w.modal.push_back([](QDialog& d) {
            auto* picker = dynamic_cast<SelThread*>(&d);
            ASSERT_NE(picker, nullptr);
            picker->cFls->setCurrentRow(3);
            picker->cBtn[1]->click();
        });
        e.board->addButton->click();
        EXPECT_EQ(w.work().model.ThreadCount(), n + 1);
        EXPECT_EQ(e.board->cPal->count(), n + 1);
        EXPECT_EQ(e.CurrentThread(), n + 1);
        EXPECT_EQ(w.work().pattern.ColourCount, n + 1);
        EXPECT_EQ(w.work().model.Threads.back().References[0], Dmc().Threads[3].Reference);
        Press(e, 1, 1);
        EXPECT_EQ(Thread(w.work(), 1, 1), n + 1);
        e.cBtn[99]->click();
        e.cBtn[99]->click();
        EXPECT_EQ(w.work().model.ThreadCount(), n);
        EXPECT_EQ(e.board->cPal->count(), n);
        EXPECT_EQ(e.CurrentThread(), 1);
        // A picker left without a thread adds nothing.
        w.modal.push_back([](QDialog& d) { d.reject(); });
        e.board->addButton->click();
        EXPECT_EQ(w.work().model.ThreadCount(), n);
        // A full table: told, and no chooser.
        w.work().pattern.ColourCount = MaxThreads;
        e.board->addButton->click();
        EXPECT_EQ(w.Asked(), (std::vector<int>{MsgThreadTableFull}));
        e.cBtn[0]->click();
    });
}

TEST(Editor, ClosingTheMainWindowWhileEditingAsksAboutTheEdits) {
    EditorWindow w;
    w.Convert(Pattern());
    w.Edit([&](Editor& e) {
        Press(e, 3, 3, Qt::RightButton);
        w.env.prompter.answers = {1};
        EXPECT_FALSE(w.main->close());
        EXPECT_EQ(w.Asked(), (std::vector<int>{AskEditorQuestion}));
        EXPECT_EQ(w.main->Edit().OpenEditor(), &e);
        EXPECT_EQ(Thread(w.work(), 3, 3), 0);
        e.cBtn[0]->click();
    });
    EXPECT_EQ(Thread(w.work(), 3, 3), 0);
    EXPECT_EQ(w.main->Edit().OpenEditor(), nullptr);
}

TEST(Editor, ManyThreadsNoMainSelectionAndUndoOutOfView) {
    EditorWindow w;
    w.Convert(Bands(240, 150, 120));
    ASSERT_GT(w.work().model.ThreadCount(), 20);
    w.main->View().SelectThreadRow(-1);
    QListWidget* mainList = List(*w.main, "cD0Pal");
    mainList->setCurrentRow(-1);
    w.work().model.EditorZoom = 1;
    w.Edit([&](Editor& e) {
        // Twenty rows show and the list scrolls; no thread is current.
        EXPECT_EQ(e.board->swatches.rows, 20);
        EXPECT_EQ(e.board->cPal->currentRow(), -1);
        EXPECT_EQ(e.CurrentThread(), 0);
        // A press on the swatch strip picks its row once the button is up.
        const QPoint swatch(5, int(2.5 * 195 / w.env.state.twipsPerPixelY));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(type, swatch, e.board->cBrd->mapToGlobal(swatch), Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(e.board->cBrd, &ev);
        }
        EXPECT_EQ(e.CurrentThread(), 3);
        // Zoom in from level 1; its undo goes back there without moving the pointer.
        e.cBtn[1]->click();
        EXPECT_EQ(e.ZoomLevel(), 2);
        QWidget* focus = e.focusWidget();
        e.cBtn[99]->click();
        EXPECT_EQ(e.ZoomLevel(), 1);
        EXPECT_FALSE(e.cBtn[2]->isEnabled());
        EXPECT_EQ(e.focusWidget(), focus);  // a button click would have gone to Zoom +
        // A stitch undone after the view went elsewhere: the pattern and picture change alone.
        for (int i = 0; i < 5; ++i) e.cBtn[1]->click();
        e.grid->hScr->setValue(1);
        e.grid->vScr->setValue(1);
        const int before = Thread(w.work(), 2, 2);
        Press(e, 2, 2, Qt::RightButton);
        ASSERT_EQ(Thread(w.work(), 2, 2), 0);
        e.grid->hScr->setValue(e.grid->hScr->maximum());
        const QImage shown = e.grid->cPrv1->image;
        e.cBtn[99]->click();
        EXPECT_EQ(Thread(w.work(), 2, 2), before);
        EXPECT_EQ(w.work().picture.At(2, 2), StitchColour(w.work().model, before));
        EXPECT_EQ(e.grid->cPrv1->image, shown);
        e.cBtn[7]->click();
    });
}

TEST(Editor, AnUndoMemoryThatCannotBeWrittenOrReadLeavesThePatternAndSaysSo) {
    EditorWindow w;
    w.Convert(Bands(160, 150, 3));  // 24000 cells: a whole-grid entry needs a spill file
    const QString folder = w.work().folder;
    w.work().model.EditorZoom = 2;  // all of it in view
    w.Edit([&](Editor& e) {
        e.cMod->setCurrentIndex(int(EditMode::ClearArea));
        // The fill's entry cannot be written: no fill.
        const QString moved = folder + QStringLiteral(".away");
        ASSERT_TRUE(QDir().rename(folder, moved));
        const PatternModel before = w.work().model;
        Press(e, 1, 1);
        EXPECT_EQ(w.Asked(), (std::vector<int>{MsgEditorUndoNotKept}));
        EXPECT_EQ(w.work().model.StitchGrid, before.StitchGrid);
        EXPECT_EQ(e.Result(), EditResult::Unchanged);
        ASSERT_TRUE(QDir().rename(moved, folder));
        // Written, then its spill file lost: the undo stops and the cleared area stays.
        Press(e, 1, 1);
        ASSERT_EQ(Thread(w.work(), 1, 1), 0);
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Undo17-1")));
        e.cBtn[99]->click();
        EXPECT_EQ(w.Asked().back(), MsgEditorUndoLost);
        EXPECT_EQ(Thread(w.work(), 1, 1), 0);
        EXPECT_FALSE(e.cBtn[99]->isEnabled());
        EXPECT_TRUE(e.cBtn[0]->isEnabled());
        e.cBtn[0]->click();
    });
    EXPECT_EQ(Thread(w.work(), 1, 1), 0);
}

// Redo from its button and both keys; view changes come back too, and Apply follows the changes.
TEST(Editor, RedoBringsBackWhatUndoTookBackUntilTheNextChange) {
    EditorWindow w;
    w.Convert(Pattern());
    w.work().model.EditorZoom = 5;
    int style = 0;
    w.Edit([&](Editor& e) {
        EXPECT_FALSE(e.cBtn[100]->isEnabled());
        const int t = e.CurrentThread(), before = Thread(w.work(), 20, 1);
        ASSERT_NE(before, t);
        Press(e, 20, 1);
        Key(e, Qt::Key_S, Qt::ControlModifier);
        Key(e, Qt::Key_Z, Qt::ControlModifier);
        Key(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Thread(w.work(), 20, 1), before);
        EXPECT_FALSE(e.cBtn[0]->isEnabled());
        EXPECT_TRUE(e.cBtn[100]->isEnabled());
        // Zooming after the undo keeps the redo.
        e.cBtn[1]->click();
        Key(e, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Thread(w.work(), 20, 1), t);
        EXPECT_TRUE(e.cBtn[0]->isEnabled());
        style = e.StitchStyle();
        Key(e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(e.StitchStyle(), (style + 1) % StitchStyles);
        EXPECT_FALSE(e.cBtn[100]->isEnabled());
        e.cBtn[99]->click();
        e.cBtn[100]->click();
        EXPECT_EQ(e.StitchStyle(), (style + 1) % StitchStyles);
        e.cBtn[0]->click();
    });
    EXPECT_EQ(w.env.state.settings.editRealistic, (style + 1) % StitchStyles);
    EXPECT_EQ(w.work().model.EditorZoom, 6);
}

// Ctrl+S reaches the symbol styles; at zoom 5 (cells of 12) each cell shows its thread's chart
// symbol, the same cell the strip holds for it.
TEST(Editor, TheSymbolStylesShowEachThreadsChartSymbol) {
    EditorWindow w;
    w.Convert(Pattern());
    w.env.state.settings.editRealistic = 5;
    w.work().model.EditorZoom = 5;
    w.Edit([&](Editor& e) {
        Key(e, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(e.StitchStyle(), SymbolsOnColour);
        const GridFit fit = e.grid->Fit();
        ASSERT_EQ(fit.cell, 12);
        const PatternModel& m = w.work().model;
        std::vector<WindowColour> colours;
        for (int i = 1; i <= m.ThreadCount(); ++i)
            colours.push_back(WindowColour(m.Threads[std::size_t(i)].Colours[0]));
        for (int style : {SymbolsOnColour, SymbolsOnWhite}) {
            const QImage strip = BuildCellStrip(12, style, 5, colours, QString());
            for (const auto& [x, y] : {std::pair{1, 1}, std::pair{12, 3}, std::pair{20, 12}}) {
                const int t = Thread(w.work(), x, y);
                const QImage cell =
                    e.grid->cPrv1->image.copy(CellRect(fit, x - e.grid->FirstColumn(), y - e.grid->FirstRow()));
                EXPECT_EQ(cell, strip.copy(0, t * 12, 12, 12)) << style << " " << x << ", " << y;
            }
            if (style == SymbolsOnColour) Key(e, Qt::Key_S, Qt::ControlModifier);
        }
        Key(e, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(e.StitchStyle(), 0);
        e.cBtn[7]->click();
    });
}

// The board shows each thread's stitches; a thread can be shown alone, replaced in one entry,
// and the unused ones removed. The status line names the cell under the pointer.
TEST(Editor, TheThreadBoardCountsShowsAloneReplacesAndRemovesThreads) {
    EditorWindow w;
    w.Convert(Pattern());
    w.work().model.EditorZoom = 5;
    w.env.state.settings.editRealistic = 0;
    w.Edit([&](Editor& e) {
        const int n = w.work().model.ThreadCount();
        ASSERT_EQ(n, 3);
        auto count = [&](int t) { return e.board->cPal->item(t - 1)->data(StitchCountRole).toLongLong(); };
        std::int64_t total = 0;
        for (int t = 1; t <= n; ++t) total += count(t);
        EXPECT_EQ(total, 21 * 12);
        const int a = Thread(w.work(), 1, 1), b = Thread(w.work(), 20, 12);
        ASSERT_NE(a, b);
        const std::int64_t ca = count(a), cb = count(b);

        // The status line: the cell under the pointer and its thread; the mode's hint.
        const QPoint p = At(e, 20, 12);
        QMouseEvent move(QEvent::MouseMove, p, e.grid->cPrv1->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e.grid->cPrv1, &move);
        EXPECT_TRUE(e.statusCell->text().startsWith(QStringLiteral("Column 20, row 12: ")))
            << e.statusCell->text().toStdString();
        // Cut short to the line's room, whole in its tip.
        EXPECT_TRUE(e.statusCell->toolTip().endsWith(w.work().model.Threads[std::size_t(b)].Names[0]));
        e.cMod->setCurrentIndex(int(EditMode::FillArea));
        EXPECT_EQ(e.statusHint->toolTip(), QStringLiteral("Click an area to fill it with the current thread"));
        e.cMod->setCurrentIndex(int(EditMode::Draw));

        // Shown alone: the other threads' cells fade, this one's keep their colour.
        e.board->cPal->setCurrentRow(a - 1);
        const QRgb ofA = Shown(e, 1, 1), ofB = Shown(e, 20, 12);
        e.board->soloAction->trigger();
        EXPECT_EQ(Shown(e, 1, 1), ofA);
        EXPECT_NE(Shown(e, 20, 12), ofB);
        e.board->soloAction->trigger();
        EXPECT_EQ(Shown(e, 20, 12), ofB);

        // Replace a by b: every stitch, one entry, the counts follow.
        const int entries = e.Session().UndoCount();
        w.modal.push_back([b](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("ReplaceThread"));
            auto* to = d.findChild<QComboBox*>(QStringLiteral("cTo"));
            ASSERT_NE(to, nullptr);
            to->setCurrentIndex(to->findData(b));
            d.findChild<QPushButton*>(QStringLiteral("cOk"))->click();
        });
        e.board->replaceAction->trigger();
        EXPECT_EQ(Thread(w.work(), 1, 1), b);
        EXPECT_EQ(count(a), 0);
        EXPECT_EQ(count(b), ca + cb);
        EXPECT_EQ(e.Session().UndoCount(), entries + 1);
        EXPECT_EQ(Shown(e, 1, 1), ofB);

        // Thread a is unused now; while it is the current one it stays.
        e.board->cPal->setCurrentRow(b - 1);
        e.board->removeUnusedAction->trigger();
        EXPECT_EQ(w.work().model.ThreadCount(), n - 1);
        EXPECT_EQ(e.board->cPal->count(), n - 1);
        EXPECT_EQ(w.work().model.Threads[std::size_t(e.CurrentThread())].Colours[0],
                  w.work().model.Threads[std::size_t(Thread(w.work(), 20, 12))].Colours[0]);
        e.cBtn[99]->click();
        EXPECT_EQ(w.work().model.ThreadCount(), n);
        EXPECT_EQ(e.board->cPal->count(), n);
        e.cBtn[99]->click();  // the selection of b
        EXPECT_EQ(e.CurrentThread(), a);
        e.cBtn[99]->click();  // the replace
        EXPECT_EQ(Thread(w.work(), 1, 1), a);
        EXPECT_EQ(count(a), ca);
        e.cBtn[7]->click();
    });
}

}  // namespace
}  // namespace bw::test
