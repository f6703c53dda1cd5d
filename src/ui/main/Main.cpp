#include "ui/main/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "base/Shared.h"
#include "ui/common/Captions.h"

namespace bw {

Main::Main(AppContext& ctx, const QStringList& arguments) : ctx_(ctx) {
    setObjectName(QStringLiteral("Main"));
    Load(arguments);
}

Main::~Main() = default;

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
        s.screen.workArea = QRect(static_cast<int>(a.x() * s.twipsPerPixelX), static_cast<int>(a.y() * s.twipsPerPixelY),
                                  static_cast<int>(a.width() * s.twipsPerPixelX),
                                  static_cast<int>(a.height() * s.twipsPerPixelY));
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
    s.work.folder = s.folders.workFolder;
    s.paletteKeys.Load(s.folders.Sub(QStringLiteral("Tables")));

    // 11. Default geometry: the design size centred in the work area.
    const QRect wa = s.screen.workArea;
    const int w = s.screen.designWidth, h = s.screen.designHeight;
    const int waRight = wa.x() + wa.width(), waBottom = wa.y() + wa.height();
    s.settings.window = QRect(static_cast<int>(wa.x() + (waRight - w) * 0.5), static_cast<int>(wa.y() + (waBottom - h) * 0.5), w, h);

    // 12. Defaults that depend on the folders.
    s.settings.openPictureFolder = SpecialFolder(PicturesFolder, true);
    s.settings.savePictureFolder = s.settings.openPictureFolder;
    s.settings.openProjectFolder = s.folders.Sub(QStringLiteral("Samples"));
    s.settings.saveProjectFolder = s.folders.projects;

    // 13-14. The configuration and the language.
    ReadConfiguration(s.folders.configFile, s.settings, s.screen);
    BuildControls();
    BuildMenus();
    LoadLanguage();

    // 15-17. Captions and the title.
    ApplyCaptions(this, s.catalog);
    setWindowTitle(QStringLiteral("Brindlewax Pic"));
    ApplyNumberCaptions();

    // 18-21. The Language and texture menus, the start-up panel and the option ticks.
    BuildLanguageMenu();
    BuildTextureMenu();
    DrawWelcomePanel();
    TickOptions();

    // 22. Geometry.
    const QRect g = s.settings.window;
    move(PxX(g.x()), PxY(g.y()));
    resize(PxX(g.width()), PxY(g.height()));
    if (s.settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);

    LoadFrameTile();

    // 23. The magnifier factors 2x..10x.
    for (int i = 0; i < 9; ++i) cD0GLF->addItem(QStringLiteral("%1x").arg(i + 2));
    cD0GLF->setCurrentRow(s.settings.magnifyIndex - 1);

    // 24.
    s.muteNextSound = true;
    s.work.saved = true;
    loaded_ = true;
    cD0Tim->start();
}

void Main::BuildControls() {
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    auto label = [this](const QString& name, bool visible) {
        auto* l = new QLabel(client);
        l->setObjectName(name);
        l->setVisible(visible);
        return l;
    };
    for (int i = 0; i < 3; ++i) cD0Prv[i] = label(QStringLiteral("cD0Prv%1").arg(i), false);
    cD0Pal = new QListWidget(cD0Prv[2]);
    cD0Pal->setObjectName(QStringLiteral("cD0Pal"));
    SetTag(cD0Pal, QStringLiteral("+"));
    cD0Pal->move(PxX(450), 0);
    cD0Gls = label(QStringLiteral("cD0Gls"), false);
    cD0Gls->resize(200, 200);
    cD0GLF = new QListWidget(cD0Gls);
    cD0GLF->setObjectName(QStringLiteral("cD0GLF"));
    cD0GLF->setVisible(false);
    cD0Frm = label(QStringLiteral("cD0Frm"), false);
    cD0Frm->resize(PxX(3000), PxY(1125));
    for (int i = 0; i < 2; ++i) cD0Bar[i] = label(QStringLiteral("cD0Bar%1").arg(i), false);
    for (int i = 0; i < 2; ++i) eD0Lgd[i] = label(QStringLiteral("eD0Lgd%1").arg(i), false);
    eD0Lgd[0]->setText(QStringLiteral("<palette>"));
    eD0Lgd[1]->setText(QStringLiteral("<info>"));
    cD0Lgo = label(QStringLiteral("cD0Lgo"), true);
    cD0Cmt[0] = label(QStringLiteral("cD0Cmt0"), false);
    SetTag(cD0Cmt[0], QStringLiteral("0FFC"));

    cD0Tim = new QTimer(this);
    cD0Tim->setObjectName(QStringLiteral("cD0Tim"));
    cD0Tim->setInterval(10);
    connect(cD0Tim, &QTimer::timeout, this, &Main::Tick);
    PrepareView();
}

void Main::LoadLanguage() {
    AppState& s = ctx_.state;
    SetBusy(true);
    s.catalog.showHotKeys = s.settings.showHotKeys;
    s.catalog.LoadFile(s.folders.Sub(QStringLiteral("Languages")) + QLatin1Char('/') + s.settings.language +
                       QStringLiteral(".lng"));
    SetBusy(false);
}

