// What the main window's view keeps between redraws: the display scale, the cross hair, the
// progress bar, the palette panel rows, and the pictures the view is drawn from (the view's
// persistent picture, the frame strip and tile, the glass, the progress gradient).
#pragma once

#include <QImage>
#include <array>
#include <cstdint>

#include "ui/common/SwatchList.h"

namespace bw {

struct MainViewState {
    float DisplayScale = 1.0f;
    float previousScale = 1.0f;
    int crossX = -1, crossY = 0;  // where the cross hair was last drawn; -1 none
    float lastProgressWidth = -1;
    int paletteRows = 0;
    bool skipListRefill = false;
    bool resizing = false;

    // The view's persistent picture: the stretched working picture with its frame and grid.
    // Pointer moves draw the cross hair over it and never draw it again.
    QImage view;
    QImage frames;     // cBorders: the twelve frame tiles side by side
    QImage frameTile;  // cBorder: the tile of the current frame
    QImage fabric;     // how bare fabric looks: the editor's fabric tile, or a light checker
    QImage glass;      // the magnifier's picture
    QImage gradient;   // cD0Bar(0)
    QImage bar;        // cD0Bar(1)

    // Swatch slots 0..5: the main window's thread list is slot 0; the dialogs register theirs
    // while they are loaded and remove them when they close.
    SwatchList mainSwatches;
    std::array<SwatchList*, 6> swatchLists{};  // slots 1..5; slot 0 is mainSwatches
    // The realistic swatch of a thread colour, set by the texture code; empty: flat swatches.
    RealisticSwatch realisticSwatch;
};

}  // namespace bw
