// Undo and Redo from the Tools menu: the step moved by the Work operation, then the threads and
// the view of the restored step.
#pragma once

namespace bw {

class CommandFrame;

class StepCommands {
public:
    explicit StepCommands(CommandFrame& frame) : frame_(frame) {}

    void Undo();
    void Redo();

private:
    void ShowMovedStep();

    CommandFrame& frame_;
};

}  // namespace bw
