// The selection panels docked at the top of the main window while a tool is active (cD0Mnu 1, 2,
// 3, 99 and 999): each with its instruction line, its first button, its mode list, Apply and
// Cancel, and the check box "Fill with grey" (the setting FillGrey: what the removal and the angle
// rotation leave, bare fabric or grey; one setting behind every panel's box). The panels only show
// and place their controls; their clicks go to the handlers given.
#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "ui/common/Shell.h"
#include "ui/main/MenuIndices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace bw {

class SelectionPanels : public QObject {
    Q_OBJECT
public:
    SelectionPanels(AppContext& ctx, QWidget* client);

    // cD0Btn(index) clicked; a mode list clicked by the user.
    void OnButton(std::function<void(int)> handler) { onButton_ = std::move(handler); }

    // SetSelectionTool steps 3-6 for tool `t` (not 0): dock and place the panel, refill its mode
    // list at item 0, set the enabled states for `count` points (or for the rotation's angle
    // when `t` is the rotation selection), show it.
    void Show(ToolCode t, int count);
    // Places the shown panel's controls again for the client's width (nothing else changes).
    void Place(ToolCode t);
    void Hide(ToolCode t);
    // The enabled states of the panel of `t` for `count` points.
    void SetStates(ToolCode t, int count);
    // The rotation panel's Apply, enabled exactly when the angle is not 0.
    void SetRotationApply(bool enabled);
    // The mode list's item of the panel of `t` (0 for the rotation panel).
    int Mode(ToolCode t) const;

    QWidget* Panel(ToolCode t) const;
    // The panel's "Fill with grey" check box.
    QCheckBox* GreyBox(ToolCode t) const;

private:
    int Px(double twips) const;
    int Py(double twips) const;
    void Build();
    QPushButton* MakeButton(QWidget* panel, int index, const char* tag);

    AppContext& ctx_;
    QWidget* client_;
    std::function<void(int)> onButton_;
    std::map<int, QWidget*> cD0Mnu;
    std::map<int, QLabel*> cD0Cmt;
    std::map<int, QPushButton*> cD0Btn;
    std::map<int, QComboBox*> cD0Lst;
    std::map<int, QCheckBox*> cD0Gry;  // by tool code
};

}  // namespace bw
