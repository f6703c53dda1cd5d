// The selection tools on the main window's view, as a user drives them: clicks add points, the
// panels enable Apply, Apply removes the background as chosen (one step that Undo takes back
// exactly), the rotation selection turns by steps, the arrow keys move a selection, resizing
// keeps the points, Stay open keeps the panel, and the mouse shortcuts run their commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdlib>

#include "image/Fabric.h"
#include "model/extras/Selection.h"
#include "model/extras/Shapes.h"
#include "model/text/Messages.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/SelShape.h"
#include "ui/main/Main.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/SelectionCommands.h"
#include "ui/main/tools/RotationTool.h"
#include "ui/main/tools/SelectionTool.h"

using namespace bw;
using namespace bw::test;

namespace {

// Members are initialised in declaration order, so env exists before StartMain runs and s refers
// into env; env must therefore stay declared first.
struct Window {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    AppState& s = env.state;

    // The default picture is 60x40 noise. The constructor sizes and shows the window before it
    // sets the picture, then hides the welcome panel, redraws and runs pending events, so the view
    // has its final size before any test measures it or derives points from it.
    explicit Window(PixelBuffer picture = Noise(60, 40)) {
        main->resize(900, 700);
        main->show();
        s.work.picture = std::move(picture);
        s.work.picturePath = QStringLiteral("<fil>");
        main->View().HideWelcomePanel();
        main->View().RedrawView();
        QApplication::processEvents();
    }
    // The view widget is looked up by object name on every call rather than stored.
    QWidget* View() const { return Label(*main, "cD0Prv1"); }
    // Click defaults to a plain left click, at a point in view coordinates.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        MouseClick(View(), at, button, m);
    }
    void MoveTo(QPoint at) {
        // A move with no button pressed or held, with the global position mapped from the view.
        // Between two clicks this is what lets a tool draw a band that follows the pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), View()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Keys go to the focused widget when there is one and to the main window otherwise.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
        QKeyEvent press(QEvent::KeyPress, key, m);
        QApplication::sendEvent(target, &press);
    }
    // Buttons, mode lists and panels are found by a fixed object-name prefix with the index
    // appended, so Button(3) looks for the name ending in 3.
    QPushButton* Button(int index) const { return Find<QPushButton>(*main, QStringLiteral("cD0Btn%1").arg(index)); }
    QComboBox* Modes(int index) const { return Find<QComboBox>(*main, QStringLiteral("cD0Lst%1").arg(index)); }
    QWidget* Panel(int index) const { return Find<QWidget>(*main, QStringLiteral("cD0Mnu%1").arg(index)); }
    // Both casts give null when the current tool is of another kind or there is none, so a test
    // must have chosen that tool before it dereferences the result.
    SelectionTool* Selection() const { return dynamic_cast<SelectionTool*>(main->View().CurrentTool()); }
    RotationTool* Rotation() const { return dynamic_cast<RotationTool*>(main->View().CurrentTool()); }
    // The picture that a selection of these view points gives, worked out as Apply does.
    PixelBuffer Expected(SelectionKind kind, const std::vector<QPoint>& points, BackgroundMode mode,
                         const PixelBuffer& before) const {
        // Works on a copy. It builds the region from the points, passing the view's width, the
        // picture's width and the window's current shape. It fills that region with fabric and,
        // for OutsideAndCrop only, crops the copy to the region's box.
        PixelBuffer p = before;
        const Region area = SelectionArea(kind, points, View()->width(), before.width, main->Selection().Shape());
        // The flag is true only for Inside, so Outside and OutsideAndCrop fill the same side and
        // differ only by the crop that follows.
        FillRegion(p, area, mode == BackgroundMode::Inside, RemovedFill::Fabric);
        if (mode == BackgroundMode::OutsideAndCrop) CropPicture(p, area.Box());
        return p;
    }
    // Undo runs through the menu command, as a user would choose it.
    void Undo() { Choose(*main, ToolsOp::Undo); }
};

}  // namespace

