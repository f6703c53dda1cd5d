// Edit pattern from the Tools menu: the editor window shown modally over the work area, then
// what its closing asks of the work (the edits kept, or thrown away through the main Undo).
#pragma once

namespace bw {

class CommandFrame;
class Editor;

class EditCommands {
public:
    explicit EditCommands(CommandFrame& frame) : frame_(frame) {}

    void EditPattern();  // Tools item 201

    // The editor while it is open, else nullptr.
    Editor* OpenEditor() const { return editor_; }
    // A close request of the main window while the editor is open: the editor's Cancel, which
    // asks before throwing changes away. The main window stays open either way.
    void CloseEditorFirst();

private:
    CommandFrame& frame_;
    Editor* editor_ = nullptr;
};

}  // namespace bw
