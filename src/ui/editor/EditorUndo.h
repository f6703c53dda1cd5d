// The editor's side of its undo store: recording an entry enables Undo; a spill file that
// cannot be written or read is told to the user (the change is not made, or the undo stops with
// the pattern as it is). Replaying an entry is the Editor's.
#pragma once

#include <optional>

#include "model/editor/UndoStore.h"
#include "ui/common/Shell.h"

class QPushButton;
class QWidget;

namespace bw {

class EditorUndo {
public:
    EditorUndo(AppContext& ctx, QWidget* window, QPushButton* undoButton);

    // A fresh store in the working folder; Undo disabled.
    void Initialise(const QString& folder);
    // False when the entry could not be kept: the user was told and the change must not happen.
    // True also while replaying, when nothing is recorded.
    bool Record(UndoKind kind, int oldValue);
    bool RecordStitch(int column, int row, std::uint8_t oldThread);
    bool RecordWholeGrid(const PatternModel& model);
    // The last entry, or nothing (the store empty, or unreadable: then the user was told and
    // the store is empty).
    std::optional<UndoEntry> Take();

    int Count() const { return store_.UndoCount(); }
    void SetReplaying(bool on) { store_.SetReplaying(on); }
    bool Replaying() const { return store_.Replaying(); }
    void DeleteFiles() const { store_.DeleteFiles(); }
    const UndoStore& Store() const { return store_; }

private:
    bool Recorded(UndoStore::Recorded r, const QString& error);

    AppContext& ctx_;
    QWidget* window_;
    QPushButton* undoButton_;
    UndoStore store_;
};

}  // namespace bw
