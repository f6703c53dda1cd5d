/*
 * Tests how the window is dressed: the textures in the program's Textures folder, the colour
 * overrides read from a texture's .txt description, the fallback to a plain window for broken
 * files, dialog backgrounds, copies of the background under a control, 3D frames, the welcome
 * panel, thread swatches and the SelTexture dialog. Each test builds a Shown, which starts and
 * shows the main window in a fresh WindowEnvironment after an optional callback has prepared files
 * or settings. The screenshot test runs only when BW_LOOK_SHOTS names a folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "model/look/WindowBackground.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/dialogs/SelTexture.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/OptionCommands.h"

using namespace bw;
using namespace bw::test;

namespace {

// Unlike the support helper of the same name, this one creates no folder and fails when the file
// cannot be opened; ASSERT_TRUE returns only from this helper, not from the test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Shown {
    WindowEnvironment env;
    std::unique_ptr<Main> main;
    // The callback runs before StartMain, so the files and settings it prepares are in place when
    // the window starts; processEvents lets the show and the resize be handled before any check.
    explicit Shown(const std::function<void(WindowEnvironment&)>& before = {}) {
        if (before) before(env);
        main = env.StartMain();
        main->resize(900, 650);
        main->show();
        QApplication::processEvents();
    }
    QString Textures() const { return env.program + QStringLiteral("/Textures"); }
    // The texture menu's items in menu order (item 0 is None).
    std::vector<QAction*> TextureItems() const {
        std::vector<QAction*> items;
        // Item 0 (None) is always added, even when it is null; the list ends at the first missing
        // index after 0, so a gap in the numbering ends it early.
        for (int i = 0;; ++i) {
            auto* a = main->findChild<QAction*>(QStringLiteral("m_Tex(%1)").arg(i));
            if (!a && i > 0) break;
            items.push_back(a);
        }
        return items;
    }
    int IndexOf(const QString& name) const {
        const auto items = TextureItems();
        // Starts at 1 to skip None; the name is matched against the action's data, not its text;
        // -1 means no match.
        for (std::size_t i = 1; i < items.size(); ++i)
            if (items[i]->data().toString() == name) return static_cast<int>(i);
        return -1;
    }
    // trigger goes through QAction's normal path, enabled check and checkable toggling included,
    // unlike Choose in Controls.
    void Choose(int index) { TextureItems()[static_cast<std::size_t>(index)]->trigger(); }
};

TEST(Look, EveryTextureOfTheMenuPaintsTheMainWindow) {
    Shown w;
    const auto items = w.TextureItems();
    ASSERT_GE(items.size(), 5u);  // None and at least four textures
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("m_Tex(0)"));
    for (std::size_t i = 1; i < items.size(); ++i) {
        w.Choose(static_cast<int>(i));
        EXPECT_EQ(w.env.state.settings.windowTexture, items[i]->data().toString());
        const QImage background = WindowBackgroundPicture(w.main.get());
        ASSERT_FALSE(background.isNull()) << items[i]->text().toStdString();
        EXPECT_EQ(background.size(), w.main->centralWidget()->size());
        // The stored average must be the one computed from the very picture the window paints.
        EXPECT_EQ(w.env.state.look.average, TextureAverage(background, QColor()));
        // Exactly one item is checked after each choice: the one just chosen.
        for (std::size_t j = 0; j < items.size(); ++j) EXPECT_EQ(items[j]->isChecked(), j == i);
    }
    // None: no background picture; the average is that of the plain window colour.
    const bool inColour = w.env.state.settings.inColour;
    w.Choose(0);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(WindowBackgroundPicture(w.main.get()).isNull());
    EXPECT_EQ(w.env.state.settings.inColour, inColour);
    EXPECT_EQ(w.env.state.look.description, TextureDescription());
    const QColor plain = QApplication::palette().color(QPalette::Window);
    EXPECT_EQ(w.env.state.look.average, TextureAverage(QImage(), plain));
    // The window background takes the texture average only in colour mode; otherwise it is the
    // plain system colour.
    EXPECT_EQ(WindowColours(w.env.state).background, inColour ? w.env.state.look.average : plain);
}

TEST(Look, DescriptionColoursDressTheControls) {
    Shown w([](WindowEnvironment& env) {
        // A texture's description is its file name plus ".txt". Keys are matched whatever their
        // case, a value that is not hex such as "zz" gives 0, and Method=1 selects StretchCutOut.
        WriteFile(env.program + QStringLiteral("/Textures/_Default.jpg.txt"),
                  "; my colours\nbackcolor = 203040\nFORECOLOR=zz\nMethod=1\n");
    });
    const AppState& s = w.env.state;
    EXPECT_TRUE(s.settings.inColour);
    EXPECT_EQ(s.look.description.method, PaintMethod::StretchCutOut);
    // Overrides: the background 0x203040 is red 40, green 30, blue 20; the text 0 is black.
    const QListWidget* list = List(*w.main, "cD0Pal");
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0x40, 0x30, 0x20));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 0, 0));
    // Menus keep the system's colours.
    EXPECT_FALSE(w.main->menuBar()->testAttribute(Qt::WA_SetPalette));
}

TEST(Look, BadTexturesLeaveAPlainWindow) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // An unreadable file, an empty file and a BMP header cut after six bytes each get a nonsense
    // description; the window must fall back to StretchAll with no overrides.
    const Case cases[] = {
        {"Broken.jpg", QByteArray("this is no picture")},
        {"Empty.bmp", QByteArray()},
        {"Cut.bmp", QByteArray("BM\x10\x00\x00\x00", 6)},
    };
    for (const Case& c : cases) {
        Shown w([&](WindowEnvironment& env) {
            WriteFile(env.program + QStringLiteral("/Textures/") + QLatin1String(c.name), c.bytes);
            WriteFile(env.program + QStringLiteral("/Textures/") + QLatin1String(c.name) + QStringLiteral(".txt"),
                      "METHOD=7,BACKCOLOR=ffffffffff,GREYCOLOR");
            env.state.settings.windowTexture = QLatin1String(c.name);
        });
        EXPECT_TRUE(w.env.state.look.texture.isNull()) << c.name;
        EXPECT_TRUE(WindowBackgroundPicture(w.main.get()).isNull()) << c.name;
        EXPECT_EQ(w.env.state.look.description.method, PaintMethod::StretchAll);
        EXPECT_FALSE(w.env.state.look.description.AnyOverride());
        // The menu still works: another texture paints.
        w.Choose(w.IndexOf(QStringLiteral("_Default.jpg")));
        EXPECT_FALSE(WindowBackgroundPicture(w.main.get()).isNull()) << c.name;
    }
    // A one-pixel texture tiles the whole window.
    Shown tiny([](WindowEnvironment& env) {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(QColor(10, 200, 30));
        dot.save(env.program + QStringLiteral("/Textures/Dot.bmp"));
        env.state.settings.windowTexture = QStringLiteral("Dot.bmp");
    });
    const QImage background = WindowBackgroundPicture(tiny.main.get());
    ASSERT_FALSE(background.isNull());
    // The bottom-right pixel shows that the tiling reaches the far corner of the window.
    EXPECT_EQ(background.pixel(background.width() - 1, background.height() - 1), qRgb(10, 200, 30));
}

TEST(Look, DialogsAreDressedAndRepaintedWhenResized) {
    Shown w;
    QDialog dialog(w.main.get());
    auto* label = new QLabel(&dialog);
    SetTag(label, QStringLiteral("*"));
    dialog.resize(300, 200);
    // ApplyCaptions dresses the dialog: the background is drawn to the dialog's size and the label
    // gets the grey text colour.
    ApplyCaptions(&dialog, w.env.state.catalog);
    EXPECT_EQ(WindowBackgroundPicture(&dialog).size(), QSize(300, 200));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), WindowColours(w.env.state).grey);
    dialog.resize(320, 210);
    // Delivers the posted resize events before show, so the background is redrawn at the new size.
    QApplication::sendPostedEvents();
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(WindowBackgroundPicture(&dialog).size(), dialog.size());
}

TEST(Look, CopyBackgroundUnderTakesTheStoredBackground) {
    Shown w;
    QImage background = WindowBackgroundPicture(w.main.get());
    ASSERT_FALSE(background.isNull());
    QLabel box(w.main->centralWidget());
    // (300, 450)-(1500, 1200) twips at 15 twips a pixel: 81 x 51 px from (20, 30).
    const QImage copy = CopyBackgroundUnder(w.main.get(), 300, 1500, 450, 1200, &box, 15);
    EXPECT_EQ(copy.size(), QSize(81, 51));
    EXPECT_EQ(copy.pixel(0, 0), background.pixel(20, 30));
    EXPECT_EQ(copy.pixel(80, 50), background.pixel(100, 80));
    EXPECT_EQ(box.pixmap().size(), QSize(81, 51));
}

TEST(Look, ThreeDimensionalFrames) {
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(1, 1, 1));
    palette.setColor(QPalette::Midlight, QColor(2, 2, 2));
    palette.setColor(QPalette::Dark, QColor(3, 3, 3));
    palette.setColor(QPalette::Shadow, QColor(4, 4, 4));
    // The image is 6 x 5 and the frame spans (0, 0) to (5, 4), corners included, so each edge of
    // the image is a stroke.
    auto frame = [&](int style) {
        QImage img(6, 5, QImage::Format_RGB32);
        img.fill(Qt::white);
        Draw3DFrame(img, 0, 0, 5, 4, style, palette);
        return img;
    };
    // Sunken: shadow top and left, highlight bottom and right, dark shadow inside top left.
    QImage sunken = frame(3);
    EXPECT_EQ(sunken.pixel(5, 0), qRgb(3, 3, 3));  // the first stroke starts at the top right
    EXPECT_EQ(sunken.pixel(0, 4), qRgb(1, 1, 1));  // the second starts at the bottom left
    EXPECT_EQ(sunken.pixel(5, 4), qRgb(1, 1, 1));
    EXPECT_EQ(sunken.pixel(1, 1), qRgb(4, 4, 4));
    EXPECT_EQ(sunken.pixel(4, 3), qRgb(2, 2, 2));
    EXPECT_EQ(sunken.pixel(4, 1), qRgb(4, 4, 4));  // the third stroke starts there
    EXPECT_EQ(sunken.pixel(4, 2), qRgb(2, 2, 2));
    EXPECT_EQ(sunken.pixel(2, 2), qRgb(255, 255, 255));
    QImage raised = frame(1);
    EXPECT_EQ(raised.pixel(0, 0), qRgb(2, 2, 2));
    EXPECT_EQ(raised.pixel(5, 2), qRgb(4, 4, 4));
    EXPECT_EQ(raised.pixel(1, 1), qRgb(1, 1, 1));
    EXPECT_EQ(raised.pixel(4, 3), qRgb(3, 3, 3));
    // Plus 16: the fixed reddish colours.
    QImage red = frame(19);
    EXPECT_EQ(red.pixel(2, 0), qRgb(192, 64, 64));
    EXPECT_EQ(red.pixel(2, 4), qRgb(255, 128, 128));
    EXPECT_EQ(red.pixel(2, 1), qRgb(128, 64, 64));
    EXPECT_EQ(red.pixel(2, 3), qRgb(192, 128, 128));
    // Styles outside 1..3 draw nothing.
    EXPECT_EQ(frame(7).pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Look, WelcomePanel) {
    // Underscores become spaces and the text breaks into two lines at the space before the last
    // word, as the expected list shows.
    EXPECT_EQ(WelcomeLines(QStringLiteral("Picture_to_pattern converter")),
              (QStringList{QStringLiteral("Picture to pattern"), QStringLiteral("converter")}));
    Shown w;
    QLabel* panel = Label(*w.main, "cD0Lgo");
    EXPECT_EQ(panel->size(), QSize(450, 300));
    // The key colour shows the window background colour; the corners are cut off.
    const QImage picture = panel->pixmap().toImage();
    // (440, 8) lies in the key-colour area near the top right; it must show the window background.
    EXPECT_EQ(QColor(picture.pixel(440, 8)), WindowColours(w.env.state).background);
    EXPECT_FALSE(panel->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(panel->mask().contains(QPoint(225, 150)));
}

TEST(Look, RealisticSwatchesAndTheirFailure) {
    Shown w;
    AppState& s = w.env.state;
    const QImage swatch = RenderThreadSwatch(s, 0x2030C0);
    ASSERT_FALSE(swatch.isNull());
    EXPECT_GE(swatch.width(), 29);
    EXPECT_GE(swatch.height(), 13);
    EXPECT_TRUE(s.settings.realisticView);
    // Without the thread texture file for texture 4, rendering returns a null image and switches
    // the realistic view off.
    QFile::remove(s.folders.Sub(QStringLiteral("Palettes")) + QStringLiteral("/_Thread4.bmp"));
    s.settings.stitchTexture = 4;
    EXPECT_TRUE(RenderThreadSwatch(s, 0x2030C0).isNull());
    EXPECT_FALSE(s.settings.realisticView);
}

TEST(Look, SelTextureChoosesTextureContrastAndRealisticView) {
    Shown w;
    AppState& s = w.env.state;
    s.settings.realisticContrast = 0.7;
    s.settings.stitchTexture = 2;
    s.settings.realisticView = false;
    SelTexture dialog(w.env.ctx, w.main.get(), 0x808080);
    // The slider shows the contrast in tenths: 0.7 appears as 7.
    EXPECT_EQ(dialog.cCon->value(), 7);
    EXPECT_FALSE(dialog.cOpt->isChecked());
    EXPECT_EQ(dialog.windowTitle(), s.catalog.LookupText(0x5D00));
    // Grey thread in every tile, the chosen one framed in red.
    for (int k = 0; k < ThreadTextureCount; ++k) {
        const QColor c(dialog.TilePicture(k).pixel(40, 6));
        // A grey thread (0x808080) must stay grey in every tile; red and blue may differ by 2 at
        // most.
        EXPECT_NEAR(c.red(), c.blue(), 2) << k;
        EXPECT_EQ(dialog.cTex[k]->size(), QSize(94, 30));
    }
    EXPECT_EQ(dialog.TilePicture(2).pixel(40, 0), qRgb(192, 64, 64));
    EXPECT_NE(dialog.TilePicture(3).pixel(40, 0), qRgb(192, 64, 64));
    // A tile click chooses at once; the contrast too.
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A press alone chooses the tile; no release is sent.
        QApplication::sendEvent(dialog.cTex[9], &press);
    }
    EXPECT_EQ(s.settings.stitchTexture, 9);
    EXPECT_EQ(dialog.TilePicture(9).pixel(40, 0), qRgb(192, 64, 64));
    EXPECT_NE(dialog.TilePicture(2).pixel(40, 0), qRgb(192, 64, 64));
    dialog.cCon->setValue(3);
    // Slider value 3 is stored as 0.3, and the prepared thread looks are dropped so that they get
    // rebuilt.
    EXPECT_DOUBLE_EQ(s.settings.realisticContrast, 0.3);
    EXPECT_FALSE(s.look.threads.Prepared());
    // The label toggles the box; only Apply sets the realistic view.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press on the label toggles the check box but does not change the setting until Apply.
    QApplication::sendEvent(dialog.eOpt, &press);
    EXPECT_TRUE(dialog.cOpt->isChecked());
    EXPECT_FALSE(s.settings.realisticView);
    dialog.cBtn->click();
    EXPECT_TRUE(s.settings.realisticView);
    EXPECT_TRUE(s.skipNextActivation);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(Look, ThreadsCommandOpensSelTexture) {
    Shown w;
    bool shown = false;
    // Replacing showModal keeps the dialog from blocking in a modal loop; returning 0 ends it at
    // once.
    w.env.services.showModal = [&](QDialog& d) {
        shown = d.objectName() == QStringLiteral("SelTexture");
        return 0;
    };
    Find<QAction>(*w.main, "m_Textr(2)")->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// Pictures of the dressed windows for a person to look at: run with BW_LOOK_SHOTS=folder
// (under xvfb-run with QT_QPA_PLATFORM=xcb to see the real window system's rendering).
TEST(Look, Screenshots) {
    const QString folder = qEnvironmentVariable("BW_LOOK_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set BW_LOOK_SHOTS to a folder to take the pictures";
    Shown w;
    const auto items = w.TextureItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.Choose(static_cast<int>(i));
        QApplication::processEvents();
        // The file name is the menu text up to its first dot, or "None" for item 0.
        const QString name = i == 0 ? QStringLiteral("None") : items[i]->text().section(QLatin1Char('.'), 0, 0);
        w.main->grab().save(folder + QStringLiteral("/main-") + name + QStringLiteral(".png"));
        SelTexture dialog(w.env.ctx, w.main.get(), 0x3C50C8);
        dialog.show();
        QApplication::processEvents();
        // Each texture is shot in three views: the main window, SelTexture and PtnSize.
        dialog.grab().save(folder + QStringLiteral("/seltexture-") + name + QStringLiteral(".png"));
        PtnSize size(w.env.ctx, w.main.get(), 200, 150);
        size.show();
        QApplication::processEvents();
        size.grab().save(folder + QStringLiteral("/ptnsize-") + name + QStringLiteral(".png"));
    }
}

}  // namespace
