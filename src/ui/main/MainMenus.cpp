// The menu bar of the main window: every item array with its indices, tags and shortcuts, one
// handler per array that hands the command to its group, and the availability of the items.
// Commands whose features are not built yet exist and do nothing.
#include "ui/main/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include "model/extras/Shortcuts.h"
#include "model/pattern/Steps.h"
#include "model/settings/RecentFiles.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/main/Availability.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/FileCommands.h"
#include "ui/main/InfoCommand.h"
#include "ui/main/MainView.h"
#include "ui/main/MenuIndices.h"
#include "ui/main/OptionCommands.h"
#include "ui/main/PictureCommands.h"
#include "ui/main/SelectionCommands.h"
#include "ui/main/StepCommands.h"

namespace bw {
namespace {

// A null tag makes a separator. The object name is the menu's name with the index, such as
// "m_File(3)". Storing at array[index] replaces any earlier item kept under that index. The action
// is returned so the caller can hide it.
QAction* AddItem(QMenu* menu, std::map<int, QAction*>& array, int index, const char* tag,
                 const char* shortcut = nullptr) {
    QAction* a = nullptr;
    if (!tag) {
        a = menu->addSeparator();
    } else {
        a = menu->addAction(QString());
        SetTag(a, QLatin1String(tag));
        if (shortcut) a->setShortcut(QKeySequence(QLatin1String(shortcut)));
    }
    a->setObjectName(QStringLiteral("%1(%2)").arg(menu->objectName()).arg(index));
    array[index] = a;
    return a;
}

// A submenu that is itself an item of the parent's array.
QMenu* AddSubmenu(QMenu* parent, std::map<int, QAction*>& array, int index, const char* tag, const char* name) {
    // The submenu's own action takes the index in the parent's array, so the availability rules
    // can show, hide or enable the whole submenu by that index.
    QMenu* sub = parent->addMenu(QString());
    sub->setObjectName(QLatin1String(name));
    SetTag(sub->menuAction(), QLatin1String(tag));
    sub->menuAction()->setObjectName(QStringLiteral("%1(%2)").arg(parent->objectName()).arg(index));
    array[index] = sub->menuAction();
    return sub;
}

// Top menus are kept in no array. They are reached through the member pointers m_File, m_Tools,
// m_Options and m_Help.
QMenu* AddTopMenu(QMenuBar* bar, const char* tag, const char* name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(QLatin1String(name));
    SetTag(m->menuAction(), QLatin1String(tag));
    return m;
}

// Each plain item's triggered signal calls `handler` with the item's array index. Separators and
// submenu actions are skipped, since they have no command of their own.
template <typename Handler>
void ConnectArray(MainMenus* menus, const std::map<int, QAction*>& array, Handler handler) {
    for (const auto& [index, action] : array) {
        if (action->isSeparator() || action->menu()) continue;
        QObject::connect(action, &QAction::triggered, menus,
                         [menus, handler, index = index] { (menus->*handler)(index); });
    }
}

// A one-of-several group whose items show radio marks.
QActionGroup* RadioGroup(QObject* owner) {
    // An exclusive group: checking one action unchecks the others in the group.
    auto* group = new QActionGroup(owner);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

// The caption of a texture file: its name without the extension and a leading "_" ("_Default.jpg"
// shows as "Default").
QString TextureCaption(const QString& file) {
    QString name = QFileInfo(file).completeBaseName();
    // The size test keeps a name that is only "_" as it stands, rather than turning it into an
    // empty caption.
    if (name.startsWith(QLatin1Char('_')) && name.size() > 1) name.remove(0, 1);
    return name;
}

// Asking the clipboard for its formats can mean a round trip to another program, too slow for
// every tick: the answer is kept until the clipboard changes.
bool ClipboardHasBitmap() {
    // These statics are shared by every call; the dataChanged connection is made once, on the
    // first call.
    static bool known = false;
    static bool hasImage = false;
    static const QMetaObject::Connection watch =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { known = false; });
    if (!known) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        hasImage = data && data->hasImage();
        known = true;
    }
    return hasImage;
}

}  // namespace

// Only the references are kept here. The menus are made by Build, and the commands are wired by
// Connect.
MainMenus::MainMenus(AppContext& ctx, QMainWindow& window, MainView& view) : ctx_(ctx), window_(window), view_(view) {}

MainMenus::~MainMenus() = default;

