// The main window's side of the step history: writing a step before a command changes the
// work, restoring one, the thread list filled from the pattern state, and Undo and Redo.
#include <QFontMetrics>
#include <QListWidget>
#include <QSignalBlocker>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "model/text/Messages.h"
#include "ui/common/SwatchWidgets.h"
#include "model/pattern/PatternModel.h"
#include "model/pattern/Steps.h"

namespace bw {
namespace {

StepWork WorkSteps(AppState& s) { return {s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter}; }

}  // namespace

bool Main::SaveStep(bool dataOnly, bool dropLater) {
    AppState& s = ctx_.state;
    StepWork work = WorkSteps(s);
    if (bw::SaveStep(work, dataOnly, dropLater)) return true;
    ShowMessage(ctx_, this, MsgStepNotSaved);
    return false;
}

void Main::RestoreStep(int n) {
    AppState& s = ctx_.state;
    StepWork work = WorkSteps(s);
    bw::RestoreStep(work, n);
    ShowThreadList();
    // No selection outline or cross hair is on the restored picture.
    viewState.crossX = -1;
}

void Main::ShowThreadList() {
    const PatternState& p = ctx_.state.work.pattern;
    {
        // Emptying the list is no click on it.
        const QSignalBlocker quiet(cD0Pal);
        cD0Pal->clear();
    }
    const QFontMetrics metrics(font());
    int widest = 0;
    // Picture colours sharing one thread give one row, as in the pattern model.
    for (const ThreadListItem& row : ThreadListItems(p)) {
        auto* item = new QListWidgetItem(row.text, cD0Pal);
        item->setData(ThreadColourRole, static_cast<qlonglong>(row.colour));
        widest = std::max(widest, metrics.horizontalAdvance(row.text.section(QLatin1Char('\t'), 0, 0)));
    }
    SetListTabStop(cD0Pal, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    if (cD0Pal->count() > 0) {
        ctx_.state.muteNextSound = true;
        cD0Pal->setCurrentRow(0);
    }
}

// After Undo or Redo has restored a step: its threads, its pattern model and the view.
void Main::ShowMovedStep() {
    AppState& s = ctx_.state;
    ShowThreadList();
    viewState.crossX = -1;
    if (s.work.pattern.IsConverted()) BuildPatternModel();
    s.work.saved = false;
    RedrawView();
}

void Main::Undo() {
    AppState& s = ctx_.state;
    if (s.work.stepBusy || !CanUndo(s.work.stepCounter)) return;
    s.work.stepBusy = true;
    SetBusy(true);
    PlaySound(ctx_, 3, false);
    StepWork work = WorkSteps(s);
    const StepMove move = UndoStep(work);
    if (move == StepMove::Moved) ShowMovedStep();
    SetBusy(false);
    s.work.stepBusy = false;
    // The state on screen could not be kept: undoing would have lost it, so nothing moved.
    if (move == StepMove::Failed) ShowMessage(ctx_, this, MsgStepNotSaved);
}

void Main::Redo() {
    AppState& s = ctx_.state;
    if (s.work.stepBusy || !CanRedo(s.folders.workFolder, s.work.stepCounter)) return;
    s.work.stepBusy = true;
    SetBusy(true);
    PlaySound(ctx_, 3, false);
    StepWork work = WorkSteps(s);
    if (RedoStep(work) == StepMove::Moved) ShowMovedStep();
    SetBusy(false);
    s.work.stepBusy = false;
}

}  // namespace bw