// Apply and the mode list are enabled only from the third point, while Button 0, which removes the
// last point, is enabled from the first.
TEST(SelectionTools, FreeHandTakesPointsAndAppliesFromTheThirdOn) {
    Window w;
    const PixelBuffer before = w.s.work.picture;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(1)"));
    ASSERT_EQ(w.main->View().ActiveTool(), ToolCode::FreeHand);
    EXPECT_TRUE(w.Panel(1)->isVisible());
    EXPECT_FALSE(w.Button(0)->isEnabled());
    EXPECT_FALSE(w.Button(1)->isEnabled());
    const QSize v = w.View()->size();
    // The points are fractions of the view's size, so they stay inside whatever size the layout
    // gave the view.
    const std::vector<QPoint> points = {
        {v.width() / 10, v.height() / 8}, {v.width() * 8 / 10, v.height() / 5}, {v.width() / 2, v.height() * 9 / 10}};
    // The first click draws nothing and no band follows yet; the second commits a segment.
    w.Click(points[0]);
    EXPECT_TRUE(w.Button(0)->isEnabled());
    w.MoveTo(points[1]);
    // Moving after the first click starts a band that ends at the pointer.
    ASSERT_TRUE(w.Selection()->BandEnd().has_value());
    w.Click(points[1]);
    EXPECT_FALSE(w.Selection()->BandEnd().has_value()) << "a committed segment is no band";
    EXPECT_FALSE(w.Button(1)->isEnabled());
    EXPECT_FALSE(w.Modes(0)->isEnabled());
    w.Click(points[2]);
    EXPECT_TRUE(w.Button(1)->isEnabled());
    EXPECT_TRUE(w.Modes(0)->isEnabled());
    // The committed outline shows on the view in red.
    const QImage shown = w.View()->grab().toImage();
    // The midpoint of the first committed segment lies on its drawn line.
    const QPoint mid = (points[0] + points[1]) / 2;
    EXPECT_EQ(QColor(shown.pixel(mid)), QColor(255, 0, 0));
    // Save shape is offered with more than two points.
    w.main->Menus().UpdateAvailability();
    EXPECT_TRUE(Item(*w.main, FileOp::SaveShape)->isVisible());

    // Remove last point and put it back.
    w.Button(0)->click();
    // Removing one point takes the count from 3 to 2, which disables Apply again.
    EXPECT_EQ(w.Selection()->PointCount(), 2);
    EXPECT_FALSE(w.Button(1)->isEnabled());
    w.Click(points[2]);

    // As the expected picture below shows, index 1 gives BackgroundMode::Outside.
    w.Modes(0)->setCurrentIndex(1);  // remove the outside
    w.Button(1)->click();
    // Without stay open, Apply ends the tool and hides its panel.
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
    EXPECT_FALSE(w.Panel(1)->isVisible());
    EXPECT_TRUE(
        SamePicture(w.s.work.picture, w.Expected(SelectionKind::FreeHand, points, BackgroundMode::Outside, before)));
    // This rules out a picture that Apply left unchanged, which would also pass the comparison
    // above.
    EXPECT_FALSE(w.s.work.picture == before);
    EXPECT_FALSE(w.s.work.saved);
    // One Undo restores the picture, so Apply made a single step.
    w.Undo();
    EXPECT_TRUE(SamePicture(w.s.work.picture, before));
}

