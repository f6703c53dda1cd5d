// The thread lists of the windows: rows of 195 twips that read key, tab, name with the names
// lined up at one tab stop, the top row, keeping the selected row away from the list's edges,
// and the per-tick update of a list's swatch column.
#pragma once

#include <Qt>
#include <optional>

#include "ui/common/SwatchList.h"

class QListWidget;
class QWidget;

namespace bw {

// Item data role holding a row's thread colour (a window colour; negative: no colour).
inline constexpr int ThreadColourRole = Qt::UserRole;

// Rows one swatch pitch high, the tab stop honoured, scrolling by whole rows.
void PrepareSwatchList(QListWidget* list, double twipsPerPixelY);

int TopRow(QListWidget* list);
void SetTopRow(QListWidget* list, int top);

// Scrolls by one row when the selected row sits at the top or bottom edge while more rows lie
// beyond it. Used by the click handlers of every thread list.
void KeepRowInView(QListWidget* list, double twipsPerPixelY);

// Switches the drawing of a control off or on; switching on repaints it.
void SetRedraw(QWidget* control, bool on);

// Sets the list's single tab stop behind the widest key (`keyWidth` and `spaceWidth` in the same
// unit, the width of one space in the main window's font).
void SetListTabStop(QListWidget* list, double keyWidth, double spaceWidth);

// The timer's column update for one swatch list (slot 0..5); the drawn rows, or nothing when
// the list had not scrolled.
std::optional<SwatchDraw> UpdateSwatchList(SwatchList& swatches, int slot, double twipsPerPixelX, double twipsPerPixelY,
                                           const RealisticSwatch& realistic = {});

}  // namespace bw
