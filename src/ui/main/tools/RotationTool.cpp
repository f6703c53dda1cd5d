/*
 * Turns the rotation selection's angle in whole steps on each click, keeps it within -90..90, and
 * keeps the rotation panel in step: activation shows it, deactivation hides it, and each click
 * enables its Apply only while the angle is not 0.
 */
#include "ui/main/tools/RotationTool.h"

#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"
#include "ui/main/tools/SelectionPanels.h"

namespace bw {

void RotationTool::Activate() { ctx_.panels.Show(ToolCode::Rotation, 0); }

void RotationTool::Deactivate() { ctx_.panels.Hide(ToolCode::Rotation); }

void RotationTool::WindowResized() {
    ctx_.panels.Show(ToolCode::Rotation, 0);
    // Show always disables Apply, so the state taken from the current angle has to be set after
    // it.
    ctx_.panels.SetRotationApply(angle_ != 0);
}

void RotationTool::Relayout(float /*scaleRatio*/) { ctx_.panels.Place(ToolCode::Rotation); }

int RotationTool::StepFor(Qt::KeyboardModifiers m) {
    if (m & Qt::AltModifier) return 0;
    const bool shift = m & Qt::ShiftModifier, ctrl = m & Qt::ControlModifier;
    return shift && ctrl ? 10 : shift ? 5 : ctrl ? 2 : 1;
}

bool RotationTool::Press(QPointF /*at*/, Qt::MouseButton button) {
    PlaySound(ctx_.app, Sound::CommandStarts);
    ctx_.view.DrawCrossHair(-1, 0);
    const int step = StepFor(ctx_.view.PressModifiers());
    // At -88 with step 5 the left click fails -88 >= -85 and changes nothing, so the angle never
    // passes -90; Alt gives step 0 and leaves the angle as it was.
    if (button == Qt::LeftButton && angle_ >= step - 90) angle_ -= step;
    else if (button == Qt::RightButton && 90 - step >= angle_) angle_ += step;
    ctx_.panels.SetRotationApply(angle_ != 0);
    return true;
}

}  // namespace bw
