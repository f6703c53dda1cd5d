// The mouse shortcut table: the six slots (Shift, Ctrl, Alt with the left or right button), the
// action codes a slot can hold with the texts the shortcut dialog lists them by, and the slot a
// click on the view with modifier keys runs.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace bw {

class TextCatalog;

// Action codes (the view's dispatch carries them out).
enum ShortcutCode : int {
    ShortcutNothing = 0,
    ShortcutFreeHand = 1,
    ShortcutRectangle = 2,
    ShortcutEllipse = 3,
    ShortcutShape = 10,
    ShortcutRotateCcw = 11,
    ShortcutRotateCw = 12,
    ShortcutRotationSelection = 13,
    ShortcutMirrorHorizontal = 21,
    ShortcutMirrorVertical = 22,
    ShortcutAdjustSize = 31,
    ShortcutReduceColours = 41,
    ShortcutConvert = 51,
    ShortcutZoomExtents = 61,
    ShortcutZoom100 = 62,
    ShortcutZoom150 = 63,
    ShortcutZoom200 = 64,
    ShortcutGlassWeaker = 71,
    ShortcutGlassStronger = 72,
    ShortcutEditPattern = 81,
    ShortcutEditInformation = 82,
};

struct ShortcutChoice {
    QString text;
    int code = 0;
};
// The 21 items of every list of the shortcut dialog, in list order: the texts of the commands'
// menu items ("M: s" with s lower-cased for a submenu's item), without "&" and "...".
std::vector<ShortcutChoice> ShortcutChoices(const TextCatalog& catalog);
// The list row showing `code`: the first item with that code, 0 (no command) when none has it.
int ShortcutRow(int code);

// The label of slot 1..6: "Shift + left click" and so on.
QString ShortcutLabel(const TextCatalog& catalog, int slot);

// The slot of a click with the modifier keys `shiftState` (1 Shift, 2 Ctrl, 4 Alt, summed) and
// `button` (1 left, 2 right, 4 middle): round(2 log2(shiftState) + button); 0 when that lies
// outside 1..6 or no modifier is held.
int ShortcutSlot(int shiftState, int button);

}  // namespace bw