// Installed on the whole application, this filter sees events for every object. Only key presses,
// key releases and mouse presses on widgets inside this window are considered. Pressing Alt and
// releasing it with nothing in between opens the menu bar, and so does F10 with no modifier.
// Returning true consumes the event.
bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Every other event type passes through untouched.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    // A mouse press between Alt down and Alt up cancels the Alt-alone gesture.
    if (type == QEvent::MouseButtonPress) {
        altAlone_ = false;
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            altAlone_ = false;
            OpenMenuBar();
            return true;
        }
        // An unanswered key travels up the parents, so the same press may be seen again here.
        if (key->key() == Qt::Key_Alt) {
            // An auto-repeated Alt leaves the flag as it is, so holding Alt and then releasing it
            // still counts as Alt alone.
            if (!key->isAutoRepeat()) altAlone_ = true;
        } else {
            altAlone_ = false;
        }
        return false;
    }
    // The release opens the bar only if no other key or click came after the Alt press.
    if (key->key() == Qt::Key_Alt && altAlone_) {
        altAlone_ = false;
        OpenMenuBar();
        return true;
    }
    return false;
}

// Focuses the menu bar with one top menu lit. The bar's own active action is kept if it has one;
// otherwise the first visible, enabled, non-separator top menu is chosen.
void MainMenus::OpenMenuBar() {
    QMenuBar* bar = window_.menuBar();
    if (!bar->isVisible()) return;
    // The bar may already light a menu without showing it (its own Alt handling); that one opens.
    QAction* target = bar->activeAction();
    // A menu that is already open is left alone, so a second Alt or F10 does not reset it.
    if (target && target->menu() && target->menu()->isVisible()) return;
    if (!target) {
        for (QAction* a : bar->actions()) {
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                target = a;
                break;
            }
        }
    }
    // With every top menu hidden or disabled, nothing is lit.
    if (!target) return;
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(target);
}

