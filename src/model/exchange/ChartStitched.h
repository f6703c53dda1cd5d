// The pattern as it will look stitched: every stitch drawn with the program's stitch picture
// (recoloured in its thread's colour, as the pattern editor's realistic view draws it) on the
// fabric tile. For the printed chart's preview page.
#pragma once

#include <QImage>
#include <QString>

#include "model/exchange/Chart.h"

namespace bw {

// The stitch style of the picture: "d", soft full crosses, the pattern editor's default.
inline constexpr int StitchedStyle = 4;

// The largest stitch picture size (pixels a stitch, one of the editor's cell sizes from 4 up)
// that keeps the picture within `maxSide` pixels each way; at least 4.
int StitchedCellSize(const Chart& chart, int maxSide);

// The picture, `cellSize` pixels a stitch, from the stitch pictures and "_Fabric.bmp" of
// `palettesFolder`. Without them the stitches are flat squares of their colour on plain
// fabric, so there is always a picture.
QImage StitchedPicture(const Chart& chart, const QString& palettesFolder, int cellSize);

}  // namespace bw
