// The selection tools of the main view as commands: choosing a tool from the
// Remove background menu (the shape dialog first for a shape), SetSelectionTool, the panels'
// buttons, Apply of a selection (the background removal) and of the rotation selection, the
// arrow keys that move a selection, and Save shape. The shape chosen in the dialog lives here
// for the whole run.
#pragma once

#include <QObject>
#include <memory>

#include "model/extras/Shapes.h"
#include "ui/main/MenuIndices.h"

namespace bw {

class CommandFrame;
class SelectionPanels;
class SelectionTool;
struct ToolContext;

class SelectionCommands : public QObject {
    Q_OBJECT
public:
    explicit SelectionCommands(CommandFrame& frame);
    ~SelectionCommands() override;

    // Builds the panels in the view's client area and starts watching the window's keys.
    void Build();

    // m_ToolsOpRB(index): 1 free hand, 2 rectangle, 3 ellipse, 99 shape (after the dialog).
    void ChooseTool(int index);
    // The tool `t` made active afresh (no points, mode list at its first item), or none.
    void SetSelectionTool(ToolCode t);
    // m_ToolsRot(15): the rotation selection (the menu has switched the cross hair on).
    void EnterRotation();
    // cD0Btn(index) of the panels.
    void OnButton(int index);
    // File item 71: the free-hand selection saved as the user's next shape.
    void SaveShape();
    // The window's key handler, before its controls: the arrow keys move a selection of two
    // points or more (1, 10 with Shift, 5 with Ctrl, 20 with both, 0 with Alt). True when the
    // key was taken.
    bool Key(int key, Qt::KeyboardModifiers modifiers);

    const LoadedShape& Shape() const { return shape_; }
    int ChosenShape() const { return chosenShape_; }
    SelectionPanels& Panels() { return *panels_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionTool* ActiveSelection() const;
    void ApplyBackground();
    void ApplyRotation();
    // Shows SelShape; false when it chose no shape.
    bool ChooseShape();

    CommandFrame& frame_;
    std::unique_ptr<SelectionPanels> panels_;
    std::unique_ptr<ToolContext> tools_;
    LoadedShape shape_;
    int chosenShape_ = 0;
};

}  // namespace bw
