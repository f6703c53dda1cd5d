// The Tools menu's commands on the picture: Adjust size, Reduce colours, Convert to pattern and
// Fold rare threads, each asking in its dialog first, and the rotations, mirrors and effects, which ask nothing.
// Each runs its change in the command frame.
#pragma once

namespace bw {

class CommandFrame;

class PictureCommands {
public:
    explicit PictureCommands(CommandFrame& frame) : frame_(frame) {}

    void AdjustSize();        // Tools item 14
    void ReduceColours();     // Tools item 15
    void ConvertToPattern();  // Tools item 99
    void FoldRareThreads();   // Tools item 203, once converted
    // m_ToolsRot 1..13: the quarter turns (1 ccw, 13 cw) and the angles 75..15 ccw, 15..75 cw.
    void Rotate(int index);
    // The angle rotation of the rotation selection (its Apply).
    void RotateBy(int degrees);
    void Mirror(bool vertical);  // Tools items 9 and 10
    void Effect(int index);      // m_Effect, by its indices

private:
    CommandFrame& frame_;
};

}  // namespace bw