TEST(SelectionTools, RectangleEllipseAndShapeRemoveTheBackgroundAsChosen) {
    // index is the tool's code as a number; list and apply are the indices of the panel's mode
    // list and Apply button for that tool.
    struct Case {
        const char* item;
        int index, list, apply;
        SelectionKind kind;
        BackgroundMode mode;
    };
    // Each kind is tried with two modes, and the Rectangle cases cover both a crop and an inside
    // removal.
    const Case cases[] = {
        {"m_ToolsOpRB(2)", 2, 1, 3, SelectionKind::Rectangle, BackgroundMode::OutsideAndCrop},
        {"m_ToolsOpRB(2)", 2, 1, 3, SelectionKind::Rectangle, BackgroundMode::Inside},
        {"m_ToolsOpRB(3)", 3, 2, 5, SelectionKind::Ellipse, BackgroundMode::Outside},
        {"m_ToolsOpRB(3)", 3, 2, 5, SelectionKind::Ellipse, BackgroundMode::Inside},
        {"m_ToolsOpRB(99)", 99, 99, 10, SelectionKind::Shape, BackgroundMode::OutsideAndCrop},
        {"m_ToolsOpRB(99)", 99, 99, 10, SelectionKind::Shape, BackgroundMode::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " mode " << static_cast<int>(c.mode));
        // A fresh window for each case, so the picture and the step counter start over.
        Window w;
        // The shape dialog: the first shape of the program's list is selected.
        w.env.services.showModal = [](QDialog& d) {
            auto* dialog = dynamic_cast<SelShape*>(&d);
            if (!dialog) return 0;
            EXPECT_GT(dialog->cShp->count(), 0);
            dialog->cBtn[1]->click();
            return 1;
        };
        const PixelBuffer before = w.s.work.picture;
        Choose(*w.main, QLatin1String(c.item));
        ASSERT_EQ(Index(w.main->View().ActiveTool()), c.index);
        const QSize v = w.View()->size();
        // For Shape the points are the view's centre and a point one third of the view's height to
        // its right. For Rectangle and Ellipse they are two corners given bottom-right first, so
        // corners in reverse order are covered.
        const std::vector<QPoint> points =
            c.kind == SelectionKind::Shape
                ? std::vector<QPoint>{{v.width() / 2, v.height() / 2}, {v.width() / 2 + v.height() / 3, v.height() / 2}}
                : std::vector<QPoint>{{v.width() * 7 / 8, v.height() * 6 / 7}, {v.width() / 6, v.height() / 5}};
        w.Click(points[0]);
        EXPECT_FALSE(w.Button(c.apply)->isEnabled());
        // The move lets the band run between the clicks; the second click still lands on
        // points[1].
        w.MoveTo(QPoint(5, 5));
        w.Click(points[1]);
        EXPECT_TRUE(w.Button(c.apply)->isEnabled());
        // A third click on a finished selection changes nothing.
        w.Click(QPoint(3, 3));
        // The stored points are exactly the two clicks, in click order, despite the third click.
        EXPECT_EQ(w.Selection()->Points(), points);
        // The mode is cast to its number and used as the list index, so the list's order must
        // match BackgroundMode.
        w.Modes(c.list)->setCurrentIndex(static_cast<int>(c.mode));
        w.Button(c.apply)->click();
        const PixelBuffer expected = w.Expected(c.kind, points, c.mode, before);
        EXPECT_TRUE(SamePicture(w.s.work.picture, expected));
        EXPECT_FALSE(w.s.work.picture == before);
        if (c.mode == BackgroundMode::OutsideAndCrop) {
            // Cropping to the selection's box narrows the picture.
            EXPECT_LT(w.s.work.picture.width, before.width);
        }
        // Apply counts as exactly one step in the fresh window.
        EXPECT_EQ(w.s.work.stepCounter, 1);
        w.Undo();
        EXPECT_TRUE(SamePicture(w.s.work.picture, before));
    }
}

// Button 4 clears the points but keeps the ellipse tool, and Button 8 ends the tool.
TEST(SelectionTools, NewSelectionStartsOverAndCancelCloses) {
    Window w;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(3)"));
    w.Click(QPoint(10, 10));
    w.Click(QPoint(50, 40));
    w.Button(4)->click();  // New selection
    ASSERT_EQ(w.main->View().ActiveTool(), ToolCode::Ellipse);
    EXPECT_EQ(w.Selection()->PointCount(), 0);
    // With no points, Apply is disabled again.
    EXPECT_FALSE(w.Button(5)->isEnabled());
    w.Button(8)->click();  // Cancel
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
    EXPECT_FALSE(w.Panel(3)->isVisible());
}

