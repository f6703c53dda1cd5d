/*
 * Turns an AvailabilityInput snapshot into a flat list of MenuRule entries, each saying whether
 * one menu item is enabled or shown. The caller applies the list to the menus; nothing here reads
 * the menus or changes the state.
 */
#include "ui/main/Availability.h"

#include "model/work/Work.h"

namespace bw {
std::vector<MenuRule> MenuRules(const AvailabilityInput& in) {
    using R = MenuRule;
    // Any non-empty path counts as a picture, including the template and clipboard markers. Save
    // picture as therefore works for a clipboard picture, while Save picture needs a real file
    // path.
    const bool picture = !in.picturePath.isEmpty();
    // A freehand selection needs more than two points to enclose an area: with 3 points the shape
    // items and their separator show, with 2 they stay hidden.
    const bool shape = in.activeTool == ToolCode::FreeHand && in.selectionPoints > 2;
    std::vector<MenuRule> r = {
        R::Enabled(FileOp::GetFromClipboard, in.clipboardHasBitmap),
        R::Enabled(FileOp::SavePicture, IsRealPicturePath(in.picturePath)),
        R::Enabled(FileOp::SavePictureAs, picture),
        R::Enabled(FileOp::CopyToClipboard, picture),
        R::Enabled(FileOp::SaveProject, IsRealProjectPath(in.projectPath) && !in.workSaved),
        R::Enabled(FileOp::SaveProjectAs, picture),
        R::Enabled(FileOp::SavePatternAs, in.converted),
        R::Enabled(FileOp::ViewAndPrint, in.converted),
        R::Enabled(FileOp::ExportPatternOxs, in.converted),
        R::Enabled(FileOp::PrintChart, in.converted),
        R::Enabled(FileOp::ExportChartPdf, in.converted),
        R::Shown(FileOp::SeparatorShape, shape),
        R::Shown(FileOp::SaveShape, shape),
        R::Enabled(ToolsOp::Undo, in.stepCounter > 0),
        R::Enabled(ToolsOp::Redo, in.redoSnapshotExists),
        R::Enabled(ToolsOp::AdjustSize, in.pictureWidth > 10 && in.pictureHeight > 10),
    };
    // The picture's tools while it is a picture, the pattern's once it is converted.
    for (int i = Index(ToolsOp::SeparatorSteps); i <= Index(ToolsOp::ReduceColours); ++i)
        r.push_back({MenuArray::ToolsOp, i, true, !in.converted});
    // These items are the opposite of the pattern group below, so exactly one of the two groups is
    // visible at any time.
    for (ToolsOp i : {ToolsOp::SeparatorConvert, ToolsOp::ConvertToPattern}) r.push_back(R::Shown(i, !in.converted));
    for (ToolsOp i :
         {ToolsOp::SeparatorPattern, ToolsOp::EditPattern, ToolsOp::EditInformation, ToolsOp::FoldRareThreads})
        r.push_back(R::Shown(i, in.converted));
    // The cross hair option is greyed out only while the rotation tool is active.
    r.push_back(R::Enabled(OptionOpt::CrossHair, in.activeTool != ToolCode::Rotation));
    for (OptionOpt i : {OptionOpt::SeparatorGrid, OptionOpt::ShowGrid}) r.push_back(R::Shown(i, in.converted));
    // This matches DemoMode::Start, which does nothing at step counter 0.
    r.push_back(R::Enabled(HelpOp::DemoMode, in.stepCounter != 0));
    return r;
}

}  // namespace bw
