#include "ui/main/StepCommands.h"

#include <QWidget>

#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "model/work/Operations.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"

namespace bw {

// After Undo or Redo has restored a step (its model rebuilt): its threads and the view.
void StepCommands::ShowMovedStep() {
    MainView& view = frame_.View();
    view.HideProgress();
    view.ShowThreadList();
    view.ForgetCrossHair();
    view.RedrawView();
}

void StepCommands::Undo() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    // Nothing to move to: no sound either.
    if (s.work.stepBusy || !CanUndo(s.work.stepCounter)) return;
    StepMove move = StepMove::None;
    {
        BusyScope busy;
        PlaySound(ctx, Sound::StepMoved);
        move = bw::Undo(s.work, frame_.Env(), nullptr, frame_.Progress());
        if (move == StepMove::Moved) ShowMovedStep();
    }
    // The state on screen could not be kept: undoing would have lost it, so nothing moved.
    if (move == StepMove::Failed) ShowMessage(ctx, &frame_.Window(), MsgStepNotSaved);
}

void StepCommands::Redo() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (s.work.stepBusy || !CanRedo(s.folders.workFolder, s.work.stepCounter)) return;
    BusyScope busy;
    PlaySound(ctx, Sound::StepMoved);
    if (bw::Redo(s.work, frame_.Env(), frame_.Progress()) == StepMove::Moved) ShowMovedStep();
}

}  // namespace bw
