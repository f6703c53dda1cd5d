// The main window: start-up, activation, the close request and the shutdown sequence, and the
// periodic timer. Its parts are classes of their own: the view (MainView), the menus and their
// availability (MainMenus), the command frame and the command groups (File, picture, steps,
// options).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "ui/common/Shell.h"
#include "ui/main/WindowRules.h"

class QTimer;

namespace bw {

class CommandFrame;
class DemoMode;
class HelpCommands;
class EditCommands;
class FileCommands;
class MainMenus;
class MainView;
class OptionCommands;
class PictureCommands;
class SelectionCommands;
class StepCommands;

class Main : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence. `arguments` are the command line without the program.
    Main(AppContext& ctx, const QStringList& arguments);
    ~Main() override;

    MainView& View() { return *view_; }
    MainMenus& Menus() { return *menus_; }
    CommandFrame& Frame() { return *frame_; }
    FileCommands& Files() { return *files_; }
    StepCommands& Steps() { return *steps_; }
    HelpCommands& Help() { return *help_; }
    DemoMode& Demo() { return *demo_; }
    EditCommands& Edit() { return *edit_; }
    SelectionCommands& Selection() { return *selection_; }

    const Fader& Fade() const { return fader_; }
    // The main window's geometry in twips (left, top, width, height).
    QRect GeometryTwips() const;
    // Asks to save unsaved work (Yes / No / Cancel) and shuts down unless cancelled.
    // Returns false when the user cancelled.
    bool QuitRequest();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A picture or project file dropped on the window opens as File > Recent opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load(const QStringList& arguments);
    // One tick of the periodic timer.
    void Tick();
    void OnActivated();
    // Whether a close request must wait: the start-up requests, a message, a command or an
    // outside program are still at work. One that waited is honoured by the timer once they are done.
    bool CloseMustWait() const;
    void Shutdown();
    void ApplyOpacity();
    // The title: the project's or the picture's name, the unsaved mark, the program's name.
    void UpdateTitle();
    // Whether a dropped file can be taken now (no message, command or dialog is in the way).
    bool TakesDrops() const;
    int PxX(double twips) const;
    int PxY(double twips) const;

    AppContext& ctx_;
    std::unique_ptr<MainView> view_;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<CommandFrame> frame_;
    std::unique_ptr<StepCommands> steps_;
    std::unique_ptr<PictureCommands> picture_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<OptionCommands> options_;
    std::unique_ptr<DemoMode> demo_;
    std::unique_ptr<HelpCommands> help_;
    bool automaticCheckDone_ = false;  // the update check of start-up runs once a run
    QTimer* cD0Tim = nullptr;          // the 10 ms timer
    std::unique_ptr<EditCommands> edit_;
    std::unique_ptr<SelectionCommands> selection_;
    Fader fader_;
    bool snapping_ = false;
    bool loaded_ = false;
    bool shutdownRunning_ = false;  // from the start of the shutdown sequence to the unload
    bool closeWaiting_ = false;     // a close request arrived while CloseMustWait()
    // The start-up requests run (the greeting, the command line's project or picture).
    bool startupRequests_ = false;
};

}  // namespace bw
