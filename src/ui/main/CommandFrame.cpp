#include "ui/main/CommandFrame.h"

#include <QWidget>

#include "model/pattern/PatternModel.h"
#include "model/pattern/Steps.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/main/MainView.h"

namespace bw {

void PlaySound(AppContext& ctx, Sound sound) {
    PlaySound(ctx, static_cast<int>(sound), sound == Sound::CommandStarts);
}

BusyScope::BusyScope() { SetBusy(true); }

BusyScope::~BusyScope() { End(); }

void BusyScope::End() {
    if (!on_) return;
    on_ = false;
    SetBusy(false);
}

CommandFrame::CommandFrame(AppContext& ctx, QWidget& window, MainView& view) : ctx_(ctx), window_(window), view_(view) {}

bool CommandFrame::SaveStep(bool dataOnly, bool dropLater) {
    AppState& s = ctx_.state;
    StepWork work{s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter};
    if (bw::SaveStep(work, dataOnly, dropLater)) return true;
    ShowMessage(ctx_, &window_, MsgStepNotSaved);
    return false;
}

bool CommandFrame::RunPictureCommand(StepFirst step, const std::function<bool()>& operation) {
    BusyScope busy;
    if (step == StepFirst::Save && !SaveStep(false, true)) return false;
    if (!operation()) return false;
    view_.RedrawView();
    ctx_.state.work.saved = false;
    busy.End();
    PlaySound(ctx_, Sound::Finished);
    return true;
}

void CommandFrame::BuildPatternModel() {
    AppState& s = ctx_.state;
    const InfoDefaults defaults{s.catalog.LookupText(0x2F01), s.work.infoDefaults, s.settings.defaultInfo};
    bw::BuildPatternModel(view_.ThreadRows(), s.work.picture, s.work.pattern.PaletteCode, s.paletteKeys, s.work.info, defaults,
                          s.work.model, Progress());
    view_.HideProgress();
    window_.update();
}

std::function<void(float)> CommandFrame::Progress() {
    return [this](float f) { view_.ShowProgress(f); };
}

}  // namespace bw
