// The indices of the main window's menu item arrays and the codes of the view's tools: one
// list shared by the menu building, the handlers, the availability rules and the tests. The
// values are the arrays' own indices; separators are numbered too, as some are shown and hidden.
#pragma once

namespace bw {

// m_FileOp, the File menu.
enum class FileOp : int {
    BlankMenu = 0,  // the Blank project submenu (m_Blank 1..3: 50, 100, 200 stitches)
    OpenPicture = 1,
    GetFromClipboard = 2,
    SeparatorOpen = 3,
    SavePicture = 4,
    SavePictureAs = 5,
    CopyToClipboard = 6,
    SeparatorPicture = 7,
    ReloadProject = 8,
    SaveProject = 9,
    SaveProjectAs = 10,
    SeparatorProject = 11,
    SavePatternAs = 12,
    ViewAndPrint = 13,
    ExportPatternOxs = 14,
    RecentMenu = 15,  // the Recent files submenu (m_Recent, one item per file)
    PrintChart = 16,
    ExportChartPdf = 17,
    SeparatorShape = 70,
    SaveShape = 71,
    SeparatorQuit = 98,
    Quit = 99,
};

// m_ToolsOp, the Tools menu.
enum class ToolsOp : int {
    Undo = 1,
    Redo = 2,
    SeparatorSteps = 3,
    RemoveBackground = 4,  // submenu m_ToolsOpRB, indexed by ToolCode
    SeparatorBackground = 5,
    Rotate = 6,  // submenu m_ToolsRot
    SeparatorRotate = 8,
    MirrorHorizontal = 9,
    MirrorVertical = 10,
    SeparatorMirror = 11,
    Effect = 12,  // submenu m_Effect
    SeparatorEffect = 13,
    AdjustSize = 14,
    ReduceColours = 15,
    SeparatorConvert = 98,
    ConvertToPattern = 99,
    SeparatorPattern = 200,
    EditPattern = 201,
    EditInformation = 202,
    FoldRareThreads = 203,
};

// m_OptionOpt, the Options menu.
enum class OptionOpt : int {
    Language = 1,       // submenu m_Lang
    Textures = 2,       // submenu m_Textr
    SavingProject = 3,  // submenu m_ProjCmp
    Shortcuts = 4,
    SeparatorTexts = 5,
    HotKeys = 6,
    Sounds = 7,
    SeparatorSounds = 8,
    CrossHair = 9,
    MagnifyingGlass = 10,
    DisplayZoom = 11,  // submenu m_Zoom, indexed by the zoom setting (0 extents, 1..3 100..200 %)
    StayOpen = 12,
    SeparatorGrid = 20,
    ShowGrid = 21,
};

// m_ProjCmp, the Saving project submenu.
enum class ProjCmp : int {
    Zip = 0,
    SevenZip = 1,
    SeparatorFormat = 2,
    OneStep = 3,
    SeparatorFramed = 4,
    SaveFramed = 5
};

// m_HelpOp, the Help menu.
enum class HelpOp : int {
    Contents = 1,
    SeparatorContents = 2,
    CheckForUpdates = 3,
    Website = 4,
    SeparatorDemo = 5,
    DemoMode = 6,
    SeparatorAbout = 7,
    About = 8,
};

// The view's tools; the selection tools' codes are their m_ToolsOpRB indices.
enum class ToolCode : int { None = 0, FreeHand = 1, Rectangle = 2, Ellipse = 3, Shape = 99, Rotation = 999 };

constexpr int Index(FileOp e) { return static_cast<int>(e); }
constexpr int Index(ToolsOp e) { return static_cast<int>(e); }
constexpr int Index(OptionOpt e) { return static_cast<int>(e); }
constexpr int Index(ProjCmp e) { return static_cast<int>(e); }
constexpr int Index(HelpOp e) { return static_cast<int>(e); }
constexpr int Index(ToolCode e) { return static_cast<int>(e); }

}  // namespace bw
