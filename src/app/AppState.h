// The run-time state every window shares: folders, settings, the language texts, the shared
// flags and the screen measures. One object owned by the program (a test builds its own).
#pragma once

#include <QString>
#include <memory>

#include "app/CommandLine.h"
#include "app/Folders.h"
#include "convert/Palette.h"
#include "pattern/PatternInfo.h"
#include "pattern/PatternModel.h"
#include "pattern/PatternState.h"
#include "settings/Settings.h"
#include "settings/TextCatalog.h"

namespace bw {

struct AppState {
    Folders folders;
    std::unique_ptr<WorkFolderClaim> workClaim;
    Settings settings;
    TextCatalog catalog;
    ScreenGeometry screen;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    int spaceWidthTwips = 0;  // one space in the main window's font

    bool workSaved = true;           // WorkSaved
    bool skipNextActivation = false; // SkipNextActivation
    bool muteNextSound = false;      // MuteNextSound
    bool shuttingDown = false;
    bool automaticUpdateCheck = false;  // the start-up update check is running
    CommandLineRequest request;

    // The working picture (its pixels are the stitches once the pattern is sized) and the
    // pattern state saved with every step.
    PixelBuffer picture;
    PatternState pattern;
    int stepCounter = 0;        // StepCounter
    bool stepBusy = false;      // StepBusy: an Undo or Redo is running
    PatternInfo info;           // PatternInfo of the current pattern
    bool infoDefaults = false;  // fill empty pattern information from the defaults
    std::uint32_t projectFlags = 0;
    PaletteKeys paletteKeys;  // the palette keys table, read at start-up
    PatternModel model;       // the pattern model of a converted work

    QString picturePath;  // PicturePath: "" none, "<fil>" template, "<clp>" clipboard, or a file
    QString projectPath;  // ProjectPath: "" none, "<prj>" unnamed, or a file
    QString patternPath;  // PatternPath
};

}  // namespace bw
