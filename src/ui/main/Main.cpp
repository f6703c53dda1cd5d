#include "ui/main/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "base/Shared.h"
#include "model/files/SafeFiles.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"
#include "ui/common/Services.h"
#include "ui/dialogs/Warn.h"
#include "ui/extras/UpdateCheck.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/DemoMode.h"
#include "ui/main/EditCommands.h"
#include "ui/main/FileCommands.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/OptionCommands.h"
#include "ui/main/PictureCommands.h"
#include "ui/main/SelectionCommands.h"
#include "ui/main/StepCommands.h"

namespace bw {

Main::Main(AppContext& ctx, const QStringList& arguments) : ctx_(ctx) {
    setObjectName(QStringLiteral("Main"));
    // Every window from now on is dressed with this run's window texture.
    InstallLook(&ctx_.state, this);
    view_ = std::make_unique<MainView>(ctx_, *this);
    menus_ = std::make_unique<MainMenus>(ctx_, *this, *view_);
    frame_ = std::make_unique<CommandFrame>(ctx_, *this, *view_);
    steps_ = std::make_unique<StepCommands>(*frame_);
    picture_ = std::make_unique<PictureCommands>(*frame_);
    files_ = std::make_unique<FileCommands>(*frame_);
    options_ = std::make_unique<OptionCommands>(*frame_, *menus_);
    demo_ = std::make_unique<DemoMode>(*frame_, *menus_, *steps_);
    // The update check quits as the File menu's Quit does (silent while it runs at start-up).
    help_ = std::make_unique<HelpCommands>(*frame_, *demo_, [this] {
        if (!ctx_.state.automaticUpdateCheck) PlaySound(ctx_, Sound::CommandStarts);
        QuitRequest();
    });
    files_->SetReplayStarter([this] { demo_->Start(); });
    edit_ = std::make_unique<EditCommands>(*frame_);
    ctx_.services.swatchSlots = [view = view_.get()](int slot, SwatchList* list) { view->SetSwatchSlot(slot, list); };
    selection_ = std::make_unique<SelectionCommands>(*frame_);
    Load(arguments);
}

Main::~Main() {
    ctx_.services.swatchSlots = nullptr;
    if (InstalledLook() == &ctx_.state) InstallLook(nullptr, nullptr);
}

int Main::PxX(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int Main::PxY(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelY)); }