// Creates every menu and item with its tag, index and shortcut. Texts are not set here: items are
// created with empty text. It also sets the check and radio groups and the hooks that fire when
// submenus open. The handlers are connected later, in Connect.
void MainMenus::Build() {
    QMenuBar* bar = window_.menuBar();
    // The style on this platform leaves Alt to the window; the menu bar then answers it here.
    qApp->installEventFilter(this);

    // File
    m_File = AddTopMenu(bar, "0101", "m_File");
    // Blank project's three items take indices 1 to 3, the range BlankProject accepts.
    QMenu* blank = AddSubmenu(m_File, m_FileOp, Index(FileOp::BlankMenu), "010D", "m_Blank");
    for (int i = 1; i <= 3; ++i) AddItem(blank, m_Blank, i, "*");
    AddItem(m_File, m_FileOp, Index(FileOp::OpenPicture), "0102", "Ctrl+O");
    AddItem(m_File, m_FileOp, Index(FileOp::GetFromClipboard), "0103", "Ctrl+V");
    m_Recent = AddSubmenu(m_File, m_FileOp, Index(FileOp::RecentMenu), "0111", "m_Recent");
    // The Recent list is rebuilt each time the submenu is about to open, so it reflects the
    // current recent-file setting.
    connect(m_Recent, &QMenu::aboutToShow, this, &MainMenus::BuildRecentMenu);
    AddItem(m_File, m_FileOp, Index(FileOp::SeparatorOpen), nullptr);
    AddItem(m_File, m_FileOp, Index(FileOp::SavePicture), "0104", "Ctrl+S");
    AddItem(m_File, m_FileOp, Index(FileOp::SavePictureAs), "0105");
    AddItem(m_File, m_FileOp, Index(FileOp::CopyToClipboard), "0107", "Ctrl+C");
    AddItem(m_File, m_FileOp, Index(FileOp::SeparatorPicture), nullptr);
    AddItem(m_File, m_FileOp, Index(FileOp::ReloadProject), "010A");
    AddItem(m_File, m_FileOp, Index(FileOp::SaveProject), "0108");
    AddItem(m_File, m_FileOp, Index(FileOp::SaveProjectAs), "0109");
    AddItem(m_File, m_FileOp, Index(FileOp::SeparatorProject), nullptr);
    AddItem(m_File, m_FileOp, Index(FileOp::SavePatternAs), "010F");
    AddItem(m_File, m_FileOp, Index(FileOp::ExportPatternOxs), "0110");
    AddItem(m_File, m_FileOp, Index(FileOp::ViewAndPrint), "010B");
    AddItem(m_File, m_FileOp, Index(FileOp::PrintChart), "0112", "Ctrl+P");
    AddItem(m_File, m_FileOp, Index(FileOp::ExportChartPdf), "0113");
    // The shape separator and Save shape start hidden; availability rules can show them later.
    AddItem(m_File, m_FileOp, Index(FileOp::SeparatorShape), nullptr)->setVisible(false);
    AddItem(m_File, m_FileOp, Index(FileOp::SaveShape), "010C")->setVisible(false);
    AddItem(m_File, m_FileOp, Index(FileOp::SeparatorQuit), nullptr);
    AddItem(m_File, m_FileOp, Index(FileOp::Quit), "0106");

    // Tools (shown only while a picture exists)
    m_Tools = AddTopMenu(bar, "0200", "m_Tools");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::Undo), "0201", "Ctrl+Z");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::Redo), "0216", "Ctrl+R");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorSteps), nullptr);
    QMenu* rb = AddSubmenu(m_Tools, m_ToolsOp, Index(ToolsOp::RemoveBackground), "0202", "m_ToolsOpRB");
    AddItem(rb, m_ToolsOpRB, Index(ToolCode::FreeHand), "0203");
    AddItem(rb, m_ToolsOpRB, Index(ToolCode::Rectangle), "0204");
    AddItem(rb, m_ToolsOpRB, Index(ToolCode::Ellipse), "0205");
    // Index 4 is a separator between the first three background tools and Shape.
    AddItem(rb, m_ToolsOpRB, 4, nullptr);
    AddItem(rb, m_ToolsOpRB, Index(ToolCode::Shape), "020E");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorBackground), nullptr);
    QMenu* rot = AddSubmenu(m_Tools, m_ToolsOp, Index(ToolsOp::Rotate), "0218", "m_ToolsRot");
    // Rotation items take indices 1 to 6 and 8 to 13, with separators at 7 and 14 and the rotation
    // selection at 15. ApplyNumberCaptions and OnToolsRot rely on this numbering.
    for (int i = 1; i <= 6; ++i) AddItem(rot, m_ToolsRot, i, "*");
    AddItem(rot, m_ToolsRot, 7, nullptr);
    for (int i = 8; i <= 13; ++i) AddItem(rot, m_ToolsRot, i, "*");
    AddItem(rot, m_ToolsRot, 14, nullptr);
    AddItem(rot, m_ToolsRot, 15, "0219");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorRotate), nullptr);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::MirrorHorizontal), "0212");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::MirrorVertical), "0213");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorMirror), nullptr);
    QMenu* effect = AddSubmenu(m_Tools, m_ToolsOp, Index(ToolsOp::Effect), "021C", "m_Effect");
    // Effect indices leave gaps; 10, 20 and 30 are the separators between the groups. Each index
    // is passed unchanged to the picture commands' Effect.
    const std::pair<int, const char*> effects[] = {
        {0, "0222"},  {1, "021D"},  {2, "021E"},   {3, "021F"},  {4, "0220"},  {5, "0221"},  {10, nullptr},
        {11, "0231"}, {12, "0232"}, {13, "0233"},  {14, "0234"}, {15, "0235"}, {16, "0236"}, {20, nullptr},
        {21, "0241"}, {22, "0242"}, {30, nullptr}, {31, "0244"}, {32, "0245"}};
    for (const auto& [i, tag] : effects) AddItem(effect, m_Effect, i, tag);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorEffect), nullptr);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::AdjustSize), "0214");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::ReduceColours), "0215");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorConvert), nullptr);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::ConvertToPattern), "0217");
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::SeparatorPattern), nullptr)->setVisible(false);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::EditPattern), "0243")->setVisible(false);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::EditInformation), "0246")->setVisible(false);
    AddItem(m_Tools, m_ToolsOp, Index(ToolsOp::FoldRareThreads), "0247")->setVisible(false);
    // The Tools top menu starts hidden.
    m_Tools->menuAction()->setVisible(false);

    // Options
    m_Options = AddTopMenu(bar, "0301", "m_Options");
    AddSubmenu(m_Options, m_OptionOpt, Index(OptionOpt::Language), "0302", "m_Lang");
    QMenu* textr = AddSubmenu(m_Options, m_OptionOpt, Index(OptionOpt::Textures), "0307", "m_Textr");
    QMenu* tex = AddSubmenu(textr, m_Textr, 1, "0352", "m_Tex");
    AddItem(textr, m_Textr, 2, "0353");
    // The "none" texture item is put in a scratch map rather than an array, so ConnectArray never
    // connects it. Its trigger is wired by hand to OnTex(0).
    std::map<int, QAction*> none;
    m_Tex.push_back(AddItem(tex, none, 0, "0308"));
    // m_Tex[0] joins the texture radio group first; BuildTextureMenu appends the file items after
    // it, at positions 1 and up.
    m_Tex[0]->setCheckable(true);
    textureGroup_ = RadioGroup(this);
    textureGroup_->addAction(m_Tex[0]);
    connect(m_Tex[0], &QAction::triggered, this, [this] { OnTex(0); });
    QMenu* projCmp = AddSubmenu(m_Options, m_OptionOpt, Index(OptionOpt::SavingProject), "0340", "m_ProjCmp");
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::Zip), "0341");
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::SevenZip), "0342");
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::SeparatorFormat), nullptr);
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::OneStep), "0343");
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::SeparatorFramed), nullptr);
    AddItem(projCmp, m_ProjCmp, Index(ProjCmp::SaveFramed), "0344");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::Shortcuts), "0350");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::SeparatorTexts), nullptr);
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::HotKeys), "0303");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::Sounds), "0304");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::SeparatorSounds), nullptr);
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::CrossHair), "0305");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::MagnifyingGlass), "0306");
    QMenu* zoom = AddSubmenu(m_Options, m_OptionOpt, Index(OptionOpt::DisplayZoom), "0309", "m_Zoom");
    AddItem(zoom, m_Zoom, 0, "0310");
    AddItem(zoom, m_Zoom, 1, "0311");
    AddItem(zoom, m_Zoom, 2, "0312");
    AddItem(zoom, m_Zoom, 3, "0313");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::StayOpen), "0351");
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::SeparatorGrid), nullptr)->setVisible(false);
    AddItem(m_Options, m_OptionOpt, Index(OptionOpt::ShowGrid), "0330")->setVisible(false);
    for (OptionOpt i : {OptionOpt::HotKeys, OptionOpt::Sounds, OptionOpt::CrossHair, OptionOpt::MagnifyingGlass,
                        OptionOpt::StayOpen, OptionOpt::ShowGrid})
        m_OptionOpt[Index(i)]->setCheckable(true);
    // Every Saving project item except the separators is checkable. Only Zip and 7-Zip form a
    // radio group below; One step and Save framed stay independent check items.
    for (auto& [i, a] : m_ProjCmp) a->setCheckable(!a->isSeparator());
    for (auto& [i, a] : m_Zoom) a->setCheckable(true);
    zoomGroup_ = RadioGroup(this);
    for (auto& [i, a] : m_Zoom) zoomGroup_->addAction(a);
    archiveGroup_ = RadioGroup(this);
    for (ProjCmp i : {ProjCmp::Zip, ProjCmp::SevenZip}) archiveGroup_->addAction(m_ProjCmp[Index(i)]);

    // Help
    m_Help = AddTopMenu(bar, "0401", "m_Help");
    AddItem(m_Help, m_HelpOp, Index(HelpOp::Contents), "0402");
    AddItem(m_Help, m_HelpOp, Index(HelpOp::SeparatorContents), nullptr);
    AddItem(m_Help, m_HelpOp, Index(HelpOp::CheckForUpdates), "0403");
    AddItem(m_Help, m_HelpOp, Index(HelpOp::Website), "0404");
    AddItem(m_Help, m_HelpOp, Index(HelpOp::SeparatorDemo), nullptr);
    AddItem(m_Help, m_HelpOp, Index(HelpOp::DemoMode), "0406");
    AddItem(m_Help, m_HelpOp, Index(HelpOp::SeparatorAbout), nullptr);
    AddItem(m_Help, m_HelpOp, Index(HelpOp::About), "0405");

    // Opening an Options submenu counts as a click on its item.
    for (OptionOpt i : {OptionOpt::Language, OptionOpt::Textures, OptionOpt::SavingProject, OptionOpt::DisplayZoom})
        connect(m_OptionOpt[Index(i)]->menu(), &QMenu::aboutToShow, this,
                [this] { PlaySound(ctx_, Sound::CommandStarts); });
    connect(m_Textr[2], &QAction::triggered, this, [this] {
        PlaySound(ctx_, Sound::CommandStarts);
        if (commands_) commands_->options.ChooseThreadTexture();
    });
    connect(m_Textr[2], &QAction::triggered, this, [this] { PlaySound(ctx_, Sound::CommandStarts); });
    // Opening a Tools submenu counts as a click on its title: the active tool closes first.
    for (ToolsOp i : {ToolsOp::RemoveBackground, ToolsOp::Rotate, ToolsOp::Effect})
        connect(m_ToolsOp[Index(i)]->menu(), &QMenu::aboutToShow, this, [this] {
            CloseTool();
            PlaySound(ctx_, Sound::CommandStarts);
        });
    // The view is given the Tools menu action.
    view_.SetToolsMenu(m_Tools->menuAction());
}

