// The main window's side of the road from picture to pattern: Adjust size, Reduce colours and
// Convert to pattern (Tools), the pattern model build after a conversion, a restored step or a
// loaded project, the pattern file of Save pattern as, and View and print (File).
#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "app/AppState.h"
#include "app/Main.h"
#include "app/Messages.h"
#include "app/PictureFiles.h"
#include "app/Services.h"
#include "app/Shared.h"
#include "app/SwatchWidgets.h"
#include "convert/ColourCount.h"
#include "convert/ColourReduction.h"
#include "convert/Conversion.h"
#include "convert/PtnColors.h"
#include "convert/PtnConv.h"
#include "convert/PtnSize.h"
#include "pattern/Handoff.h"
#include "pattern/PatternFile.h"

namespace bw {
namespace {

// When the services supply showModal, it runs the dialog and its result is returned; otherwise
// QDialog::exec runs it.
int ShowModal(AppContext& ctx, QDialog& dialog) {
    return ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
}

// Writes the companion pattern file; a failure is told to the user and false returned.
bool WritePattern(AppContext& ctx, QWidget* owner, const QString& path) {
    AppState& s = ctx.state;
    QString why;
    // On failure the user is told, with the path passed through SplitPath.
    if (bw::WritePatternFile(path, s.model, s.info, CreatorLine(s.catalog), &why)) return true;
    ShowMessage(ctx, owner, MsgPatternNotWritten, SplitPath(KeepName, path));
    return false;
}

}  // namespace

void Main::AdjustSizeCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    int percent = 0;
    {
        PtnSize dialog(ctx_, this, s.picture.width, s.picture.height);
        percent = ShowModal(ctx_, dialog);
    }
    update();
    SetBusy(false);
    // The dialog returns the percent; zero or less leaves the picture and the saved state as they
    // were.
    if (percent <= 0) return;
    // The step is saved before any pixel changes; if saving fails, the command ends with nothing
    // changed.
    if (!SaveStep(false, true)) return;
    PixelBuffer picture = ReadPixels();
    // Pixels are written back only when AdjustSize reports success, yet the work is marked unsaved
    // either way.
    if (bw::AdjustSize(picture, percent)) WritePixels(std::move(picture));
    s.workSaved = false;
    RedrawView();
    PlaySound(ctx_, 2, false);
}