// Removal leaves bare fabric, which the view shows as fabric while the picture (and what saving
// the framed view reads) holds the marker colour; "Fill with grey" is one setting behind every
// panel's box, off at first, and the angle rotation's corners follow it.
TEST(SelectionTools, RemovalLeavesFabricUnlessFillWithGreyIsTicked) {
    PixelBuffer photo = Photo(60, 40);
    for (PixelColour& c : photo.pixels) c = NotFabric(c);
    Window w(photo);
    const PixelBuffer before = w.s.work.picture;
    ASSERT_FALSE(w.s.settings.fillGrey);
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(3)"));
    QCheckBox* grey = Find<QCheckBox>(*w.main, QStringLiteral("cD0Gry3"));
    ASSERT_TRUE(grey->isVisible());
    EXPECT_FALSE(grey->isChecked());
    EXPECT_TRUE(grey->text().contains(QStringLiteral("grey"))) << grey->text().toStdString();
    const QSize v = w.View()->size();
    const std::vector<QPoint> points = {{v.width() / 4, v.height() / 4}, {v.width() * 3 / 4, v.height() * 3 / 4}};
    w.Click(points[0]);
    w.Click(points[1]);
    w.Modes(2)->setCurrentIndex(static_cast<int>(BackgroundMode::Outside));
    w.Button(5)->click();
    EXPECT_TRUE(
        SamePicture(w.s.work.picture, w.Expected(SelectionKind::Ellipse, points, BackgroundMode::Outside, before)));
    // The picture's top-left pixel lies outside the ellipse, so the removal reached it and wrote
    // the marker colour there.
    ASSERT_EQ(w.s.work.picture.At0(0, 0), BackgroundMarker);
    const QPoint corner(2, 2);
    // Only the low 24 bits are compared, dropping the alpha byte of the QRgb. The painted view
    // differs from the marker, while ShownView still holds it.
    EXPECT_NE(w.View()->grab().toImage().pixel(corner) & 0xFFFFFF, BackgroundMarker) << "fabric looks like fabric";
    EXPECT_EQ(w.main->View().ShownView().toImage().pixel(corner) & 0xFFFFFF, BackgroundMarker);
    w.Undo();

    // Ticked on one panel, it is ticked on the others and stays for the next run.
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(2)"));
    QCheckBox* rectangleGrey = Find<QCheckBox>(*w.main, QStringLiteral("cD0Gry2"));
    // The click changes the shared setting at once, before any Apply.
    rectangleGrey->click();
    EXPECT_TRUE(w.s.settings.fillGrey);
    w.Click(points[0]);
    w.Click(points[1]);
    w.Modes(1)->setCurrentIndex(static_cast<int>(BackgroundMode::Outside));
    w.Button(3)->click();
    // With the setting on, the removal fills with FillGrey, and no pixel of the marker colour is
    // left anywhere in the picture.
    EXPECT_EQ(w.s.work.picture.At0(0, 0), FillGrey);
    EXPECT_EQ(std::count(w.s.work.picture.pixels.begin(), w.s.work.picture.pixels.end(), BackgroundMarker), 0);
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(3)"));
    // The ellipse panel's box, found before the setting changed, now reads checked.
    EXPECT_TRUE(grey->isChecked());
    w.Button(8)->click();  // Cancel

    // The rotation's corners follow the setting, from the menu and from the rotation selection.
    PixelBuffer expected = w.s.work.picture;
    RotateByAngle(expected, 15, RemovedFill::Grey);
    Choose(*w.main, QStringLiteral("m_ToolsRot(6)"));
    EXPECT_TRUE(SamePicture(w.s.work.picture, expected));
    // Item 15 opens the rotation selection, whose own box reflects the shared setting.
    Choose(*w.main, QStringLiteral("m_ToolsRot(15)"));
    QCheckBox* rotationGrey = Find<QCheckBox>(*w.main, QStringLiteral("cD0Gry999"));
    EXPECT_TRUE(rotationGrey->isChecked());
    rotationGrey->click();
    EXPECT_FALSE(w.s.settings.fillGrey);
    // A plain left click steps the angle from 0 by -1, which enables Apply.
    w.Click(QPoint(10, 10));
    expected = w.s.work.picture;
    // The expectation uses the tool's own angle and fabric corners, because the setting is now
    // off.
    RotateByAngle(expected, w.Rotation()->Angle(), RemovedFill::Fabric);
    w.Button(12)->click();
    EXPECT_TRUE(SamePicture(w.s.work.picture, expected));
}