void Main::Load(const QStringList& arguments) {
    AppState& s = ctx_.state;

    // The screen's measures in twips.
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    s.twipsPerPixelX = 1440.0 / (dpiX > 0 ? dpiX : 96.0);
    s.twipsPerPixelY = 1440.0 / (dpiY > 0 ? dpiY : 96.0);
    s.spaceWidthTwips = static_cast<int>(QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')) * s.twipsPerPixelX);
    if (screen) {
        const QRect g = screen->geometry(), a = screen->availableGeometry();
        s.screen.screenWidth = static_cast<int>(g.width() * s.twipsPerPixelX);
        s.screen.screenHeight = static_cast<int>(g.height() * s.twipsPerPixelY);
        s.screen.workArea =
            QRect(static_cast<int>(a.x() * s.twipsPerPixelX), static_cast<int>(a.y() * s.twipsPerPixelY),
                  static_cast<int>(a.width() * s.twipsPerPixelX), static_cast<int>(a.height() * s.twipsPerPixelY));
    }

    // 1. Minimum size 9600 x 7200 twips; the window fades in from opacity 90.
    setMinimumSize(static_cast<int>(9600 / s.twipsPerPixelX), static_cast<int>(7200 / s.twipsPerPixelY));
    fader_.FadeIn(90);
    ApplyOpacity();

    // 3. The command line.
    s.request = ParseCommandLine(arguments);

    // 4-9. Folders, the sweep, this run's working folder and the converter copy.
    if (s.folders.program.isEmpty()) s.folders.program = QCoreApplication::applicationDirPath();
    s.folders = ResolveFolders(s.folders.program);
    s.workClaim = PrepareFolders(s.folders, *ctx_.services.clock);
    // Temporaries of saves a killed run left beside the configuration and the projects.
    SweepStaleTemporaries(s.folders.data);
    SweepStaleTemporaries(s.folders.projects);
    s.work.folder = s.folders.workFolder;
    s.paletteKeys.Load(s.folders.Sub(QStringLiteral("Tables")));

    // 11. Default geometry, until the configuration gives the saved one: two thirds of the
    // work area, centred.
    s.settings.window = FirstWindowGeometry(QSize(s.screen.designWidth, s.screen.designHeight), s.screen.workArea);

    // 12. Defaults that depend on the folders.
    s.settings.openPictureFolder = SpecialFolder(PicturesFolder, true);
    s.settings.savePictureFolder = s.settings.openPictureFolder;
    s.settings.openProjectFolder = s.folders.Sub(QStringLiteral("Samples"));
    s.settings.saveProjectFolder = s.folders.projects;

    // 13-14. The configuration and the language.
    ReadConfiguration(s.folders.configFile, s.settings, s.screen);
    view_->Build();
    selection_->Build();
    view_->SetShortcutHandler([this](int slot) { menus_->RunShortcut(slot); });
    cD0Tim = new QTimer(this);
    cD0Tim->setObjectName(QStringLiteral("cD0Tim"));
    cD0Tim->setInterval(10);
    connect(cD0Tim, &QTimer::timeout, this, &Main::Tick);
    menus_->Build();
    menus_->Connect({*files_, *picture_, *steps_, *options_, *selection_, [this] { QuitRequest(); },
                     [this](int index) { help_->Run(index); }, [this] { edit_->EditPattern(); }});
    options_->LoadLanguage();
    LoadWindowTexture(s);

    // 15-17. Captions and the title.
    ApplyCaptions(this, s.catalog);
    view_->ClearGlass();
    UpdateTitle();
    menus_->ApplyNumberCaptions();

    // 18-21. The Language and texture menus, the start-up panel and the option ticks.
    menus_->BuildLanguageMenu();
    menus_->BuildTextureMenu();
    view_->DrawWelcomePanel();
    menus_->TickOptions();

    // 22. Geometry.
    const QRect g = s.settings.window;
    move(PxX(g.x()), PxY(g.y()));
    resize(PxX(g.width()), PxY(g.height()));
    if (s.settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);

    view_->LoadFrameTile();

    // 23. The magnifier factors 2x..10x.
    view_->FillMagnifierFactors();

    // 24.
    s.muteNextSound = true;
    s.work.saved = true;
    setAcceptDrops(true);
    loaded_ = true;
    view_->SetLoaded();
    cD0Tim->start();
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (loaded_) view_->LayoutMainWindow();
}

void Main::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (snapping_ || !loaded_ || isMaximized() || isMinimized()) return;
    QScreen* sc = screen();
    if (!sc) return;
    const QRect frame = frameGeometry();
    const QPoint snapped = SnapToWorkArea(frame.topLeft(), frame.size(), sc->availableGeometry());
    if (snapped != frame.topLeft()) {
        snapping_ = true;
        move(snapped);
        snapping_ = false;
    }
}

QRect Main::GeometryTwips() const {
    const AppState& s = ctx_.state;
    // As the start-up places the window: move() takes the frame's corner, resize() the client
    // size. The client's own corner lies inside the frame and would shift the window each run.
    const QRect g(pos(), size());
    return QRect(static_cast<int>(std::lround(g.x() * s.twipsPerPixelX)),
                 static_cast<int>(std::lround(g.y() * s.twipsPerPixelY)),
                 static_cast<int>(std::lround(g.width() * s.twipsPerPixelX)),
                 static_cast<int>(std::lround(g.height() * s.twipsPerPixelY)));
}

void Main::ApplyOpacity() {
    // Platforms without per-window opacity only follow the values.
    static const bool supported = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                  QGuiApplication::platformName() != QLatin1String("minimal");
    if (supported) setWindowOpacity(std::clamp(fader_.Applied(), 0, 255) / 255.0);
}

void Main::Tick() {
    const int before = fader_.Applied();
    fader_.Step();
    if (fader_.Applied() != before) ApplyOpacity();
    menus_->UpdateAvailability();
    UpdateTitle();
    view_->UpdateSwatches();
    // Not from inside a dialog a command opened: the command first runs to its end.
    if (closeWaiting_ && !CloseMustWait() && !QApplication::activeModalWidget()) {
        closeWaiting_ = false;
        close();
    }
}

void Main::UpdateTitle() {
    const AppState& s = ctx_.state;
    const Work& work = s.work;
    QString name;
    if (IsRealProjectPath(work.projectPath)) name = QFileInfo(work.projectPath).fileName();
    else if (IsRealPicturePath(work.picturePath)) name = QFileInfo(work.picturePath).fileName();
    else if (!work.openedFrom.isEmpty()) name = QFileInfo(work.openedFrom).fileName();
    else if (!work.picturePath.isEmpty()) name = s.catalog.LookupText(0x0F16);
    const QString program = QStringLiteral("Brindlewax Pic");
    // "[*]" is where Qt shows the unsaved mark; a literal one in a file name is doubled.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const QString title = name.isEmpty() ? program : name + QStringLiteral("[*] - ") + program;
    if (windowTitle() != title) setWindowTitle(title);
    const bool modified = !work.saved && !work.picturePath.isEmpty();
    if (isWindowModified() != modified) setWindowModified(modified);
}

