// The menu bar of the main window: every item array with its indices, tags and shortcuts, and
// one handler per array. Commands whose features are not built yet exist and do nothing.
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

struct Item {
    int index;
    const char* tag;  // nullptr: a separator
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
    const char* shortcut = nullptr;
};

QAction* AddItem(QMenu* menu, std::map<int, QAction*>& array, int index, const char* tag, const char* shortcut = nullptr) {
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
    QMenu* sub = parent->addMenu(QString());
    sub->setObjectName(QLatin1String(name));
    SetTag(sub->menuAction(), QLatin1String(tag));
    array[index] = sub->menuAction();
    return sub;
}

QMenu* AddTopMenu(QMenuBar* bar, const char* tag, const char* name) {
    QMenu* m = bar->addMenu(QString());
    m->setObjectName(QLatin1String(name));
    SetTag(m->menuAction(), QLatin1String(tag));
    return m;
}

template <typename Handler>
void Connect(Main* main, const std::map<int, QAction*>& array, Handler handler) {
    for (const auto& [index, action] : array) {
        if (action->isSeparator() || action->menu()) continue;
        QObject::connect(action, &QAction::triggered, main, [main, handler, index = index] { (main->*handler)(index); });
    }
}

}  // namespace

void Main::BuildMenus() {
    QMenuBar* bar = menuBar();

    // File
    m_File = AddTopMenu(bar, "0101", "m_File");
    QMenu* blank = AddSubmenu(m_File, m_FileOp, 0, "010D", "m_Blank");
    for (int i = 1; i <= 3; ++i) AddItem(blank, m_Blank, i, "*");
    AddItem(m_File, m_FileOp, 1, "0102", "Ctrl+O");
    AddItem(m_File, m_FileOp, 2, "0103", "Ctrl+V");
    AddItem(m_File, m_FileOp, 3, nullptr);
    AddItem(m_File, m_FileOp, 4, "0104", "Ctrl+S");
    AddItem(m_File, m_FileOp, 5, "0105");
    AddItem(m_File, m_FileOp, 6, "0107", "Ctrl+C");
    AddItem(m_File, m_FileOp, 7, nullptr);
    AddItem(m_File, m_FileOp, 8, "010A");
    AddItem(m_File, m_FileOp, 9, "0108");
    AddItem(m_File, m_FileOp, 10, "0109");
    AddItem(m_File, m_FileOp, 11, nullptr);
    AddItem(m_File, m_FileOp, 12, "010F");
    AddItem(m_File, m_FileOp, 13, "010B");
    AddItem(m_File, m_FileOp, 70, nullptr)->setVisible(false);
    AddItem(m_File, m_FileOp, 71, "010C")->setVisible(false);
    AddItem(m_File, m_FileOp, 98, nullptr);
    AddItem(m_File, m_FileOp, 99, "0106");

    // Tools (shown only while a picture exists)
    m_Tools = AddTopMenu(bar, "0200", "m_Tools");
    AddItem(m_Tools, m_ToolsOp, 1, "0201", "Ctrl+Z");
    AddItem(m_Tools, m_ToolsOp, 2, "0216", "Ctrl+R");
    AddItem(m_Tools, m_ToolsOp, 3, nullptr);
    QMenu* rb = AddSubmenu(m_Tools, m_ToolsOp, 4, "0202", "m_ToolsOpRB");
    AddItem(rb, m_ToolsOpRB, 1, "0203");
    AddItem(rb, m_ToolsOpRB, 2, "0204");
    AddItem(rb, m_ToolsOpRB, 3, "0205");
    AddItem(rb, m_ToolsOpRB, 4, nullptr);
    AddItem(rb, m_ToolsOpRB, 99, "020E");
    AddItem(m_Tools, m_ToolsOp, 5, nullptr);
    QMenu* rot = AddSubmenu(m_Tools, m_ToolsOp, 6, "0218", "m_ToolsRot");
    for (int i = 1; i <= 6; ++i) AddItem(rot, m_ToolsRot, i, "*");
    AddItem(rot, m_ToolsRot, 7, nullptr);
    for (int i = 8; i <= 13; ++i) AddItem(rot, m_ToolsRot, i, "*");
    AddItem(rot, m_ToolsRot, 14, nullptr);
    AddItem(rot, m_ToolsRot, 15, "0219");
    AddItem(m_Tools, m_ToolsOp, 8, nullptr);
    AddItem(m_Tools, m_ToolsOp, 9, "0212");
    AddItem(m_Tools, m_ToolsOp, 10, "0213");
    AddItem(m_Tools, m_ToolsOp, 11, nullptr);
    QMenu* effect = AddSubmenu(m_Tools, m_ToolsOp, 12, "021C", "m_Effect");
    const std::pair<int, const char*> effects[] = {
        {0, "0222"},  {1, "021D"},  {2, "021E"},  {3, "021F"},  {4, "0220"},  {5, "0221"},
        {10, nullptr}, {11, "0231"}, {12, "0232"}, {13, "0233"}, {14, "0234"}, {15, "0235"},
        {16, "0236"}, {20, nullptr}, {21, "0241"}, {22, "0242"}, {30, nullptr}, {31, "0244"}, {32, "0245"}};
    for (const auto& [i, tag] : effects) AddItem(effect, m_Effect, i, tag);
    AddItem(m_Tools, m_ToolsOp, 13, nullptr);
    AddItem(m_Tools, m_ToolsOp, 14, "0214");
    AddItem(m_Tools, m_ToolsOp, 15, "0215");
    AddItem(m_Tools, m_ToolsOp, 98, nullptr);
    AddItem(m_Tools, m_ToolsOp, 99, "0217");
    AddItem(m_Tools, m_ToolsOp, 200, nullptr)->setVisible(false);
    AddItem(m_Tools, m_ToolsOp, 201, "0243")->setVisible(false);
    AddItem(m_Tools, m_ToolsOp, 202, "0246")->setVisible(false);
    m_Tools->menuAction()->setVisible(false);

    // Options
    m_Options = AddTopMenu(bar, "0301", "m_Options");
    AddSubmenu(m_Options, m_OptionOpt, 1, "0302", "m_Lang");
    QMenu* textr = AddSubmenu(m_Options, m_OptionOpt, 2, "0307", "m_Textr");
    QMenu* tex = AddSubmenu(textr, m_Textr, 1, "0352", "m_Tex");
    AddItem(textr, m_Textr, 2, "0353");
    std::map<int, QAction*> none;
    m_Tex.push_back(AddItem(tex, none, 0, "0308"));
    m_Tex[0]->setCheckable(true);
    connect(m_Tex[0], &QAction::triggered, this, [this] { OnTex(0); });
    QMenu* projCmp = AddSubmenu(m_Options, m_OptionOpt, 3, "0340", "m_ProjCmp");
    AddItem(projCmp, m_ProjCmp, 0, "0341");
    AddItem(projCmp, m_ProjCmp, 1, "0342");
    AddItem(projCmp, m_ProjCmp, 2, nullptr);
    AddItem(projCmp, m_ProjCmp, 3, "0343");
    AddItem(projCmp, m_ProjCmp, 4, nullptr);
    AddItem(projCmp, m_ProjCmp, 5, "0344");
    AddItem(m_Options, m_OptionOpt, 4, "0350");
    AddItem(m_Options, m_OptionOpt, 5, nullptr);
    AddItem(m_Options, m_OptionOpt, 6, "0303");
    AddItem(m_Options, m_OptionOpt, 7, "0304");
    AddItem(m_Options, m_OptionOpt, 8, nullptr);
    AddItem(m_Options, m_OptionOpt, 9, "0305");
    AddItem(m_Options, m_OptionOpt, 10, "0306");
    QMenu* zoom = AddSubmenu(m_Options, m_OptionOpt, 11, "0309", "m_Zoom");
    AddItem(zoom, m_Zoom, 0, "0310");
    AddItem(zoom, m_Zoom, 1, "0311");
    AddItem(zoom, m_Zoom, 2, "0312");
    AddItem(zoom, m_Zoom, 3, "0313");
    AddItem(m_Options, m_OptionOpt, 12, "0351");
    AddItem(m_Options, m_OptionOpt, 20, nullptr)->setVisible(false);
    AddItem(m_Options, m_OptionOpt, 21, "0330")->setVisible(false);
    for (int i : {6, 7, 9, 10, 12, 21}) m_OptionOpt[i]->setCheckable(true);
    for (auto& [i, a] : m_ProjCmp) a->setCheckable(!a->isSeparator());
    for (auto& [i, a] : m_Zoom) a->setCheckable(true);

    // Help
    m_Help = AddTopMenu(bar, "0401", "m_Help");
    AddItem(m_Help, m_HelpOp, 1, "0402");
    AddItem(m_Help, m_HelpOp, 2, nullptr);
    AddItem(m_Help, m_HelpOp, 3, "0403");
    AddItem(m_Help, m_HelpOp, 4, "0404");
    AddItem(m_Help, m_HelpOp, 5, nullptr);
    AddItem(m_Help, m_HelpOp, 6, "0406");
    AddItem(m_Help, m_HelpOp, 7, nullptr);
    AddItem(m_Help, m_HelpOp, 8, "0405");

    Connect(this, m_FileOp, &Main::OnFileOp);
    Connect(this, m_Blank, &Main::OnBlank);
    Connect(this, m_ToolsOp, &Main::OnToolsOp);
    Connect(this, m_OptionOpt, &Main::OnOptionOpt);
    Connect(this, m_ProjCmp, &Main::OnProjCmp);
    Connect(this, m_Zoom, &Main::OnZoom);
    Connect(this, m_HelpOp, &Main::OnHelpOp);
    connect(m_Textr[2], &QAction::triggered, this, [this] { PlaySound(ctx_, 1, true); });

    // Opening an Options submenu counts as a click on its item.
    for (int i : {1, 2, 3, 11})
        connect(m_OptionOpt[i]->menu(), &QMenu::aboutToShow, this, [this] { PlaySound(ctx_, 1, true); });
}

