/*
 * Turns each result of the undo store into a yes or no for the pending change, and keeps the Undo
 * button in step with it. A kept entry enables the button; a failed one is reported to the user.
 * Take pops the last entry and reports a read error.
 */
#include "ui/editor/EditorUndo.h"

#include <QPushButton>

#include "model/text/Messages.h"

namespace bw {

EditorUndo::EditorUndo(AppContext& ctx, QWidget* window, QPushButton* undoButton)
    : ctx_(ctx), window_(window), undoButton_(undoButton) {}

void EditorUndo::Initialise(const QString& folder) {
    store_.Initialise(folder);
    undoButton_->setEnabled(false);
}

bool EditorUndo::Recorded(UndoStore::Recorded r, const QString& error) {
    // Only Yes enables Undo; any other result that did not fail returns true and leaves the button
    // as it is.
    if (r == UndoStore::Recorded::Yes) undoButton_->setEnabled(true);
    if (r != UndoStore::Recorded::Failed) return true;
    ShowMessage(ctx_, window_, MsgEditorUndoNotKept, error);
    return false;
}

bool EditorUndo::Record(UndoKind kind, int oldValue) {
    QString error;
    const UndoStore::Recorded r = store_.RecordValue(kind, oldValue, &error);
    return Recorded(r, error);
}

bool EditorUndo::RecordStitch(int column, int row, std::uint8_t oldThread) {
    QString error;
    const UndoStore::Recorded r = store_.RecordStitch(column, row, oldThread, &error);
    return Recorded(r, error);
}

bool EditorUndo::RecordWholeGrid(const PatternModel& model) {
    QString error;
    const UndoStore::Recorded r = store_.RecordWholeGrid(model, &error);
    return Recorded(r, error);
}

std::optional<UndoEntry> EditorUndo::Take() {
    QString error;
    std::optional<UndoEntry> entry = store_.PopEntry(&error);
    // No entry with an empty error means the store was simply empty, so nothing is shown.
    if (!entry && !error.isEmpty()) ShowMessage(ctx_, window_, MsgEditorUndoLost, error);
    return entry;
}

}  // namespace bw
