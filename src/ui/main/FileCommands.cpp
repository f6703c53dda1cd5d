#include "ui/main/FileCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include "base/Shared.h"
#include "model/pattern/Handoff.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"
#include "model/picture/PictureFiles.h"
#include "model/settings/RecentFiles.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "model/work/Operations.h"
#include "ui/common/Services.h"
#include "ui/common/StatusNote.h"
#include "ui/dialogs/ChartPages.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"
#include "ui/main/ViewGeometry.h"

namespace bw {
namespace {

// The loader reads every format the image readers offer and decides by content; these are the
// names pictures usually carry.
const QLatin1String OpenPictureFilter(
    "*.bmp, *.gif, *.jpg, *.png, *.webp, *.tif|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.webp;*.tif;*.tiff|"
    "*.bmp|*.bmp|*.gif|*.gif|*.jpg, *.jpeg, *.jpe|*.jpg;*.jpeg;*.jpe|*.png|*.png|*.webp|*.webp|"
    "*.tif, *.tiff|*.tif;*.tiff");
const QLatin1String SavePictureFilter("*.bmp|*.bmp|*.gif|*.gif|*.jpg|*.jpg");
const QLatin1String PatternFilter("*.uxs|*.uxs");
const QLatin1String ProjectFilter("*.bwp|*.bwp");
const QLatin1String OxsFilter("*.oxs|*.oxs");
const QLatin1String PdfFilter("*.pdf|*.pdf");

// The framed view as drawn, for saving and copying when "Save framed" is on; false when the
// option is off or the view has not been drawn (the working picture serves then).
bool FramedView(const MainView& view, const AppState& s, PixelBuffer& out) {
    if (!s.settings.saveFramed) return false;
    const QPixmap shown = view.ShownView();
    if (shown.isNull()) return false;
    out = ImageToPixels(shown.toImage());
    return !out.Empty();
}

bool SameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(a).toUpper() == QDir::cleanPath(b).toUpper()) return true;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca.toUpper() == cb.toUpper();
}

// Writes the companion pattern file; a failure is told to the user and false returned.
bool WritePattern(AppContext& ctx, QWidget* owner, const QString& path) {
    if (bw::WritePattern(ctx.state.work, WorkEnvOf(ctx.state), path).Ok()) return true;
    ShowMessage(ctx, owner, MsgPatternNotWritten, SplitPath(KeepName, path));
    return false;
}

}  // namespace

// The common file dialog; the window is repainted once it has closed.
QString FileCommands::AskSaveInProjectFolder(std::uint16_t titleTag, QLatin1String filter, const QString& fileName) {
    AppState& s = frame_.Context().state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(titleTag);
    request.folder = s.settings.saveProjectFolder;
    request.filters = DialogFilters(filter);
    request.fileName = fileName;
    const QString path = AskFile(request);
    if (!path.isEmpty()) s.settings.saveProjectFolder = SplitPath(KeepFolder, path);
    return path;
}

QString FileCommands::AskOpen(std::uint16_t titleTag, const QString& folder, QLatin1String filter) {
    FileRequest request;
    request.refuseReadOnly = true;
    request.title = frame_.Context().state.catalog.LookupText(titleTag);
    request.folder = folder;
    request.filters = DialogFilters(filter);
    return AskFile(request);
}

QString FileCommands::AskFile(const FileRequest& request) {
    const QString path = frame_.Context().services.files->Ask(&frame_.Window(), request);
    frame_.Window().update();
    return path;
}

// A new picture (from a file or the clipboard) replaces the work: a fresh, unsaved picture
// with no steps and no project.
void FileCommands::TakeNewPicture(PixelBuffer picture, PictureSource source) {
    bw::TakeNewPicture(frame_.Context().state.work, std::move(picture), source);
    frame_.View().HideWelcomePanel();
    frame_.View().RedrawView();
    PlaySound(frame_.Context(), Sound::Finished);
}

// The frame a project was saved with; a frame number no frame has is left aside.
void FileCommands::ApplyProjectFrame(int frame) {
    Settings& st = frame_.Context().state.settings;
    if (frame < 0 || frame >= FrameCount || frame == st.currentFrame) return;
    st.currentFrame = frame;
    frame_.View().LoadFrameTile();
}

