// The File menu's project commands: Reload project (also from the command line), Save project
// and Save project as, and the unpacking that Blank project shares. The file format and the
// archiver are handled by pattern/ProjectFile.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "model/text/Messages.h"
#include "ui/common/Services.h"
#include "base/Shared.h"
#include "model/pattern/Archive.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"

namespace bw {
namespace {

const QLatin1String ProjectFilter("*.bwp|*.bwp");
constexpr int FrameCount = 12;

StepWork WorkSteps(AppState& s) { return {s.folders.workFolder, s.work.picture, s.work.pattern, s.work.stepCounter}; }

bool SameFolder(const QString& a, const QString& b) {
    if (QDir::cleanPath(a).toUpper() == QDir::cleanPath(b).toUpper()) return true;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca.toUpper() == cb.toUpper();
}

}  // namespace

bool Main::UnpackProject(const QString& path) {
    AppState& s = ctx_.state;
    SetBusy(true);
    ProjectFile project;
    QString error;
    const bool ok = bw::UnpackProject(path, s.folders.workFolder, FindArchiver(s.folders.program), project, error);
    SetBusy(false);
    if (!ok) {
        ShowMessage(ctx_, this, MsgProjectUnreadable, SplitPath(KeepName, path));
        return false;
    }
    s.work.stepCounter = project.stepCounter;
    s.work.projectFlags = project.hasInfoBlock ? project.flags : 0;
    // A frame number no frame has is left aside: the current frame stays.
    if (project.frame >= 0 && project.frame < FrameCount && project.frame != s.settings.currentFrame) {
        s.settings.currentFrame = project.frame;
        LoadFrameTile();
    }
    if (project.hasInfo) s.work.info = project.info;
    s.work.saved = true;
    return true;
}

void Main::ReloadProject(const QString& commandLinePath) {
    AppState& s = ctx_.state;
    const QString previousProject = s.work.projectPath, previousPattern = s.work.patternPath;
    if (!commandLinePath.isEmpty()) {
        // PatternPath stays as it is.
        s.work.projectPath = commandLinePath;
    } else {
        if (!AskToSave()) return;
        SetSelectionTool(0);
        FileRequest request;
        request.refuseReadOnly = true;
        request.title = s.catalog.LookupText(0x1003);
        request.folder = s.settings.openProjectFolder;
        request.filters = DialogFilters(ProjectFilter);
        const QString path = ctx_.services.files->Ask(this, request);
        update();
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
            LoadFrameTile();
        }
    };
    if (!UnpackProject(s.work.projectPath)) return fail();
    StepWork work = WorkSteps(s);
    if (!bw::RestoreStep(work, s.work.stepCounter + 1).picture) {
        ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
        ShowMessage(ctx_, this, MsgProjectUnreadable, SplitPath(KeepName, s.work.projectPath));
        return fail();
    }
    ShowThreadList();
    viewState.crossX = -1;

    s.work.picturePath = PicturePathOf(PictureSource::File);
    // A sample opens as an unnamed project, so that saving asks for a new name.
    if (SameFolder(s.settings.openProjectFolder, s.folders.Sub(QStringLiteral("Samples")))) s.work.projectPath = UnnamedProjectMarker;
    BuildPatternModel();
    cD0Lgo->hide();
    PlaySound(ctx_, 2, false);
    RedrawView();
}

void Main::SaveProjectCommand() {
    if (IsRealProjectPath(ctx_.state.work.projectPath)) SaveProject();
    else SaveProjectAsCommand();
}

void Main::SaveProjectAsCommand() {
    AppState& s = ctx_.state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1004);
    request.folder = s.settings.saveProjectFolder;
    request.filters = DialogFilters(ProjectFilter);
    request.fileName = IsRealProjectPath(s.work.projectPath) ? s.work.projectPath : QStringLiteral("Project");
    const QString path = ctx_.services.files->Ask(this, request);
    update();
    if (path.isEmpty()) return;
    s.work.projectPath = path;
    s.settings.saveProjectFolder = SplitPath(KeepFolder, path);
    SaveProject();
}

bool Main::SaveProject() {
    AppState& s = ctx_.state;
    SetBusy(true);
    const Settings& st = s.settings;
    // With one step, the states Redo could reach are not kept: the user is asked first.
    if (st.oneStep && s.work.stepCounter > 0 && CanRedo(s.folders.workFolder, s.work.stepCounter) &&
        AskQuestion(ctx_, this, AskOneStep) != 0) {
        SetBusy(false);
        return false;
    }
    ProjectSaveOptions options;
    options.sevenZip = st.archive7z;
    options.oneStep = st.oneStep;
    options.frame = st.currentFrame;
    options.info = s.work.info;
    StepWork work = WorkSteps(s);
    QString error;
    const bool saved = bw::SaveProject(work, FindArchiver(s.folders.program), options, s.work.projectPath, error);
    SetBusy(false);
    if (!saved) {
        ShowMessage(ctx_, this, MsgProjectNotSaved, SplitPath(KeepName, s.work.projectPath));
        return false;
    }
    s.work.saved = true;
    return true;
}

}  // namespace bw
