// Which menu items of the main window are enabled and shown, worked out on every tick of the
// periodic timer from a small picture of the state.
#pragma once

#include <QString>
#include <vector>

#include "ui/main/MenuIndices.h"

namespace bw {

enum class MenuArray { FileOp, ToolsOp, OptionOpt, HelpOp };

struct AvailabilityInput {
    bool clipboardHasBitmap = false;
    QString picturePath;  // "" none, "<fil>" template, "<clp>" clipboard, or a file
    QString projectPath;  // "" none, "<prj>" unnamed, or a file
    bool workSaved = true;
    bool converted = false;
    ToolCode activeTool = ToolCode::None;
    int selectionPoints = 0;
    int stepCounter = 0;
    bool redoSnapshotExists = false;  // the snapshot of step counter + 2 is in the work folder
    int pictureWidth = 0, pictureHeight = 0;
};

// One rule's outcome: item `index` of `array` is made visible (or enabled) when `on`.
struct MenuRule {
    MenuArray array;
    int index;
    bool visibility;  // true: sets the item's visibility; false: whether it is enabled
    bool on;

    static MenuRule Enabled(FileOp i, bool on) { return {MenuArray::FileOp, Index(i), false, on}; }
    static MenuRule Shown(FileOp i, bool on) { return {MenuArray::FileOp, Index(i), true, on}; }
    static MenuRule Enabled(ToolsOp i, bool on) { return {MenuArray::ToolsOp, Index(i), false, on}; }
    static MenuRule Shown(ToolsOp i, bool on) { return {MenuArray::ToolsOp, Index(i), true, on}; }
    static MenuRule Enabled(OptionOpt i, bool on) { return {MenuArray::OptionOpt, Index(i), false, on}; }
    static MenuRule Shown(OptionOpt i, bool on) { return {MenuArray::OptionOpt, Index(i), true, on}; }
    static MenuRule Enabled(HelpOp i, bool on) { return {MenuArray::HelpOp, Index(i), false, on}; }
};

std::vector<MenuRule> MenuRules(const AvailabilityInput& in);

}  // namespace bw
