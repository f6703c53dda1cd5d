/*
 * Backs BusyScope::AnyRunning with a file-wide count of scopes that have not ended. It wraps the
 * step files and Work operations with messages, redraws and sounds, and passes the state and the
 * view's progress bar to those operations through Env and Progress.
 */
#include "ui/main/CommandFrame.h"

#include <QWidget>

#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/main/MainView.h"

namespace bw {

// Only CommandStarts asks the int overload to wait; the other sounds play without waiting.
void PlaySound(AppContext& ctx, Sound sound) { PlaySound(ctx, static_cast<int>(sound), sound == Sound::CommandStarts); }

namespace {
int runningBusyScopes = 0;
}

BusyScope::BusyScope() {
    ++runningBusyScopes;
    SetBusy(true);
}

BusyScope::~BusyScope() { End(); }

// on_ makes a second End a no-op, so an explicit End followed by the destructor decrements the
// counter only once.
void BusyScope::End() {
    if (!on_) return;
    on_ = false;
    --runningBusyScopes;
    SetBusy(false);
}

bool BusyScope::AnyRunning() { return runningBusyScopes > 0; }

CommandFrame::CommandFrame(AppContext& ctx, QWidget& window, MainView& view)
    : ctx_(ctx), window_(window), view_(view) {}

bool CommandFrame::SaveStep(bool dataOnly, bool dropLater) {
    AppState& s = ctx_.state;
    StepWork work{s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter};
    if (bw::SaveStep(work, dataOnly, dropLater)) return true;
    ShowMessage(ctx_, &window_, MsgStepNotSaved);
    return false;
}

bool CommandFrame::RunPictureCommand(StepFirst step, const std::function<OpResult()>& operation) {
    BusyScope busy;
    if (step == StepFirst::Save && !SaveStep(false, true)) return false;
    const OpResult result = operation();
    view_.HideProgress();
    // A refusal leaves work.saved untouched and plays no sound; the scope's destructor ends the
    // busy pointer.
    if (result.status == OpResult::Unchanged) return false;
    if (result.stepNotWritten) {
        // The busy pointer ends before the message, so the message box is not shown under a busy
        // pointer.
        busy.End();
        ShowMessage(ctx_, &window_, MsgStepNotSaved);
        return false;
    }
    view_.RedrawView();
    // Only a run that reached this point marks the work unsaved; both early returns leave the mark
    // as it was.
    ctx_.state.work.saved = false;
    busy.End();
    PlaySound(ctx_, Sound::Finished);
    return true;
}

WorkEnv CommandFrame::Env() const { return WorkEnvOf(ctx_.state); }

void CommandFrame::BuildPatternModel() {
    RebuildPatternModel(ctx_.state.work, Env(), Progress());
    view_.HideProgress();
    window_.update();
}

std::function<void(float)> CommandFrame::Progress() {
    return [this](float f) { view_.ShowProgress(f); };
}

}  // namespace bw
