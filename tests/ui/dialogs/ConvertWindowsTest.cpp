/*
 * Drives the picture-to-pattern dialogs through the main window and checks the work state they
 * leave behind. The `Window` fixture starts the main window in a test environment. `Open` saves a
 * generated image under the test root and opens it with a preset file dialog answer. `Next`
 * installs the modal hook that receives the next dialog, presses its buttons and returns its
 * result. `Next` must be called before the `Choose` that opens the dialog, and its hook stays in
 * place until it is replaced. Each test then reads `env.state` (picture, step counter, settings,
 * pattern) and the prompter's recorded messages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <random>

#include "base/Version.h"
#include "model/convert/ColourCount.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnFold.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"

using namespace bw;
using namespace bw::test;

namespace {

// A photo-like picture: smooth colour fields with grain.
QImage Photo(int w, int h) {
    // RGB32 keeps every pixel opaque, so `setPixel` can take a plain `qRgb`.
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed makes the picture, and every colour count derived from it, the same on each
    // run.
    std::mt19937 random(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // `random() % 9` gives 0 to 8, so the grain runs from -4 to +4.
            const int n = static_cast<int>(random() % 9) - 4;
            // Each channel is a gradient plus grain, clamped to 0..255. For example, red runs from
            // 40+n at x = 0 to about 239+n at the right edge of a 400-wide picture.
            image.setPixel(x, y,
                           qRgb(std::clamp(40 + x * 200 / w + n, 0, 255), std::clamp(60 + y * 150 / h + n, 0, 255),
                                std::clamp(200 - (x + y) * 150 / (w + h) + n, 0, 255)));
        }
    return image;
}

struct Window {
    WindowEnvironment env;
    // Members are initialised in declaration order, so `env` exists before `StartMain` uses it.
    std::unique_ptr<Main> main = env.StartMain();

    // Opens a picture through File > Open picture.
    void Open(const QImage& image, const char* name = "photo.jpg") {
        // With a null format, `QImage::save` picks the format from the file's extension, so the
        // name decides between JPEG and BMP.
        const QString path = env.Root() + QLatin1Char('/') + QLatin1String(name);
        // An ASSERT inside this helper only returns from `Open`; the calling test carries on after
        // a failure here.
        ASSERT_TRUE(image.save(path, nullptr, 95));
        // The queued answer stands in for the file dialog of Open picture.
        env.files.answers = {path};
        Choose(*main, FileOp::OpenPicture);
        // Confirms the picture was loaded at its full size before any dialog runs.
        ASSERT_EQ(env.state.work.picture.width, image.width());
    }
    // The next modal dialog of type D is handed to `drive`, which presses a button.
    template <typename D>
    void Next(std::function<void(D&)> drive) {
        // `drive` is captured by value because the hook runs later, after `Next` has returned.
        env.services.showModal = [drive](QDialog& d) {
            // If a different dialog shows up, the cast yields null; the failure names the dialog
            // instead of crashing.
            auto* dialog = dynamic_cast<D*>(&d);
            EXPECT_NE(dialog, nullptr) << d.objectName().toStdString();
            if (dialog) drive(*dialog);
            // Pressing Apply or Quit closes the dialog, so a `drive` that leaves it open fails
            // here.
            EXPECT_FALSE(d.isVisible());
            // Returns the result code as a real modal run would, so the command can tell Apply
            // from Quit.
            return d.result();
        };
    }
    // The ids of the messages shown, in the order they were asked.
    std::vector<int> Messages() const {
        std::vector<int> ids;
        for (const auto& a : env.prompter.asked) ids.push_back(a.id);
        return ids;
    }
};

// Types `text` into a box as the keyboard does, over what it holds.
void Type(QLineEdit* box, const QString& text) {
    // Focus and select all, so the typed characters replace the box's contents.
    box->setFocus();
    box->selectAll();
    // No characters will follow, so Delete is what clears the selected text.
    if (text.isEmpty()) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(box, &del);
    }
    for (QChar ch : text) {
        // A key code of 0 with text: the event carries only the character, the way typed input
        // arrives.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
}

// Returns -1 when no row has exactly that text.
int RowOf(QListWidget* list, const char* text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == QLatin1String(text)) return i;
    return -1;
}

}  // namespace

TEST(ConvertWindows, AdjustSizeShrinksByTheChosenPercentage) {
    Window w;
    w.Open(Photo(400, 300));
    w.Next<PtnSize>([](PtnSize& d) {
        // The slider works in percent of the picture size, from 3 to 100.
        EXPECT_EQ(d.cSld->minimum(), 3);
        EXPECT_EQ(d.cSld->maximum(), 100);
        EXPECT_EQ(d.cSld->value(), 52);
        EXPECT_TRUE(d.cLgd[0]->text().contains(QStringLiteral("400")));
        d.cSld->setValue(100);
        // At 100 % the size would not change, so Apply is disabled.
        EXPECT_FALSE(d.cBtn[1]->isEnabled());
        d.cSld->setValue(25);
        // 25 % of 400 × 300 gives 100 × 75.
        EXPECT_TRUE(d.cLgd[1]->text().startsWith(QStringLiteral(u"New size: 100 × 75 stitches")));
        EXPECT_EQ(d.cLgd[1]->text().count(QLatin1Char('\n')), 9);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::AdjustSize);
    EXPECT_EQ(w.env.state.work.picture.width, 100);
    EXPECT_EQ(w.env.state.work.picture.height, 75);
    // The resize records one step and marks the work unsaved.
    EXPECT_EQ(w.env.state.work.stepCounter, 1);
    EXPECT_FALSE(w.env.state.work.saved);

    // Quit leaves both the picture and the step counter as they were.
    w.Next<PtnSize>([](PtnSize& d) { d.cBtn[0]->click(); });
    Choose(*w.main, ToolsOp::AdjustSize);
    EXPECT_EQ(w.env.state.work.picture.width, 100);
    EXPECT_EQ(w.env.state.work.stepCounter, 1);
}

// The sizes typed: a width or a height in stitches, or a finished size on a fabric, each makes
// exactly that size; the slider follows, and a size that cannot be made says why and cannot be
// applied.
TEST(ConvertWindows, AdjustSizeMakesExactlyTheSizeTyped) {
    struct Case {
        int box;  // 0 width, 1 height, 2 finished width, 3 finished height
        const char* text;
        bool inches;
        int fabric;
        int w, h;     // the size Apply makes; 0: refused
        int percent;  // where the slider goes
        const char* why;
    };
    // Worked examples. A height of 80 gives 80 × 400 / 300 = 106.67, so 107 wide, and 107/400 puts
    // the slider at 27. A finished height of 5 in on 18-count is 90 stitches, giving 120 wide and
    // 30 %.
    const Case cases[] = {
        {0, "100", false, 14, 100, 75, 25, ""},
        {1, "80", false, 14, 107, 80, 27, ""},    // 106.67
        {0, "170", false, 14, 170, 128, 43, ""},  // 127.5 to the even 128
        {2, "18.1", false, 14, 100, 75, 25, ""},  // 18.1 cm on 14-count: 99.8 stitches
        {3, "5", true, 18, 120, 90, 30, ""},      // 5 in on 18-count
        {0, "401", false, 14, 0, 0, 0, "Larger than the picture (400 \u00D7 300)"},
        {0, "0", false, 14, 0, 0, 0, "A side of 0 stitches"},
        {1, "", false, 14, 0, 0, 0, "A side of 0 stitches"},
    };
    for (const Case& c : cases) {
        // Labels each failure with the box and the text typed.
        SCOPED_TRACE(testing::Message() << "box " << c.box << " \"" << c.text << "\"");
        // A fresh window for each case, so settings and steps don't carry over between cases.
        Window w;
        w.Open(Photo(400, 300));
        w.Next<PtnSize>([&c](PtnSize& d) {
            // `cCmb[0]` picks the unit (index 1 for inches, 0 otherwise); `cCmb[1]` picks the
            // fabric by its count, which is stored as item data.
            d.cCmb[0]->setCurrentIndex(c.inches ? 1 : 0);
            d.cCmb[1]->setCurrentIndex(d.cCmb[1]->findData(c.fabric));
            Type(d.cTxt[c.box], QString::fromUtf8(c.text));
            const QString why = QString::fromUtf8(c.why);
            // An empty reason means the reason label must stay empty; otherwise it must start with
            // the reason.
            EXPECT_TRUE(why.isEmpty() ? d.cWhy->text().isEmpty() : d.cWhy->text().startsWith(why))
                << d.cWhy->text().toStdString();
            EXPECT_EQ(d.cBtn[1]->isEnabled(), c.w > 0);
            if (c.w > 0) {
                EXPECT_EQ(d.cSld->value(), c.percent);
                // The boxes show the size, the lines below it too.
                EXPECT_EQ(d.cTxt[0]->text(), QString::number(c.w));
                EXPECT_EQ(d.cTxt[1]->text(), QString::number(c.h));
                EXPECT_TRUE(
                    d.cLgd[1]->text().startsWith(QStringLiteral(u"New size: %1 × %2 stitches").arg(c.w).arg(c.h)));
            }
            d.cBtn[1]->click();
            // Apply on a refused size leaves the dialog open with result 0, so Quit closes it and
            // the hook's visibility check passes.
            if (d.result() == 0) d.cBtn[0]->click();  // a refused size: Apply did nothing
        });
        Choose(*w.main, ToolsOp::AdjustSize);
        const PixelBuffer& p = w.env.state.work.picture;
        // A refused size leaves the 400 × 300 picture untouched and records no step.
        EXPECT_EQ(p.width, c.w > 0 ? c.w : 400);
        EXPECT_EQ(p.height, c.w > 0 ? c.h : 300);
        EXPECT_EQ(w.env.state.work.stepCounter, c.w > 0 ? 1 : 0);
    }

    // The slider moves the boxes, the finished size follows the fabric, and the fabric is kept.
    Window w;
    // A second window checks how the slider, the boxes and the fabric settings interact.
    w.Open(Photo(400, 300));
    w.Next<PtnSize>([](PtnSize& d) {
        d.cSld->setValue(50);
        // 50 % of 400 × 300.
        EXPECT_EQ(d.cTxt[0]->text(), QStringLiteral("200"));
        EXPECT_EQ(d.cTxt[1]->text(), QStringLiteral("150"));
        d.cCmb[0]->setCurrentIndex(1);
        d.cCmb[1]->setCurrentIndex(d.cCmb[1]->findData(10));
        EXPECT_EQ(d.cTxt[2]->text(), QStringLiteral("20"));  // 200 stitches on 10-count: 20 in
        EXPECT_EQ(d.cTxt[3]->text(), QStringLiteral("15"));
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::AdjustSize);
    // Unit and fabric are stored in the settings even though the dialog was closed with Quit.
    EXPECT_TRUE(w.env.state.settings.sizeInches);
    EXPECT_EQ(w.env.state.settings.sizeFabric, 10);
}

// The preview of the reduction is computed in the background: the slider and the box move on
// while it works, and it ends showing the last number chosen. The number is remembered.
TEST(ConvertWindows, ReduceColoursPreviewsWithoutHoldingTheSlider) {
    Window w;
    w.Open(Photo(640, 480));
    w.Next<PtnColors>([](PtnColors& d) {
        // The number starts at 130 the first time the dialog opens.
        EXPECT_EQ(d.cNum->value(), 130);
        ASSERT_FALSE(d.cPrv->isHidden());
        // A preview is already running as soon as the dialog opens.
        EXPECT_TRUE(d.PreviewBusy());  // the first preview, started at opening
        // The slider moves step by step while the converter works: every move is shown at once.
        for (int v = 120; v >= 12; v -= 12) {
            // Each move updates the number box and the legend at once, while the background
            // preview is still busy.
            d.cSld->setValue(v);
            EXPECT_EQ(d.cNum->value(), v);
            EXPECT_TRUE(d.cLgd[1]->text().contains(QString::number(v)));
        }
        EXPECT_TRUE(d.PreviewBusy());
        // The number box drives the slider too.
        d.cNum->setValue(9);
        EXPECT_EQ(d.cSld->value(), 9);
        QElapsedTimer clock;
        clock.start();
        // Pumps events in 50 ms waits, for up to 20 s, until no preview is running and the last
        // one was for 9. Previews for the earlier numbers must have been replaced by it.
        while ((d.PreviewBusy() || d.PreviewTarget() != 9) && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(d.PreviewTarget(), 9);
        // A finished preview leaves a picture and its caption.
        EXPECT_FALSE(d.cPrv->pixmap().isNull());
        EXPECT_EQ(d.cPrvLgd->text(), QStringLiteral("Preview"));
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ReduceColours);
    // "At most": the reduction may end with fewer than 9 colours.
    EXPECT_LE(CountColours(w.env.state.work.picture), 9);
    EXPECT_EQ(w.env.state.settings.reduceTarget, 9);

    // The next opening starts at the number used last; closing while the preview works is fine.
    w.Next<PtnColors>([](PtnColors& d) {
        // Reopens at the number of the last Apply.
        EXPECT_EQ(d.cSld->value(), 9);
        d.cSld->setValue(5);
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::ReduceColours);
    EXPECT_EQ(w.env.state.settings.reduceTarget, 9);  // Quit keeps the number of the last Apply
}

// After Reduce colours with the isolated stitch removal, a short message tells how many
// stitches it replaced.
TEST(ConvertWindows, ReduceColoursTellsTheIsolatedStitchesReplaced) {
    Window w;
    QImage dots(60, 60, QImage::Format_RGB32);
    dots.fill(qRgb(250, 0, 0));
    for (const QPoint p : {QPoint(10, 10), QPoint(30, 40), QPoint(20, 20)}) dots.setPixel(p, qRgb(0, 0, 250));
    dots.setPixel(21, 20, qRgb(0, 0, 250));  // a pair
    w.Open(dots, "dots.bmp");
    w.Next<PtnColors>([](PtnColors& d) {
        // With both singles (`cOpt[1]`) and pairs (`cOpt[2]`) removed, the 2 lone stitches and the
        // 2 of the pair make the 4 reported.
        d.cOpt[1]->setChecked(true);
        d.cOpt[2]->setChecked(true);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ReduceColours);
    // Exactly one message follows: the count of replaced stitches.
    ASSERT_EQ(w.Messages(), std::vector<int>{MsgIsolatedReplaced});
    EXPECT_EQ(w.env.prompter.asked[0].text, QStringLiteral("4 isolated stitches were replaced."));
}

// Fold rare threads after the conversion: the dialog lists the threads that go as K changes,
// Apply folds them in one step, and Undo brings them back.
TEST(ConvertWindows, FoldRareThreadsListsThemFoldsThemAndUndoes) {
    Window w;
    QImage image(40, 30, QImage::Format_RGB32);
    // 600 red stitches on top and 600 blue below, then 3 dark red stitches and 1 green one as the
    // rare threads.
    image.fill(qRgb(200, 30, 30));
    for (int y = 15; y < 30; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(30, 30, 200));
    for (const QPoint p : {QPoint(4, 4), QPoint(5, 4), QPoint(19, 7)}) image.setPixel(p, qRgb(112, 16, 16));
    image.setPixel(29, 24, qRgb(16, 192, 16));
    w.Open(image, "rare.bmp");
    w.Next<PtnConv>([](PtnConv& d) { d.cBtn[1]->click(); });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    AppState& s = w.env.state;
    ASSERT_TRUE(s.work.pattern.IsConverted());
    // Each of the four colours ended on a thread of its own.
    ASSERT_EQ(s.work.model.ThreadCount(), 4);
    const PixelBuffer converted = s.work.picture;
    const int step = s.work.stepCounter;

    w.Next<PtnFold>([](PtnFold& d) {
        // K starts at 5 the first time; the 3-stitch and the 1-stitch threads both fall below it.
        EXPECT_EQ(d.cNum->value(), 5);  // the first time
        EXPECT_EQ(d.cLst->count(), 2);
        EXPECT_TRUE(d.cLgd[2]->text().startsWith(QStringLiteral("2 threads go")));
        // With K = 2 only the 1-stitch thread goes.
        d.cNum->setValue(2);
        ASSERT_EQ(d.cLst->count(), 1);
        EXPECT_TRUE(d.cLst->item(0)->text().contains(QStringLiteral("(1 stitch) into")))
            << d.cLst->item(0)->text().toStdString();
        // No thread has fewer than 1 stitch, so the list is empty and Apply is disabled.
        d.cNum->setValue(1);
        EXPECT_EQ(d.cLst->count(), 0);
        EXPECT_FALSE(d.cBtn[1]->isEnabled());
        EXPECT_EQ(d.cLgd[2]->text(), QStringLiteral("No thread has fewer than 1 stitch."));
        // With K = 4 both rare threads go, in one Apply.
        d.cNum->setValue(4);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::FoldRareThreads);
    EXPECT_EQ(s.work.model.ThreadCount(), 2);
    // The main window's thread list follows the model after the fold.
    EXPECT_EQ(List(*w.main, "cD0Pal")->count(), 2);
    EXPECT_EQ(s.work.stepCounter, step + 1);
    // The K of the last Apply is stored in the settings.
    EXPECT_EQ(s.settings.foldStitches, 4);
    EXPECT_NE(s.work.picture, converted);

    Choose(*w.main, ToolsOp::Undo);
    // A single Undo restores the picture and all four threads.
    EXPECT_EQ(s.work.picture, converted);
    EXPECT_EQ(s.work.model.ThreadCount(), 4);
    EXPECT_EQ(List(*w.main, "cD0Pal")->count(), 4);
}

TEST(ConvertWindows, ReduceColoursWithTheDialogsChoices) {
    struct Case {
        int target;
        bool grey, singles, doubles;
    };
    // Each case sets a target and the three options (grey, singles, pairs), each on a fresh
    // window.
    const Case cases[] = {{8, false, false, false}, {6, true, false, false}, {5, false, true, true}};
    for (const Case& c : cases) {
        Window w;
        w.Open(Photo(120, 90));
        w.Next<PtnColors>([&c](PtnColors& d) {
            EXPECT_EQ(d.cSld->minimum(), 3);
            // A photo with more than 255 colours caps the slider at 255, and the legend says so.
            EXPECT_EQ(d.cSld->maximum(), 255);  // more than 255 colours
            EXPECT_EQ(d.cSld->value(), 130);
            EXPECT_TRUE(d.cLgd[0]->text().contains(QStringLiteral("more than 255")));
            // All options start unchecked.
            for (QCheckBox* box : d.cOpt) EXPECT_FALSE(box->isChecked());
            d.cSld->setValue(c.target);
            d.cOpt[0]->setChecked(c.grey);
            d.cOpt[1]->setChecked(c.singles);
            d.cOpt[2]->setChecked(c.doubles);
            d.cBtn[1]->click();
        });
        Choose(*w.main, ToolsOp::ReduceColours);
        const PixelBuffer& p = w.env.state.work.picture;
        // The reduction may end below the target, but it keeps at least two colours.
        EXPECT_LE(CountColours(p), c.target);
        EXPECT_GE(CountColours(p), 2);
        // `ColourCount` records the target chosen, not the number of colours counted.
        EXPECT_EQ(w.env.state.work.pattern.ColourCount, c.target);
        EXPECT_EQ(w.env.state.work.stepCounter, 1);
        if (c.grey) {
            // Grey means the three colour bytes of every pixel are equal.
            for (PixelColour px : p.pixels) ASSERT_TRUE((px & 0xFF) == ((px >> 8) & 0xFF) && (px & 0xFF) == (px >> 16));
        }
    }
}

TEST(ConvertWindows, ManyIsolatedStitchesAreReported) {
    Window w;
    // A blue stitch on every other place of every other row: a quarter of them stand alone.
    QImage dots(60, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) dots.setPixel(x, y, x % 2 && y % 2 ? qRgb(0, 0, 250) : qRgb(250, 0, 0));
    w.Open(dots, "dots.bmp");
    w.Next<PtnColors>([](PtnColors& d) {
        // With only two colours, the slider's range shrinks to the single value 2.
        EXPECT_EQ(d.cSld->maximum(), 2);  // two colours: the slider holds 2 alone
        EXPECT_EQ(d.cSld->value(), 2);
        d.cOpt[1]->setChecked(true);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ReduceColours);
    ASSERT_EQ(w.Messages(), std::vector<int>{MsgColoursReduced});
    EXPECT_TRUE(w.env.prompter.asked[0].text.contains(QStringLiteral("at most 2 colours")));
    // 841 / 3600 = 0.2336, shown as 23.4 %.
    EXPECT_TRUE(w.env.prompter.asked[0].text.contains(
        QStringLiteral("23.4%")));  // 29 x 29 of 3600: the border dots never stand alone

    // Quit after an earlier Apply adds no step.
    w.Next<PtnColors>([](PtnColors& d) { d.cBtn[0]->click(); });
    Choose(*w.main, ToolsOp::ReduceColours);
    EXPECT_EQ(w.env.state.work.pattern.ColourCount, 0);
    EXPECT_EQ(w.env.state.work.stepCounter, 1);
}

TEST(ConvertWindows, ConvertToEachPaletteThenSaveThePatternAndUndo) {
    const std::pair<const char*, const char*> palettes[] = {
        {"DMC Stranded Cotton", "DMC"}, {"Anchor Stranded Cotton", "ANC"}, {"Madeira Stranded Cotton", "MAD"}};
    for (const auto& [name, code] : palettes) {
        Window w;
        w.Open(Photo(160, 100));
        // Reducing to 12 colours first makes that the first step, so the conversion becomes the
        // second.
        w.Next<PtnColors>([](PtnColors& d) {
            d.cSld->setValue(12);
            d.cBtn[1]->click();
        });
        Choose(*w.main, ToolsOp::ReduceColours);
        const PixelBuffer reduced = w.env.state.work.picture;
        const int colours = CountColours(reduced);

        // Turns the preview on in the settings, so the dialog shows it.
        w.env.state.settings.conversionPreview = true;
        // `name` is copied into the capture because a lambda cannot capture a structured binding
        // before C++20.
        w.Next<PtnConv>([&, name = name](PtnConv& d) {
            EXPECT_EQ(d.cPal->count(), 3);
            EXPECT_TRUE(d.cLgd[0]->text().contains(QStringLiteral("(3)")));
            const int row = RowOf(d.cPal, name);
            ASSERT_GE(row, 0);
            d.cPal->setCurrentRow(row);
            // The thread list shows every thread of the selected palette.
            EXPECT_EQ(d.cFls->count(), d.Palette().Count());
            EXPECT_TRUE(d.cLgd[1]->text().contains(QString::number(d.Palette().Count())));
            // The first row holds its thread's colour under `ThreadColourRole`.
            EXPECT_EQ(d.cFls->item(0)->data(ThreadColourRole).toLongLong(), d.Palette().Threads[0].Colour);
            // The preview: the longer side 4410 twips, the picture in thread colours.
            EXPECT_NEAR(d.PreviewWidthTwips(), 4410, 1);
            EXPECT_NEAR(d.PreviewHeightTwips(), 4410 * 100 / 160.0, 1);
            EXPECT_FALSE(d.cPic[1]->pixmap().isNull());
            EXPECT_EQ(d.PreviewPicture().width, 160);
            EXPECT_EQ(w.main->View().State().swatchLists[1] != nullptr, true);
            d.cBtn[1]->click();
        });
        Choose(*w.main, ToolsOp::ConvertToPattern);
        AppState& s = w.env.state;
        EXPECT_EQ(w.main->View().State().swatchLists[1], nullptr);
        ASSERT_TRUE(s.work.pattern.IsConverted()) << code;
        EXPECT_EQ(s.work.pattern.PaletteCode, QLatin1String(code));
        EXPECT_EQ(s.work.pattern.PaletteName, QLatin1String(name));
        // One thread record per colour of the reduced picture.
        EXPECT_EQ(s.work.pattern.ColourCount, colours);
        EXPECT_GT(List(*w.main, "cD0Pal")->count(), 0);
        EXPECT_EQ(s.work.model.ThreadCount(), List(*w.main, "cD0Pal")->count());
        EXPECT_EQ(s.work.model.PatternWidth, 160);
        EXPECT_EQ(s.work.stepCounter, 2);
        std::int64_t stitches = 0;
        for (int i = 0; i < s.work.pattern.ColourCount; ++i)
            stitches += s.work.pattern.Threads[std::size_t(i)].StitchCount;
        // The stitch counts add up to every pixel: 160 × 100 = 16000.
        EXPECT_EQ(stitches, 160 * 100);
        // Every stitch is a thread of the model, and the picture shows it in the thread's colour.
        for (int y = 1; y <= 100; ++y)
            for (int x = 1; x <= 160; ++x) {
                // Model cells use 1-based coordinates, and every cell must name a thread of index
                // 1 or higher.
                const int t = s.work.model.Cell(x, y).b[0];
                ASSERT_GE(t, 1);
                // Thread colours are stored with red and blue swapped relative to the picture's
                // pixels.
                ASSERT_EQ(SwapRedBlue(std::uint32_t(s.work.model.Threads[std::size_t(t)].Colours[0])),
                          s.work.picture.At(x, y));
            }

        // Save pattern as: the file reads back as the model and the information.
        const QString path = w.env.Root() + QStringLiteral("/pattern.uxs");
        // The queued answer stands in for the save dialog.
        w.env.files.answers = {path};
        Choose(*w.main, FileOp::SavePatternAs);
        PatternFileContents f;
        QString why;
        // `why` receives the parse failure, so the message says why the file was rejected.
        ASSERT_TRUE(ParsePatternFile(ReadFile(path), f, &why)) << why.toStdString();
        EXPECT_EQ(f.width, 160);
        EXPECT_EQ(f.height, 100);
        EXPECT_EQ(f.threads, s.work.model.Threads);
        EXPECT_EQ(f.texts[2], QStringLiteral("My cross-stitch pattern"));
        // The notes start with the program's name and version, followed by a CRLF line break.
        EXPECT_TRUE(f.texts[5].startsWith(QStringLiteral(u"Pattern made with «Brindlewax Pic v") +
                                          QLatin1String(ProgramVersionText) + QStringLiteral(u"»\r\n")));
        EXPECT_EQ(f.threads[1].PaletteCodes[0], QLatin1String(code));
        // The file's cells are row by row, 160 to a row: index i is cell (i % 160 + 1, i / 160 +
        // 1), so i = 161 is (2, 2).
        for (std::size_t i = 0; i < f.cells.size(); ++i)
            ASSERT_EQ(f.cells[i], s.work.model.Cell(int(i % 160) + 1, int(i / 160) + 1));

        // Undo returns to the reduced picture.
        Choose(*w.main, ToolsOp::Undo);
        // Undo drops the conversion and returns to step 1, the reduced picture.
        EXPECT_FALSE(s.work.pattern.IsConverted());
        EXPECT_EQ(s.work.picture, reduced);
        EXPECT_EQ(s.work.stepCounter, 1);
        // Redo brings the pattern back and rebuilds the model.
        Choose(*w.main, ToolsOp::Redo);
        // Redo restores the pattern and rebuilds the model and the thread list.
        EXPECT_TRUE(s.work.pattern.IsConverted());
        EXPECT_EQ(s.work.model.ThreadCount(), List(*w.main, "cD0Pal")->count());
    }
}

TEST(ConvertWindows, ConversionRefusesLargeOrColourfulPictures) {
    struct Case {
        int w, h;
        int message;
    };
    // Each case names the one message expected for its picture.
    const Case cases[] = {{1000, 10, MsgPictureTooLarge}, {200, 100, MsgTooManyColours}};
    for (const Case& c : cases) {
        Window w;
        w.Open(Photo(c.w, c.h), "big.bmp");
        bool shown = false;
        // Any dialog at all would set `shown`; both pictures must be refused before a dialog
        // opens.
        w.env.services.showModal = [&shown](QDialog&) {
            shown = true;
            return 0;
        };
        const PixelBuffer before = w.env.state.work.picture;
        Choose(*w.main, ToolsOp::ConvertToPattern);
        EXPECT_FALSE(shown);
        EXPECT_EQ(w.Messages(), std::vector<int>{c.message});
        // A refused conversion leaves the picture, the pattern and the step counter as they were.
        EXPECT_EQ(w.env.state.work.picture, before);
        EXPECT_EQ(w.env.state.work.pattern.ColourCount, 0);
        EXPECT_EQ(w.env.state.work.stepCounter, 0);
    }
}

TEST(ConvertWindows, QuitKeepsThePaletteButConvertsNothing) {
    Window w;
    PixelBuffer few(20, 10, 0x204060);
    few.At(3, 3) = BackgroundMarker;
    QImage image(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) image.setPixel(x, y, 0xFF000000 | few.At0(x, y));
    w.Open(image, "few.bmp");
    // Opened as a photo, the marker's colour comes in as white; whatever came in stays as it is.
    const PixelBuffer opened = w.env.state.work.picture;
    w.Next<PtnConv>([](PtnConv& d) {
        // Picks a palette, then Quit.
        d.cPal->setCurrentRow(RowOf(d.cPal, "Madeira Stranded Cotton"));
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    // The palette choice is kept in the pattern even though Quit converts nothing.
    EXPECT_EQ(w.env.state.work.pattern.PaletteCode, QStringLiteral("MAD"));
    EXPECT_EQ(w.env.state.work.pattern.PaletteName, QStringLiteral("Madeira Stranded Cotton"));
    EXPECT_FALSE(w.env.state.work.pattern.IsConverted());
    EXPECT_EQ(w.env.state.work.picture, opened);
    EXPECT_EQ(w.env.state.work.stepCounter, 0);
}

TEST(ConvertWindows, AnUnusablePaletteIsReportedAndCannotBeApplied) {
    Window w;
    w.Open(QImage(QSize(10, 10), QImage::Format_RGB32), "black.bmp");
    // Written before the dialog opens, so the palette list includes this file.
    WriteFile(w.env.program + QStringLiteral("/Palettes/BAD.plx"), QByteArray("BAD\x07"
                                                                              "Damaged\x00\x00\x00\x00\x05\x00",
                                                                              17));
    w.Next<PtnConv>([](PtnConv& d) {
        d.cPal->setCurrentRow(RowOf(d.cPal, "Damaged"));
        // An unusable palette lists no threads and disables Apply.
        EXPECT_FALSE(d.cBtn[1]->isEnabled());
        EXPECT_EQ(d.cFls->count(), 0);
        d.cBtn[1]->click();  // disabled: nothing happens
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    EXPECT_EQ(w.Messages(), std::vector<int>{MsgPaletteUnusable});
    // The message names the palette.
    EXPECT_TRUE(w.env.prompter.asked[0].text.contains(QStringLiteral("Damaged")));
    EXPECT_FALSE(w.env.state.work.pattern.IsConverted());
}

TEST(ConvertWindows, ColoursOnOneThreadMakeOneRowAndOneRecord) {
    Window w;
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : x < 8 ? qRgb(1, 1, 1) : qRgb(255, 255, 255));
    w.Open(image, "two.bmp");
    w.Next<PtnConv>([](PtnConv& d) {
        d.cPal->setCurrentRow(RowOf(d.cPal, "DMC Stranded Cotton"));
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    AppState& s = w.env.state;
    // Three colours in the picture, but the two blacks share one thread, so there are 2 threads
    // and 2 list rows.
    EXPECT_EQ(s.work.pattern.ColourCount, 3);
    ASSERT_EQ(List(*w.main, "cD0Pal")->count(), 2);  // after the redraw too
    EXPECT_EQ(List(*w.main, "cD0Pal")->item(0)->text(), QStringLiteral("310\tBlack"));
    ASSERT_EQ(s.work.model.ThreadCount(), 2);
    // Cells (1,1) and (5,1), one from each black, share thread 1; the white at (9,1) is thread 2.
    EXPECT_EQ(s.work.model.Cell(1, 1).b[0], 1);
    EXPECT_EQ(s.work.model.Cell(5, 1).b[0], 1);
    EXPECT_EQ(s.work.model.Cell(9, 1).b[0], 2);
}

TEST(ConvertWindows, AReloadedPatternProjectRebuildsTheModel) {
    Window w;
    const QString photo = w.env.Root() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(Photo(200, 120).save(photo, "JPG", 90));
    const QString project = w.env.Root() + QStringLiteral("/photo.bwp");
    // Builds the pattern file and the project with the batch command, then reloads the project in
    // the window.
    const CommandResult r = RunBwpic({QStringLiteral("auto"), photo, w.env.Root() + QStringLiteral("/photo.uxs"),
                                      QStringLiteral("--colours=9"), QStringLiteral("--project"), project});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    w.env.files.answers = {project};
    Choose(*w.main, FileOp::ReloadProject);
    AppState& s = w.env.state;
    ASSERT_TRUE(s.work.pattern.IsConverted());
    // The batch command turned the 200-wide photo into a 100-wide picture.
    EXPECT_EQ(s.work.picture.width, 100);
    ASSERT_GT(List(*w.main, "cD0Pal")->count(), 0);
    EXPECT_EQ(s.work.model.ThreadCount(), List(*w.main, "cD0Pal")->count());
    EXPECT_EQ(s.work.model.PatternWidth, 100);
    for (int y = 1; y <= s.work.picture.height; ++y)
        for (int x = 1; x <= s.work.picture.width; ++x) {
            const int t = s.work.model.Cell(x, y).b[0];
            ASSERT_GE(t, 1);
            // As after a conversion in the window, every cell's thread matches its picture pixel.
            ASSERT_EQ(SwapRedBlue(std::uint32_t(s.work.model.Threads[std::size_t(t)].Colours[0])),
                      s.work.picture.At(x, y));
        }
    // The project's pattern file and the one saved from the reloaded work hold the same stitches.
    w.env.files.answers = {w.env.Root() + QStringLiteral("/again.uxs")};
    Choose(*w.main, FileOp::SavePatternAs);
    PatternFileContents a, b;
    ASSERT_TRUE(ParsePatternFile(ReadFile(w.env.Root() + QStringLiteral("/photo.uxs")), a));
    ASSERT_TRUE(ParsePatternFile(ReadFile(w.env.Root() + QStringLiteral("/again.uxs")), b));
    // The stitches and threads from the batch file match those saved from the reloaded work.
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.threads, b.threads);
}

namespace {

// Black and a near black, which share one DMC thread, and white.
QImage NearBlacks() {
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : x < 8 ? qRgb(1, 1, 1) : qRgb(255, 255, 255));
    return image;
}

}  // namespace

// The nearest road puts the two blacks on one thread; the distinct road gives each colour a
// thread of its own, the preview already showing them.
TEST(ConvertWindows, DistinctThreadsKeepCollidingColoursApart) {
    struct Case {
        bool distinct;
        int threads;
    };
    // The nearest road merges the two blacks into 2 threads; the distinct road keeps all 3 apart.
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        Window w;
        w.Open(NearBlacks(), "three.bmp");
        AppState& s = w.env.state;
        s.settings.conversionPreview = true;
        w.Next<PtnConv>([&](PtnConv& d) {
            EXPECT_FALSE(d.cDst->isChecked());
            d.cPal->setCurrentRow(RowOf(d.cPal, "DMC Stranded Cotton"));
            // Clicking toggles the box, which starts unchecked.
            if (c.distinct) d.cDst->click();
            // The preview already shows the thread count before Apply.
            EXPECT_EQ(CountColours(d.PreviewPicture()), c.threads);
            d.cBtn[1]->click();
            // Read after Apply, the road reports the box's final state.
            EXPECT_EQ(d.Road(), c.distinct ? ConversionRoad::DistinctThreads : ConversionRoad::NearestThreads);
        });
        Choose(*w.main, ToolsOp::ConvertToPattern);
        EXPECT_EQ(s.settings.conversionDistinct, c.distinct);
        ASSERT_TRUE(s.work.pattern.IsConverted()) << c.distinct;
        EXPECT_EQ(s.work.pattern.PaletteCode, QStringLiteral("DMC"));
        EXPECT_EQ(CountColours(s.work.picture), c.threads);
        EXPECT_EQ(s.work.model.ThreadCount(), c.threads);
        EXPECT_EQ(List(*w.main, "cD0Pal")->count(), c.threads);
        // One step: the picture had no more colours than the palette has threads.
        EXPECT_EQ(s.work.stepCounter, 1);
        std::int64_t stitches = 0;
        for (int i = 0; i < s.work.pattern.ColourCount; ++i)
            stitches += s.work.pattern.Threads[std::size_t(i)].StitchCount;
        // Every one of the 12 × 8 pixels is counted under a thread.
        EXPECT_EQ(stitches, 12 * 8);
        for (int y = 1; y <= 8; ++y)
            for (int x = 1; x <= 12; ++x) {
                const int t = s.work.model.Cell(x, y).b[0];
                ASSERT_GE(t, 1);
                ASSERT_EQ(SwapRedBlue(std::uint32_t(s.work.model.Threads[std::size_t(t)].Colours[0])),
                          s.work.picture.At(x, y));
            }
        Choose(*w.main, ToolsOp::Undo);
        // One Undo returns to the three colours of the picture as opened.
        EXPECT_EQ(CountColours(s.work.picture), 3);
    }
}

// The box follows the configuration and changes it, also when the dialog is left with Quit; its
// caption toggles it too.
TEST(ConvertWindows, TheDistinctBoxIsKeptAcrossOpenings) {
    Window w;
    w.Open(NearBlacks(), "three.bmp");
    w.Next<PtnConv>([](PtnConv& d) {
        EXPECT_FALSE(d.cDst->isChecked());
        // A left-button release on the caption label `eDst` toggles the box.
        const QPointF at(3, 3);
        QMouseEvent release(QEvent::MouseButtonRelease, at, d.eDst->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(d.eDst, &release);
        EXPECT_TRUE(d.cDst->isChecked());
        // The box's state is kept in the settings even though Quit is used.
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    EXPECT_TRUE(w.env.state.settings.conversionDistinct);
    bool seen = false;
    // `seen` proves the second dialog really opened and ran its checks.
    w.Next<PtnConv>([&seen](PtnConv& d) {
        seen = true;
        EXPECT_TRUE(d.cDst->isChecked());
        d.cBtn[0]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(w.env.state.work.pattern.IsConverted());
}

// A palette with fewer threads of distinct colour than the picture has colours gives as many
// threads as it has: the picture is first reduced onto them (a step of its own), then converted.
TEST(ConvertWindows, DistinctThreadsAreCappedByThePalette) {
    Window w;
    w.Open(NearBlacks(), "three.bmp");
    // Code, name, no key texts, three threads: tagged reference, name, colour.
    const char raw[] =
        "TWO\x03"
        "Two\x00\x00\x00\x00\x03\x00"
        "\xC1"
        "1\x05"
        "Black\x00\x00\x00\x00"
        "\xC1"
        "2\x05"
        "White\xFF\xFF\xFF\x00"
        "\xC1"
        "3\x06"
        "Black2\x00\x00\x00\x00";  // black again: not distinct
    // `sizeof raw - 1` drops the NUL that ends the literal; the explicit length keeps the embedded
    // zero bytes.
    const QByteArray bytes(raw, sizeof raw - 1);
    WriteFile(w.env.program + QStringLiteral("/Palettes/TWO.plx"), bytes);
    AppState& s = w.env.state;
    // Turns the distinct road on from the settings, so the dialog opens with it.
    s.settings.conversionDistinct = true;
    w.Next<PtnConv>([](PtnConv& d) {
        d.cPal->setCurrentRow(RowOf(d.cPal, "Two"));
        ASSERT_EQ(d.Palette().Count(), 3);
        // Three threads, but only two distinct colours.
        EXPECT_EQ(d.DistinctCount(), 2);
        d.cBtn[1]->click();
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    // Being capped by the palette is not reported with a message.
    EXPECT_TRUE(w.Messages().empty());
    ASSERT_TRUE(s.work.pattern.IsConverted());
    EXPECT_EQ(s.work.pattern.PaletteCode, QStringLiteral("TWO"));
    EXPECT_EQ(CountColours(s.work.picture), 2);
    EXPECT_EQ(s.work.model.ThreadCount(), 2);
    EXPECT_EQ(List(*w.main, "cD0Pal")->count(), 2);
    // Two steps: the reduction onto two colours, then the conversion.
    EXPECT_EQ(s.work.stepCounter, 2);
}

TEST(ConvertWindows, ConversionDialogFromTheKeyboard) {
    Window w;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(0xFF204060);
    w.Open(image, "few.bmp");
    // Sends the key to whichever widget has focus at that moment.
    const auto press = [](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    std::vector<QString> chain;
    w.Next<PtnConv>([&](PtnConv& d) {
        // The hook runs without a real modal loop, so the dialog is shown and activated by hand;
        // focus and Tab only work in the active window.
        d.show();
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        // Processes events up to 50 times while waiting for the window to become active.
        for (int i = 0; i < 50 && !d.isActiveWindow(); ++i) QCoreApplication::processEvents();
        // Quit has focus at first.
        EXPECT_EQ(QApplication::focusWidget(), d.cBtn[0]);
        // Records where each of six Tabs lands.
        for (int i = 0; i < 6; ++i) {
            press(Qt::Key_Tab);
            chain.push_back(QApplication::focusWidget()->objectName());
        }
        // Enter from the palette list converts.
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.cPal);
        // Return from the palette list presses Apply.
        press(Qt::Key_Return);
    });
    Choose(*w.main, ToolsOp::ConvertToPattern);
    const std::vector<QString> expected{u"cPal"_qs, u"cFls"_qs, u"cOpt0"_qs, u"cDst"_qs, u"cBtn1"_qs, u"cBtn0"_qs};
    EXPECT_EQ(chain, expected);
    EXPECT_TRUE(w.env.state.work.pattern.IsConverted());
}
