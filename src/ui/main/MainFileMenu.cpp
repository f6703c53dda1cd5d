// The File menu's picture commands: the save question, Open picture, Get from clipboard, Blank
// project, Save picture (as), Copy to clipboard and Save pattern as. The picture files
// themselves are read and written by PictureFiles.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "model/picture/PictureFiles.h"
#include "ui/common/Services.h"
#include "base/Shared.h"
#include "model/pattern/Steps.h"

namespace bw {
namespace {


const QLatin1String OpenPictureFilter("*.bmp, *.gif, *.jpg|*.bmp;*.gif;*.jpg|*.bmp|*.bmp|*.gif|*.gif|*.jpg|*.jpg");
const QLatin1String SavePictureFilter("*.bmp|*.bmp|*.gif|*.gif|*.jpg|*.jpg");
const QLatin1String PatternFilter("*.uxs|*.uxs");

// The common file dialog; the window is repainted once it has closed.
QString AskFile(Main& main, const FileRequest& request) {
    const QString path = main.Context().services.files->Ask(&main, request);
    main.update();
    return path;
}

// The framed view as drawn, for saving and copying when "Save framed" is on; false when the
// option is off or the view has not been drawn (the working picture serves then).
bool FramedView(const Main& main, const AppState& s, PixelBuffer& out) {
    if (!s.settings.saveFramed || !main.cD0Prv[1]) return false;
    const QPixmap view = main.cD0Prv[1]->pixmap();
    if (view.isNull()) return false;
    out = ImageToPixels(view.toImage());
    return !out.Empty();
}

// A new picture (from a file or the clipboard) replaces the work: a fresh, unsaved picture
// with no steps and no project.
void TakeNewPicture(Main& main, PixelBuffer picture, const QString& picturePath) {
    AppState& s = main.Context().state;
    s.work.pattern.Converted = 0;
    s.work.picturePath = picturePath;
    s.work.projectPath.clear();
    s.work.projectFlags = 0;
    s.work.saved = false;
    s.work.infoDefaults = true;
    ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
    s.work.picture = std::move(picture);
    main.cD0Lgo->hide();
    main.RedrawView();
    PlaySound(main.Context(), 2, false);
}

}  // namespace

bool Main::AskToSave() {
    AppState& s = ctx_.state;
    if (s.work.saved) return true;
    const int answer = AskQuestion(ctx_, this, AskSaveWork);
    if (answer == 2) return false;
    if (answer == 0) {
        s.muteNextSound = true;
        // The work goes on also when that save was cancelled.
        if (IsRealProjectPath(s.work.projectPath)) SaveProjectCommand();
        else SaveProjectAsCommand();
    }
    return true;
}

void Main::OpenPicture() {
    AppState& s = ctx_.state;
    if (!AskToSave()) return;
    SetSelectionTool(0);
    FileRequest request;
    request.refuseReadOnly = true;
    request.title = s.catalog.LookupText(0x1001);
    request.folder = s.settings.openPictureFolder;
    request.filters = DialogFilters(OpenPictureFilter);
    const QString path = AskFile(*this, request);
    if (path.isEmpty()) return;

    SetBusy(true);
    PixelBuffer picture;
    const bool loaded = LoadPicture(path, picture);
    SetBusy(false);
    // A file that is no picture changes nothing: the previous picture and its steps stay.
    if (!loaded) {
        ShowMessage(ctx_, this, MsgNotAPicture);
        return;
    }
    s.settings.openPictureFolder = SplitPath(KeepFolder, path);
    TakeNewPicture(*this, std::move(picture), PicturePathOf(PictureSource::File));
}

void Main::GetFromClipboard() {
    // The command is offered only while the clipboard holds a picture; it may have gone since.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return;
    if (!AskToSave()) return;
    PixelBuffer picture = ImageToPixels(image);
    if (picture.Empty()) {
        ShowMessage(ctx_, this, MsgNotAPicture);
        return;
    }
    SetSelectionTool(0);
    TakeNewPicture(*this, std::move(picture), PicturePathOf(PictureSource::Clipboard));
}

void Main::BlankProject(int index) {
    static const char* const sizes[] = {"50", "100", "200"};
    if (index < 1 || index > 3) return;
    AppState& s = ctx_.state;
    if (!AskToSave()) return;
    const std::int16_t converted = s.work.pattern.Converted;
    const QString projectPath = s.work.projectPath;
    s.work.pattern.Converted = 0;
    SetSelectionTool(0);
    ResetSteps(s.folders.workFolder, s.work.stepCounter, s.work.info);
    s.work.projectPath = s.folders.Sub(QStringLiteral("Templates")) + QLatin1Char('/') + QLatin1String(sizes[index - 1]) +
                    QStringLiteral(".bwp");
    if (!UnpackProject(s.work.projectPath)) {
        // The picture on screen stays the work; without its steps, which are gone.
        s.work.pattern.Converted = converted;
        s.work.projectPath = projectPath;
        return;
    }
    RestoreStep(s.work.stepCounter + 1);
    s.work.picturePath = PicturePathOf(PictureSource::File);
    s.work.projectPath = UnnamedProjectMarker;
    BuildPatternModel();
    cD0Lgo->hide();
    PlaySound(ctx_, 2, false);
    RedrawView();
}

void Main::SavePictureAs() {
    AppState& s = ctx_.state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1002);
    request.folder = s.settings.savePictureFolder;
    request.filters = DialogFilters(SavePictureFilter);
    if (s.work.picturePath.isEmpty() || s.work.picturePath == PicturePathOf(PictureSource::Clipboard)) request.fileName = QStringLiteral("Picture");
    const QString path = AskFile(*this, request);
    if (path.isEmpty()) return;
    s.work.picturePath = path;
    s.settings.savePictureFolder = SplitPath(KeepFolder, path);
    SavePicture();
}

void Main::SavePicture() {
    AppState& s = ctx_.state;
    if (!IsRealPicturePath(s.work.picturePath)) return;
    update();
    SetBusy(true);
    const ConverterPaths converter{s.folders.workFolder, s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/PictOut.tbl")};
    PixelBuffer framed;
    const PixelBuffer& source = FramedView(*this, s, framed) ? framed : s.work.picture;
    const PictureSave result = WritePictureFile(source, s.work.picturePath, converter);
    SetBusy(false);
    // A save that wrote nothing is said, naming the file; the file that stood there is intact.
    if (result == PictureSave::Failed) ShowMessage(ctx_, this, MsgPictureNotSaved, SplitPath(KeepName, s.work.picturePath));
}

void Main::CopyToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SourceImage());
}

void Main::SavePatternAs() {
    AppState& s = ctx_.state;
    FileRequest request;
    request.save = true;
    request.title = s.catalog.LookupText(0x1005);
    request.folder = s.settings.saveProjectFolder;
    request.filters = DialogFilters(PatternFilter);
    request.fileName = IsRealProjectPath(s.work.projectPath) ? s.work.patternPath : QStringLiteral("Pattern");
    const QString path = AskFile(*this, request);
    if (path.isEmpty()) return;
    s.work.patternPath = path;
    s.settings.saveProjectFolder = SplitPath(KeepFolder, path);
    WritePatternFile();
}

QImage Main::SourceImage() const {
    PixelBuffer framed;
    return PixelsToImage(FramedView(*this, ctx_.state, framed) ? framed : ctx_.state.work.picture);
}

}  // namespace bw