// Opens a project through the Work operation: a project that cannot be read is said, naming
// the file, and leaves the work as it was (without its steps).
bool FileCommands::OpenProject(const QString& path, ProjectNaming naming) {
    AppContext& ctx = frame_.Context();
    ProjectOpened opened;
    {
        BusyScope busy;
        opened = bw::OpenProject(ctx.state.work, frame_.Env(), path, naming, frame_.Progress());
    }
    frame_.View().HideProgress();
    if (!opened.op.Ok()) {
        ShowMessage(ctx, &frame_.Window(), MsgProjectUnreadable, SplitPath(KeepName, path));
        return false;
    }
    ApplyProjectFrame(opened.frame);
    MainView& view = frame_.View();
    view.ShowThreadList();
    view.ForgetCrossHair();
    view.HideWelcomePanel();
    PlaySound(ctx, Sound::Finished);
    // A project flagged for it starts the step replay.
    if ((ctx.state.work.projectFlags & ProjectReplayFlag) && startReplay_) {
        ctx.state.work.projectFlags = 0;
        ctx.state.muteNextSound = true;
        view.RedrawView();
        startReplay_();
        return true;
    }
    view.RedrawView();
    return true;
}

bool FileCommands::AskToSave() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (s.work.saved) return true;
    const int answer = AskQuestion(ctx, &frame_.Window(), AskSaveWork);
    if (answer == 2) return false;
    if (answer != 0) return true;
    s.muteNextSound = true;
    // A save that was cancelled or failed stops the command: the work would otherwise be lost.
    return SaveProjectCommand();
}

void FileCommands::OpenPicture() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (!AskToSave()) return;
    frame_.View().EndTool();
    const QString path = AskOpen(0x1001, s.settings.openPictureFolder, OpenPictureFilter);
    if (path.isEmpty()) return;
    OpenPictureFile(path);
}

void FileCommands::OpenPictureFile(const QString& path) {
    AppContext& ctx = frame_.Context();
    PixelBuffer picture;
    bool loaded = false;
    bool partial = false;
    {
        BusyScope busy;
        loaded = LoadPicture(path, picture, nullptr, &partial, PictureIntake::Photo);
    }
    // A file that is no picture changes nothing: the previous picture and its steps stay.
    if (!loaded) {
        ShowMessage(ctx, &frame_.Window(), MsgNotAPicture);
        return;
    }
    ctx.state.settings.openPictureFolder = SplitPath(KeepFolder, path);
    Remember(path);
    TakeNewPicture(std::move(picture), PictureSource::File);
    ctx.state.work.openedFrom = path;
    // Said after the picture is shown, so the grey the decoder filled in is there to be seen.
    if (partial) ShowMessage(ctx, &frame_.Window(), MsgPicturePartial);
}

void FileCommands::GetFromClipboard() {
    // The command is offered only while the clipboard holds a picture; it may have gone since.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return;
    if (!AskToSave()) return;
    PixelBuffer picture = ImageToPixels(image, PictureIntake::Photo);
    if (picture.Empty()) {
        ShowMessage(frame_.Context(), &frame_.Window(), MsgNotAPicture);
        return;
    }
    frame_.View().EndTool();
    TakeNewPicture(std::move(picture), PictureSource::Clipboard);
}

void FileCommands::BlankProject(int index) {
    static const char* const sizes[] = {"50", "100", "200"};
    if (index < 1 || index > 3) return;
    AppState& s = frame_.Context().state;
    if (!AskToSave()) return;
    frame_.View().EndTool();
    OpenProject(s.folders.Sub(QStringLiteral("Templates")) + QLatin1Char('/') + QLatin1String(sizes[index - 1]) +
                    QStringLiteral(".bwp"),
                ProjectNaming::Unnamed);
}

void FileCommands::SavePictureAs() {
    AppState& s = frame_.Context().state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1002);
    request.folder = s.settings.savePictureFolder;
    request.filters = DialogFilters(SavePictureFilter);
    if (s.work.picturePath.isEmpty() || s.work.picturePath == PicturePathOf(PictureSource::Clipboard))
        request.fileName = QStringLiteral("Picture");
    const QString path = AskFile(request);
    if (path.isEmpty()) return;
    s.work.picturePath = path;
    s.settings.savePictureFolder = SplitPath(KeepFolder, path);
    SavePicture();
}