TEST(SelectionTools, StayOpenKeepsThePanelEmptyAfterApply) {
    Window w;
    w.s.settings.stayOpen = true;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(2)"));
    w.Click(QPoint(20, 20));
    w.Click(QPoint(80, 60));
    // Index 2 is chosen so that the reset to index 0 after Apply can be seen.
    w.Modes(1)->setCurrentIndex(2);
    w.Button(3)->click();
    // With stay open, Apply keeps the rectangle tool and its panel but empties the selection and
    // disables Apply.
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::Rectangle);
    EXPECT_TRUE(w.Panel(2)->isVisible());
    EXPECT_EQ(w.Selection()->PointCount(), 0);
    EXPECT_FALSE(w.Button(3)->isEnabled());
    EXPECT_EQ(w.Modes(1)->currentIndex(), 0);
}

TEST(SelectionTools, ArrowKeysMoveASelectionAndResizingKeepsItsPoints) {
    Window w;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(2)"));
    w.Click(QPoint(20, 20));
    w.Click(QPoint(80, 60));
    struct Step {
        int key;
        Qt::KeyboardModifiers m;
        QPoint by;
    };
    // Each step gives the key, its modifiers and the expected shift of the first point: 1 with no
    // modifier, 10 with Shift, 5 with Ctrl, 20 with both, and none with Alt.
    const Step steps[] = {{Qt::Key_Right, Qt::NoModifier, {1, 0}},
                          {Qt::Key_Down, Qt::ShiftModifier, {0, 10}},
                          {Qt::Key_Left, Qt::ControlModifier, {-5, 0}},
                          {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, {0, -20}},
                          {Qt::Key_Up, Qt::AltModifier, {0, 0}}};
    // The expected point starts at the first click and adds each shift. After the four moving
    // steps it is (20+1-5, 20+10-20) = (16, 10), and the Alt step keeps it there.
    QPoint at(20, 20);
    for (const Step& s : steps) {
        w.Key(s.key, s.m);
        at += s.by;
        EXPECT_EQ(w.Selection()->Points().front(), at) << s.key;
    }
    // Moved partly beyond the picture: the crop takes what is inside.
    for (int i = 0; i < 5; ++i) w.Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_LT(w.Selection()->Points().front().x(), 0);

    // Resizing: the mode list goes back to its first item, the points follow the new scale.
    w.Modes(1)->setCurrentIndex(2);
    const std::vector<QPoint> before = w.Selection()->Points();
    // The points are expected to scale by the ratio of the new display scale to this one, within
    // one pixel for rounding.
    const float scale = w.main->View().State().DisplayScale;
    w.main->resize(1000, 760);
    QApplication::processEvents();
    EXPECT_EQ(w.Modes(1)->currentIndex(), 0);
    const float ratio = w.main->View().State().DisplayScale / scale;
    ASSERT_EQ(w.Selection()->PointCount(), 2);
    EXPECT_NEAR(w.Selection()->Points()[1].x(), before[1].x() * ratio, 1.0);

    const PixelBuffer picture = w.s.work.picture;
    // Apply runs with the list back at its first item. The check accepts either the expected crop,
    // computed from the points as they were before resizing, or any narrower picture.
    w.Button(3)->click();
    EXPECT_TRUE(SamePicture(w.s.work.picture,
                            w.Expected(SelectionKind::Rectangle, before, BackgroundMode::OutsideAndCrop, picture)) ||
                w.s.work.picture.width < picture.width);
}

