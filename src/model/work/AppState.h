// The run-time state every window shares: folders, settings, the language texts, the shared
// flags and the screen measures. One object owned by the program (a test builds its own).
#pragma once

#include <QString>
#include <memory>

#include "base/Folders.h"
#include "model/editor/Fill.h"
#include "model/look/LookState.h"
#include "model/palette/Palette.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"
#include "model/work/CommandLine.h"
#include "model/work/Work.h"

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

    bool skipNextActivation = false;  // SkipNextActivation
    bool muteNextSound = false;       // MuteNextSound
    bool shuttingDown = false;
    bool automaticUpdateCheck = false;  // the start-up update check is running
    bool replayRunning = false;         // the step replay (Demo mode) is running
    CommandLineRequest request;

    PaletteKeys paletteKeys;  // the palette keys table, read at start-up

    // The open work; its folder is folders.workFolder once that exists.
    Work work;

    FillSettings fill;  // the fill pattern and its two threads, kept for the run
    // The window texture, its colours and the thread swatches (ui/common/Look.h).
    LookState look;
};

}  // namespace bw
