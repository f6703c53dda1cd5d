#include "ui/main/PictureCommands.h"

#include <QWidget>

#include "base/Shared.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "model/palette/Conversion.h"
#include "model/picture/PictureFiles.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"

namespace bw {
namespace {

int ShowModal(AppContext& ctx, QDialog& dialog) {
    return ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
}

}  // namespace

void PictureCommands::AdjustSize() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    int percent = 0;
    {
        BusyScope busy;
        PtnSize dialog(ctx, &frame_.Window(), s.work.picture.width, s.work.picture.height);
        percent = ShowModal(ctx, dialog);
    }
    frame_.Window().update();
    if (percent <= 0) return;
    frame_.RunPictureCommand(StepFirst::Save, [&] {
        PixelBuffer picture = frame_.View().ReadPixels();
        if (bw::AdjustSize(picture, percent)) frame_.View().WritePixels(std::move(picture));
        return true;
    });
}

void PictureCommands::ReduceColours() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    int target = 0, flags = 0;
    bool grey = false;
    {
        BusyScope busy;
        const int count = CountColours(s.work.picture, &s.work.pattern, frame_.Progress());
        view.HideProgress();
        PtnColors dialog(ctx, &frame_.Window(), count);
        ShowModal(ctx, dialog);
        target = dialog.Target();
        grey = dialog.Grey();
        flags = dialog.RemovalFlags();
        s.work.pattern.ColourCount = static_cast<std::int16_t>(target);
        frame_.Window().update();
    }
    if (target == 0) return;

    ReductionResult result;
    const bool ran = frame_.RunPictureCommand(StepFirst::Save, [&] {
        const ConverterPaths converter{s.folders.workFolder, s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")};
        PixelBuffer picture = view.ReadPixels();
        result = bw::ReduceColours(picture, converter, s.work.stepCounter, target, grey, flags, frame_.Progress());
        view.HideProgress();
        if (result.reduced) view.WritePixels(std::move(picture));
        return true;
    });
    if (ran && result.isolatedRate > IsolatedRateWorthTelling) {
        s.muteNextSound = true;
        ShowMessage(ctx, &frame_.Window(), MsgColoursReduced, FormatRounded(result.isolatedRate, 1), QString::number(target));
    }
}

void PictureCommands::ConvertToPattern() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    bool applied = false;
    ColourLookup lookup;
    {
        BusyScope busy;
        if (std::max(s.work.picture.width, s.work.picture.height) > MaxPatternSide) {
            busy.End();
            ShowMessage(ctx, &frame_.Window(), MsgPictureTooLarge);
            return;
        }
        const int count = CountColours(s.work.picture, &s.work.pattern, frame_.Progress());
        view.HideProgress();
        s.work.pattern.ColourCount = static_cast<std::int16_t>(std::min(count, MaxThreads));
        if (count > MaxThreads) {
            s.work.pattern.ColourCount = 0;
            busy.End();
            ShowMessage(ctx, &frame_.Window(), MsgTooManyColours);
            return;
        }
        {
            PtnConv dialog(ctx, view);
            ShowModal(ctx, dialog);
            applied = dialog.Applied();
            lookup = dialog.Lookup();
        }
        frame_.Window().update();
    }
    // The picture stays a picture until the conversion below is done.
    s.work.pattern.Converted = 0;
    if (!applied) return;

    frame_.RunPictureCommand(StepFirst::Save, [&] {
        s.work.model.Lookup = std::move(lookup);
        PixelBuffer picture = view.ReadPixels();
        ReplaceColours(picture, s.work.pattern, s.work.model.Lookup, true, picture, frame_.Progress());
        view.HideProgress();
        view.WritePixels(std::move(picture));
        // The step keeps the picture before the conversion with the new thread table and counts.
        frame_.SaveStep(true, false);
        frame_.BuildPatternModel();
        s.work.pattern.Converted = -1;
        view.RedrawSwatchesAfresh();
        return true;
    });
}

}  // namespace bw
