// The main window's side of the road from picture to pattern: Adjust size, Reduce colours and
// Convert to pattern (Tools), the pattern model build after a conversion, a restored step or a
// loaded project, the pattern file of Save pattern as, and View and print (File).
#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "model/text/Messages.h"
#include "model/picture/PictureFiles.h"
#include "ui/common/Services.h"
#include "base/Shared.h"
#include "ui/common/SwatchWidgets.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "model/palette/Conversion.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnSize.h"
#include "model/pattern/Handoff.h"
#include "model/pattern/PatternFile.h"

namespace bw {
namespace {

// Runs the dialog through the context's showModal service when one is set, and through the
// dialog's own exec otherwise. Either way the dialog's result code comes back, and
// AdjustSizeCommand reads that code as the chosen percentage.
int ShowModal(AppContext& ctx, QDialog& dialog) {
    return ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
}

// Writes the companion pattern file; a failure is told to the user and false returned.
bool WritePattern(AppContext& ctx, QWidget* owner, const QString& path) {
    AppState& s = ctx.state;
    QString why;
    // Writes the pattern model, its information and the catalog's creator line to `path`. The
    // reason filled into `why` is not shown to the user: the message names only the file.
    if (bw::WritePatternFile(path, s.work.model, s.work.info, CreatorLine(s.catalog), &why)) return true;
    ShowMessage(ctx, owner, MsgPatternNotWritten, SplitPath(KeepName, path));
    return false;
}

}  // namespace

// Adjust size has two phases. First, with the window busy, the dialog picks a percentage. Then the
// current picture is saved as a step, scaled and written back, so Undo returns to the size before.
void Main::AdjustSizeCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    int percent = 0;
    {
        PtnSize dialog(ctx_, this, s.work.picture.width, s.work.picture.height);
        percent = ShowModal(ctx_, dialog);
    }
    update();
    SetBusy(false);
    // A result of zero or less means the dialog was cancelled, and nothing changes.
    if (percent <= 0) return;
    // If the step cannot be saved, the picture is left untouched, so there is no change that Undo
    // could not reverse.
    if (!SaveStep(false, true)) return;
    PixelBuffer picture = ReadPixels();
    if (bw::AdjustSize(picture, percent)) WritePixels(std::move(picture));
    // The work is marked unsaved even when AdjustSize reported no change.
    s.work.saved = false;
    RedrawView();
    PlaySound(ctx_, 2, false);
}

