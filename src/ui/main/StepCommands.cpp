#include "ui/main/StepCommands.h"

#include <QWidget>

#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"

namespace bw {
namespace {

StepWork WorkSteps(AppState& s) { return {s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter}; }

}  // namespace

void StepCommands::RestoreStep(int n) {
    StepWork work = WorkSteps(frame_.Context().state);
    bw::RestoreStep(work, n);
    frame_.View().ShowThreadList();
    // No selection outline or cross hair is on the restored picture.
    frame_.View().ForgetCrossHair();
}

// After Undo or Redo has restored a step: its threads, its pattern model and the view.
void StepCommands::ShowMovedStep() {
    AppState& s = frame_.Context().state;
    frame_.View().ShowThreadList();
    frame_.View().ForgetCrossHair();
    if (s.work.pattern.IsConverted()) frame_.BuildPatternModel();
    s.work.saved = false;
    frame_.View().RedrawView();
}

void StepCommands::Undo() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (s.work.stepBusy || !CanUndo(s.work.stepCounter)) return;
    s.work.stepBusy = true;
    StepMove move = StepMove::None;
    {
        BusyScope busy;
        PlaySound(ctx, Sound::StepMoved);
        StepWork work = WorkSteps(s);
        move = UndoStep(work);
        if (move == StepMove::Moved) ShowMovedStep();
    }
    s.work.stepBusy = false;
    // The state on screen could not be kept: undoing would have lost it, so nothing moved.
    if (move == StepMove::Failed) ShowMessage(ctx, &frame_.Window(), MsgStepNotSaved);
}

void StepCommands::Redo() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (s.work.stepBusy || !CanRedo(s.folders.workFolder, s.work.stepCounter)) return;
    s.work.stepBusy = true;
    {
        BusyScope busy;
        PlaySound(ctx, Sound::StepMoved);
        StepWork work = WorkSteps(s);
        if (RedoStep(work) == StepMove::Moved) ShowMovedStep();
    }
    s.work.stepBusy = false;
}

}  // namespace bw
