// One opening of the pattern editor, without its window: every change to the pattern (a stitch,
// a fill, the crop and the margin, an added thread, a thread replaced, the unused threads
// removed) is made here and recorded as one undo entry; the window records its view changes
// here too. Undo and Redo take entries off one store and put their opposite on the other, so
// that an entry undone can be redone until the pattern changes anew. Both stores spill to the
// working folder; the stitch counts of the threads are kept up to date with every change.
//
// Each kind of entry is one small function (Swap*), which puts back what the entry holds and
// records what it replaced on the other store; a new kind of change adds its kind, its record
// function in the UndoStore and its swap here.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/editor/AreaFill.h"
#include "model/editor/EditorView.h"
#include "model/editor/StitchEdits.h"
#include "model/editor/UndoStore.h"
#include "model/pattern/PatternModel.h"
#include "model/pattern/PatternState.h"

namespace bw {

// What a change, an undo or a redo did, so that the window shows it.
struct EditOutcome {
    enum class Shown {
        Nothing,  // nothing changed (or the change failed: see `error`)
        Cell,     // one cell: (column, row)
        Grid,     // cells anywhere, the size perhaps: the view is drawn anew
        Threads,  // the thread table (and perhaps the cells): the board and the cells anew
        View,     // a view field: `field`
    };
    Shown shown = Shown::Nothing;
    UndoKind kind = UndoKind::Mode;
    ViewField field = ViewField::Mode;
    int column = 0, row = 0;
    bool failed = false;  // the entry could not be kept or read back: `error` says why
    QString error;

    bool Changed() const { return shown != Shown::Nothing; }
};

class EditSession {
public:
    // The pattern, its working picture, its thread list and the window's view, all changed in
    // place; they outlive the session.
    EditSession(PatternModel& model, PixelBuffer& picture, PatternState& state, EditorView& view);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // Empty stores whose spill files go to `folder`, and fresh stitch counts.
    void Open(const QString& folder);
    // Called before the first change touches the pattern (the window's MarkChanged): false
    // stops the change. Redoing a change calls it as well.
    void SetBeforeChange(BeforeChange before) { before_ = std::move(before); }
    // Lets pending window events run during a long fill.
    void SetKeepAlive(std::function<void()> keepAlive) { keepAlive_ = std::move(keepAlive); }

    // The changes to the pattern. Each records its entry first and empties the redo store.
    EditOutcome Stitch(int column, int row, std::uint8_t thread);
    EditOutcome Fill(int column, int row, const AreaFillOptions& options);
    EditOutcome Crop();
    EditOutcome Margin();
    // Appends a thread and makes it the current one; nothing when the table is full.
    EditOutcome AddThread(const PatternThread& thread);
    // Every stitch of thread `from` becomes thread `to` (0: the stitches are removed).
    EditOutcome ReplaceThread(int from, int to);
    // The threads without stitches leave the table (all but the current one); the others are
    // numbered anew in their order, and the current thread follows its thread.
    EditOutcome RemoveUnusedThreads();
    // A backstitch line of the current kind of thread is drawn; nothing for a line off the
    // grid, of no thread, or one the pattern already has.
    EditOutcome AddBackstitch(const Backstitch& line);
    // Line `index` of the pattern's list goes.
    EditOutcome RemoveBackstitch(int index);

    // A view field changes from `oldValue` (the caller sets the new value). The redo store
    // stays: looking around after an undo does not throw the undone changes away.
    EditOutcome ChangeView(ViewField field, int oldValue);

    EditOutcome Undo();
    EditOutcome Redo();
    int UndoCount() const { return undo_.Count(); }
    int RedoCount() const { return redo_.Count(); }
    const UndoStore& UndoEntries() const { return undo_; }
    const UndoStore& RedoEntries() const { return redo_; }

    // Whether thread t has backstitch lines.
    bool HasBackstitches(int t) const;
    // The stitches of thread t (0..255; 0 the empty cells) in the pattern's area.
    std::int64_t StitchCount(int t) const { return t >= 0 && t < int(counts_.size()) ? counts_[std::size_t(t)] : 0; }
    // The counts taken afresh from the cells.
    void Recount();

    // Deletes the spill files of both stores (the editor closes).
    void DeleteFiles() const;

    const PatternModel& Model() const { return model_; }
    const EditorView& View() const { return view_; }

private:
    // The thread table as an entry keeps it aside: the model's records and the thread list.
    struct ThreadTable {
        std::vector<PatternThread> threads;
        std::int16_t colourCount = 0;
        std::vector<ThreadRecord> records;
    };
    enum Side { UndoSide = 0, RedoSide = 1 };

    UndoStore& Store(Side side) { return side == UndoSide ? undo_ : redo_; }
    // Records a new change's entry by `record` after the before-change call; false (said in
    // `out`) when it may not happen.
    bool Begin(EditOutcome& out, const std::function<UndoStore::Recorded(UndoStore&, QString*)>& record);
    void ForgetRedo();
    EditOutcome TakeBack(Side from);

    // Put back what `e` holds; record the opposite on store `to`.
    bool SwapView(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapStitch(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapWholeGrid(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapAddThread(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapThreadBack(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapThreadTable(const UndoEntry& e, Side to, EditOutcome& out);
    bool SwapBackstitches(const UndoEntry& e, Side to, EditOutcome& out);
    EditOutcome ChangeBackstitches(BackstitchList lines);

    ThreadTable TakeThreadTable() const;
    void PutThreadTable(ThreadTable table);
    void SetCell(int column, int row, std::uint8_t t);

    PatternModel& model_;
    PixelBuffer& picture_;
    PatternState& state_;
    EditorView& view_;
    UndoStore undo_{QStringLiteral("Undo")};
    UndoStore redo_{QStringLiteral("Redo")};
    // Thread records and tables of the entries, by store: small, kept in memory.
    std::array<std::vector<ThreadTable>, 2> aside_;
    std::array<std::int64_t, 256> counts_{};
    BeforeChange before_;
    std::function<void()> keepAlive_;
};

}  // namespace bw