// The colour count comes before the dialog because the dialog offers choices based on it. After
// the dialog, the reduction runs as a second busy phase on a picture already saved as a step.
void Main::ReduceColoursCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    int target = 0, flags = 0;
    bool grey = false;
    {
        const int count = CountColours(s.work.picture, &s.work.pattern, [this](float f) { ShowProgress(f); });
        cD0Bar[1]->hide();
        PtnColors dialog(ctx_, this, count);
        ShowModal(ctx_, dialog);
        // The result is read from the dialog's accessors, not from ShowModal's return value.
        target = dialog.Target();
        grey = dialog.Grey();
        flags = dialog.RemovalFlags();
    }
    // The target is stored even when it is 0; a target of 0 then ends the command with no step
    // saved.
    s.work.pattern.ColourCount = static_cast<std::int16_t>(target);
    update();
    SetBusy(false);
    if (target == 0) return;

    SetBusy(true);
    if (!SaveStep(false, true)) {
        // Every early return clears the busy state that was set above.
        SetBusy(false);
        return;
    }
    const ConverterPaths converter{s.folders.workFolder, s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")};
    PixelBuffer picture = ReadPixels();
    const ReductionResult result =
        bw::ReduceColours(picture, converter, s.work.stepCounter, target, grey, flags, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    if (result.reduced) WritePixels(std::move(picture));
    RedrawView();
    SetBusy(false);
    s.work.saved = false;
    PlaySound(ctx_, 2, false);
    // The rate rounded to one decimal and the target are passed into the message. muteNextSound is
    // set just before the message is shown.
    if (result.isolatedRate > IsolatedRateWorthTelling) {
        s.muteNextSound = true;
        ShowMessage(ctx_, this, MsgColoursReduced, FormatRounded(result.isolatedRate, 1), QString::number(target));
    }
}

void Main::ConvertToPatternCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    // The larger of the two sides decides the limit, so a picture can fail on its height alone.
    if (std::max(s.work.picture.width, s.work.picture.height) > MaxPatternSide) {
        SetBusy(false);
        ShowMessage(ctx_, this, MsgPictureTooLarge);
        return;
    }
    const int count = CountColours(s.work.picture, &s.work.pattern, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    // The count is clamped to MaxThreads first. If the real count is higher, ColourCount goes back
    // to 0: with MaxThreads + 1 colours it is set to MaxThreads and then reset to 0.
    s.work.pattern.ColourCount = static_cast<std::int16_t>(std::min(count, MaxThreads));
    if (count > MaxThreads) {
        s.work.pattern.ColourCount = 0;
        SetBusy(false);
        ShowMessage(ctx_, this, MsgTooManyColours);
        return;
    }
    {
        PtnConv dialog(ctx_, *this);
        ShowModal(ctx_, dialog);
    }
    update();
    SetBusy(false);
    // The dialog decides through the pattern's Converted state: if it is not set as converted, the
    // command ends here.
    if (!s.work.pattern.IsConverted()) return;

    SetBusy(true);
    // Converted is cleared before the first SaveStep, so that step records the work as
    // unconverted.
    s.work.pattern.Converted = 0;
    if (!SaveStep(false, true)) {
        SetBusy(false);
        return;
    }
    PixelBuffer picture = ReadPixels();
    // The picture is both the source and the destination, so its colours are replaced in place.
    ReplaceColours(picture, s.work.pattern, s.work.model.Lookup, true, picture, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    WritePixels(std::move(picture));
    // The step keeps the picture before the conversion with the new thread table and counts.
    SaveStep(true, false);
    BuildPatternModel();
    // Converted is set to -1 only after the model is built.
    s.work.pattern.Converted = -1;
    // The main swatch column's top row is set to -1, so the column starts again for the new thread
    // table.
    viewState.mainSwatches.column.topRow = -1;
    s.work.saved = false;
    RedrawView();
    SetBusy(false);
    PlaySound(ctx_, 2, false);
}

void Main::BuildPatternModel() {
    AppState& s = ctx_.state;
    std::vector<ThreadListItem> items;
    // Each entry of the thread list gives its text and the colour stored under ThreadColourRole;
    // the model builder receives the entries in list order.
    items.reserve(static_cast<std::size_t>(cD0Pal->count()));
    for (int i = 0; i < cD0Pal->count(); ++i) {
        const QListWidgetItem* item = cD0Pal->item(i);
        items.push_back({item->text(), static_cast<WindowColour>(item->data(ThreadColourRole).toLongLong())});
    }
    const InfoDefaults defaults{s.catalog.LookupText(0x2F01), s.work.infoDefaults, s.settings.defaultInfo};
    bw::BuildPatternModel(items, s.work.picture, s.work.pattern.PaletteCode, s.paletteKeys, s.work.info, defaults, s.work.model,
                          [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    update();
}

void Main::WritePatternFile() { WritePattern(ctx_, this, ctx_.state.work.patternPath); }

// The pattern goes to a fixed file in the work folder. The companion's install folder and version
// are read from the settings store, and the companion then runs while this window waits minimised.
void Main::ViewAndPrint() {
    AppState& s = ctx_.state;
    SetBusy(true);
    const QString pattern = s.folders.Work(QStringLiteral("BrindlewaxPic.uxs"));
    const bool written = WritePattern(ctx_, this, pattern);
    const QString section = QStringLiteral("Software\\Brindlewax");
    const QString instDir = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("InstDir"), QStringLiteral("S"), QString()).value.toString();
    const QString version = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("Version"), QStringLiteral("S"), QString()).value.toString();
    // The busy state ends before any message can be shown.
    SetBusy(false);
    // Without a pattern file the companion would show nothing, or an older pattern.
    if (!written) return;
    const CompanionCall call = PlanCompanionCall(instDir, version, pattern, s.settings.handOffCode);
    if (!call.installed) {
        ShowMessage(ctx_, this, MsgCompanionMissing);
        return;
    }
    // An outdated companion only gets a warning; it is still started.
    if (call.tooOld) ShowMessage(ctx_, this, MsgCompanionTooOld);
    ShowMessage(ctx_, this, MsgCompanionStarting);

    const Qt::WindowStates before = windowState();
    // The window is minimised, and events are processed so the change is drawn before RunAndWait
    // blocks.
    setWindowState((before & ~Qt::WindowActive) | Qt::WindowMinimized);
    QApplication::processEvents();
    RunAndWait(call.program, call.arguments);
    // The state from before is restored without the minimised flag and without the active flag.
    setWindowState(before & ~Qt::WindowMinimized);
    QApplication::processEvents();
}

}  // namespace bw
