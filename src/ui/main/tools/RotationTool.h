// The rotation selection (tool 999): clicks on the view turn the angle by steps (left
// button clockwise, right counter-clockwise; 1 degree, 5 with Shift, 2 with Ctrl, 10 with both,
// nothing with Alt) within -90..90, and the cross hair turns with it. Apply on its panel rotates
// the picture by the angle.
#pragma once

#include "ui/main/tools/SelectionTool.h"

namespace bw {

class RotationTool : public Tool {
public:
    explicit RotationTool(ToolContext& ctx) : ctx_(ctx) {}

    ToolCode Code() const override { return ToolCode::Rotation; }
    void Activate() override;
    void Deactivate() override;
    bool Press(QPointF at, Qt::MouseButton button) override;
    void Relayout(float scaleRatio) override;
    void WindowResized() override;
    int CrossHairAngle() const override { return angle_; }

    int Angle() const { return angle_; }
    // The step of a click with these modifier keys.
    static int StepFor(Qt::KeyboardModifiers modifiers);

private:
    ToolContext& ctx_;
    int angle_ = 0;  // RotationAngle
};

}  // namespace bw
