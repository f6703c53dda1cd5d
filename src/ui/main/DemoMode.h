// The step replay ("Demo mode"): the recorded steps of the work shown one after another as a
// slide show until Esc or a close request stops it, with the view options of the show and the
// state before it put back afterwards.
#pragma once

#include <QObject>

namespace bw {

class CommandFrame;
class MainMenus;
class StepCommands;

class DemoMode : public QObject {
    Q_OBJECT
public:
    DemoMode(CommandFrame& frame, MainMenus& menus, StepCommands& steps);

    // Runs the replay (returns once it was stopped and the state is back). Nothing while one
    // runs or when no step was recorded.
    void Start();
    // Esc: the replay stops after the slide shown.
    void RequestStop() { stopRequested_ = true; }
    // A close request: the replay stops, and the work and the user's view options are put back
    // at once, so that the save question and the shutdown see them as they were.
    void StopForClose();
    bool Running() const;

    // How long each slide stays, in seconds.
    double slideSeconds = 1.5;

protected:
    // While the replay runs, Esc stops it and no other key reaches the main window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ViewOptions {
        bool magnifyingGlass, crossHair, showGrid;
        int displayZoom;
    };
    void ApplyOptions(const ViewOptions& options);
    // The step on screen before the replay, and the saved mark.
    void RestoreWork();
    // Waits for a slide's time, ending early on a stop request.
    void WaitSlide();

    CommandFrame& frame_;
    MainMenus& menus_;
    StepCommands& steps_;
    bool stopRequested_ = false;
    bool optionsRestored_ = false;
    ViewOptions saved_{};
    int savedCounter_ = 0;
    bool savedFlag_ = true;
};

}  // namespace bw
