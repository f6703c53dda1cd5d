// What the main window's view keeps between redraws: the display scale, the cross hair, the
// progress bar and the palette panel rows.
#pragma once

namespace bw {

struct MainViewState {
    float DisplayScale = 1.0f;
    float previousScale = 1.0f;
    int crossX = -1, crossY = 0;  // where the cross hair was last drawn; -1 none
    float lastProgressWidth = -1;
    int paletteRows = 0;
    bool skipListRefill = false;
    bool resizing = false;
};

}  // namespace bw