TEST(RotationSelection, ClicksTurnTheAngleByStepsAndApplyRotatesOnce) {
    Window w;
    // The cross hair starts off so that the tool can be seen switching it on.
    w.s.settings.crossHair = false;
    Choose(*w.main, QStringLiteral("m_ToolsRot(15)"));
    ASSERT_NE(w.Rotation(), nullptr);
    EXPECT_TRUE(w.s.settings.crossHair) << "the rotation selection switches the cross hair on";
    EXPECT_FALSE(w.s.work.saved);
    // Apply is disabled while the angle is 0.
    EXPECT_FALSE(w.Button(12)->isEnabled()) << "no rotation by 0";
    w.main->Menus().UpdateAvailability();
    // The cross hair option is disabled while this tool runs.
    EXPECT_FALSE(Item(*w.main, OptionOpt::CrossHair)->isEnabled());

    struct Click {
        Qt::MouseButton button;
        Qt::KeyboardModifiers m;
        int angle;
    };
    // Each click acts on the angle left by the one before. Left lowers and right raises it, by 1
    // plain, 5 with Shift, 2 with Ctrl and 10 with both: 0-5=-5, -5-1=-6, -6+2=-4, -4+10=6. Alt
    // clicks, with or without Shift, and middle clicks leave it at 6.
    const Click clicks[] = {
        {Qt::LeftButton, Qt::ShiftModifier, -5},    {Qt::LeftButton, Qt::NoModifier, -6},
        {Qt::RightButton, Qt::ControlModifier, -4}, {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 6},
        {Qt::RightButton, Qt::AltModifier, 6},      {Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, 6},
        {Qt::MiddleButton, Qt::NoModifier, 6},
    };
    for (const Click& c : clicks) {
        w.Click(QPoint(30, 30), c.button, c.m);
        EXPECT_EQ(w.Rotation()->Angle(), c.angle);
    }
    // The cross hair follows the final angle.
    EXPECT_EQ(w.Rotation()->CrossHairAngle(), 6);
    EXPECT_TRUE(w.Button(12)->isEnabled());

    const PixelBuffer before = w.s.work.picture;
    w.Button(12)->click();
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
    PixelBuffer expected = before;
    // Apply rotates once, by the final 6 degrees, with fabric corners.
    RotateByAngle(expected, 6, RemovedFill::Fabric);
    EXPECT_TRUE(SamePicture(w.s.work.picture, expected));
    w.Undo();
    EXPECT_TRUE(SamePicture(w.s.work.picture, before));
}