namespace {

// The first local file of a drag, or "".
QString DraggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url.toLocalFile();
    return {};
}

}  // namespace

bool Main::TakesDrops() const {
    return loaded_ && !shutdownRunning_ && !startupRequests_ && !demo_->Running() && !edit_->OpenEditor() &&
           !CloseMustWait() && !QApplication::activeModalWidget();
}

void Main::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrops() && !DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void Main::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (!TakesDrops() || path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop has returned, so that the program the file came from is not held up
    // by the save question.
    QTimer::singleShot(0, this, [this, path] {
        if (!TakesDrops()) return;
        PlaySound(ctx_, Sound::CommandStarts);
        files_->OpenFile(path);
    });
}

void Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && loaded_) OnActivated();
}

void Main::OnActivated() {
    AppState& s = ctx_.state;
    if (s.skipNextActivation) {
        s.skipNextActivation = false;
        return;
    }
    // The window comes back in front while a start-up message is open: nothing starts again.
    if (startupRequests_) return;
    update();
    startupRequests_ = true;
    if (s.request.kind == CommandLineRequest::Greeting) {
        s.request.kind = CommandLineRequest::None;
        ShowMessage(ctx_, this, MsgGreeting);
    }
    if (s.request.kind == CommandLineRequest::ReloadProject) {
        s.request.kind = CommandLineRequest::None;
        s.muteNextSound = true;
        files_->ReloadProject(s.request.projectPath);
    }
    if (s.request.kind == CommandLineRequest::OpenPicture) {
        s.request.kind = CommandLineRequest::None;
        s.muteNextSound = true;
        files_->OpenPictureFile(s.request.picturePath);
    }
    startupRequests_ = false;
    if (closeWaiting_) return;
    // The update check of start-up, once a run (not again whenever the window comes back from
    // another program).
    if (s.settings.autoCheck && !automaticCheckDone_) {
        automaticCheckDone_ = true;
        help_->CheckForUpdates(true);
    }
}

bool Main::QuitRequest() {
    if (!files_->AskToSave()) return false;
    Shutdown();
    close();
    return true;
}

void Main::closeEvent(QCloseEvent* event) {
    AppState& s = ctx_.state;
    if (s.shuttingDown) {
        event->accept();
        return;
    }
    // The shutdown hands control to the event loop while the window fades out; a close request
    // then must not ask again or start a second shutdown. The running one ends the program.
    if (shutdownRunning_) {
        event->ignore();
        return;
    }
    if (CloseMustWait()) {
        closeWaiting_ = true;
        event->ignore();
        return;
    }
    demo_->StopForClose();
    // The open editor closes first, asking about its changes; nothing is lost silently.
    if (edit_->OpenEditor()) {
        event->ignore();
        edit_->CloseEditorFirst();
        return;
    }
    PlaySound(ctx_, Sound::CommandStarts);
    if (!files_->AskToSave()) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

bool Main::CloseMustWait() const {
    return startupRequests_ || Warn::AnyOpenBesideOwner() || BusyScope::AnyRunning() || OutsideProgramWait::Running();
}

void Main::Shutdown() {
    AppState& s = ctx_.state;
    if (s.shuttingDown || shutdownRunning_) return;
    shutdownRunning_ = true;
    help_->Updates().Close();
    fader_.FadeOut();
    ApplyOpacity();
    // The timer performs the fade steps meanwhile; never wait longer than the fade can take.
    QElapsedTimer waited;
    waited.start();
    while (fader_.Opacity() > 90 && cD0Tim->isActive() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    cD0Tim->stop();
    QString unsaved;
    if (!WriteConfiguration(s.folders.configFile, s.settings, isMaximized(), GeometryTwips(), &unsaved))
        qWarning("%s", qUtf8Printable(QStringLiteral("The settings were not saved: %1").arg(unsaved)));
    if (s.workClaim) s.workClaim->Release();
    if (!s.folders.workFolder.isEmpty()) RemoveFolderFiles(s.folders.workFolder);
    s.muteNextSound = true;
    showMinimized();
    WaitSeconds(0.2);
    s.shuttingDown = true;
}

}  // namespace bw