void Main::ApplyNumberCaptions() {
    const TextCatalog& c = ctx_.state.catalog;
    const char* sizes[] = {"50", "100", "200"};
    for (int i = 1; i <= 3; ++i)
        if (m_Blank.count(i)) m_Blank[i]->setText(c.LookupText(0x010E, {QLatin1String(sizes[i - 1])}));
    const int angles[] = {90, 75, 60, 45, 30, 15};
    for (int i = 1; i <= 6; ++i) m_ToolsRot[i]->setText(c.LookupText(0x0210, {QString::number(angles[i - 1])}));
    for (int i = 8; i <= 13; ++i) m_ToolsRot[i]->setText(c.LookupText(0x0211, {QString::number(angles[13 - i])}));
}

void Main::BuildLanguageMenu() {
    const QStringList names = ListLanguages(ctx_.state.folders.Sub(QStringLiteral("Languages")));
    QMenu* menu = m_OptionOpt[1]->menu();
    for (int i = 0; i < names.size(); ++i) {
        if (i >= static_cast<int>(m_Lang.size())) {
            QAction* a = menu->addAction(QString());
            a->setCheckable(true);
            SetTag(a, QString());
            connect(a, &QAction::triggered, this, [this, i] { OnLang(i); });
            m_Lang.push_back(a);
        }
        m_Lang[i]->setText(names[i]);
        m_Lang[i]->setChecked(names[i] == ctx_.state.settings.language);
    }
}

void Main::BuildTextureMenu() {
    QDir dir(ctx_.state.folders.Sub(QStringLiteral("Textures")));
    QStringList names = dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")},
                                      QDir::Files, QDir::Name | QDir::IgnoreCase);
    QMenu* menu = m_Textr[1]->menu();
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = menu->addAction(names[i]);
        a->setCheckable(true);
        SetTag(a, QString());
        const int index = i + 1;
        connect(a, &QAction::triggered, this, [this, index] { OnTex(index); });
        m_Tex.push_back(a);
    }
    const QString& current = ctx_.state.settings.windowTexture;
    for (std::size_t i = 0; i < m_Tex.size(); ++i)
        m_Tex[i]->setChecked(i == 0 ? current.isEmpty() : m_Tex[i]->text() == current);
}

void Main::TickOptions() {
    const Settings& st = ctx_.state.settings;
    m_OptionOpt[6]->setChecked(st.showHotKeys);
    m_OptionOpt[7]->setChecked(st.playSounds);
    m_OptionOpt[9]->setChecked(st.crossHair);
    m_OptionOpt[10]->setChecked(st.magnifyingGlass);
    m_OptionOpt[12]->setChecked(st.stayOpen);
    m_OptionOpt[21]->setChecked(st.showGrid);
    m_ProjCmp[0]->setChecked(!st.archive7z);
    m_ProjCmp[1]->setChecked(st.archive7z);
    m_ProjCmp[3]->setChecked(st.oneStep);
    m_ProjCmp[5]->setChecked(st.saveFramed);
    for (auto& [i, a] : m_Zoom) a->setChecked(i == st.displayZoom);
}

void Main::DrawWelcomePanel() {
    // A plain panel until the window textures paint it: the start-up text one word a line,
    // "_" joining words, on a rounded 450 x 300 pixel card.
    QPixmap card(450, 300);
    card.fill(Qt::transparent);
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Mid), 2));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(QRectF(1, 1, 448, 298), 25, 25);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(14.25);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Text));
    const QStringList words = ctx_.state.catalog.LookupText(0x0FFE).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QFontMetrics fm(f);
    int y = PxY(300) + fm.ascent();
    for (QString word : words) {
        word.replace(QLatin1Char('_'), QLatin1Char(' '));
        p.drawText(PxX(390), y, word);
        y += fm.lineSpacing();
    }
    p.end();
    cD0Lgo->setPixmap(card);
    cD0Lgo->resize(card.size());
    LayoutMainWindow();
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (loaded_) LayoutMainWindow();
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
    return QRect(static_cast<int>(std::lround(g.x() * s.twipsPerPixelX)), static_cast<int>(std::lround(g.y() * s.twipsPerPixelY)),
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
    UpdateAvailability();
    UpdateSwatches();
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
    update();
    if (s.request.kind == CommandLineRequest::Greeting) {
        s.request.kind = CommandLineRequest::None;
        ShowMessage(ctx_, this, MsgGreeting);
    }
    if (s.request.kind == CommandLineRequest::ReloadProject) {
        s.request.kind = CommandLineRequest::None;
        s.muteNextSound = true;
        ReloadProject(s.request.projectPath);
    }
}

bool Main::QuitRequest() {
    if (!AskToSave()) return false;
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
    PlaySound(ctx_, 1, true);
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

void Main::Shutdown() {
    AppState& s = ctx_.state;
    if (s.shuttingDown || shutdownRunning_) return;
    shutdownRunning_ = true;
    fader_.FadeOut();
    ApplyOpacity();
    // The timer performs the fade steps meanwhile; never wait longer than the fade can take.
    QElapsedTimer waited;
    waited.start();
    while (fader_.Opacity() > 90 && cD0Tim->isActive() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    cD0Tim->stop();
    WriteConfiguration(s.folders.configFile, s.settings, isMaximized(), GeometryTwips());
    if (s.workClaim) s.workClaim->Release();
    if (!s.folders.workFolder.isEmpty()) RemoveFolderFiles(s.folders.workFolder);
    s.muteNextSound = true;
    showMinimized();
    WaitSeconds(0.2);
    s.shuttingDown = true;
}

}  // namespace bw