void Main::ReduceColoursCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    int target = 0, flags = 0;
    bool grey = false;
    {
        // The progress bar shown while counting is hidden before the dialog opens.
        const int count = CountColours(s.picture, &s.pattern, [this](float f) { ShowProgress(f); });
        cD0Bar[1]->hide();
        PtnColors dialog(ctx_, this, count);
        ShowModal(ctx_, dialog);
        target = dialog.Target();
        grey = dialog.Grey();
        flags = dialog.RemovalFlags();
    }
    s.pattern.ColourCount = static_cast<std::int16_t>(target);
    update();
    SetBusy(false);
    if (target == 0) return;

    SetBusy(true);
    if (!SaveStep(false, true)) {
        SetBusy(false);
        return;
    }
    const ConverterPaths converter{s.folders.workFolder, s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")};
    PixelBuffer picture = ReadPixels();
    // Besides the dialog's choices, the reduction gets the work folder, the Tables folder's
    // PictOut.tbl and the step counter.
    const ReductionResult result =
        bw::ReduceColours(picture, converter, s.stepCounter, target, grey, flags, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    // Only a reduced result replaces the pixels; the view is redrawn and the work marked unsaved
    // in both cases.
    if (result.reduced) WritePixels(std::move(picture));
    RedrawView();
    SetBusy(false);
    s.workSaved = false;
    PlaySound(ctx_, 2, false);
    // When the isolated rate passes IsolatedRateWorthTelling, the user is told the rate rounded to
    // one decimal and the target, and muteNextSound is set first.
    if (result.isolatedRate > IsolatedRateWorthTelling) {
        s.muteNextSound = true;
        ShowMessage(ctx_, this, MsgColoursReduced, FormatRounded(result.isolatedRate, 1), QString::number(target));
    }
}

void Main::ConvertToPatternCommand() {
    AppState& s = ctx_.state;
    SetSelectionTool(0);
    SetBusy(true);
    if (std::max(s.picture.width, s.picture.height) > MaxPatternSide) {
        SetBusy(false);
        ShowMessage(ctx_, this, MsgPictureTooLarge);
        return;
    }
    const int count = CountColours(s.picture, &s.pattern, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    // The count is stored capped at MaxThreads, and a count above it is reset to 0 and refused.
    s.pattern.ColourCount = static_cast<std::int16_t>(std::min(count, MaxThreads));
    if (count > MaxThreads) {
        s.pattern.ColourCount = 0;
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
    // The dialog reports through the pattern state: the command goes on only when it leaves the
    // pattern marked converted.
    if (!s.pattern.IsConverted()) return;

    SetBusy(true);
    // Converted is cleared before the step is saved and set to -1 only after the model is built
    // from the new pixels.
    s.pattern.Converted = 0;
    if (!SaveStep(false, true)) {
        SetBusy(false);
        return;
    }
    PixelBuffer picture = ReadPixels();
    // The picture is both source and target here: its colours are replaced through the model's
    // lookup table.
    ReplaceColours(picture, s.pattern, s.model.Lookup, true, picture, [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    WritePixels(std::move(picture));
    // The step keeps the picture before the conversion with the new thread table and counts.
    SaveStep(true, false);
    BuildPatternModel();
    s.pattern.Converted = -1;
    viewState.mainSwatches.column.topRow = -1;
    s.workSaved = false;
    RedrawView();
    SetBusy(false);
    PlaySound(ctx_, 2, false);
}

void Main::BuildPatternModel() {
    AppState& s = ctx_.state;
    std::vector<ThreadListItem> items;
    // The model is built from the palette list in its shown order, each entry's text paired with
    // the colour kept under ThreadColourRole.
    items.reserve(static_cast<std::size_t>(cD0Pal->count()));
    for (int i = 0; i < cD0Pal->count(); ++i) {
        const QListWidgetItem* item = cD0Pal->item(i);
        items.push_back({item->text(), static_cast<WindowColour>(item->data(ThreadColourRole).toLongLong())});
    }
    const InfoDefaults defaults{s.catalog.LookupText(0x2F01), s.infoDefaults, s.settings.defaultInfo};
    bw::BuildPatternModel(items, s.picture, s.pattern.PaletteCode, s.paletteKeys, s.info, defaults, s.model,
                          [this](float f) { ShowProgress(f); });
    cD0Bar[1]->hide();
    update();
}

void Main::WritePatternFile() { WritePattern(ctx_, this, ctx_.state.patternPath); }

void Main::ViewAndPrint() {
    AppState& s = ctx_.state;
    SetBusy(true);
    const QString pattern = s.folders.Work(QStringLiteral("BrindlewaxPic.uxs"));
    // The pattern goes to a fixed file in the work folder, and the install folder and version are
    // read from settings before the busy state ends.
    const bool written = WritePattern(ctx_, this, pattern);
    const QString section = QStringLiteral("Software\\Brindlewax");
    const QString instDir = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("InstDir"), QStringLiteral("S"), QString()).value.toString();
    const QString version = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("Version"), QStringLiteral("S"), QString()).value.toString();
    SetBusy(false);
    // Without a pattern file the companion would show nothing, or an older pattern.
    if (!written) return;
    // A missing companion stops the command; a too-old one only adds a warning before it starts.
    const CompanionCall call = PlanCompanionCall(instDir, version, pattern, s.settings.handOffCode);
    if (!call.installed) {
        ShowMessage(ctx_, this, MsgCompanionMissing);
        return;
    }
    if (call.tooOld) ShowMessage(ctx_, this, MsgCompanionTooOld);
    ShowMessage(ctx_, this, MsgCompanionStarting);

    const Qt::WindowStates before = windowState();
    // The window stays minimized and inactive while the companion runs; processEvents shows that
    // before RunAndWait blocks, then the earlier state returns unminimized.
    setWindowState((before & ~Qt::WindowActive) | Qt::WindowMinimized);
    QApplication::processEvents();
    RunAndWait(call.program, call.arguments);
    setWindowState(before & ~Qt::WindowMinimized);
    QApplication::processEvents();
}

}  // namespace bw
