/*
 * Turns menu choices, panel buttons and keys into changes of the main view's active tool. Build
 * must run first: it creates the panels and the ToolContext that every tool made by
 * SetSelectionTool is built from, and it installs an application-wide event filter so key presses
 * reach Key. The Apply buttons turn the active selection into a region or take its angle, run the
 * removal or the rotation through the frame's RunPictureCommand, and on success reset or close the
 * tool. The loaded shape and the chosen shape number stay here and are handed to the tools through
 * the ToolContext.
 */
#include "ui/main/SelectionCommands.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include "base/Shared.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "model/work/Operations.h"
#include "ui/common/Services.h"
#include "ui/dialogs/SelShape.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"
#include "ui/main/tools/RotationTool.h"
#include "ui/main/tools/SelectionPanels.h"
#include "ui/main/tools/SelectionTool.h"

namespace bw {

SelectionCommands::SelectionCommands(CommandFrame& frame) : frame_(frame) {}

SelectionCommands::~SelectionCommands() = default;

void SelectionCommands::Build() {
    MainView& view = frame_.View();
    panels_ = std::make_unique<SelectionPanels>(frame_.Context(), view.ClientArea());
    panels_->OnButton([this](int index) { OnButton(index); });
    // SetSelectionTool dereferences tools_, so no tool can be chosen before Build has run.
    tools_ = std::make_unique<ToolContext>(ToolContext{frame_.Context(), view, *panels_, shape_});
    // Filtering at the application level sees keys before the window's controls do; eventFilter
    // narrows them to this window.
    qApp->installEventFilter(this);
}

SelectionTool* SelectionCommands::ActiveSelection() const {
    // Null when no tool is active or the active one is not a selection tool.
    return dynamic_cast<SelectionTool*>(frame_.View().CurrentTool());
}

void SelectionCommands::SetSelectionTool(ToolCode t) {
    MainView& view = frame_.View();
    // The current tool is ended first, so the new one starts with no points; with ToolCode::None
    // the view is left without a tool.
    view.EndTool();
    switch (t) {
        case ToolCode::FreeHand: view.SetTool(std::make_unique<FreeHandTool>(*tools_)); break;
        case ToolCode::Rectangle: view.SetTool(std::make_unique<RectangleTool>(*tools_)); break;
        case ToolCode::Ellipse: view.SetTool(std::make_unique<EllipseTool>(*tools_)); break;
        case ToolCode::Shape: view.SetTool(std::make_unique<ShapeTool>(*tools_)); break;
        case ToolCode::Rotation: view.SetTool(std::make_unique<RotationTool>(*tools_)); break;
        case ToolCode::None: break;
    }
}

bool SelectionCommands::ChooseShape() {
    AppContext& ctx = frame_.Context();
    {
        BusyScope busy;
        const Folders& folders = ctx.state.folders;
        SelShape dialog(ctx, &frame_.Window(), folders.Sub(QStringLiteral("Shapes")), folders.UserShapes(), shape_,
                        chosenShape_);
        // A showModal service, when one is set, shows the dialog in place of exec.
        if (ctx.services.showModal) ctx.services.showModal(dialog);
        else dialog.exec();
    }
    frame_.Window().update();
    // Zero counts as no shape chosen, and ChooseTool then leaves the current tool as it is.
    return chosenShape_ != 0;
}

void SelectionCommands::ChooseTool(int index) {
    const ToolCode t = static_cast<ToolCode>(index);
    // The index is taken as a ToolCode; any other value, rotation included, is ignored here, since
    // rotation comes through EnterRotation.
    if (t != ToolCode::FreeHand && t != ToolCode::Rectangle && t != ToolCode::Ellipse && t != ToolCode::Shape) return;
    if (t == ToolCode::Shape && !ChooseShape()) return;
    MainView& view = frame_.View();
    view.ForgetCrossHair();
    SetSelectionTool(t);
    view.RedrawView();
}

void SelectionCommands::EnterRotation() {
    MainView& view = frame_.View();
    view.ForgetCrossHair();
    SetSelectionTool(ToolCode::Rotation);
    view.RedrawView();
    // Entering rotation marks the work unsaved at once, before any angle is applied.
    frame_.Context().state.work.saved = false;
}

void SelectionCommands::OnButton(int index) {
    AppContext& ctx = frame_.Context();
    MainView& view = frame_.View();
    PlaySound(ctx, Sound::CommandStarts);
    view.DrawCrossHair(-1, 0);
    // The kind is read before the switch, because New selection ends the tool and then builds the
    // same kind afresh.
    const ToolCode active = view.ActiveTool();
    switch (index) {
        case 0:  // Remove last point
            view.ForgetCrossHair();
            if (SelectionTool* tool = ActiveSelection()) tool->RemoveLastPoint();
            view.RedrawView();
            break;
        case 1:
        case 3:
        case 5:
        case 10: ApplyBackground(); break;
        case 2:
        case 4:
        case 9:  // New selection
            view.ForgetCrossHair();
            view.EndTool();
            view.RedrawView();
            SetSelectionTool(active);
            break;
        case 12: ApplyRotation(); break;
        case 6:
        case 7:
        case 8:
        case 11:
        case 13:  // Cancel
            view.ForgetCrossHair();
            SetSelectionTool(ToolCode::None);
            view.RedrawView();
            break;
        // Indices with no case do nothing beyond the sound and the cross hair call.
        default: break;
    }
}

void SelectionCommands::ApplyBackground() {
    SelectionTool* tool = ActiveSelection();
    // An Apply pressed before the selection is complete is ignored.
    if (!tool || !tool->Complete()) return;
    AppState& s = frame_.Context().state;
    const ToolCode code = tool->Code();
    const Region area =
        SelectionArea(tool->Kind(), tool->Points(), frame_.View().ViewSize().width(), s.work.picture.width, shape_);
    const auto mode = static_cast<BackgroundMode>(panels_->Mode(code));
    // code, area and mode are taken beforehand, because the SetSelectionTool call inside the
    // command replaces the active tool.
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        const OpResult result = RemoveBackground(s.work, area, mode, RemovedFillOf(s.settings), frame_.Progress());
        // The panel stays open, empty and at its first mode, with StayOpen; it closes otherwise.
        if (result.Ok()) SetSelectionTool(s.settings.stayOpen ? code : ToolCode::None);
        return result;
    });
}