void Main::OnFileOp(int index) {
    AppState& s = ctx_.state;
    if (!s.automaticUpdateCheck) PlaySound(ctx_, 1, true);
    switch (index) {
        case 1: OpenPicture(); break;
        case 2: GetFromClipboard(); break;
        case 4: SavePicture(); break;
        case 5: SavePictureAs(); break;
        case 6: CopyToClipboard(); break;
        case 8: ReloadProject(); break;
        case 9: SaveProjectCommand(); break;
        case 10: SaveProjectAsCommand(); break;
        case 12: SavePatternAs(); break;
        case 13: ViewAndPrint(); break;
        case 99: QuitRequest(); break;
        default: break;
    }
}

void Main::OnBlank(int index) {
    PlaySound(ctx_, 1, true);
    BlankProject(index);
}

void Main::OnToolsOp(int index) {
    // Undo and Redo play their own sound, and none when there is nothing to move to.
    switch (index) {
        case 1: Undo(); return;
        case 2: Redo(); return;
        default: break;
    }
    PlaySound(ctx_, 1, true);
    switch (index) {
        case 14: AdjustSizeCommand(); break;
        case 15: ReduceColoursCommand(); break;
        case 99: ConvertToPatternCommand(); break;
        default: break;
    }
}

void Main::OnHelpOp(int /*index*/) { PlaySound(ctx_, 1, true); }

