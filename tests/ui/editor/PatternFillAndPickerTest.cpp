// The fill patterns and the thread picker in the pattern editor, as the user reaches them: the
// PatternFill mode opens SelPat, each pattern fills an area and undoes, and Add opens SelThread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <deque>

#include "base/Bytes.h"
#include "image/FillPatterns.h"
#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "model/text/Messages.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/SelPat.h"
#include "ui/dialogs/SelThread.h"
#include "ui/editor/Editor.h"
#include "ui/editor/EditorWindowFixture.h"
#include "ui/editor/PaletteBoard.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

namespace bw::test {
namespace {

// Two threads: a block of one (columns 3..14, rows 2..9) inside the other.
PixelBuffer Blocks() {
    // Two colours, so conversion gives two threads: the background fills the whole 16 by 11
    // picture and the block covers 12 columns by 8 rows.
    PixelBuffer p(16, 11, 0x00E0E0E0);
    for (int y = 2; y <= 9; ++y)
        for (int x = 3; x <= 14; ++x) p.At(x, y) = 0x00802020;
    return p;
}

TEST(PatternFill, ChoosingTheModeOpensThePatternChooserAndCancelFillsSolid) {
    EditorWindow w;
    w.Convert(Blocks());
    w.Edit([&](Editor& e) {
        const int block = Thread(w.work(), 5, 5), around = Thread(w.work(), 1, 1);
        // The palette list has no empty row, so thread t sits at row t - 1; here the editor's
        // current thread becomes the surrounding one.
        e.board->cPal->setCurrentRow(around - 1);
        w.modal.push_back([&](QDialog& d) {
            auto* pat = dynamic_cast<SelPat*>(&d);
            ASSERT_NE(pat, nullptr);
            // First use: the first mixed pattern; the first thread is the editor's, the second empty.
            EXPECT_EQ(pat->cPat->count(), 15);
            EXPECT_EQ(pat->cPat->currentRow(), 0);
            EXPECT_EQ(pat->cFls[0]->currentRow(), around);
            EXPECT_EQ(pat->cFls[1]->currentRow(), 0);
            EXPECT_EQ(pat->cFls[0]->count(), w.work().model.ThreadCount() + 1);
            EXPECT_EQ(pat->cFls[0]->item(0)->text(), w.env.state.catalog.LookupText(0x5E07));
            // The swatch lists are kept in step by the main window's timer.
            EXPECT_NE(w.main->View().SwatchSlot(2), nullptr);
            EXPECT_NE(w.main->View().SwatchSlot(3), nullptr);
            // Cancelling still leaves the mode set, with a solid fill of the editor's thread.
            pat->cBtn[0]->click();
        });
        // Switching into the fill mode opens the chooser, so the queued driver runs inside this
        // call and the fill state is settled when it returns.
        e.cMod->setCurrentIndex(int(EditMode::PatternFill));
        // The swatch slot held while the chooser was open is given back once it closes.
        EXPECT_EQ(w.main->View().SwatchSlot(2), nullptr);
        EXPECT_EQ(w.env.state.fill.type, SolidFill);
        // The block's area is filled solid with the surrounding thread, so all of it becomes that
        // thread: both corners of the block and a cell outside it read the same.
        Press(e, 5, 5);
        EXPECT_EQ(Thread(w.work(), 3, 2), around);
        EXPECT_EQ(Thread(w.work(), 14, 9), around);
        EXPECT_EQ(Thread(w.work(), 1, 1), around);
        (void)block;
        e.cBtn[7]->click();
    });
    EXPECT_EQ(w.shown, (std::vector<QString>{QStringLiteral("Editor"), QStringLiteral("SelPat")}));
}

TEST(PatternFill, EachPatternFillsTheAreaAndUndoes) {
    EditorWindow w;
    w.Convert(Blocks());
    w.Edit([&](Editor& e) {
        const PatternModel original = w.work().model;
        const PixelBuffer picture = w.work().picture;
        const int block = Thread(w.work(), 5, 5), around = Thread(w.work(), 1, 1);
        // One round per fill type, solid first; each round queues its own chooser driver.
        for (int type = SolidFill; type <= LastFillPattern; ++type) {
            // The driver runs during the mode switch below, in the same round; type is captured by
            // value all the same.
            w.modal.push_back([&, type](QDialog& d) {
                auto* pat = dynamic_cast<SelPat*>(&d);
                ASSERT_NE(pat, nullptr);
                pat->cFls[1]->setCurrentRow(around);
                // Solid is chosen by cancelling; each mixed type is picked by its row, counted
                // from FirstMixedFill, and confirmed.
                if (type == SolidFill) {
                    pat->cBtn[0]->click();
                    return;
                }
                pat->cPat->setCurrentRow(type - FirstMixedFill);
                pat->cBtn[1]->click();
            });
            // Selecting the index the combo box already has emits no change in Qt, so the mode is
            // moved away and back to open the chooser again each round.
            e.cMod->setCurrentIndex(int(EditMode::Draw));
            e.cMod->setCurrentIndex(int(EditMode::PatternFill));
            // The press at column 6, row 4 is the origin the pattern is laid from, and the same
            // origin is handed to FillPatternFirst for the expected cells.
            Press(e, 6, 4);
            const int first = e.CurrentThread();
            for (int y = 2; y <= 9; ++y)
                for (int x = 3; x <= 14; ++x) {
                    // For the solid type all 96 cells of the 12 by 8 block take the first thread;
                    // for the others each cell takes the first or the second thread as the pattern
                    // says, and its picture pixel must match.
                    const bool isFirst = type == SolidFill || FillPatternFirst(type, x, y, 6, 4);
                    ASSERT_EQ(Thread(w.work(), x, y), isFirst ? first : around)
                        << "pattern " << type << " at " << x << "," << y;
                    ASSERT_EQ(w.work().picture.At(x, y), StitchColour(w.work().model, Thread(w.work(), x, y)));
                }
            EXPECT_EQ(Thread(w.work(), 1, 1), around);
            // This must bring back both the stitch grid and the picture, so every round starts
            // again from the converted blocks.
            e.cBtn[99]->click();
            ASSERT_EQ(w.work().model.StitchGrid, original.StitchGrid) << "pattern " << type;
            ASSERT_EQ(w.work().picture, picture);
        }
        (void)block;
        e.cBtn[7]->click();
    });
}

TEST(PatternFill, ThePreviewShowsThePatternAndTheTextureThroughEmptyCells) {
    EditorWindow w;
    w.Convert(Blocks());
    w.Edit([&](Editor& e) {
        w.modal.push_back([&](QDialog& d) {
            auto* pat = dynamic_cast<SelPat*>(&d);
            ASSERT_NE(pat, nullptr);
            pat->show();
            const QColor back = pat->palette().color(QPalette::Window);
            pat->cPat->setCurrentRow(3 - FirstMixedFill);  // odd columns
            const QImage& preview = pat->Preview();
            // The preview is taken as 18 cells across, so a is the side of one cell and a / 2 its
            // centre.
            const int a = int(std::nearbyint(preview.width() / 18.0));
            const WindowColour c = static_cast<WindowColour>(w.work().model.Threads[1].Colours[0]);
            // The thread colour keeps red in its lowest byte, so the bytes are reordered into a
            // QRgb.
            const QRgb first = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            pat->cFls[0]->setCurrentRow(1);
            // With the odd-columns pattern, the first cell shows the first thread and the cell
            // beside it shows the window background.
            EXPECT_EQ(pat->Preview().pixel(a / 2, a / 2), first);
            EXPECT_EQ(pat->Preview().pixel(a + a / 2, a / 2), back.rgb());
            // Both colours empty: nothing but the background.
            pat->cFls[0]->setCurrentRow(0);
            pat->cFls[1]->setCurrentRow(0);
            // Sampling every seventh pixel in both directions is enough to find a cell that is not
            // background.
            for (int y = 0; y < pat->Preview().height(); y += 7)
                for (int x = 0; x < pat->Preview().width(); x += 7) ASSERT_EQ(pat->Preview().pixel(x, y), back.rgb());
            pat->cFls[0]->setCurrentRow(1);
            pat->cFls[1]->setCurrentRow(2);
            pat->cPat->setCurrentRow(12 - FirstMixedFill);
            // Run directly rather than left to the main window's timer, so the swatch lists are in
            // step before the choice is confirmed.
            w.main->View().UpdateSwatches();
            pat->cBtn[1]->click();
        });
        e.cMod->setCurrentIndex(int(EditMode::PatternFill));
        // Confirming stores the pattern type and both thread rows in the shared fill state.
        EXPECT_EQ(w.env.state.fill.type, 12);
        EXPECT_EQ(w.env.state.fill.first, 1);
        EXPECT_EQ(w.env.state.fill.second, 2);
        e.cBtn[7]->click();
    });
}

TEST(ThreadPicker, AddsThePickedThreadToTheEditorsPalette) {
    EditorWindow w;
    w.Convert(Blocks());
    w.Edit([&](Editor& e) {
        const int n = w.work().model.ThreadCount();
        w.modal.push_back([&](QDialog& d) {
            auto* picker = dynamic_cast<SelThread*>(&d);
            ASSERT_NE(picker, nullptr);
            picker->show();
            // The legend shows the pattern's palette name, and the list holds every thread of that
            // palette with the first one picked on opening.
            EXPECT_EQ(picker->cLgd->text(), QStringLiteral("DMC Stranded Cotton"));
            EXPECT_EQ(picker->cFls->count(), Dmc().Count());
            EXPECT_EQ(picker->cFls->currentRow(), 0);
            EXPECT_EQ(picker->PickedThread().References[0], Dmc().Threads[0].Reference);
            // Slot 5 is held while the picker is open and freed when it closes.
            EXPECT_NE(w.main->View().SwatchSlot(5), nullptr);
            picker->cFls->setCurrentRow(10);
            w.main->View().UpdateSwatches();
            picker->cBtn[1]->click();
        });
        e.board->addButton->click();
        EXPECT_EQ(w.main->View().SwatchSlot(5), nullptr);
        ASSERT_EQ(w.work().model.ThreadCount(), n + 1);
        const PatternThread& added = w.work().model.Threads.back();
        EXPECT_EQ(added.References[0], Dmc().Threads[10].Reference);
        EXPECT_EQ(added.Names[0], Dmc().Threads[10].Name);
        EXPECT_EQ(added.Colours[0], static_cast<std::int32_t>(Dmc().Threads[10].Colour));
        // With n threads the new one is thread n + 1, and its symbol is n + 33; for the two
        // converted threads that gives 35.
        EXPECT_EQ(added.Symbols[0], n + 33);
        EXPECT_EQ(e.board->cPal->count(), n + 1);
        // Each palette row starts with the thread's reference, followed by a tab.
        EXPECT_EQ(e.board->cPal->item(n)->text().section(QLatin1Char('\t'), 0, 0), Dmc().Threads[10].Reference);

        // Cancel right after opening: item 0 had filled the record, yet nothing is added.
        w.modal.push_back([](QDialog& d) { dynamic_cast<SelThread&>(d).cBtn[0]->click(); });
        e.board->addButton->click();
        EXPECT_EQ(w.work().model.ThreadCount(), n + 1);
        e.cBtn[0]->click();
    });
}

TEST(ThreadPicker, APaletteWithoutUsableThreadsOffersNothing) {
    EditorWindow w;
    w.Convert(Blocks());
    // A palette file that is not there, and one whose every thread has no colour.
    ByteWriter b;
    b.Append("NIL");
    b.U8(5), b.Append("Nihil");
    b.U16(2), b.Append("ab");
    b.U16(0);
    b.I16(1);
    b.U8(0xC3), b.Append("001");
    b.U8(4), b.Append("None");
    b.U32(0xFFFFFFFFu);
    const QByteArray empty = b.Bytes();
    WriteFile(w.env.program + QStringLiteral("/Palettes/NIL.plx"), empty);
    // A palette code with no file behind it, then the written palette: each one must give an empty
    // picker and a single question.
    for (const char* code : {"XYZ", "NIL"}) {
        w.work().pattern.PaletteCode = QLatin1String(code);
        // Cleared each round, so the check below counts only the question raised by this round's
        // picker.
        w.env.prompter.asked.clear();
        w.Edit([&](Editor& e) {
            const int n = w.work().model.ThreadCount();
            w.modal.push_back([&](QDialog& d) {
                auto& picker = dynamic_cast<SelThread&>(d);
                EXPECT_EQ(picker.cFls->count(), 0);
                EXPECT_FALSE(picker.cBtn[1]->isEnabled());
                EXPECT_TRUE(picker.PickedThread().References[0].isEmpty());
                // The OK button is disabled, so this click adds nothing; cancel then closes the
                // picker.
                picker.cBtn[1]->click();  // disabled: nothing
                picker.cBtn[0]->click();
            });
            e.board->addButton->click();
            EXPECT_EQ(w.work().model.ThreadCount(), n);
            ASSERT_EQ(w.env.prompter.asked.size(), 1u) << code;
            EXPECT_EQ(w.env.prompter.asked[0].id, MsgPaletteUnusable);
            e.cBtn[7]->click();
        });
    }
}

}  // namespace
}  // namespace bw::test
