#include "ui/main/FileCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "base/Shared.h"
#include "model/pattern/Archive.h"
#include "model/pattern/Handoff.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"
#include "model/picture/PictureFiles.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainView.h"
#include "ui/main/StepCommands.h"

namespace bw {
namespace {

const QLatin1String OpenPictureFilter("*.bmp, *.gif, *.jpg|*.bmp;*.gif;*.jpg|*.bmp|*.bmp|*.gif|*.gif|*.jpg|*.jpg");
const QLatin1String SavePictureFilter("*.bmp|*.bmp|*.gif|*.gif|*.jpg|*.jpg");
const QLatin1String PatternFilter("*.uxs|*.uxs");
const QLatin1String ProjectFilter("*.bwp|*.bwp");
constexpr int FrameCount = 12;

StepWork WorkSteps(AppState& s) { return {s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter}; }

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
    AppState& s = ctx.state;
    QString why;
    if (bw::WritePatternFile(path, s.work.model, s.work.info, CreatorLine(s.catalog), &why)) return true;
    ShowMessage(ctx, owner, MsgPatternNotWritten, SplitPath(KeepName, path));
    return false;
}

}  // namespace

// The common file dialog; the window is repainted once it has closed.
QString FileCommands::AskFile(const FileRequest& request) {
    const QString path = frame_.Context().services.files->Ask(&frame_.Window(), request);
    frame_.Window().update();
    return path;
}

// A new picture (from a file or the clipboard) replaces the work: a fresh, unsaved picture
// with no steps and no project.
void FileCommands::TakeNewPicture(PixelBuffer picture, const QString& picturePath) {
    AppState& s = frame_.Context().state;
    s.work.pattern.Converted = 0;
    s.work.picturePath = picturePath;
    s.work.projectPath.clear();
    s.work.projectFlags = 0;
    s.work.saved = false;
    s.work.infoDefaults = true;
    ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
    s.work.picture = std::move(picture);
    frame_.View().HideWelcomePanel();
    frame_.View().RedrawView();
    PlaySound(frame_.Context(), Sound::Finished);
}

bool FileCommands::AskToSave() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (s.work.saved) return true;
    const int answer = AskQuestion(ctx, &frame_.Window(), AskSaveWork);
    if (answer == 2) return false;
    if (answer == 0) {
        s.muteNextSound = true;
        // The work goes on also when that save was cancelled.
        if (IsRealProjectPath(s.work.projectPath)) SaveProjectCommand();
        else SaveProjectAsCommand();
    }
    return true;
}

void FileCommands::OpenPicture() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    if (!AskToSave()) return;
    frame_.View().EndTool();
    FileRequest request;
    request.refuseReadOnly = true;
    request.title = s.catalog.LookupText(0x1001);
    request.folder = s.settings.openPictureFolder;
    request.filters = DialogFilters(OpenPictureFilter);
    const QString path = AskFile(request);
    if (path.isEmpty()) return;

    PixelBuffer picture;
    bool loaded = false;
    {
        BusyScope busy;
        loaded = LoadPicture(path, picture);
    }
    // A file that is no picture changes nothing: the previous picture and its steps stay.
    if (!loaded) {
        ShowMessage(ctx, &frame_.Window(), MsgNotAPicture);
        return;
    }
    s.settings.openPictureFolder = SplitPath(KeepFolder, path);
    TakeNewPicture(std::move(picture), PicturePathOf(PictureSource::File));
}

void FileCommands::GetFromClipboard() {
    // The command is offered only while the clipboard holds a picture; it may have gone since.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return;
    if (!AskToSave()) return;
    PixelBuffer picture = ImageToPixels(image);
    if (picture.Empty()) {
        ShowMessage(frame_.Context(), &frame_.Window(), MsgNotAPicture);
        return;
    }
    frame_.View().EndTool();
    TakeNewPicture(std::move(picture), PicturePathOf(PictureSource::Clipboard));
}

