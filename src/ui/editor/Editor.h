// The pattern editor: a modal window over the work area in which the converted pattern is
// changed stitch by stitch. Its parts are classes of their own: the grid view (EditorGrid), the
// palette board (PaletteBoard), the modes (EditTool) and the undo memory (EditorUndo); this
// class lays them out, runs the buttons and keys, and tells the main window how it closed.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "model/editor/UndoStore.h"
#include "model/work/Operations.h"
#include "ui/common/Shell.h"
#include "ui/editor/EditTool.h"
#include "ui/editor/EditorGrid.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace bw {

class EditorUndo;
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
    EditMode Mode() const { return mode_; }
    int ZoomLevel() const;
    int GridMode() const;
    int StitchStyle() const;

    // The controls, by their names.
    std::map<int, QPushButton*> cBtn;
    QComboBox* cMod = nullptr;
    std::array<QLabel*, 3> eLgd{};
    EditorGrid* grid = nullptr;
    PaletteBoard* board = nullptr;
    const EditorUndo& Undo() const { return *undo_; }

    // EditorHost
    AppContext& Context() override { return ctx_; }
    QWidget* Window() override { return this; }
    PatternModel& Model() override;
    int CurrentThread() const override { return currentThread_; }
    void SelectThread(int t) override;
    void Stitch(int column, int row, std::uint8_t t) override;
    void Fill(int column, int row, const AreaFillOptions& options) override;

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
    void BuildCellStrip();
    void SetPointer();
    void OnModeChosen(int index);
    void OnThreadChosen(int row);
    void OnGridPress(QPoint at, Qt::MouseButton button);
    void OnGridMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    void Zoom(int step, bool keyboard);
    void UpdateZoomButtons(bool keyboard);
    void NextGrid();
    void NextStyle();
    void Crop();
    void Margin();
    void AddThread();
    void UndoLast();
    void Apply();
    void Cancel();
    void Close();
    void Replay(const UndoEntry& entry);
    void RedrawWhole(ViewRequest request);

    AppContext& ctx_;
    std::function<void(SwatchList*)> swatchSlot_;
    std::unique_ptr<EditorUndo> undo_;
    std::array<std::unique_ptr<EditTool>, EditModes> tools_;
    GridLook look_;
    double innerWidth_ = 0, innerHeight_ = 0;  // twips
    EditResult result_ = EditResult::Unchanged;
    EditMode mode_ = EditMode::Draw;
    int currentThread_ = 0;
    bool updating_ = false;  // UpdatingControls
    bool keyboard_ = false;  // a zoom runs from the keyboard (or an undo)
    bool filling_ = false;   // a fill runs and lets events through
    bool closing_ = false;
};

}  // namespace bw
