// The main window's side of the step history: a step restored as the work, and Undo and Redo
// with the view they leave behind.
#pragma once

namespace bw {

class CommandFrame;

class StepCommands {
public:
    explicit StepCommands(CommandFrame& frame) : frame_(frame) {}

    // Makes step n the current picture and pattern state.
    void RestoreStep(int n);
    void Undo();
    void Redo();

private:
    void ShowMovedStep();

    CommandFrame& frame_;
};

}  // namespace bw
