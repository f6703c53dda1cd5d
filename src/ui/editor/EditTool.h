// The editor's modes: each one a class behind EditTool, made by MakeEditTool for its slot of the
// mode list (Draw, ClearArea, FillArea, PatternFill, PickThread). A tool changes the pattern
// through the edit session and hands what it did to the window to show, through EditorHost,
// never through the whole Editor.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/editor/AreaFill.h"
#include "model/editor/EditSession.h"

class QWidget;

namespace bw {

struct AppContext;
struct PatternModel;
struct PixelBuffer;

// EditMode: the items of cMod.
enum class EditMode : int { Draw = 0, ClearArea = 1, FillArea = 2, PatternFill = 3, PickThread = 4 };
inline constexpr int EditModes = 5;

// The three mouse pointers of the modes.
enum class EditPointer { Draw, Fill, Pick };

class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual AppContext& Context() = 0;
    virtual QWidget* Window() = 0;
    virtual const PatternModel& Model() const = 0;
    virtual EditSession& Session() = 0;
    // CurrentThread: 1..n, 0 when no thread is selected.
    virtual int CurrentThread() const = 0;
    // Selects thread `t` in the palette list as a click would (its entry recorded unless an undo
    // replays it).
    virtual void SelectThread(int t) = 0;
    // Runs a change of the session as a command: sound 1, and for a `long` one the busy pointer
    // with clicks held back; then the change is shown (its cell, or the view drawn anew) and a
    // failure said.
    virtual void Run(const std::function<EditOutcome(EditSession&)>& change, bool longRun) = 0;
};

class EditTool {
public:
    virtual ~EditTool() = default;
    virtual EditMode Mode() const = 0;
    virtual EditPointer Pointer() const = 0;
    // The mode was chosen, by the user or by an undo (`replaying`). The fill patterns ask for
    // their pattern here.
    virtual void Activate(bool /*replaying*/) {}
    // A press, or a drag step with one button held, on the pattern's cell (column, row).
    virtual void Press(int column, int row, Qt::MouseButton button) = 0;
};

// The tool of a mode. A mode whose own tool does not exist yet gets the nearest one that does.
std::unique_ptr<EditTool> MakeEditTool(EditMode mode, EditorHost& host);

}  // namespace bw