// Must follow Build: it connects only the items Build has put into the arrays. The handlers
// dereference commands_, which is set here.
void MainMenus::Connect(MenuCommands commands) {
    commands_ = std::make_unique<MenuCommands>(std::move(commands));
    ConnectArray(this, m_FileOp, &MainMenus::OnFileOp);
    ConnectArray(this, m_Blank, &MainMenus::OnBlank);
    ConnectArray(this, m_ToolsOp, &MainMenus::OnToolsOp);
    ConnectArray(this, m_ToolsOpRB, &MainMenus::OnToolsOpRB);
    ConnectArray(this, m_ToolsRot, &MainMenus::OnToolsRot);
    ConnectArray(this, m_Effect, &MainMenus::OnEffect);
    ConnectArray(this, m_OptionOpt, &MainMenus::OnOptionOpt);
    ConnectArray(this, m_ProjCmp, &MainMenus::OnProjCmp);
    ConnectArray(this, m_Zoom, &MainMenus::OnZoom);
    ConnectArray(this, m_HelpOp, &MainMenus::OnHelpOp);
}

QAction* MainMenus::ToolsMenu() const { return m_Tools->menuAction(); }

// Rotation items 1 to 6 get angles 90 down to 15 with caption 0x0210. Items 8 to 13 get them in
// reverse with caption 0x0211: item 8 gets angles[5], which is 15, and item 13 gets angles[0],
// which is 90.
void MainMenus::ApplyNumberCaptions() {
    const TextCatalog& c = ctx_.state.catalog;
    const char* sizes[] = {"50", "100", "200"};
    for (int i = 1; i <= 3; ++i)
        if (m_Blank.count(i)) m_Blank[i]->setText(c.LookupText(0x010E, {QLatin1String(sizes[i - 1])}));
    const int angles[] = {90, 75, 60, 45, 30, 15};
    for (int i = 1; i <= 6; ++i) m_ToolsRot[i]->setText(c.LookupText(0x0210, {QString::number(angles[i - 1])}));
    for (int i = 8; i <= 13; ++i) m_ToolsRot[i]->setText(c.LookupText(0x0211, {QString::number(angles[13 - i])}));
}

