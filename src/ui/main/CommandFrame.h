// The frame every command of the main window runs in: the named sounds, a busy pointer that
// cannot be left on, the step written before a change, and one run of a picture command from
// the busy pointer to the finishing sound.
#pragma once

#include <functional>

#include "model/work/Operations.h"
#include "ui/common/Shell.h"

class QWidget;

namespace bw {

class MainView;

enum class Sound {
    CommandStarts = 1,  // played, waiting, when a menu item or control is clicked
    Finished = 2,       // a command changed the work
    StepMoved = 3,      // Undo or Redo
};

// Plays `sound`; a starting command waits for its sound to end.
void PlaySound(AppContext& ctx, Sound sound);

// The busy pointer from construction to End() or the end of the scope, whichever comes first.
// The busy state is not counted (one "off" ends every "on"), so scopes are not nested.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void End();
    // Whether a command is working under a scope that has not ended yet.
    static bool AnyRunning();

private:
    bool on_ = true;
};

// Whether the frame writes the step before the change, or the operation does its own.
enum class StepFirst { Save, ByOperation };

class CommandFrame {
public:
    CommandFrame(AppContext& ctx, QWidget& window, MainView& view);

    AppContext& Context() { return ctx_; }
    QWidget& Window() { return window_; }
    MainView& View() { return view_; }

    // Writes a step of the work before a command changes it (see SaveStep in pattern/Steps.h).
    // A step that cannot be written is reported and false returned: the command must then leave
    // the work alone.
    bool SaveStep(bool dataOnly, bool dropLater);

    // Runs a picture command once its questions are answered (sound 1 was played by the menu
    // handler): busy on, the step (unless the operation writes its own), the operation, the view
    // redrawn, the work unsaved, busy off, sound 2. An operation that refused (Unchanged) ends
    // the run there; one that failed without writing its step says that the step could not be
    // written, and the work is as it was. One that failed after its step counts as a change, as
    // a reduction without its converter always has. False: the work did not change.
    bool RunPictureCommand(StepFirst step, const std::function<OpResult()>& operation);

    // What the Work operations need of this program: its folders, keys, texts and settings.
    WorkEnv Env() const;

    // Builds the pattern model from the pattern state's threads and the converted picture
    // (after a restored step or a loaded project).
    void BuildPatternModel();

    // The progress callback of long operations: the view's progress bar.
    std::function<void(float)> Progress();

private:
    AppContext& ctx_;
    QWidget& window_;
    MainView& view_;
};

}  // namespace bw
