/*
 * Runs the Tools menu's picture commands: each asks its dialog while busy, then passes its change
 * as a callback to the command frame's RunPictureCommand. The callbacks capture by reference the
 * values the dialog returned, and some of them refresh the thread list and swatches. A cancelled
 * dialog returns before RunPictureCommand, so the work is left as it was.
 */
#include "ui/main/PictureCommands.h"

#include <QWidget>
#include <algorithm>

#include "base/Shared.h"
#include "model/convert/ColourCount.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnFold.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"

namespace bw {
namespace {

// Returns the dialog's result, through the services' showModal hook when one is set, otherwise
// through exec.
int ShowModal(AppContext& ctx, QDialog& dialog) {
    return ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
}

}  // namespace

void PictureCommands::AdjustSize() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    int percent = 0;
    NewSize size;
    {
        // The busy state and the dialog end with this block, before the window updates.
        BusyScope busy;
        PtnSize dialog(ctx, &frame_.Window(), s.work.picture.width, s.work.picture.height);
        percent = ShowModal(ctx, dialog);
        size = dialog.Size();
    }
    frame_.Window().update();
    // A result of zero or less means the dialog was cancelled.
    if (percent <= 0) return;
    // The exact size the dialog showed: the slider's own, or the one typed.
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] { return bw::AdjustSizeTo(s.work, size.width, size.height); });
}

void PictureCommands::ReduceColours() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    int target = 0, flags = 0;
    bool grey = false;
    {
        BusyScope busy;
        // The count reports through the frame's progress bar, which is hidden again before the
        // dialog opens.
        const int count = CountColours(s.work.picture, &s.work.pattern, frame_.Progress());
        frame_.View().HideProgress();
        PtnColors dialog(ctx, &frame_.Window(), count, s.work.picture);
        ShowModal(ctx, dialog);
        target = dialog.Target();
        grey = dialog.Grey();
        flags = dialog.RemovalFlags();
        // The target is stored as the pattern's colour count, even when it is 0, before the cancel
        // check below.
        s.work.pattern.ColourCount = static_cast<std::int16_t>(target);
        frame_.Window().update();
    }
    if (target == 0) return;

    ReductionResult result;
    const bool ran = frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        ReduceOutcome outcome = bw::ReduceColours(s.work, frame_.Env(), target, grey, flags, frame_.Progress());
        result = outcome.result;
        return outcome.op;
    });
    // The message follows only when the reduction ran and the dialog asked for a removal (flags
    // not 0).
    if (!ran || flags == 0) return;
    // The removal ran: the stitches it replaced are told; a rate worth a warning gets the
    // message that suggests another number of colours.
    s.muteNextSound = true;
    if (result.isolatedRate > IsolatedRateWorthTelling)
        ShowMessage(ctx, &frame_.Window(), MsgColoursReduced, FormatRounded(result.isolatedRate, 1),
                    QString::number(target));
    else ShowMessage(ctx, &frame_.Window(), MsgIsolatedReplaced, QString::number(result.stitchesReplaced));
}

