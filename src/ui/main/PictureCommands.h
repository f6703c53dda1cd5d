// The Tools menu's commands on the picture: Adjust size, Reduce colours and Convert to pattern.
// Each asks in its dialog, then runs its change in the command frame.
#pragma once

namespace bw {

class CommandFrame;

class PictureCommands {
public:
    explicit PictureCommands(CommandFrame& frame) : frame_(frame) {}

    void AdjustSize();        // Tools item 14
    void ReduceColours();     // Tools item 15
    void ConvertToPattern();  // Tools item 99

private:
    CommandFrame& frame_;
};

}  // namespace bw