void SelectionCommands::ApplyRotation() {
    auto* tool = dynamic_cast<RotationTool*>(frame_.View().CurrentTool());
    // A zero angle leaves nothing to rotate, and the tool stays open.
    if (!tool || tool->Angle() == 0) return;
    const int angle = tool->Angle();
    AppState& s = frame_.Context().state;
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        const OpResult result = RotateByAngle(s.work, angle, RemovedFillOf(s.settings), frame_.Progress());
        // On failure the rotation tool stays with its angle.
        if (result.Ok()) SetSelectionTool(ToolCode::None);
        return result;
    });
}

void SelectionCommands::SaveShape() {
    AppContext& ctx = frame_.Context();
    SelectionTool* tool = ActiveSelection();
    // Only a free-hand selection of three points or more can be saved as a shape.
    if (!tool || tool->Kind() != SelectionKind::FreeHand || tool->PointCount() < 3) return;
    QString why;
    const QString folder = ctx.state.folders.UserShapes();
    // The folder is made before saving, in case it does not exist yet.
    MakeFolder(folder);
    const int n = bw::SaveShape(folder, tool->Points(), &why);
    // A negative n means failure, with the reason in why; otherwise n is shown as the shape's
    // number.
    if (n < 0) ShowMessage(ctx, &frame_.Window(), MsgShapeNotSaved, why);
    else ShowMessage(ctx, &frame_.Window(), MsgShapeSaved, QString::number(n));
}

bool SelectionCommands::Key(int key, Qt::KeyboardModifiers m) {
    SelectionTool* tool = ActiveSelection();
    // With fewer than two points the key is not taken and goes on to the controls.
    if (!tool || tool->PointCount() < 2) return false;
    int step = 0;
    // Alt leaves step at 0, so an arrow with Alt is still taken but moves nothing; for example,
    // Shift+Ctrl+Right moves by 20 and Shift+Right by 10.
    if (!(m & Qt::AltModifier)) {
        const bool shift = m & Qt::ShiftModifier, ctrl = m & Qt::ControlModifier;
        step = shift && ctrl ? 20 : shift ? 10 : ctrl ? 5 : 1;
    }
    int dx = 0, dy = 0;
    switch (key) {
        case Qt::Key_Left: dx = -step; break;
        case Qt::Key_Right: dx = step; break;
        case Qt::Key_Up: dy = -step; break;
        case Qt::Key_Down: dy = step; break;
        default: break;
    }
    MainView& view = frame_.View();
    tool->MovePoints(dx, dy);
    view.ForgetCrossHair();
    view.RepaintView();
    // The arrows move the selection; other keys go on to the controls.
    return dx != 0 || dy != 0 || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down;
}

bool SelectionCommands::eventFilter(QObject* watched, QEvent* event) {
    // Every other event, and any key not taken, goes on as usual.
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of other windows, such as dialogs, are left alone.
    if (!widget || widget->window() != &frame_.Window()) return false;
    // A key travels from the focus widget up its parents: it is taken once, where it starts.
    const QWidget* focus = QApplication::focusWidget();
    // With no focus widget, the window itself is where the key starts.
    if (focus ? widget != focus : widget != &frame_.Window()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return Key(key->key(), key->modifiers());
}

}  // namespace bw
