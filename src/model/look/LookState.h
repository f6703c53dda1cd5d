// What the program's look keeps for the run: the window texture picture with its description,
// the texture average colour of the last painted background, and the thread swatch renderer.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "model/look/TextureDescription.h"
#include "model/look/ThreadTexture.h"

namespace bw {

struct LookState {
    QImage texture;  // cD0Bkg: the window texture; null when there is none or it failed to load
    TextureDescription description;
    QColor average;  // the texture average colour
    ThreadSwatchRenderer threads;
};

// Largest window texture read, in pixels; a larger picture counts as one that failed to load.
inline constexpr qint64 MaxTexturePixels = 16'000'000;
// Largest texture file read (an uncompressed picture of MaxTexturePixels and its header).
inline constexpr qint64 MaxTextureFileBytes = MaxTexturePixels * 4 + 1024 * 1024;

// Loads the texture `name` from `texturesFolder` and reads its description file. A missing,
// unreadable or oversized picture leaves no texture. When the description overrides a colour,
// `inColour` becomes true.
void LoadTexture(LookState& look, const QString& texturesFolder, const QString& name, bool& inColour);

}  // namespace bw