// Existing language actions are reused and only the missing ones are created, so calling this
// again updates texts without duplicating items. The radio group is created with the first new
// action.
void MainMenus::BuildLanguageMenu() {
    const QStringList names = ListLanguages(ctx_.state.folders.Sub(QStringLiteral("Languages")));
    QMenu* menu = m_OptionOpt[Index(OptionOpt::Language)]->menu();
    for (int i = 0; i < names.size(); ++i) {
        if (i >= static_cast<int>(m_Lang.size())) {
            QAction* a = menu->addAction(QString());
            a->setObjectName(QStringLiteral("m_Lang(%1)").arg(i));
            a->setCheckable(true);
            if (!languageGroup_) languageGroup_ = RadioGroup(this);
            languageGroup_->addAction(a);
            SetTag(a, QString());
            // The index is captured by value; OnLang then receives the item's position in m_Lang.
            connect(a, &QAction::triggered, this, [this, i] { OnLang(i); });
            m_Lang.push_back(a);
        }
        m_Lang[i]->setText(names[i]);
    }
    CheckLanguage(ctx_.state.settings.language);
}

void MainMenus::BuildTextureMenu() {
    QDir dir(ctx_.state.folders.Sub(QStringLiteral("Textures")));
    // Files are listed by name, ignoring case, so the texture items keep a stable order.
    QStringList names = dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")},
                                      QDir::Files, QDir::Name | QDir::IgnoreCase);
    QMenu* menu = m_Textr[1]->menu();
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = menu->addAction(TextureCaption(names[i]));
        a->setData(names[i]);
        // The index is i + 1 because position 0 of m_Tex is taken by the "none" item made in
        // Build.
        const int index = i + 1;
        a->setObjectName(QStringLiteral("m_Tex(%1)").arg(index));
        a->setCheckable(true);
        textureGroup_->addAction(a);
        SetTag(a, QString());
        connect(a, &QAction::triggered, this, [this, index] { OnTex(index); });
        m_Tex.push_back(a);
    }
    const QString& current = ctx_.state.settings.windowTexture;
    for (std::size_t i = 0; i < m_Tex.size(); ++i)
        m_Tex[i]->setChecked(i == 0 ? current.isEmpty() : m_Tex[i]->data().toString() == current);
}

void MainMenus::CheckLanguage(const QString& language) {
    // Matching is on the visible text, so `language` must be the name exactly as ListLanguages
    // gives it.
    for (QAction* a : m_Lang) a->setChecked(a->text() == language);
}

void MainMenus::CheckTexture(int index) {
    for (std::size_t i = 0; i < m_Tex.size(); ++i) m_Tex[i]->setChecked(static_cast<int>(i) == index);
}

