// The main window: the menu bar with its item arrays, the surfaces of the view, the start-up
// sequence, activation, the close request and the shutdown sequence. The view's drawing and
// the commands live in their own files (MainMenus.cpp, ...).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

#include "ui/common/Shell.h"
#include "ui/main/WindowRules.h"
#include "ui/main/MainViewState.h"

class QAction;
class QImage;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace bw {

class Main : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence. `arguments` are the command line without the program.
    Main(AppContext& ctx, const QStringList& arguments);
    ~Main() override;

    AppContext& Context() { return ctx_; }

    // Menus and their item arrays, keyed by the item indices.
    QMenu* m_File = nullptr;
    std::map<int, QAction*> m_FileOp;
    std::map<int, QAction*> m_Blank;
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

    // Surfaces and controls of the client area.
    QWidget* client = nullptr;
    std::array<QLabel*, 3> cD0Prv{};   // 0 working picture (hidden), 1 view, 2 palette panel
    QListWidget* cD0Pal = nullptr;     // threads of the pattern
    QLabel* cD0Gls = nullptr;          // magnifying glass
    QListWidget* cD0GLF = nullptr;     // magnifier factors 2x..10x
    QLabel* cD0Frm = nullptr;          // frame chooser
    std::array<QLabel*, 2> cD0Bar{};   // 0 progress gradient (hidden), 1 progress bar
    std::array<QLabel*, 2> eD0Lgd{};   // 0 palette name, 1 picture size
    QLabel* cD0Lgo = nullptr;          // start-up panel
    std::array<QLabel*, 1> cD0Cmt{};   // status line at the top
    QTimer* cD0Tim = nullptr;          // the 10 ms timer

    // Menu handlers, one per item array.
    void OnFileOp(int index);
    void OnBlank(int index);
    void OnToolsOp(int index);
    void OnOptionOpt(int index);
    void OnLang(int index);
    void OnTex(int index);
    void OnProjCmp(int index);
    void OnZoom(int index);
    void OnHelpOp(int index);

    // One tick of the periodic timer.
    void Tick();
    const Fader& Fade() const { return fader_; }

    // --- Picture input and output (MainFileMenu.cpp) ---
    // Ask-to-save before a command replaces the work; false when the user cancelled.
    bool AskToSave();
    void OpenPicture();
    void GetFromClipboard();
    void BlankProject(int index);
    void SavePictureAs();
    void SavePicture();
    void CopyToClipboard();
    void SavePatternAs();
    // The image that saving and copying use: the working picture, or the framed view when
    // "Save framed" is on.
    QImage SourceImage() const;

    // --- Hooks of the file commands into features built in their own files; each does
    // nothing (UnpackProject: fails) until its feature is in. ---
    // The File menu's Save project and Save project as.
    void SaveProjectCommand();
    void SaveProjectAsCommand();
    // Reads a project file and unpacks its steps into the working folder, setting the step
    // counter; reports its own failures and then returns false.
    bool UnpackProject(const QString& path);
    // Makes step n the current picture and pattern state.
    void RestoreStep(int n);
    void BuildPatternModel();
    // Writes the companion pattern file to PatternPath.
    void WritePatternFile();
    // Ends the active selection tool (0: none).
    void SetSelectionTool(int tool);

    // --- Steps, undo and redo (MainSteps.cpp) ---
    // Writes a step of the work before a command changes it (see SaveStep in pattern/Steps.h).
    // A step that cannot be written is reported and false returned: the command must then
    // leave the work alone.
    bool SaveStep(bool dataOnly, bool dropLater);
    // Refills the thread list cD0Pal from the pattern state's threads.
    void ShowThreadList();
    void Undo();
    void Redo();
    void ShowMovedStep();

    // --- Projects (MainProjects.cpp) ---
    // Reload project. Given a path (the command line's project), neither the save question nor
    // the file dialog is shown.
    void ReloadProject(const QString& commandLinePath = {});
    // Saves the work to ProjectPath (asking first when one step would drop Redo states); false
    // when nothing was saved.
    bool SaveProject();

    // --- Pattern conversion and the companion program (MainConvert.cpp) ---
    void AdjustSizeCommand();        // Tools item 14
    void ReduceColoursCommand();     // Tools item 15
    void ConvertToPatternCommand();  // Tools item 99
    void ViewAndPrint();             // File item 13

    // --- The view (MainView.cpp) ---
    void LayoutMainWindow();
    void RedrawView();
    void ShowProgress(float fraction);
    void DrawCrossHair(float x, float y);
    void ClearViewOverlays();
    void LoadFrameTile();
    // Wires the view's pointer and click handling (once, at start-up).
    void PrepareView();
    // The working picture cD0Prv(0): its pixels are AppState::picture; writing replaces them
    // and sizes the hidden surface to the new picture.
    PixelBuffer ReadPixels() const;
    void WritePixels(PixelBuffer pixels);
    MainViewState viewState;

    // --- Command availability and swatch lists (MainAvailability.cpp) ---
    // The menu rules of the periodic timer and the swatch column of the thread list.
    void UpdateAvailability();
    void UpdateSwatches();

    // The main window's geometry in twips (left, top, width, height).
    QRect GeometryTwips() const;
    // Asks to save unsaved work (Yes / No / Cancel) and shuts down unless cancelled.
    // Returns false when the user cancelled.
    bool QuitRequest();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load(const QStringList& arguments);
    void BuildMenus();
    void BuildControls();
    void LoadLanguage();
    void ApplyNumberCaptions();
    void BuildLanguageMenu();
    void BuildTextureMenu();
    void TickOptions();
    void DrawWelcomePanel();
    void OnActivated();
    void Shutdown();
    void ApplyOpacity();
    int PxX(double twips) const;
    int PxY(double twips) const;

    AppContext& ctx_;
    Fader fader_;
    bool snapping_ = false;
    bool loaded_ = false;
    bool shutdownRunning_ = false;  // from the start of the shutdown sequence to the unload
};

}  // namespace bw