void FileCommands::BlankProject(int index) {
    static const char* const sizes[] = {"50", "100", "200"};
    if (index < 1 || index > 3) return;
    AppState& s = frame_.Context().state;
    if (!AskToSave()) return;
    const std::int16_t converted = s.work.pattern.Converted;
    const QString projectPath = s.work.projectPath;
    s.work.pattern.Converted = 0;
    frame_.View().EndTool();
    ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
    s.work.projectPath = s.folders.Sub(QStringLiteral("Templates")) + QLatin1Char('/') + QLatin1String(sizes[index - 1]) +
                         QStringLiteral(".bwp");
    if (!UnpackProject(s.work.projectPath)) {
        // The picture on screen stays the work; without its steps, which are gone.
        s.work.pattern.Converted = converted;
        s.work.projectPath = projectPath;
        return;
    }
    steps_.RestoreStep(s.work.stepCounter + 1);
    s.work.picturePath = PicturePathOf(PictureSource::File);
    s.work.projectPath = UnnamedProjectMarker;
    frame_.BuildPatternModel();
    frame_.View().HideWelcomePanel();
    PlaySound(frame_.Context(), Sound::Finished);
    frame_.View().RedrawView();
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
        const ConverterPaths converter{s.folders.workFolder, s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")};
        PixelBuffer framed;
        const PixelBuffer& source = FramedView(frame_.View(), s, framed) ? framed : s.work.picture;
        result = WritePictureFile(source, s.work.picturePath, converter);
    }
    // A save that wrote nothing is said, naming the file; the file that stood there is intact.
    if (result == PictureSave::Failed) ShowMessage(ctx, &frame_.Window(), MsgPictureNotSaved, SplitPath(KeepName, s.work.picturePath));
}

void FileCommands::CopyToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SourceImage());
}

void FileCommands::SavePatternAs() {
    AppState& s = frame_.Context().state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1005);
    request.folder = s.settings.saveProjectFolder;
    request.filters = DialogFilters(PatternFilter);
    request.fileName = IsRealProjectPath(s.work.projectPath) ? s.work.patternPath : QStringLiteral("Pattern");
    const QString path = AskFile(request);
    if (path.isEmpty()) return;
    s.work.patternPath = path;
    s.settings.saveProjectFolder = SplitPath(KeepFolder, path);
    WritePatternFile();
}

QImage FileCommands::SourceImage() const {
    const AppState& s = frame_.Context().state;
    PixelBuffer framed;
    return PixelsToImage(FramedView(frame_.View(), s, framed) ? framed : s.work.picture);
}

void FileCommands::WritePatternFile() { WritePattern(frame_.Context(), &frame_.Window(), frame_.Context().state.work.patternPath); }

void FileCommands::ViewAndPrint() {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    QWidget& window = frame_.Window();
    const QString pattern = s.folders.Work(QStringLiteral("BrindlewaxPic.uxs"));
    bool written = false;
    QString instDir, version;
    {
        BusyScope busy;
        written = WritePattern(ctx, &window, pattern);
        const QString section = QStringLiteral("Software\\Brindlewax");
        instDir = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("InstDir"), QStringLiteral("S"), QString()).value.toString();
        version = ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("Version"), QStringLiteral("S"), QString()).value.toString();
    }
    // Without a pattern file the companion would show nothing, or an older pattern.
    if (!written) return;
    const CompanionCall call = PlanCompanionCall(instDir, version, pattern, s.settings.handOffCode);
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

bool FileCommands::UnpackProject(const QString& path) {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    ProjectFile project;
    QString error;
    bool ok = false;
    {
        BusyScope busy;
        ok = bw::UnpackProject(path, s.folders.workFolder, FindArchiver(s.folders.program), project, error);
    }
    if (!ok) {
        ShowMessage(ctx, &frame_.Window(), MsgProjectUnreadable, SplitPath(KeepName, path));
        return false;
    }
    s.work.stepCounter = project.stepCounter;
    s.work.projectFlags = project.hasInfoBlock ? project.flags : 0;
    // A frame number no frame has is left aside: the current frame stays.
    if (project.frame >= 0 && project.frame < FrameCount && project.frame != s.settings.currentFrame) {
        s.settings.currentFrame = project.frame;
        frame_.View().LoadFrameTile();
    }
    if (project.hasInfo) s.work.info = project.info;
    s.work.saved = true;
    return true;
}