// at() throws on an index outside the list, rather than reading past it.
QString MainMenus::LanguageName(int index) const { return m_Lang.at(static_cast<std::size_t>(index))->text(); }

QString MainMenus::TextureName(int index) const { return m_Tex.at(static_cast<std::size_t>(index))->data().toString(); }

void MainMenus::BuildRecentMenu() {
    QStringList& recent = ctx_.state.settings.recentFiles;
    // Files that no longer exist are dropped from the stored setting itself, not just from this
    // menu.
    DropMissingRecentFiles(recent);
    m_Recent->clear();
    const QFontMetrics metrics(m_Recent->font());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&1 rose.bwp  (/home/ann/Documents)": the number is the access key.
        const QString folder =
            metrics.elidedText(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), Qt::ElideMiddle, 360);
        QString name = QFileInfo(path).fileName();
        // Doubling '&' keeps a file name such as "A&B.bwp" from being read as an access-key
        // marker.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = m_Recent->addAction(QStringLiteral("&%1  %2  (%3)").arg(i + 1).arg(name, folder));
        a->setObjectName(QStringLiteral("m_Recent(%1)").arg(i + 1));
        a->setData(path);
        a->setToolTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so the item opens the file it showed even if the recent
        // list changes later.
        connect(a, &QAction::triggered, this, [this, path] { OnRecent(path); });
    }
    // An empty list gets one disabled placeholder item, so the submenu still opens with something
    // in it.
    if (recent.isEmpty()) {
        QAction* none = m_Recent->addAction(KeyCaption(ctx_.state.catalog, 0x0114));
        none->setObjectName(QStringLiteral("m_Recent(0)"));
        none->setEnabled(false);
    }
}

void MainMenus::OnRecent(const QString& path) {
    PlaySound(ctx_, Sound::CommandStarts);
    commands_->file.OpenFile(path);
}

// Sets every check mark from the current settings. The zoom item whose index equals displayZoom is
// checked and the others are cleared.
void MainMenus::TickOptions() {
    const Settings& st = ctx_.state.settings;
    m_OptionOpt[Index(OptionOpt::HotKeys)]->setChecked(st.showHotKeys);
    m_OptionOpt[Index(OptionOpt::Sounds)]->setChecked(st.playSounds);
    m_OptionOpt[Index(OptionOpt::CrossHair)]->setChecked(st.crossHair);
    m_OptionOpt[Index(OptionOpt::MagnifyingGlass)]->setChecked(st.magnifyingGlass);
    m_OptionOpt[Index(OptionOpt::StayOpen)]->setChecked(st.stayOpen);
    m_OptionOpt[Index(OptionOpt::ShowGrid)]->setChecked(st.showGrid);
    m_ProjCmp[Index(ProjCmp::Zip)]->setChecked(!st.archive7z);
    m_ProjCmp[Index(ProjCmp::SevenZip)]->setChecked(st.archive7z);
    m_ProjCmp[Index(ProjCmp::OneStep)]->setChecked(st.oneStep);
    m_ProjCmp[Index(ProjCmp::SaveFramed)]->setChecked(st.saveFramed);
    for (auto& [i, a] : m_Zoom) a->setChecked(i == st.displayZoom);
}

// Called repeatedly. The state is collected into an AvailabilityInput, and MenuRules turns it into
// per-item rules.
void MainMenus::UpdateAvailability() {
    const AppState& s = ctx_.state;
    view_.UpdateOverlays();

    AvailabilityInput in;
    in.clipboardHasBitmap = ClipboardHasBitmap();
    in.picturePath = s.work.picturePath;
    in.projectPath = s.work.projectPath;
    in.workSaved = s.work.saved;
    in.converted = s.work.pattern.IsConverted();
    in.activeTool = view_.ActiveTool();
    in.selectionPoints = view_.ToolPoints();
    in.stepCounter = s.work.stepCounter;
    // Redo counts as possible only when CanRedo finds a step after the current counter in the work
    // folder.
    in.redoSnapshotExists = CanRedo(s.work.folder, s.work.stepCounter);
    in.pictureWidth = s.work.picture.width;
    in.pictureHeight = s.work.picture.height;

    // The order here must match the values of rule.array: File, Tools, Options, Help.
    const std::map<int, QAction*>* arrays[] = {&m_FileOp, &m_ToolsOp, &m_OptionOpt, &m_HelpOp};
    for (const MenuRule& rule : MenuRules(in)) {
        const auto& array = *arrays[static_cast<int>(rule.array)];
        const auto it = array.find(rule.index);
        // A rule for an index that has no item is ignored.
        if (it == array.end()) continue;
        QAction* a = it->second;
        if (rule.visibility) {
            // Visibility or enablement is written only when it differs, so repeated calls change
            // nothing while the state is steady.
            if (a->isVisible() != rule.on) a->setVisible(rule.on);
        } else if (a->isEnabled() != rule.on) {
            a->setEnabled(rule.on);
        }
    }
}