void FileCommands::SavePicture() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (!IsRealPicturePath(s.work.picturePath)) return;
    frame_.Window().update();
    PictureSave result = PictureSave::Failed;
    {
        BusyScope busy;
        const ConverterPaths converter = ConverterPathsOf(s.folders);
        PixelBuffer framed;
        const PixelBuffer& source = FramedView(frame_.View(), s, framed) ? framed : s.work.picture;
        result = WritePictureFile(source, s.work.picturePath, converter);
    }
    // A save that wrote nothing is said, naming the file; the file that stood there is intact.
    if (result == PictureSave::Failed) {
        ShowMessage(ctx, &frame_.Window(), MsgPictureNotSaved, SplitPath(KeepName, s.work.picturePath));
        return;
    }
    Remember(s.work.picturePath);
    Note(0x0F12, s.work.picturePath);
}

void FileCommands::CopyToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SourceImage());
}

void FileCommands::SavePatternAs() {
    AppState& s = frame_.Context().state;
    const QString path = AskSaveInProjectFolder(
        0x1005, PatternFilter, IsRealProjectPath(s.work.projectPath) ? s.work.patternPath : QStringLiteral("Pattern"));
    if (path.isEmpty()) return;
    s.work.patternPath = path;
    WritePatternFile();
}

QImage FileCommands::SourceImage() const {
    const AppState& s = frame_.Context().state;
    PixelBuffer framed;
    return PixelsToImage(FramedView(frame_.View(), s, framed) ? framed : s.work.picture);
}

void FileCommands::WritePatternFile() {
    const QString& path = frame_.Context().state.work.patternPath;
    if (WritePattern(frame_.Context(), &frame_.Window(), path)) Note(0x0F11, path);
}

void FileCommands::ViewAndPrint() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    QWidget& window = frame_.Window();
    QString pattern = s.folders.Work(QStringLiteral("BrindlewaxPic.uxs"));
    bool written = false;
    CompanionInstall companion;
    {
        BusyScope busy;
        written = WritePattern(ctx, &window, pattern);
        // The pattern file has no place for backstitches: the viewer gets the interchange file
        // written beside it, which carries them.
        if (written && !s.work.model.Backstitches.empty()) {
            const QString withLines = s.folders.Work(QStringLiteral("BrindlewaxPic.oxs"));
            written = bw::ExportPatternOxs(s.work, withLines).Ok();
            if (!written) ShowMessage(ctx, &window, MsgPatternNotWritten, SplitPath(KeepName, withLines));
            pattern = withLines;
        }
        companion = FindCompanion(s.folders.program);
    }
    // Without a pattern file the companion would show nothing, or an older pattern.
    if (!written) return;
    const CompanionCall call = PlanCompanionCall(companion.instDir, companion.version, pattern, s.settings.handOffCode);
    if (!call.installed) {
        ShowMessage(ctx, &window, MsgCompanionMissing);
        return;
    }
    if (call.tooOld) ShowMessage(ctx, &window, MsgCompanionTooOld);
    ShowMessage(ctx, &window, MsgCompanionStarting);

    const Qt::WindowStates before = window.windowState();
    window.setWindowState((before & ~Qt::WindowActive) | Qt::WindowMinimized);
    QApplication::processEvents();
    RunAndWait(call.program, call.arguments);
    window.setWindowState(before & ~Qt::WindowMinimized);
    QApplication::processEvents();
}

void FileCommands::ExportPatternOxs() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    const QString name =
        IsRealProjectPath(s.work.projectPath) ? SplitPath(KeepName, s.work.patternPath) : QStringLiteral("Pattern");
    QString path =
        AskSaveInProjectFolder(0x1006, OxsFilter, QFileInfo(name).completeBaseName() + QStringLiteral(".oxs"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".oxs");
    OpResult written;
    {
        BusyScope busy;
        written = bw::ExportPatternOxs(s.work, path);
    }
    if (!written.Ok()) {
        ShowMessage(ctx, &frame_.Window(), MsgPatternNotWritten, SplitPath(KeepName, path));
        return;
    }
    Note(0x0F13, path);
}

void FileCommands::PrintChart() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    QWidget& window = frame_.Window();
    if (!s.work.pattern.IsConverted()) return;
    if (!AskChartPages(ctx, &window, chartOptions_, false)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(s.work.info.Title);
    if (!PrintDialogsOf(ctx.services).Ask(&window, printer)) return;
    OpResult printed;
    {
        BusyScope busy;
        printed = bw::PrintChart(s.work, chartOptions_, printer, frame_.Progress());
    }
    frame_.View().HideProgress();
    if (!printed.Ok()) {
        ShowMessage(ctx, &window, MsgChartNotPrinted, printed.error);
        return;
    }
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ShowStatusNote(&window, s.catalog.LookupText(0x0F15, {where}));
}

