// The frame every command of the main window runs in: the named sounds, a busy pointer that
// cannot be left on, the step written before a change, and one run of a picture command from
// the busy pointer to the finishing sound.
#pragma once

#include <functional>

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
    // handler): busy on, the step (unless the operation writes it), the operation, the view
    // redrawn, the work unsaved, busy off, sound 2. The operation returns false when it changed
    // nothing, which ends the run there (busy off, no redraw, no sound). False: nothing ran to
    // the end.
    bool RunPictureCommand(StepFirst step, const std::function<bool()>& operation);

    // Builds the pattern model from the thread list and the converted picture (after a
    // conversion, a restored step or a loaded project).
    void BuildPatternModel();

    // The progress callback of long operations: the view's progress bar.
    std::function<void(float)> Progress();

private:
    AppContext& ctx_;
    QWidget& window_;
    MainView& view_;
};

}  // namespace bw
