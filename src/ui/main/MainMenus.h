// The main window's menu bar: every item array keyed by its indices (MenuIndices.h), one
// handler per array that plays the click's sound and hands the command to its group, the ticks
// of the options, and the availability of the items worked out on every timer tick.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/common/Shell.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace bw {

class FileCommands;
class MainView;
class OptionCommands;
class PictureCommands;
class SelectionCommands;
class StepCommands;

// The command groups the handlers call.
struct MenuCommands {
    FileCommands& file;
    PictureCommands& picture;
    StepCommands& steps;
    OptionCommands& options;
    SelectionCommands& selection;
    std::function<void()> quit;
    std::function<void(int)> help;  // a Help menu item by its index
    std::function<void()> editPattern;
};

class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(AppContext& ctx, QMainWindow& window, MainView& view);
    ~MainMenus() override;

    // Builds the menu bar and its item arrays (once, at start-up); the handlers are wired by
    // Connect once the command groups exist.
    void Build();
    void Connect(MenuCommands commands);
    // The Language and the Textures menus from the files in their folders.
    void BuildLanguageMenu();
    void BuildTextureMenu();
    // File > Recent files from the settings' list, after dropping the files that have gone
    // (each time the menu opens).
    void BuildRecentMenu();

    // The captions that carry a number (blank project sizes, rotation angles).
    void ApplyNumberCaptions();
    // The check marks of the options from the settings.
    void TickOptions();
    void CheckLanguage(const QString& language);
    void CheckTexture(int index);
    QString LanguageName(int index) const;
    // The texture file of an item of the texture menu (its caption is the name without the
    // extension or a leading "_").
    QString TextureName(int index) const;

    // The items enabled and shown as the state asks (every tick of the periodic timer).
    void UpdateAvailability();

    QAction* ToolsMenu() const;
    // The four top menus File, Tools, Options and Help (off while the step replay runs).
    void EnableTopMenus(bool on);

    // A click on the view with modifier keys (no tool active): the action of the shortcut
    // table's slot 1..6, run as its menu item would be, when that item is shown.
    void RunShortcut(int slot);

protected:
    // Alt pressed and released alone, or F10, opens the first menu of the bar, whether or not
    // the captions show their access keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenMenuBar();
    // SetSelectionTool(0) before a Tools command: the panel goes and the view takes its room.
    void CloseTool();
    bool Shown(const std::map<int, QAction*>& array, int index) const;
    void OnFileOp(int index);
    void OnBlank(int index);
    void OnToolsOp(int index);
    void OnToolsOpRB(int index);
    void OnToolsRot(int index);
    void OnEffect(int index);
    void OnOptionOpt(int index);
    void OnLang(int index);
    void OnTex(int index);
    void OnProjCmp(int index);
    void OnZoom(int index);
    void OnHelpOp(int index);
    void OnRecent(const QString& path);

    AppContext& ctx_;
    QMainWindow& window_;
    MainView& view_;
    std::unique_ptr<MenuCommands> commands_;

    QMenu* m_File = nullptr;
    std::map<int, QAction*> m_FileOp;
    std::map<int, QAction*> m_Blank;
    QMenu* m_Recent = nullptr;
    QMenu* m_Tools = nullptr;
    std::map<int, QAction*> m_ToolsOp;
    std::map<int, QAction*> m_ToolsOpRB;
    std::map<int, QAction*> m_ToolsRot;
    std::map<int, QAction*> m_Effect;
    QMenu* m_Options = nullptr;
    std::map<int, QAction*> m_OptionOpt;
    std::vector<QAction*> m_Lang;
    std::map<int, QAction*> m_Textr;
    std::vector<QAction*> m_Tex;
    std::map<int, QAction*> m_ProjCmp;
    std::map<int, QAction*> m_Zoom;
    QMenu* m_Help = nullptr;
    std::map<int, QAction*> m_HelpOp;
    // One-of-several choices show radio marks.
    QActionGroup* languageGroup_ = nullptr;
    QActionGroup* textureGroup_ = nullptr;
    QActionGroup* zoomGroup_ = nullptr;
    QActionGroup* archiveGroup_ = nullptr;
    bool altAlone_ = false;  // Alt is down and nothing else has happened since
};

}  // namespace bw
