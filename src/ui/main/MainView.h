// The main window's view: the surfaces of its client area (the view, the palette panel with the
// thread list, the glass and its factors, the frame chooser, the progress bar, the legends, the
// start-up panel), their layout and redraw, the pointer over them, and the active tool.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>

#include "ui/common/Shell.h"
#include "ui/dialogs/PtnConvHost.h"
#include "ui/main/MainViewState.h"
#include "ui/main/Tool.h"

class QAction;
class QLabel;
class QListWidget;
class QMainWindow;
class QPixmap;

namespace bw {

class MainView : public QObject, public PtnConvHost {
    Q_OBJECT
public:
    MainView(AppContext& ctx, QMainWindow& window);
    ~MainView() override;

    // Makes the client area's controls and wires their pointer handling (once, at start-up).
    void Build();
    // Marks the start-up as done: from now on the layout keeps the window on the work area.
    void SetLoaded() { loaded_ = true; }
    // The Tools menu, shown by the redraw while a picture exists; no redraw happens before it.
    void SetToolsMenu(QAction* tools) { toolsMenu_ = tools; }

    void LayoutMainWindow();
    void RedrawView();
    void ShowProgress(float fraction);
    void HideProgress();
    void DrawCrossHair(float x, float y);
    // The cross hair is no longer on the view (it was drawn over).
    void ForgetCrossHair() { state_.crossX = -1; }
    void ClearViewOverlays();
    void LoadFrameTile();
    void DrawWelcomePanel();
    void HideWelcomePanel();
    bool WelcomePanelShown() const;
    // Fills the magnifier factors 2x..10x and selects the setting's.
    void FillMagnifierFactors();

    // Refills the thread list cD0Pal from the pattern state's threads.
    void ShowThreadList() override;
    // The row selected in cD0Pal (-1 none), and selecting one (muted, as code does).
    int SelectedThreadRow() const;
    void SelectThreadRow(int row);
    // The swatch column of the thread list is drawn afresh on the next tick.
    void RedrawSwatchesAfresh();
    // The glass shows the controls' background colour (the window's colours changed).
    void ClearGlass();
    // The swatch column's picture cleared (a new window background), drawn afresh.
    void ClearSwatchColumn();
    // The colour of the thread selected in the thread list while the list shows (a window
    // colour); negative otherwise.
    long long SelectedThreadColour() const;
    // The periodic timer's upkeep: the glass shown with the view, the cross hair erased while
    // another window is active, the comment line hidden.
    void UpdateOverlays();
    void UpdateSwatches();

    // The view as drawn (its label's picture): what "Save framed" saves and copies.
    QPixmap ShownView() const;

    // The active tool: set makes it active (the previous one deactivated); none drops it.
    void SetTool(std::unique_ptr<Tool> tool);
    void EndTool() { SetTool(nullptr); }
    ToolCode ActiveTool() const { return tool_ ? tool_->Code() : ToolCode::None; }
    int ToolPoints() const { return tool_ ? tool_->PointCount() : 0; }
    Tool* CurrentTool() const { return tool_.get(); }
    // The modifier keys held at the last press on the view (the rotation selection's steps).
    Qt::KeyboardModifiers PressModifiers() const { return pressModifiers_; }
    // A press on the view with a modifier key while no tool is active runs the mouse shortcut of
    // its slot (1..6) through this handler.
    void SetShortcutHandler(std::function<void(int)> handler) { shortcut_ = std::move(handler); }
    // Repaints the view's overlays in `area` (the whole view when empty); the picture is not
    // drawn again.
    void RepaintView(const QRect& area = QRect());
    // The view's size in px (the selection's points are in its pixels).
    QSize ViewSize() const;
    // The client area, where the selection panels dock.
    QWidget* ClientArea() const { return client; }
    // The magnifier one step weaker or stronger (MagnifyX 1..9), its factor selected in cD0GLF.
    void SetMagnifier(int magnifyIndex);

    const MainViewState& State() const { return state_; }

    // The conversion dialog's side.
    QWidget* OwnerWidget() override;
    void SetSwatchSlot(int slot, SwatchList* list) override;
    SwatchList* SwatchSlot(int slot) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int PxX(double twips) const;
    int PxY(double twips) const;
    QColor Background() const;
    QImage BackgroundImage(QSize size) const;
    QImage ComposeView(const QRect& area) const;
    const QImage& FabricTile();
    void PaintFabric(QImage& view, const QRect& picture);
    QRegion CrossHairRegion() const;
    void SetGlass(QImage image);
    void DrawMagnifier(float x, float y);
    void DrawFrameChooser();
    void DrawStitchGrid(QImage& view) const;
    void RebuildPaletteList();
    void OnViewPointer(QPointF at);
    void OnFrameChooser(QPointF at);
    void OnPaletteStrip(double y);

    AppContext& ctx_;
    QMainWindow& window_;
    MainViewState state_;
    std::unique_ptr<Tool> tool_;
    Qt::KeyboardModifiers pressModifiers_;
    std::function<void(int)> shortcut_;
    bool loaded_ = false;
    QAction* toolsMenu_ = nullptr;

    QWidget* client = nullptr;
    std::array<QLabel*, 3> cD0Prv{};  // 0 working picture (hidden, the picture's size), 1 view, 2 palette panel
    QListWidget* cD0Pal = nullptr;    // threads of the pattern
    QLabel* cD0Gls = nullptr;         // magnifying glass
    QListWidget* cD0GLF = nullptr;    // magnifier factors 2x..10x
    QLabel* cD0Frm = nullptr;         // frame chooser
    std::array<QLabel*, 2> cD0Bar{};  // 0 progress gradient (hidden), 1 progress bar
    std::array<QLabel*, 2> eD0Lgd{};  // 0 palette name, 1 picture size
    QLabel* cD0Lgo = nullptr;         // start-up panel
    std::array<QLabel*, 1> cD0Cmt{};  // status line at the top
};

}  // namespace bw
