/*
 * EditPattern shows the editor modally while editor_ points at it, so that CloseEditorFirst can
 * press its Cancel from a close request. The editor's result then decides whether
 * FinishPatternEdit keeps the edits or steps the work back, and the thread list, swatches and view
 * are refreshed for either outcome.
 */
#include "ui/main/EditCommands.h"

#include <QDialog>
#include <QWidget>

#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/editor/Editor.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"

namespace bw {

void EditCommands::EditPattern() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    // Nothing happens before conversion, or when an editor is already open and a nested event loop
    // reaches this again.
    if (!s.work.pattern.IsConverted() || editor_) return;
    const bool savedBefore = s.work.saved;
    EditResult result = EditResult::Unchanged;
    {
        BusyScope busy;
        Editor editor(ctx, &frame_.Window(), view.SelectedThreadRow(),
                      [&view](SwatchList* list) { view.SetSwatchSlot(4, list); });
        // The busy pointer ends before the modal editor appears.
        busy.End();
        editor_ = &editor;
        if (ctx.services.showModal) ctx.services.showModal(editor);
        else editor.exec();
        editor_ = nullptr;
        result = editor.Result();
    }
    frame_.Window().update();

    if (result == EditResult::Discarded) {
        BusyScope busy;
        // The main Undo, silently (its sound would be muted): no sound here to mute.
        QString why;
        const StepMove move = FinishPatternEdit(s.work, frame_.Env(), result, savedBefore, &why, frame_.Progress());
        view.HideProgress();
        // If stepping back fails, the message is shown and the refresh below is skipped.
        if (move == StepMove::Failed) {
            busy.End();
            ShowMessage(ctx, &frame_.Window(), MsgStepNotSaved);
            return;
        }
    } else if (result == EditResult::Kept) {
        FinishPatternEdit(s.work, frame_.Env(), result, savedBefore);
    } else {
        // An Unchanged result needs no refresh.
        return;
    }
    // A thread may have been added or taken away: the list and its swatches follow.
    const int row = view.SelectedThreadRow();
    view.ShowThreadList();
    view.SelectThreadRow(row);
    view.RedrawSwatchesAfresh();
    view.RedrawView();
}

void EditCommands::CloseEditorFirst() {
    if (!editor_) return;
    editor_->raise();
    editor_->activateWindow();
    editor_->Click(EditorButton::Cancel);
}

}  // namespace bw
