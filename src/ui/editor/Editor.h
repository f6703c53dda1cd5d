// The pattern editor: a modal window over the work area in which the converted pattern is
// changed stitch by stitch. Its parts are classes of their own: the grid view (EditorGrid), the
// palette board (PaletteBoard) and the modes (EditTool); every change to the pattern, its undo
// and its redo are the edit session's (EditSession). This class keeps the view (EditorView),
// lays the parts out, runs the buttons and keys, shows what the session did, and tells the
// main window how it closed.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "model/editor/EditSession.h"
#include "model/editor/EditorView.h"
#include "model/work/Operations.h"
#include "ui/common/Shell.h"
#include "ui/editor/EditTool.h"
#include "ui/editor/EditorGrid.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace bw {

class PaletteBoard;
struct SwatchList;

// The indices of cBtn.
enum class EditorButton : int {
    Apply = 0,
    ZoomIn = 1,
    ZoomOut = 2,
    Grid = 3,
    Crop = 4,
    Margin = 5,
    Style = 6,
    Cancel = 7,
    Add = 8,
    Undo = 99,
    Redo = 100,
};

class Editor : public QDialog, public EditorHost {
    Q_OBJECT
public:
    // `mainThreadRow` is the row selected in the main window's thread list (-1 none);
    // `swatchSlot` registers the palette board's swatches with the timer (nullptr: unregister).
    Editor(AppContext& ctx, QWidget* owner, int mainThreadRow, std::function<void(SwatchList*)> swatchSlot);
    ~Editor() override;

    EditResult Result() const { return result_; }

    // A button's click: sound 1, then its command. `keyboard`: run from a shortcut (the zoom
    // buttons then leave the pointer where it is).
    void Click(EditorButton button, bool keyboard = false);
    // Replaces the tool of a mode (the fill patterns bring their own).
    void SetModeTool(EditMode mode, std::unique_ptr<EditTool> tool);
    EditMode Mode() const { return static_cast<EditMode>(view_.mode); }
    int ZoomLevel() const { return view_.zoom; }
    int GridMode() const { return view_.gridMode; }
    int StitchStyle() const { return view_.style; }
    const EditorView& View() const { return view_; }
    // "Show only this thread": the current thread alone at full strength.
    void ShowOnlyCurrentThread(bool on);
    // "Replace thread...": asks for the thread that takes the current thread's stitches.
    void ReplaceCurrentThread();
    void RemoveUnusedThreads();

    // The controls, by their names.
    std::map<int, QPushButton*> cBtn;
    QComboBox* cMod = nullptr;
    std::array<QLabel*, 3> eLgd{};
    EditorGrid* grid = nullptr;
    PaletteBoard* board = nullptr;
    QLabel* statusCell = nullptr;  // the cell under the pointer and its thread
    QLabel* statusHint = nullptr;  // what the current mode does
    EditSession& Session() override { return *session_; }

    // EditorHost
    AppContext& Context() override { return ctx_; }
    QWidget* Window() override { return this; }
    const PatternModel& Model() const override;
    int CurrentThread() const override { return view_.currentThread; }
    void SelectThread(int t) override;
    void Run(const std::function<EditOutcome(EditSession&)>& change, bool longRun) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
    // The keyboard shortcuts, seen before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void PlaceControls();
    int Px(double twips) const;
    int Py(double twips) const;
    QRect PxRect(double left, double top, double width, double height) const;

    bool MarkChanged();
    // The cell pictures and sizes taken from the view.
    void SyncLook();
    void BuildCellStrip();
    void SetPointer();
    void OnModeChosen(int index);
    void OnThreadChosen(int row);
    void OnGridPress(QPoint at, Qt::MouseButton button);
    void OnGridMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void ShowStatus(int column, int row);
    void ShowHint();

    void Zoom(int step, bool keyboard);
    void UpdateZoomButtons(bool keyboard);
    void NextGrid();
    void NextStyle();
    void Crop();
    void Margin();
    void AddThread();
    void TakeBack(bool redo);
    void Apply();
    void Cancel();
    void Close();
    // Shows what the session did: the cell, the view drawn anew by `request`, the board.
    void Show(const EditOutcome& outcome, ViewRequest request);
    // Shows an undone or redone entry (view fields included).
    void ShowTakenBack(const EditOutcome& outcome);
    // Says a failure; true when there was none.
    bool Said(const EditOutcome& outcome, bool takingBack);
    void RecordView(ViewField field, int oldValue);
    void RefreshBoard();
    void UpdateButtons();
    void RedrawWhole(ViewRequest request);

    AppContext& ctx_;
    std::function<void(SwatchList*)> swatchSlot_;
    EditorView view_;
    std::unique_ptr<EditSession> session_;
    std::array<std::unique_ptr<EditTool>, EditModes> tools_;
    GridLook look_;
    double innerWidth_ = 0, innerHeight_ = 0;  // twips
    EditResult result_ = EditResult::Unchanged;
    bool updating_ = false;   // UpdatingControls
    bool replaying_ = false;  // an undo or a redo is shown
    bool keyboard_ = false;   // a zoom runs from the keyboard (or an undo)
    bool filling_ = false;    // a fill runs and lets events through
    bool closing_ = false;
};

}  // namespace bw