void FileCommands::ReloadProject(const QString& commandLinePath) {
    AppContext& ctx = frame_.Context();
    AppState& s = ctx.state;
    MainView& view = frame_.View();
    const QString previousProject = s.work.projectPath, previousPattern = s.work.patternPath;
    if (!commandLinePath.isEmpty()) {
        // PatternPath stays as it is.
        s.work.projectPath = commandLinePath;
    } else {
        if (!AskToSave()) return;
        view.EndTool();
        FileRequest request;
        request.refuseReadOnly = true;
        request.title = s.catalog.LookupText(0x1003);
        request.folder = s.settings.openProjectFolder;
        request.filters = DialogFilters(ProjectFilter);
        const QString path = AskFile(request);
        if (path.isEmpty()) return;
        s.work.projectPath = path;
        s.work.patternPath = PatternPathFor(path);
    }
    // Not converted from here on: a cancelled dialog leaves the work as it was.
    const PatternState pattern = s.work.pattern;
    const bool workSaved = s.work.saved;
    const std::uint32_t flags = s.work.projectFlags;
    const int frame = s.settings.currentFrame;
    s.work.pattern.Converted = 0;
    s.work.infoDefaults = false;
    ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
    s.settings.openProjectFolder = SplitPath(KeepFolder, s.work.projectPath);

    // A project that cannot be read leaves the previous picture on screen, without its steps.
    auto fail = [&] {
        s.work.pattern = pattern;
        s.work.projectPath = previousProject;
        s.work.patternPath = previousPattern;
        s.work.saved = workSaved;
        s.work.projectFlags = flags;
        if (s.settings.currentFrame != frame) {
            s.settings.currentFrame = frame;
            view.LoadFrameTile();
        }
    };
    if (!UnpackProject(s.work.projectPath)) return fail();
    StepWork work = WorkSteps(s);
    if (!bw::RestoreStep(work, s.work.stepCounter + 1).picture) {
        ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
        ShowMessage(ctx, &frame_.Window(), MsgProjectUnreadable, SplitPath(KeepName, s.work.projectPath));
        return fail();
    }
    view.ShowThreadList();
    view.ForgetCrossHair();

    s.work.picturePath = PicturePathOf(PictureSource::File);
    // A sample opens as an unnamed project, so that saving asks for a new name.
    if (SameFolder(s.settings.openProjectFolder, s.folders.Sub(QStringLiteral("Samples")))) s.work.projectPath = UnnamedProjectMarker;
    frame_.BuildPatternModel();
    view.HideWelcomePanel();
    PlaySound(ctx, Sound::Finished);
    view.RedrawView();
}

void FileCommands::SaveProjectCommand() {
    if (IsRealProjectPath(frame_.Context().state.work.projectPath)) SaveProject();
    else SaveProjectAsCommand();
}

void FileCommands::SaveProjectAsCommand() {
    AppState& s = frame_.Context().state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1004);
    request.folder = s.settings.saveProjectFolder;
    request.filters = DialogFilters(ProjectFilter);
    request.fileName = IsRealProjectPath(s.work.projectPath) ? s.work.projectPath : QStringLiteral("Project");
    const QString path = AskFile(request);
    if (path.isEmpty()) return;
    s.work.projectPath = path;
    s.settings.saveProjectFolder = SplitPath(KeepFolder, path);
    SaveProject();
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
    options.info = s.work.info;
    StepWork work = WorkSteps(s);
    QString error;
    const bool saved = bw::SaveProject(work, FindArchiver(s.folders.program), options, s.work.projectPath, error);
    busy.End();
    if (!saved) {
        ShowMessage(ctx, &frame_.Window(), MsgProjectNotSaved, SplitPath(KeepName, s.work.projectPath));
        return false;
    }
    s.work.saved = true;
    return true;
}

}  // namespace bw