void Main::OnOptionOpt(int index) {
    Settings& st = ctx_.state.settings;
    PlaySound(ctx_, 1, true);
    switch (index) {
        case 6:
            st.showHotKeys = !st.showHotKeys;
            m_OptionOpt[6]->setChecked(st.showHotKeys);
            ctx_.state.catalog.showHotKeys = st.showHotKeys;
            ApplyCaptions(this, ctx_.state.catalog);
            ApplyNumberCaptions();
            break;
        case 7:
            st.playSounds = !st.playSounds;
            m_OptionOpt[7]->setChecked(st.playSounds);
            break;
        case 9:
            DrawCrossHair(-1, 0);
            st.crossHair = !st.crossHair;
            m_OptionOpt[9]->setChecked(st.crossHair);
            break;
        case 10:
            st.magnifyingGlass = !st.magnifyingGlass;
            m_OptionOpt[10]->setChecked(st.magnifyingGlass);
            RedrawView();
            break;
        case 12:
            st.stayOpen = !st.stayOpen;
            m_OptionOpt[12]->setChecked(st.stayOpen);
            break;
        case 21:
            st.showGrid = !st.showGrid;
            m_OptionOpt[21]->setChecked(st.showGrid);
            RedrawView();
            break;
        default: break;
    }
}

void Main::OnLang(int index) {
    AppState& s = ctx_.state;
    PlaySound(ctx_, 1, true);
    s.settings.language = m_Lang[index]->text();
    for (QAction* a : m_Lang) a->setChecked(a->text() == s.settings.language);
    LoadLanguage();
    ApplyCaptions(this, s.catalog);
    ApplyNumberCaptions();
    RedrawView();
    if (cD0Lgo->isVisible()) DrawWelcomePanel();
}

void Main::OnTex(int index) {
    PlaySound(ctx_, 1, true);
    ctx_.state.settings.windowTexture = index == 0 ? QString() : m_Tex[index]->text();
    for (std::size_t i = 0; i < m_Tex.size(); ++i) m_Tex[i]->setChecked(static_cast<int>(i) == index);
}

void Main::OnProjCmp(int index) {
    Settings& st = ctx_.state.settings;
    PlaySound(ctx_, 1, true);
    switch (index) {
        case 0: st.archive7z = false; break;
        case 1: st.archive7z = true; break;
        case 3: st.oneStep = !st.oneStep; break;
        case 5: st.saveFramed = !st.saveFramed; break;
        default: break;
    }
    m_ProjCmp[0]->setChecked(!st.archive7z);
    m_ProjCmp[1]->setChecked(st.archive7z);
    m_ProjCmp[3]->setChecked(st.oneStep);
    m_ProjCmp[5]->setChecked(st.saveFramed);
}

void Main::OnZoom(int index) {
    Settings& st = ctx_.state.settings;
    PlaySound(ctx_, 1, true);
    m_Zoom[st.displayZoom]->setChecked(false);
    st.displayZoom = index;
    m_Zoom[index]->setChecked(true);
    if (!ctx_.state.work.picturePath.isEmpty()) RedrawView();
}

}  // namespace bw