void FileCommands::ExportChartPdf() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (!s.work.pattern.IsConverted()) return;
    if (!AskChartPages(ctx, &frame_.Window(), chartOptions_, true)) return;
    const QString name =
        IsRealProjectPath(s.work.projectPath) ? SplitPath(KeepName, s.work.patternPath) : QStringLiteral("Pattern");
    QString path =
        AskSaveInProjectFolder(0x1007, PdfFilter, QFileInfo(name).completeBaseName() + QStringLiteral(".pdf"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    OpResult written;
    {
        BusyScope busy;
        written = bw::ExportChartPdf(s.work, chartOptions_, path, frame_.Progress());
    }
    frame_.View().HideProgress();
    if (!written.Ok()) {
        ShowMessage(ctx, &frame_.Window(), MsgChartNotWritten, SplitPath(KeepName, path), written.error);
        return;
    }
    Note(0x0F14, path);
}

void FileCommands::OpenFile(const QString& path) {
    if (!AskToSave()) return;
    frame_.View().EndTool();
    if (IsProjectFileName(path)) OpenProjectFile(path, false);
    else OpenPictureFile(path);
}

void FileCommands::Remember(const QString& path) { AddRecentFile(frame_.Context().state.settings.recentFiles, path); }

void FileCommands::Note(std::uint16_t tag, const QString& path) {
    ShowStatusNote(&frame_.Window(), frame_.Context().state.catalog.LookupText(tag, {QDir::toNativeSeparators(path)}));
}

void FileCommands::ReloadProject(const QString& commandLinePath) {
    AppState& s = frame_.Context().state;
    const bool fromCommandLine = !commandLinePath.isEmpty();
    QString path = commandLinePath;
    if (!fromCommandLine) {
        if (!AskToSave()) return;
        frame_.View().EndTool();
        path = AskOpen(0x1003, s.settings.openProjectFolder, ProjectFilter);
        if (path.isEmpty()) return;
    }
    OpenProjectFile(path, fromCommandLine);
}

void FileCommands::OpenProjectFile(const QString& path, bool fromCommandLine) {
    AppState& s = frame_.Context().state;
    s.settings.openProjectFolder = SplitPath(KeepFolder, path);
    // A sample opens as an unnamed project, so that saving asks for a new name. The command
    // line's project keeps PatternPath as it is; one chosen here names the pattern file after it.
    const bool sample = SameFolder(s.settings.openProjectFolder, s.folders.Sub(QStringLiteral("Samples")));
    const ProjectNaming naming = sample ? (fromCommandLine ? ProjectNaming::Unnamed : ProjectNaming::UnnamedWithPattern)
                                 : fromCommandLine ? ProjectNaming::Keep
                                                   : ProjectNaming::WithPattern;
    if (!OpenProject(path, naming)) return;
    Remember(path);
    // A sample has no name of its own until it is saved; the title still says which it is.
    if (sample) s.work.openedFrom = path;
}

bool FileCommands::SaveProjectCommand() {
    if (IsRealProjectPath(frame_.Context().state.work.projectPath)) return SaveProject();
    return SaveProjectAsCommand();
}

bool FileCommands::SaveProjectAsCommand() {
    AppState& s = frame_.Context().state;
    const QString path = AskSaveInProjectFolder(
        0x1004, ProjectFilter, IsRealProjectPath(s.work.projectPath) ? s.work.projectPath : QStringLiteral("Project"));
    if (path.isEmpty()) return false;
    s.work.projectPath = path;
    return SaveProject();
}

bool FileCommands::SaveProject() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    BusyScope busy;
    const Settings& st = s.settings;
    // With one step, the states Redo could reach are not kept: the user is asked first.
    if (st.oneStep && s.work.stepCounter > 0 && CanRedo(s.folders.workFolder, s.work.stepCounter) &&
        AskQuestion(ctx, &frame_.Window(), AskOneStep) != 0)
        return false;
    ProjectSaveOptions options;
    options.sevenZip = st.archive7z;
    options.oneStep = st.oneStep;
    options.frame = st.currentFrame;
    const bool saved = bw::SaveProject(s.work, frame_.Env(), options, s.work.projectPath).Ok();
    busy.End();
    if (!saved) {
        ShowMessage(ctx, &frame_.Window(), MsgProjectNotSaved, SplitPath(KeepName, s.work.projectPath));
        return false;
    }
    Remember(s.work.projectPath);
    Note(0x0F10, s.work.projectPath);
    return true;
}

}  // namespace bw
