#include "ui/main/Availability.h"

#include "model/work/Work.h"

namespace bw {
std::vector<MenuRule> MenuRules(const AvailabilityInput& in) {
    using A = MenuArray;
    const bool picture = !in.picturePath.isEmpty();
    const bool shape = in.activeTool == 1 && in.selectionPoints > 2;
    std::vector<MenuRule> r = {
        {A::FileOp, 2, false, in.clipboardHasBitmap},
        {A::FileOp, 4, false, IsRealPicturePath(in.picturePath)},
        {A::FileOp, 5, false, picture},
        {A::FileOp, 6, false, picture},
        {A::FileOp, 9, false, IsRealProjectPath(in.projectPath) && !in.workSaved},
        {A::FileOp, 10, false, picture},
        {A::FileOp, 12, false, in.converted},
        {A::FileOp, 13, false, in.converted},
        {A::FileOp, 70, true, shape},
        {A::FileOp, 71, true, shape},
        {A::ToolsOp, 1, false, in.stepCounter > 0},
        {A::ToolsOp, 2, false, in.redoSnapshotExists},
        {A::ToolsOp, 14, false, in.pictureWidth > 10 && in.pictureHeight > 10},
    };
    for (int i = 3; i <= 15; ++i) r.push_back({A::ToolsOp, i, true, !in.converted});
    for (int i : {98, 99}) r.push_back({A::ToolsOp, i, true, !in.converted});
    for (int i : {200, 201, 202}) r.push_back({A::ToolsOp, i, true, in.converted});
    r.push_back({A::OptionOpt, 9, false, in.activeTool != 999});
    for (int i : {20, 21}) r.push_back({A::OptionOpt, i, true, in.converted});
    r.push_back({A::HelpOp, 6, false, in.stepCounter != 0});
    return r;
}

QString RedoSnapshotName(int stepCounter) {
    return QStringLiteral("BrindlewaxPic%1.bmp").arg(stepCounter + 2);
}

}  // namespace bw