TEST(RotationSelection, TheAngleStaysWithinNinetyDegrees) {
    Window w;
    Choose(*w.main, QStringLiteral("m_ToolsRot(15)"));
    // Nine steps of -10 take the angle from 0 to -90. A further left click stays at -90 and a
    // right click gives -89. Shift+left from -89 would give -94, and that step is refused whole
    // rather than clamped to -90. A plain left click then reaches -90.
    for (int i = 0; i < 9; ++i) w.Click(QPoint(5, 5), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(w.Rotation()->Angle(), -90);
    w.Click(QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(w.Rotation()->Angle(), -90);
    w.Click(QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(w.Rotation()->Angle(), -89);
    w.Click(QPoint(5, 5), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(w.Rotation()->Angle(), -89) << "-89 - 5 leaves the range";
    w.Click(QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(w.Rotation()->Angle(), -90);
    // Cancel leaves the picture; the work stays marked as changed.
    const PixelBuffer before = w.s.work.picture;
    // Button 13 cancels the rotation selection.
    w.Button(13)->click();
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
    EXPECT_TRUE(SamePicture(w.s.work.picture, before));
    // Opening the selection had already marked the work unsaved and switched the cross hair on, as
    // the test above shows; cancelling undoes neither.
    EXPECT_FALSE(w.s.work.saved);
    EXPECT_TRUE(w.s.settings.crossHair);
}

TEST(PictureMenus, RotationsMirrorsAndEffectsChangeThePictureAndUndoBringsItBack) {
    std::vector<QString> items;
    // Rotation item 7 is left out; by the angle table below it stands for 0, which would leave the
    // picture as it is.
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}) items.push_back(QStringLiteral("m_ToolsRot(%1)").arg(i));
    for (int i : {0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 21, 22, 31, 32})
        items.push_back(QStringLiteral("m_Effect(%1)").arg(i));
    items.push_back(QStringLiteral("m_Tools(9)"));
    items.push_back(QStringLiteral("m_Tools(10)"));
    Window w;
    w.s.settings.playSounds = true;
    const PixelBuffer before = w.s.work.picture;
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        const int steps = w.s.work.stepCounter;
        // saved is set before each item, so every item must clear it itself.
        w.s.work.saved = true;
        Choose(*w.main, item);
        // Each item adds exactly one step, and the Undo that follows must bring back the very
        // first picture.
        EXPECT_EQ(w.s.work.stepCounter, steps + 1);
        EXPECT_FALSE(w.s.work.saved);
        EXPECT_FALSE(w.s.work.picture == before);
        w.Undo();
        EXPECT_TRUE(SamePicture(w.s.work.picture, before));
    }
    // The angle items: 75, 60, 45, 30, 15 counter-clockwise, then clockwise.
    const int angles[] = {75, 60, 45, 30, 15, 0, -15, -30, -45, -60, -75};
    for (int i = 2; i <= 12; ++i) {
        if (i == 7) continue;
        Choose(*w.main, QStringLiteral("m_ToolsRot(%1)").arg(i));
        PixelBuffer expected = before;
        RotateByAngle(expected, angles[i - 2], RemovedFill::Fabric);
        EXPECT_TRUE(SamePicture(w.s.work.picture, expected)) << i;
        w.Undo();
    }
    // The angle loop ends with an Undo, so item 13 runs on the original picture and must give one
    // clockwise quarter turn of it.
    PixelBuffer cw = before;
    RotateQuarter(cw, Turn::Clockwise);
    Choose(*w.main, QStringLiteral("m_ToolsRot(13)"));
    EXPECT_TRUE(SamePicture(w.s.work.picture, cw));
}

TEST(MouseShortcuts, AModifierClickRunsTheCommandOfItsSlot) {
    Window w;
    // By default Ctrl + right click makes the magnifier weaker, Ctrl + left stronger.
    w.s.settings.magnifyIndex = 3;
    w.Click(QPoint(10, 10), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(w.s.settings.magnifyIndex, 2);
    w.Click(QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    w.Click(QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w.s.settings.magnifyIndex, 4);
    w.s.settings.magnifyIndex = 1;
    w.Click(QPoint(10, 10), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(w.s.settings.magnifyIndex, 1) << "no weaker than 2x";

    // Six command numbers fill the shortcut slots. The clicks below check what they run: the
    // free-hand tool, a mirror, the rotation selection and zoom 3.
    w.s.settings.shortcuts = {1, 22, 72, 71, 13, 64};
    w.Click(QPoint(10, 10), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::FreeHand);
    w.Button(6)->click();
    const PixelBuffer before = w.s.work.picture;
    w.Click(QPoint(10, 10), Qt::RightButton, Qt::ShiftModifier);
    PixelBuffer flipped = before;
    MirrorPicture(flipped, true);
    EXPECT_TRUE(SamePicture(w.s.work.picture, flipped));
    w.Click(QPoint(10, 10), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::Rotation);
    // Button 13 cancels the rotation selection, as in the range test.
    w.Button(13)->click();
    w.Click(QPoint(10, 10), Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(w.s.settings.displayZoom, 3);
    // A plain click with no tool does nothing; Alt + middle lies beyond slot 6.
    w.Click(QPoint(10, 10), Qt::MiddleButton, Qt::AltModifier);
    w.Click(QPoint(10, 10));
    EXPECT_EQ(w.main->View().ActiveTool(), ToolCode::None);
}

TEST(SaveShape, AFreeHandSelectionBecomesTheUsersNextShape) {
    Window w;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(1)"));
    // Three distinct points, enough for Save shape to be offered.
    for (QPoint p : {QPoint(10, 10), QPoint(90, 12), QPoint(50, 70)}) w.Click(p);
    Choose(*w.main, FileOp::SaveShape);
    // Into the user's data folder: an installed program folder cannot be written.
    const QString folder = w.s.folders.UserShapes();
    // The user folder is not the program's Shapes folder, and nothing is written into the latter.
    EXPECT_NE(folder, w.s.folders.Sub(QStringLiteral("Shapes")));
    EXPECT_TRUE(ListShapes(w.s.folders.Sub(QStringLiteral("Shapes")), ShapeSet::User, QStringLiteral("en")).empty());
    // Listed in French, the only user shape gets the file @001.txt and a French display name with
    // its number 1.
    const std::vector<ShapeEntry> mine = ListShapes(folder, ShapeSet::User, QStringLiteral("fr"));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].fileName, QStringLiteral("@001.txt"));
    EXPECT_EQ(mine[0].displayName, QStringLiteral("Ma forme 1"));
    ASSERT_FALSE(w.env.prompter.asked.empty());
    EXPECT_EQ(w.env.prompter.asked.back().id, MsgShapeSaved);
    // The message names the shape's number.
    EXPECT_TRUE(w.env.prompter.asked.back().text.contains(QStringLiteral("1")));
    // The selection and the tool stay.
    EXPECT_EQ(w.Selection()->PointCount(), 3);

    // All points on one spot: refused with a message, nothing written.
    w.Button(6)->click();
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(1)"));
    // Three clicks on one spot give three equal points, which Save shape refuses.
    for (int i = 0; i < 3; ++i) w.Click(QPoint(30, 30));
    Choose(*w.main, FileOp::SaveShape);
    EXPECT_EQ(w.env.prompter.asked.back().id, MsgShapeNotSaved);
    // The folder still holds only the first shape.
    EXPECT_EQ(ListShapes(folder, ShapeSet::User, QStringLiteral("en")).size(), 1u);
}

TEST(SelectionTools, AnEllipseBandDrawsNothingUntilBothHalfAxesReachOne) {
    Window w;
    // With the cross hair off, the comparison with the plain view sees only the band.
    w.s.settings.crossHair = false;
    Choose(*w.main, QStringLiteral("m_ToolsOpRB(3)"));
    w.Click(QPoint(50, 50));
    // Each grab is converted to RGB32 so that it compares with the view image in one pixel format.
    auto shown = [&] { return w.View()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage plain = w.main->View().State().view;
    // The half axes come from the first click to the pointer: rx is half the x distance rounded
    // half to even, and ry is half the y distance, 20 here.
    w.MoveTo(QPoint(50, 90));  // rx = 0
    EXPECT_EQ(shown(), plain);
    w.MoveTo(QPoint(51, 90));  // rx = round(0.5) = 0 (halves to even)
    EXPECT_EQ(shown(), plain);
    w.MoveTo(QPoint(53, 90));  // rx = round(1.5) = 2, ry = 20: an inverted ellipse
    const QImage band = shown();
    EXPECT_NE(band, plain);
    // The band inverts what it covers, within the box of the ellipse around (52, 70).
    int changed = 0;
    // Every changed pixel must be the inverse of the plain pixel with full alpha. It must also lie
    // within 3 in x of 52 and 21 in y of 70, one more than each half axis.
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            if (band.pixel(x, y) == plain.pixel(x, y)) continue;
            ++changed;
            EXPECT_EQ(band.pixel(x, y), 0xFF000000u | (~plain.pixel(x, y) & 0xFFFFFF)) << x << "," << y;
            EXPECT_TRUE(std::abs(x - 52) <= 3 && std::abs(y - 70) <= 21) << x << "," << y;
        }
    // More than 30 changed pixels shows that an outline was drawn, not a few stray points.
    EXPECT_GT(changed, 30);
    // Leaving the view erases the band.
    QEvent leave(QEvent::Leave);
    // A plain Leave event, as the view gets when the pointer goes out.
    QApplication::sendEvent(w.View(), &leave);
    EXPECT_EQ(shown(), plain);
}