void MainMenus::OnFileOp(int index) {
    FileCommands& file = commands_->file;
    // The command sound is skipped while the automatic update check is running.
    if (!ctx_.state.automaticUpdateCheck) PlaySound(ctx_, Sound::CommandStarts);
    switch (static_cast<FileOp>(index)) {
        case FileOp::OpenPicture: file.OpenPicture(); break;
        case FileOp::GetFromClipboard: file.GetFromClipboard(); break;
        case FileOp::SavePicture: file.SavePicture(); break;
        case FileOp::SavePictureAs: file.SavePictureAs(); break;
        case FileOp::CopyToClipboard: file.CopyToClipboard(); break;
        case FileOp::ReloadProject: file.ReloadProject(); break;
        case FileOp::SaveProject: file.SaveProjectCommand(); break;
        case FileOp::SaveProjectAs: file.SaveProjectAsCommand(); break;
        case FileOp::SavePatternAs: file.SavePatternAs(); break;
        case FileOp::ViewAndPrint: file.ViewAndPrint(); break;
        case FileOp::ExportPatternOxs: file.ExportPatternOxs(); break;
        case FileOp::PrintChart: file.PrintChart(); break;
        case FileOp::ExportChartPdf: file.ExportChartPdf(); break;
        case FileOp::SaveShape: commands_->selection.SaveShape(); break;
        case FileOp::Quit: commands_->quit(); break;
        // File indices without a command, such as separators and the submenus, do nothing.
        default: break;
    }
}

void MainMenus::OnBlank(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    commands_->file.BlankProject(index);
}

void MainMenus::CloseTool() {
    // With no active tool there is nothing to end and the view is not redrawn.
    if (view_.ActiveTool() == ToolCode::None) return;
    view_.EndTool();
    view_.RedrawView();
}

bool MainMenus::Shown(const std::map<int, QAction*>& array, int index) const {
    const auto it = array.find(index);
    // True only for an item that exists, is visible and is enabled. Shortcuts use it so they run
    // only what the menu would allow.
    return it != array.end() && it->second->isVisible() && it->second->isEnabled();
}

void MainMenus::RunShortcut(int slot) {
    AppState& s = ctx_.state;
    // Only slots 1 to 6 are valid, and nothing runs during the automatic update check.
    if (slot < 1 || slot > 6 || s.automaticUpdateCheck) return;
    const int code = s.settings.shortcuts[std::size_t(slot - 1)];
    const bool background = Shown(m_ToolsOp, Index(ToolsOp::RemoveBackground));
    const bool rotate = Shown(m_ToolsOp, Index(ToolsOp::Rotate));
    switch (code) {
        case ShortcutFreeHand:
        case ShortcutRectangle:
        case ShortcutEllipse:
            // The shortcut code is compared with the active tool's index, so choosing a tool that
            // is already active does nothing.
            if (background && Index(view_.ActiveTool()) != code) OnToolsOpRB(code);
            break;
        case ShortcutShape:
            if (background) OnToolsOpRB(Index(ToolCode::Shape));
            break;
        case ShortcutRotateCcw:
            // Counterclockwise uses item 1 and clockwise uses item 13, the two 90 captions set in
            // ApplyNumberCaptions.
            if (rotate) OnToolsRot(1);
            break;
        case ShortcutRotateCw:
            if (rotate) OnToolsRot(13);
            break;
        case ShortcutRotationSelection:
            if (rotate) OnToolsRot(15);
            break;
        case ShortcutMirrorHorizontal:
        case ShortcutMirrorVertical:
        case ShortcutAdjustSize:
        case ShortcutReduceColours:
        case ShortcutConvert:
        case ShortcutEditPattern:
        case ShortcutEditInformation: {
            const int index = code == ShortcutAdjustSize        ? Index(ToolsOp::AdjustSize)
                              : code == ShortcutReduceColours   ? Index(ToolsOp::ReduceColours)
                              : code == ShortcutConvert         ? Index(ToolsOp::ConvertToPattern)
                              : code == ShortcutEditPattern     ? Index(ToolsOp::EditPattern)
                              : code == ShortcutEditInformation ? Index(ToolsOp::EditInformation)
                                                                : code - 12;  // 21, 22: items 9, 10
            if (Shown(m_ToolsOp, index)) OnToolsOp(index);
            break;
        }
        case ShortcutZoomExtents:
        case ShortcutZoom100:
        case ShortcutZoom150:
        // ShortcutZoomExtents maps to zoom index 0; the other three map to their distance from it.
        case ShortcutZoom200: OnZoom(code - ShortcutZoomExtents); break;
        case ShortcutGlassWeaker:
            // The glass can be made weaker only from level 2 or above, and stronger only from 8 or
            // below. Through these shortcuts the level therefore stays between 1 and 9.
            if (s.settings.magnifyIndex >= 2) view_.SetMagnifier(s.settings.magnifyIndex - 1);
            break;
        case ShortcutGlassStronger:
            if (s.settings.magnifyIndex <= 8) view_.SetMagnifier(s.settings.magnifyIndex + 1);
            break;
        default: break;
    }
}

