/*
 * Checks the main window's picture view on a main window started from a test environment. It
 * covers loading a picture, zoom, the frame, grid and thread list of a converted pattern, the
 * cross hair and magnifying glass, the progress bar, menu availability and window layout. The View
 * fixture shows the window and puts a picture or converted pattern straight into the shared
 * application state, then calls RedrawView, because setting the state alone draws nothing. Mouse,
 * enter and leave events are sent synchronously, so each check reads the state right after the
 * event. Pixel checks compare drawn images with the source picture or with images held in the view
 * state.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/Look.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"
#include "ui/main/ViewGeometry.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds a test picture whose red rises with x and green with y, with blue fixed at 0x40.
// Coordinates run from 1 to w and 1 to h. For Gradient(200, 100), At(1, 1) has red 1 and green 2,
// and At(200, 100) has red and green 255, so opposite corners can be told apart.
PixelBuffer Gradient(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            p.At(x, y) = static_cast<PixelColour>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x40);
    return p;
}

// Adds an opaque alpha byte so a PixelColour can be compared with QImage::pixel, which returns
// alpha 0xFF for an RGB32 image. The comparisons rely on red, green and blue sharing QRgb's byte
// order.
QRgb Rgb(PixelColour c) { return 0xFF000000u | c; }

// The main window shown on the offscreen screen, with a picture put in place as the picture
// commands leave it.
struct View {
    // Declared before main so the environment is built when StartMain runs in main's initializer.
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    View() {
        // Showing and processing events lets the layout size the client area before any test
        // measures geometry.
        main->show();
        QApplication::processEvents();
    }
    // Puts a picture into the work state directly and redraws. The path must be non-empty for the
    // view to be shown, as NoPictureHidesTheViewAndTheToolsMenu checks. The cD0Lgo label is hidden
    // first, as the picture commands leave it.
    void Load(PixelBuffer picture, const char* path = "<fil>") {
        env.state.work.picture = std::move(picture);
        env.state.work.picturePath = QLatin1String(path);
        Label(*main, "cD0Lgo")->hide();
        main->View().RedrawView();
    }
    // Marks the pattern converted with Converted = -1, the value the menu table treats as
    // converted. Thread i gets reference 300 + i, name Thread i and colour 0x102030 + i *
    // 0x050403, so thread 1 is 0x152433. Call it before Load, because Load's redraw builds the
    // thread list and legends from this state.
    void Convert(int threads, const char* palette = "DMC Stranded Cotton") {
        PatternState& p = env.state.work.pattern;
        p.Converted = -1;
        p.PaletteName = QLatin1String(palette);
        p.ColourCount = static_cast<std::int16_t>(threads);
        // The same threads in the pattern model (record 0 is the fabric).
        PatternModel& model = env.state.work.model;
        // threads + 1 records: Convert(3) gives four, with record 0 left default.
        model.Threads.assign(static_cast<std::size_t>(threads) + 1, PatternThread{});
        for (int i = 0; i < threads; ++i) {
            p.Threads[i].Reference = QString::number(300 + i);
            p.Threads[i].Name = QStringLiteral("Thread %1").arg(i);
            p.Threads[i].ThreadColour = static_cast<WindowColour>(0x102030 + i * 0x050403);
            PatternThread& t = model.Threads[static_cast<std::size_t>(i) + 1];
            t.References[0] = p.Threads[i].Reference;
            t.Names[0] = p.Threads[i].Name;
            t.Colours[0] = static_cast<std::int32_t>(p.Threads[i].ThreadColour);
        }
    }
    // The area the view may fill, in client coordinates. It keeps 20 px margins left, top and
    // bottom; on the right it keeps 240 px when the glass is on or the pattern is converted, else
    // 20. QRect's corner points are inclusive, hence the -1: an 800 x 600 client with the glass
    // gives (20, 20)-(559, 579), which is 540 x 560.
    QRect Available() const {
        const int cw = Find<QWidget>(*main, "client")->width(), ch = Find<QWidget>(*main, "client")->height();
        const int right = env.state.settings.magnifyingGlass || env.state.work.pattern.IsConverted() ? 240 : 20;
        return QRect(QPoint(20, 20), QPoint(cw - right - 1, ch - 20 - 1));
    }
    void Move(QWidget* w, QPointF at) {
        // sendEvent delivers at once, so the caller can check the state on the next line.
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A left-button press then release at the same point, with no processEvents between them.
    void Click(QWidget* w, QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

}  // namespace

TEST(MainView, APictureIsShownFittedAndCentredWithItsLegend) {
    View v;
    // Before any picture is loaded the view label is hidden.
    EXPECT_TRUE(Label(*v.main, "cD0Prv1")->isHidden());
    v.Load(Gradient(200, 100));
    QLabel* view = Label(*v.main, "cD0Prv1");
    ASSERT_FALSE(view->isHidden());
    EXPECT_TRUE(Menu(*v.main, "m_Tools")->menuAction()->isVisible());
    const QRect area = v.Available(), r = view->geometry();
    EXPECT_TRUE(area.contains(r)) << "view outside the available area";
    // Extents touches the area on one side and is centred on both axes.
    EXPECT_TRUE(std::abs(r.width() - area.width()) <= 1 || std::abs(r.height() - area.height()) <= 1);
    EXPECT_LE(std::abs((r.left() - area.left()) - (area.right() - r.right())), 1);
    EXPECT_LE(std::abs((r.top() - area.top()) - (area.bottom() - r.bottom())), 1);
    // A 200 x 100 picture keeps its 2:1 aspect within rounding.
    EXPECT_NEAR(r.width(), 2 * r.height(), 2);
    // The corners of the view are the corners of the picture.
    const QImage& shown = v.main->View().State().view;
    // View pixel (0, 0) is picture pixel (1, 1): the picture is 1-based, the image 0-based.
    EXPECT_EQ(shown.pixel(0, 0), Rgb(v.env.state.work.picture.At(1, 1)));
    EXPECT_EQ(shown.pixel(r.width() - 1, r.height() - 1), Rgb(v.env.state.work.picture.At(200, 100)));
    // The display scale is the shown width over the picture width.
    EXPECT_FLOAT_EQ(v.main->View().State().DisplayScale, r.width() / 200.0f);
    // The legend names the size and sits centred under the view.
    QLabel* legend = Label(*v.main, "eD0Lgd1");
    EXPECT_FALSE(legend->isHidden());
    // The legend text comes from catalog entry 0x2004 with the width and height as arguments.
    EXPECT_EQ(legend->text(), v.env.state.catalog.LookupText(0x2004, {QStringLiteral("200"), QStringLiteral("100")}));
    EXPECT_TRUE(legend->text().contains(QStringLiteral("200")));
    EXPECT_LE(std::abs(legend->geometry().center().x() - r.center().x()), 1);
    // Leaves a two-pixel gap. bottom() is inclusive, so bottom() + 1 is the first row below the
    // view.
    EXPECT_EQ(legend->y(), r.bottom() + 1 + 2);
    // Not converted: no palette panel, frame chooser or palette legend.
    EXPECT_TRUE(Label(*v.main, "cD0Prv2")->isHidden());
    EXPECT_TRUE(Label(*v.main, "cD0Frm")->isHidden());
    EXPECT_TRUE(Label(*v.main, "eD0Lgd0")->isHidden());
}

// A window shown wider than the screen is brought back by the layout; a redraw before the event
// loop runs again draws the view for the client area as it now is, not as it was before.
TEST(MainView, TheViewFitsTheClientAreaOfAWindowBroughtBackOnTheScreen) {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    const QSize screen = main->screen()->availableGeometry().size();
    // Made 300 px wider than the available screen, so the layout has to bring the window back.
    main->resize(screen.width() + 300, main->height());
    main->show();
    env.state.work.picture = Gradient(80, 100);
    env.state.work.picturePath = QStringLiteral("<fil>");
    // No processEvents runs between show and RedrawView, so the assertions read geometry as
    // RedrawView left it.
    main->View().RedrawView();
    QWidget* client = Find<QWidget>(*main, "client");
    ASSERT_LE(main->width(), screen.width());
    EXPECT_EQ(client->width(), main->width());
    // Right of the view: the column of the glass (3300 twips).
    const QRect view = Label(*main, "cD0Prv1")->geometry();
    // 220 px is the 200 px glass plus its 20 px margin, matching the glass geometry checked in the
    // resize test.
    EXPECT_LE(view.right(), client->width() - 220) << view.x() << " + " << view.width();
}

TEST(MainView, ZoomModes) {
    View v;
    v.Load(Gradient(60, 40));
    const QRect extents = Label(*v.main, "cD0Prv1")->geometry();
    // Choosing the item stores the zoom index in settings, and the checked states of the zoom
    // items follow it.
    Choose(*v.main, QStringLiteral("m_Zoom(3)"));
    EXPECT_EQ(v.env.state.settings.displayZoom, 3);
    EXPECT_TRUE(Item(*v.main, QStringLiteral("m_Zoom(3)"))->isChecked());
    EXPECT_FALSE(Item(*v.main, QStringLiteral("m_Zoom(0)"))->isChecked());
    EXPECT_EQ(Label(*v.main, "cD0Prv1")->size(), QSize(120, 80));  // a small picture at twice its size
    EXPECT_LE((Label(*v.main, "cD0Prv1")->geometry().center() - extents.center()).manhattanLength(), 1);
    Choose(*v.main, QStringLiteral("m_Zoom(2)"));
    // m_Zoom(2) gives 1.5 times: 60 x 40 becomes 90 x 60.
    EXPECT_EQ(Label(*v.main, "cD0Prv1")->size(), QSize(90, 60));

    // Larger than the area: 100% is Extents.
    v.Load(Gradient(3000, 2000));
    Choose(*v.main, QStringLiteral("m_Zoom(0)"));
    const QRect fitted = Label(*v.main, "cD0Prv1")->geometry();
    Choose(*v.main, QStringLiteral("m_Zoom(1)"));
    // On a picture larger than the area, Zoom(1) gives the same geometry as the fitted mode, so
    // the scale stays below 1.
    EXPECT_EQ(Label(*v.main, "cD0Prv1")->geometry(), fitted);
    EXPECT_LT(v.main->View().State().DisplayScale, 1.0f);
}

TEST(MainView, NoPictureHidesTheViewAndTheToolsMenu) {
    View v;
    v.Load(Gradient(20, 20));
    // Only the path is cleared and the picture stays, so the path alone decides whether a picture
    // is shown.
    v.env.state.work.picturePath.clear();
    v.main->View().RedrawView();
    EXPECT_TRUE(Label(*v.main, "cD0Prv1")->isHidden());
    EXPECT_TRUE(Label(*v.main, "eD0Lgd1")->isHidden());
    EXPECT_FALSE(Menu(*v.main, "m_Tools")->menuAction()->isVisible());
}

TEST(MainView, AConvertedPatternHasFrameGridThreadListAndLegends) {
    View v;
    v.Convert(3, "Anchor & Co");
    // An all-white picture, so any non-white pixel inside it comes from the grid.
    PixelBuffer white(40, 30, 0xFFFFFF);
    v.Load(white);
    Main& m = *v.main;
    const QImage& shown = m.View().State().view;
    // The frame's corner comes from the current tile; the picture starts inside the margins.
    EXPECT_EQ(shown.pixel(0, 0), m.View().State().frameTile.pixel(0, 0));
    // The view's top-right pixel matches column 150 of the 152 px wide tile.
    EXPECT_EQ(shown.pixel(shown.width() - 1, 0), m.View().State().frameTile.pixel(150, 0));
    // (27, 36) lies inside the margins the frame leaves, so it shows the white picture.
    EXPECT_EQ(shown.pixel(27, 36), qRgb(255, 255, 255));
    // The grid's first line (a tenth line) is black; without the grid it is the picture.
    const int mid = shown.height() / 2 + 1;
    EXPECT_EQ(shown.pixel(26, mid), qRgb(0, 0, 0));
    // The grid starts on, so choosing ShowGrid turns it off and the same pixel then shows the
    // picture.
    Choose(m, OptionOpt::ShowGrid);
    EXPECT_EQ(m.View().State().view.pixel(26, mid), qRgb(255, 255, 255));

    EXPECT_FALSE(Label(m, "cD0Prv2")->isHidden());
    EXPECT_FALSE(Label(m, "cD0Frm")->isHidden());
    EXPECT_EQ(Label(m, "eD0Lgd0")->text(), QStringLiteral("Anchor & Co"));
    EXPECT_FALSE(Label(m, "eD0Lgd0")->isHidden());
    // Catalog entry 0x2005 takes width, height and thread count.
    EXPECT_EQ(
        Label(m, "eD0Lgd1")->text(),
        v.env.state.catalog.LookupText(0x2005, {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("3")}));
    ASSERT_EQ(List(m, "cD0Pal")->count(), 3);
    EXPECT_EQ(List(m, "cD0Pal")->item(1)->text(), QStringLiteral("301\tThread 1"));
    EXPECT_EQ(List(m, "cD0Pal")->item(1)->data(ThreadColourRole).toLongLong(), 0x102030 + 0x050403);
    EXPECT_EQ(m.View().State().paletteRows, 3);
    // 13 px per row plus 4, so three rows give 43.
    EXPECT_EQ(List(m, "cD0Pal")->height(), 3 * 13 + 4);
    // The panel sits under the glass, the chooser at the bottom of the column.
    EXPECT_EQ(Label(m, "cD0Prv2")->y(), Label(m, "cD0Gls")->y() + 220);
    // The chooser uses the same 20 px bottom margin as Available, and bottom() is inclusive.
    EXPECT_EQ(Label(m, "cD0Frm")->geometry().bottom(), Find<QWidget>(m, "client")->height() - 20 - 1);

    // A redraw keeps the selected thread.
    List(m, "cD0Pal")->setCurrentRow(2);
    m.View().RedrawView();
    EXPECT_EQ(List(m, "cD0Pal")->currentRow(), 2);
}

TEST(MainView, TheLegendAndThePalettePanelCountThreadsNotPictureColours) {
    View v;
    v.Convert(3);
    // Two of the three picture colours were given the same thread: the model has two.
    PatternState& p = v.env.state.work.pattern;
    // Thread 2 now repeats thread 1 while ColourCount stays 3.
    p.Threads[2].Reference = p.Threads[1].Reference;
    p.Threads[2].Name = p.Threads[1].Name;
    // Keeps the fabric plus two threads. The legend and panel must follow this count, not
    // ColourCount.
    v.env.state.work.model.Threads.resize(3);
    v.Load(PixelBuffer(40, 30, 0xFFFFFF));
    EXPECT_EQ(
        Label(*v.main, "eD0Lgd1")->text(),
        v.env.state.catalog.LookupText(0x2005, {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("2")}));
    // The panel is as tall as the rows of the list, with no empty row under them.
    EXPECT_EQ(List(*v.main, "cD0Pal")->count(), 2);
    EXPECT_EQ(v.main->View().State().paletteRows, 2);
    // 2 * 13 + 4 = 30.
    EXPECT_EQ(Label(*v.main, "cD0Prv2")->height(), 2 * 13 + 4);
}

TEST(MainView, ChoosingAFrame) {
    View v;
    v.Convert(2);
    v.Load(Gradient(40, 30));
    Main& m = *v.main;
    // cacheKey changes when the image is redrawn, so an equal key later means no redraw happened.
    const qint64 before = m.View().State().view.cacheKey();
    // Kept so pointer identity can show that the list was not rebuilt.
    const QListWidgetItem* firstRow = List(m, "cD0Pal")->item(0);
    const QSize chooser = Label(m, "cD0Frm")->size();

    // The frame that is current: nothing changes and the work stays saved.
    v.Click(Label(m, "cD0Frm"), QPointF(2, 2));
    EXPECT_EQ(v.env.state.settings.currentFrame, 0);
    EXPECT_TRUE(v.env.state.work.saved);
    EXPECT_EQ(m.View().State().view.cacheKey(), before);

    // The second row's third frame: 8.
    v.Click(Label(m, "cD0Frm"), QPointF(chooser.width() * 2.5 / 6, chooser.height() * 0.75));
    EXPECT_EQ(v.env.state.settings.currentFrame, 8);
    EXPECT_FALSE(v.env.state.work.saved);
    // Frame k is the 152 x 170 slice of the strip at x = k * 152.
    EXPECT_EQ(m.View().State().frameTile, m.View().State().frames.copy(8 * 152, 0, 152, 170));
    EXPECT_EQ(m.View().State().view.pixel(0, 0), m.View().State().frameTile.pixel(0, 0));
    EXPECT_EQ(List(m, "cD0Pal")->item(0), firstRow) << "a frame change does not rebuild the thread list";
    // skipListRefill is back to false once the frame change is done.
    EXPECT_FALSE(m.View().State().skipListRefill);
}

TEST(MainView, TheFrameStripIsProgramDataAndFallsBackToAPlainFrame) {
    {
        View v;
        // 1824 = 12 * 152: twelve tiles side by side.
        EXPECT_EQ(v.main->View().State().frames.size(), QSize(1824, 170));
        // Twelve different frames.
        for (int k = 1; k < 12; ++k)
            EXPECT_NE(v.main->View().State().frames.copy(k * 152, 0, 152, 170),
                      v.main->View().State().frames.copy(0, 0, 152, 170))
                << k;
    }
    WindowEnvironment env;
    // The strip is removed before StartMain, so currentFrame 5 has no tile to read. A 152 x 170
    // tile and a chooser pixmap must still be made.
    QFile::remove(env.program + QStringLiteral("/Tables/Frames.bmp"));
    env.state.settings.currentFrame = 5;
    auto main = env.StartMain();
    EXPECT_EQ(main->View().State().frameTile.size(), QSize(152, 170));
    EXPECT_FALSE(Label(*main, "cD0Frm")->pixmap().isNull());
}

TEST(MainView, PointerMovesDrawTheCrossHairAndTheGlassNeverThePicture) {
    View v;
    v.Load(Gradient(100, 80));
    Main& m = *v.main;
    QLabel* view = Label(m, "cD0Prv1");
    const QImage& shown = m.View().State().view;
    // The drawn image's key and bit pointer must both survive pointer moves, so moving redraws
    // nothing in the image.
    const qint64 picture = shown.cacheKey();
    const uchar* bits = shown.constBits();
    auto inverted = [](QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); };

    v.Move(view, QPointF(30, 20));
    EXPECT_EQ(m.View().State().crossX, 30);
    EXPECT_EQ(m.View().State().crossY, 20);
    EXPECT_EQ(m.View().State().view.cacheKey(), picture);
    EXPECT_EQ(m.View().State().view.constBits(), bits);
    // The view shows the inverted lines; where they cross the picture shows through.
    const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grabbed.pixel(30, 10), inverted(shown.pixel(30, 10)));
    EXPECT_EQ(grabbed.pixel(50, 20), inverted(shown.pixel(50, 20)));
    EXPECT_EQ(grabbed.pixel(30, 20), shown.pixel(30, 20));
    // (31, 21) lies on neither line.
    EXPECT_EQ(grabbed.pixel(31, 21), shown.pixel(31, 21));

    // The glass (4 times: a 50 px square from (5, -5)) shows the same, and the background above
    // the view.
    const QImage glass = m.View().State().glass;
    ASSERT_EQ(glass.size(), QSize(200, 200));
    // At factor 4, glass pixel (101, 60) maps to view (5 + 101 / 4, -5 + 60 / 4) = (30, 10). That
    // point is on the vertical line, hence inverted.
    EXPECT_EQ(glass.pixel(101, 60), inverted(shown.pixel(30, 10)));
    // (20, 60) maps to (10, 10), which is off both lines.
    EXPECT_EQ(glass.pixel(20, 60), shown.pixel(10, 10));
    // (20, 2) maps to y = -5, above the view, so it shows the client background.
    EXPECT_EQ(glass.pixel(20, 2), Find<QWidget>(m, "client")->palette().color(QPalette::Window).rgb());
    EXPECT_EQ(Label(m, "cD0Gls")->pixmap().toImage().convertToFormat(QImage::Format_RGB32).pixel(101, 60),
              glass.pixel(101, 60));

    // Without the cross hair the glass marks its centre with a small inverted cross.
    Choose(m, OptionOpt::CrossHair);
    EXPECT_EQ(m.View().State().crossX, -1);
    v.Move(view, QPointF(30, 20));
    EXPECT_EQ(m.View().State().crossX, -1);
    // Uses the same mapping: (93, 100) maps to (28, 20) inside the centre mark, and (80, 100) maps
    // to (25, 20) outside it.
    EXPECT_EQ(m.View().State().glass.pixel(93, 100), inverted(shown.pixel(5 + 93 / 4, -5 + 100 / 4)));
    EXPECT_EQ(m.View().State().glass.pixel(80, 100), shown.pixel(5 + 80 / 4, -5 + 100 / 4));
    EXPECT_EQ(m.View().State().view.cacheKey(), picture);

    // Leaving the view clears the glass and the cross hair.
    Choose(m, OptionOpt::CrossHair);
    // The cross hair was turned back on before this move, so Leave has one to clear.
    v.Move(view, QPointF(30, 20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(m.View().State().crossX, -1);
    EXPECT_EQ(m.View().State().glass.pixel(101, 60),
              Find<QWidget>(m, "client")->palette().color(QPalette::Window).rgb());
}

TEST(MainView, TheGlassOffersItsFactorsWhileThePointerIsOverIt) {
    View v;
    v.Load(Gradient(100, 80));
    Main& m = *v.main;
    EXPECT_TRUE(List(m, "cD0GLF")->isHidden());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Label(m, "cD0Gls"), &enter);
    // An Enter event on the glass label shows its list of factors.
    EXPECT_FALSE(List(m, "cD0GLF")->isHidden());
    List(m, "cD0GLF")->setCurrentRow(5);
    // setCurrentRow does not emit itemClicked, so the signal is emitted here. Row 5 gives
    // magnifyIndex 6.
    emit List(m, "cD0GLF")->itemClicked(List(m, "cD0GLF")->item(5));
    EXPECT_EQ(v.env.state.settings.magnifyIndex, 6);
    v.Move(Label(m, "cD0Prv1"), QPointF(10, 10));
    // A move over the view hides the list again.
    EXPECT_TRUE(List(m, "cD0GLF")->isHidden());
}

TEST(MainView, TheProgressBarRepaintsOnlyWhenItsWidthChanges) {
    View v;
    v.Load(Gradient(100, 80));
    Main& m = *v.main;
    QLabel* bar = Label(m, "cD0Bar1");
    ASSERT_TRUE(bar->isHidden());
    m.View().ShowProgress(0.5f);  // shows the bar, draws nothing yet
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->height(), 17);
    const int w = bar->width();
    // The second call at the same fraction draws the bar.
    m.View().ShowProgress(0.5f);
    const QImage half = bar->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // Row 8 of the 17 px bar is (255, 95, 95) left of the midpoint; row 0 has 160 less red.
    EXPECT_EQ(half.pixel(w / 2 - 2, 8), qRgb(255, 95, 95));
    EXPECT_EQ(half.pixel(w / 2 - 2, 0), qRgb(255 - 160, 95, 95));
    // Right of the midpoint the bar shows the client background.
    EXPECT_EQ(half.pixel(w / 2 + 2, 8), Find<QWidget>(m, "client")->palette().color(QPalette::Window).rgb());
    const qint64 key = bar->pixmap().cacheKey();
    // A tenth of a pixel leaves the filled width unchanged, so the pixmap keeps its key. With w =
    // 800, 400.1 px still fills 400 columns.
    m.View().ShowProgress(0.5f + 0.1f / w);
    EXPECT_EQ(bar->pixmap().cacheKey(), key);
    m.View().ShowProgress(1.0f);
    EXPECT_NE(bar->pixmap().cacheKey(), key);
    // A redraw hides the bar again.
    m.View().RedrawView();
    EXPECT_TRUE(bar->isHidden());
}

TEST(MainView, MenusFollowTheTable) {
    View v;
    Main& m = *v.main;
    // Each case sets part of the state, then lists actions expected to be enabled or visible.
    struct Case {
        const char* name;
        std::function<void(AppState&)> set;
        std::vector<std::pair<QAction*, bool>> enabled, visible;
    };
    // Cases are applied one after another to the same state with no reset, so each sees what
    // earlier cases set. Reordering them can change the results; for example, the converted case
    // runs with the 11 x 11 picture still in place.
    const Case cases[] = {
        {"from the clipboard",
         [](AppState& s) { s.work.picturePath = QStringLiteral("<clp>"); },
         {{Item(m, FileOp::SavePicture), false},
          {Item(m, FileOp::SavePictureAs), true},
          {Item(m, FileOp::CopyToClipboard), true}},
         {}},
        {"from a file",
         [](AppState& s) { s.work.picturePath = QStringLiteral("/pictures/cat.bmp"); },
         {{Item(m, FileOp::SavePicture), true}},
         {}},
        {"unnamed project",
         [](AppState& s) {
             s.work.projectPath = QStringLiteral("<prj>");
             s.work.saved = false;
         },
         {{Item(m, FileOp::SaveProject), false}, {Item(m, FileOp::SaveProjectAs), true}},
         {}},
        {"10 x 200",
         [](AppState& s) { s.work.picture = PixelBuffer(10, 200); },
         {{Item(m, ToolsOp::AdjustSize), false}},
         {}},
        {"11 x 11",
         [](AppState& s) { s.work.picture = PixelBuffer(11, 11); },
         {{Item(m, ToolsOp::AdjustSize), true}},
         {}},
        {"converted",
         [](AppState& s) { s.work.pattern.Converted = -1; },
         {{Item(m, FileOp::SavePatternAs), true}, {Item(m, FileOp::ViewAndPrint), true}},
         {{Item(m, ToolsOp::SeparatorPattern), true},
          {Item(m, ToolsOp::EditPattern), true},
          {Item(m, ToolsOp::EditInformation), true},
          {Item(m, ToolsOp::FoldRareThreads), true},
          {Item(m, ToolsOp::SeparatorSteps), false},
          {Item(m, ToolsOp::RemoveBackground), false},
          {Item(m, ToolsOp::ReduceColours), false},
          {Item(m, ToolsOp::SeparatorConvert), false},
          {Item(m, ToolsOp::ConvertToPattern), false},
          {Item(m, OptionOpt::ShowGrid), true}}},
        {"not converted",
         [](AppState& s) { s.work.pattern.Converted = 0; },
         {{Item(m, FileOp::SavePatternAs), false}},
         {{Item(m, ToolsOp::EditPattern), false},
          {Item(m, ToolsOp::FoldRareThreads), false},
          {Item(m, ToolsOp::RemoveBackground), true},
          {Item(m, ToolsOp::ConvertToPattern), true},
          {Item(m, OptionOpt::ShowGrid), false}}},
        {"after a step",
         [](AppState& s) { s.work.stepCounter = 1; },
         {{Item(m, ToolsOp::Undo), true}, {Item(m, HelpOp::DemoMode), true}, {Item(m, ToolsOp::Redo), false}},
         {}},
    };
    for (const Case& c : cases) {
        c.set(v.env.state);
        // The menus reflect the state only after UpdateAvailability is called.
        m.Menus().UpdateAvailability();
        for (auto [a, on] : c.enabled) EXPECT_EQ(a->isEnabled(), on) << c.name << ": " << a->objectName().toStdString();
        for (auto [a, on] : c.visible) EXPECT_EQ(a->isVisible(), on) << c.name << ": " << a->objectName().toStdString();
    }
    // Redo: the snapshot two steps on exists.
    WriteFile(v.env.state.folders.workFolder + QStringLiteral("/BrindlewaxPic3.bmp"), "BM");
    m.Menus().UpdateAvailability();
    EXPECT_TRUE(Item(m, ToolsOp::Redo)->isEnabled());
    // Get from clipboard: a bitmap on the clipboard.
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    m.Menus().UpdateAvailability();
    EXPECT_TRUE(Item(m, FileOp::GetFromClipboard)->isEnabled());
    // Putting text on the clipboard replaces the image, so Get from clipboard is disabled again.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    m.Menus().UpdateAvailability();
    EXPECT_FALSE(Item(m, FileOp::GetFromClipboard)->isEnabled());
}

TEST(MainView, TheTimerShowsTheGlassWithTheViewAndErasesTheCrossHairForOtherWindows) {
    View v;
    Main& m = *v.main;
    // UpdateAvailability stands in for the timer tick here.
    m.Menus().UpdateAvailability();
    EXPECT_TRUE(Label(m, "cD0Gls")->isHidden());  // no view yet
    v.Load(Gradient(50, 50));
    m.Menus().UpdateAvailability();
    EXPECT_FALSE(Label(m, "cD0Gls")->isHidden());
    // The glass starts on, so choosing this item turns it off.
    Choose(m, OptionOpt::MagnifyingGlass);  // glass off
    m.Menus().UpdateAvailability();
    EXPECT_TRUE(Label(m, "cD0Gls")->isHidden());

    v.Move(Label(m, "cD0Prv1"), QPointF(5, 5));
    ASSERT_EQ(m.View().State().crossX, 5);
    // Another top-level window becomes active, and the next tick erases the cross hair.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    m.Menus().UpdateAvailability();
    EXPECT_EQ(m.View().State().crossX, -1);
}

TEST(MainView, SwatchColumnOfTheThreadList) {
    View v;
    // Flat swatches show each thread's colour as it stands.
    v.env.state.settings.realisticView = false;
    v.Convert(40);
    v.Load(Gradient(40, 30));
    Main& m = *v.main;
    const int rows = m.View().State().paletteRows;
    // The list must scroll, so more than three rows are visible but fewer than all 40.
    ASSERT_GT(rows, 3);
    ASSERT_LT(rows, 40);
    const QImage& column = m.View().State().mainSwatches.column.image;
    auto shown = [&](int row) {
        // Reads column 10 one pixel into each 13 px row, and repacks the QRgb with red in the low
        // byte, the order the thread colours use.
        const QRgb p = column.pixel(10, row * 13 + 1);
        return static_cast<WindowColour>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
    };
    auto colour = [&](int item) { return v.env.state.work.pattern.Threads[item].ThreadColour; };

    // UpdateSwatches draws the strip for the rows currently visible.
    m.View().UpdateSwatches();
    EXPECT_EQ(shown(0), colour(0));
    EXPECT_EQ(shown(rows - 1), colour(rows - 1));
    EXPECT_EQ(Label(m, "cD0Prv2")->pixmap().toImage().convertToFormat(QImage::Format_RGB32).pixel(10, 1),
              column.pixel(10, 1));

    // With top row 1, strip row i shows thread i + 1.
    SetTopRow(List(m, "cD0Pal"), 1);
    m.View().UpdateSwatches();
    for (int i : {0, rows - 2, rows - 1}) EXPECT_EQ(shown(i), colour(i + 1)) << i;
    // Scrolled to the end: the top row is 40 - rows and the last row shows thread 39.
    SetTopRow(List(m, "cD0Pal"), 40 - rows);
    m.View().UpdateSwatches();
    EXPECT_EQ(shown(0), colour(40 - rows));
    EXPECT_EQ(shown(rows - 1), colour(39));

    // Clicking the swatch strip selects that row of the list, counted from its top row.
    v.Click(Label(m, "cD0Prv2"), QPointF(5, 2 * 13 + 3));
    // y = 29 falls in strip row 2. With rows = 10 the top row is 30, so the selection is 32.
    EXPECT_EQ(List(m, "cD0Pal")->currentRow(), 40 - rows + 2);
}

TEST(MainView, RealisticSwatchesInTheThreadList) {
    View v;
    v.Convert(6);
    v.Load(Gradient(40, 30));
    AppState& s = v.env.state;
    // Realistic swatches are on by default in this environment.
    ASSERT_TRUE(s.settings.realisticView);
    v.main->View().UpdateSwatches();
    const QImage& column = v.main->View().State().mainSwatches.column.image;
    for (int row : {0, 5}) {
        // Each row matches RenderThreadSwatch for its colour at two sample points, shifted down by
        // row * 13.
        const QImage swatch = RenderThreadSwatch(s, s.work.pattern.Threads[row].ThreadColour);
        for (QPoint p : {QPoint(3, 2), QPoint(20, 7)})
            EXPECT_EQ(column.pixel(p + QPoint(0, row * 13)), swatch.pixel(p)) << row;
    }
}

TEST(MainView, ClickingTheSwatchStripOfAnEmptyListSelectsNothing) {
    View v;
    v.Convert(0);
    v.Load(Gradient(40, 30));
    Main& m = *v.main;
    EXPECT_EQ(m.View().State().paletteRows, 0);
    v.Click(Label(m, "cD0Prv2"), QPointF(5, 3));
    // With no rows, the click selects nothing.
    EXPECT_EQ(List(m, "cD0Pal")->currentRow(), -1);
    // UpdateSwatches also runs with zero rows.
    m.View().UpdateSwatches();
}

TEST(MainView, KeepRowInViewScrollsTheListByOneRow) {
    View v;
    v.Convert(40);
    v.Load(Gradient(40, 30));
    Main& m = *v.main;
    const int rows = m.View().State().paletteRows;
    // Selecting the bottom visible row scrolls the list down one row, and selecting the row now at
    // the top scrolls it back up one.
    List(m, "cD0Pal")->setCurrentRow(rows - 1);  // the last fully visible row
    EXPECT_EQ(TopRow(List(m, "cD0Pal")), 1);
    List(m, "cD0Pal")->setCurrentRow(1);  // now the top row
    EXPECT_EQ(TopRow(List(m, "cD0Pal")), 0);
}

TEST(MainView, ResizingKeepsTheWindowWithinTheScreenAndLaysOutTheColumn) {
    View v;
    Main& m = *v.main;
    ScreenGeometry& screen = v.env.state.screen;
    // Screen values are in twips, 15 per pixel here, giving 760 x 560 px.
    screen.screenWidth = 760 * 15;
    screen.screenHeight = 560 * 15;
    screen.workArea = QRect(0, 0, 760 * 15, 560 * 15);
    m.move(300, 200);
    // Moved and sized beyond that screen; after processEvents the frame must lie inside 760 x 560.
    m.resize(900, 700);
    QApplication::processEvents();
    EXPECT_LE(m.frameGeometry().width(), 760);
    EXPECT_LE(m.frameGeometry().height(), 560);
    EXPECT_LE(m.frameGeometry().right(), 759);
    EXPECT_LE(m.frameGeometry().bottom(), 559);
    // The glass and the progress bar follow the client area.
    EXPECT_EQ(Label(m, "cD0Gls")->geometry(), QRect(Find<QWidget>(m, "client")->width() - 220, 20, 200, 200));
    EXPECT_EQ(Label(m, "cD0Bar1")->geometry(),
              QRect(0, Find<QWidget>(m, "client")->height() - 17, Find<QWidget>(m, "client")->width(), 17));
    // The gradient image is as wide as the client area.
    EXPECT_EQ(m.View().State().gradient.width(), Find<QWidget>(m, "client")->width());
}
