// The colour swatch column beside a thread list: one swatch per visible row, kept in step with
// the list's scroll position by the periodic timer. A scroll of one row shifts the column and
// draws the one new swatch; anything else draws every visible swatch again.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

#include "image/PixelBuffer.h"

class QLabel;
class QListWidget;

namespace bw {

// Swatch geometry in twips.
inline constexpr int SwatchWidthTw = 441;
inline constexpr int SwatchPitchTw = 195;
inline constexpr int SwatchHeightTw = 180;

struct SwatchColumn {
    int topRow = -1;     // SwatchTopRow: the top row last drawn; -1 forces a full redraw
    bool drawn = false;  // some swatch is on the picture
    QImage image;        // the column as last drawn: the surface's picture
};

// A thread list with its swatch column: the surface left of the list, the list and the number
// of rows it shows. The windows own them; the timer visits the ones registered with Main.
struct SwatchList {
    QLabel* surface = nullptr;
    QListWidget* list = nullptr;
    int rows = 0;
    SwatchColumn column;
};

// The realistic picture of a thread colour (a window colour); the column copies its top-left
// swatch-sized part. Empty: flat swatches.
using RealisticSwatch = std::function<QImage(WindowColour)>;

struct SwatchPaint {
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    QSize surfaceSize;
    QColor background;
    RealisticSwatch realistic;
};

// Which visible rows were drawn, and whether the column was cleared first.
struct SwatchDraw {
    bool full = false;
    int first = 0, last = -1;
};

// One update of the column for a list showing items from `top`, `count` items, `rows` visible
// rows; `colourOf(item)` is an item's colour as a window colour, negative for a row without
// one. Slot 1 (the conversion dialog) always draws every row. Nothing happens, and nothing is
// returned, when the list has not scrolled since the last update.
std::optional<SwatchDraw> UpdateSwatchColumn(SwatchColumn& column, int slot, int top, int count, int rows,
                                             const std::function<long long(int)>& colourOf, const SwatchPaint& paint);

// The list's top row after a click on `selected`, so that the selected row never sits at the
// edge of the list while more rows lie beyond it. `fitRows` is the number of whole rows shown.
int KeepRowInViewTop(int selected, int top, int count, int fitRows);

// The single tab stop, in dialog units, that lines the thread names up behind the widest key
// (`keyWidth`, in the same unit as `spaceWidth`, the width of one space).
int TabStopDialogUnits(double keyWidth, double spaceWidth);

}  // namespace bw