void PictureCommands::ConvertToPattern() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    bool applied = false;
    ColourLookup lookup;
    ConversionRoad road = ConversionRoad::NearestThreads;
    LoadedPalette palette;
    {
        BusyScope busy;
        const Convertible convertible = CountForConversion(s.work, frame_.Progress());
        view.HideProgress();
        // Any answer other than Yes is refused: TooLarge gets the size message, and every other
        // answer gets the too-many-colours message.
        if (convertible != Convertible::Yes) {
            // The busy state ends before the message box.
            busy.End();
            ShowMessage(ctx, &frame_.Window(),
                        convertible == Convertible::TooLarge ? MsgPictureTooLarge : MsgTooManyColours);
            return;
        }
        {
            PtnConv dialog(ctx, view);
            ShowModal(ctx, dialog);
            applied = dialog.Applied();
            lookup = dialog.Lookup();
            road = dialog.Road();
            // Only the distinct-threads road needs the dialog's palette.
            if (road == ConversionRoad::DistinctThreads) palette = dialog.Palette();
        }
        frame_.Window().update();
    }
    if (!applied) return;

    if (road == ConversionRoad::NearestThreads) {
        frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
            // The nearest-threads road converts straight away with the lookup the dialog built.
            const OpResult result = ConvertToThreads(s.work, frame_.Env(), std::move(lookup), frame_.Progress());
            view.RedrawSwatchesAfresh();
            return result;
        });
        return;
    }
    // One thread of its own for each colour, as far as the palette has threads of distinct
    // colour; a palette with fewer repaints the picture in that many first (a step of its own).
    // A refusal leaves the work untouched; a step that could not be written is told by the frame.
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        // Example: a colour count of 40 with a palette of 30 distinct thread colours gives n = 30.
        const int n = std::min<int>(s.work.pattern.ColourCount, DistinctThreadColours(palette));
        ThreadsOutcome reduced = ReduceToThreads(s.work, palette, n, 0, frame_.Progress());
        // A failed reduction returns its own result, and no conversion follows.
        if (!reduced.op.Ok()) return reduced.op;
        const OpResult result = ConvertToThreads(s.work, frame_.Env(), std::move(reduced.lookup), frame_.Progress());
        view.ShowThreadList();
        view.RedrawSwatchesAfresh();
        return result;
    });
}

void PictureCommands::FoldRareThreads() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    // Folding works only on a converted pattern; otherwise the command does nothing.
    if (!s.work.pattern.IsConverted()) return;
    int k = 0;
    {
        BusyScope busy;
        PtnFold dialog(ctx, &frame_.Window(), s.work.model);
        k = ShowModal(ctx, dialog);
    }
    frame_.Window().update();
    // A result of k at or below 0 means cancelled; a positive k goes unchanged to FoldRareThreads.
    if (k <= 0) return;
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        const OpResult result = bw::FoldRareThreads(s.work, frame_.Env(), k, nullptr, frame_.Progress());
        // The thread list and the swatches are refreshed only when the fold succeeded.
        if (result.Ok()) {
            view.ShowThreadList();
            view.RedrawSwatchesAfresh();
        }
        return result;
    });
}

void PictureCommands::Rotate(int index) {
    Work& work = frame_.Context().state.work;
    // Indices 1 and 13 are quarter turns and take RotateQuarter, not the angle path.
    if (index == 1 || index == 13) {
        const Turn turn = index == 1 ? Turn::CounterClockwise : Turn::Clockwise;
        frame_.RunPictureCommand(StepFirst::ByOperation, [&] { return RotateQuarter(work, turn, frame_.Progress()); });
        return;
    }
    // 2..6: 75, 60, 45, 30, 15 counter-clockwise; 8..12: 15, 30, 45, 60, 75 clockwise.
    if (index >= 2 && index <= 6) RotateBy(15 * (7 - index));
    else if (index >= 8 && index <= 12) RotateBy(-15 * (index - 7));
}

void PictureCommands::RotateBy(int degrees) {
    AppState& s = frame_.Context().state;
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] {
        // The area uncovered by the turn is filled as the settings' removed-fill choice says.
        return RotateByAngle(s.work, degrees, RemovedFillOf(s.settings), frame_.Progress());
    });
}

void PictureCommands::Mirror(bool vertical) {
    Work& work = frame_.Context().state.work;
    frame_.RunPictureCommand(StepFirst::ByOperation, [&] { return MirrorPicture(work, vertical, frame_.Progress()); });
}

void PictureCommands::Effect(int index) {
    // Indices that are not picture effects are ignored.
    if (!IsPictureEffect(index)) return;
    Work& work = frame_.Context().state.work;
    frame_.RunPictureCommand(StepFirst::ByOperation,
                             [&] { return ApplyEffect(work, static_cast<PictureEffect>(index), frame_.Progress()); });
}

}  // namespace bw