void MainMenus::OnToolsOp(int index) {
    // Every Tools command first closes the active tool.
    CloseTool();
    // Undo and Redo play their own sound, and none when there is nothing to move to.
    switch (static_cast<ToolsOp>(index)) {
        // Undo and Redo return before the common sound below.
        case ToolsOp::Undo: commands_->steps.Undo(); return;
        case ToolsOp::Redo: commands_->steps.Redo(); return;
        default: break;
    }
    PlaySound(ctx_, Sound::CommandStarts);
    switch (static_cast<ToolsOp>(index)) {
        case ToolsOp::AdjustSize: commands_->picture.AdjustSize(); break;
        case ToolsOp::ReduceColours: commands_->picture.ReduceColours(); break;
        case ToolsOp::ConvertToPattern: commands_->picture.ConvertToPattern(); break;
        case ToolsOp::FoldRareThreads: commands_->picture.FoldRareThreads(); break;
        case ToolsOp::EditInformation: EditInformation(ctx_, window_); break;
        case ToolsOp::EditPattern:
            // The pattern editor is an optional callback; without it the item only plays the
            // sound.
            if (commands_->editPattern) commands_->editPattern();
            break;
        case ToolsOp::MirrorHorizontal: commands_->picture.Mirror(false); break;
        case ToolsOp::MirrorVertical: commands_->picture.Mirror(true); break;
        default: break;
    }
}

void MainMenus::OnHelpOp(int index) {
    // Without a help callback, a Help item only plays the command sound.
    if (commands_->help) commands_->help(index);
    else PlaySound(ctx_, Sound::CommandStarts);
}

void MainMenus::EnableTopMenus(bool on) {
    // All four top menus are switched together, Tools included, whether it is hidden or not.
    for (QMenu* m : {m_File, m_Tools, m_Options, m_Help}) m->menuAction()->setEnabled(on);
}

void MainMenus::OnToolsOpRB(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    // Unlike the other Tools handlers, this one does not close the active tool first.
    commands_->selection.ChooseTool(index);
}

void MainMenus::OnToolsRot(int index) {
    // Like every Tools command, a rotation first closes the active tool.
    CloseTool();
    PlaySound(ctx_, Sound::CommandStarts);
    // Indices 1 to 6 and 8 to 13 rotate the picture; only 15 starts the rotation selection.
    if (index != 15) {
        commands_->picture.Rotate(index);
        return;
    }
    // The rotation selection turns the cross hair on, and it stays on.
    ctx_.state.settings.crossHair = true;
    // The check marks are refreshed so the Cross hair item shows the setting just turned on.
    TickOptions();
    commands_->selection.EnterRotation();
}

void MainMenus::OnEffect(int index) {
    CloseTool();
    PlaySound(ctx_, Sound::CommandStarts);
    // The effect index from m_Effect, gaps included, goes to the picture commands unchanged.
    commands_->picture.Effect(index);
}

void MainMenus::OnOptionOpt(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    // Each Options item's array index is passed to Switch.
    commands_->options.Switch(index);
}

void MainMenus::OnLang(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    commands_->options.ChooseLanguage(index);
}

void MainMenus::OnTex(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    // Index 0 is the "none" texture, and 1 and up are the files, in the order of m_Tex.
    commands_->options.ChooseTexture(index);
}

void MainMenus::OnProjCmp(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    // The Saving project index goes unchanged to ChooseProjectSaving, which receives each of these
    // items, whether it is one of the radio pair or a check item.
    commands_->options.ChooseProjectSaving(index);
}

void MainMenus::OnZoom(int index) {
    PlaySound(ctx_, Sound::CommandStarts);
    // The zoom index, 0 to 3, is passed on; RunShortcut also reaches this handler for the zoom
    // shortcuts.
    commands_->options.ChooseZoom(index);
}

}  // namespace bw
