// What the pattern editor shows and how: the zoom, the grid lines, the stitch style, the edit
// mode, the current thread, the first visible cell and the thread shown alone. The window keeps
// one of these, read from the settings when it opens and written back when it closes; the edit
// session changes its fields when an undo or a redo gives a view change back.
#pragma once

#include "model/pattern/PatternModel.h"
#include "model/settings/Settings.h"

namespace bw {

// Stitch styles: 0 flat squares, 1..5 the stitch pictures "a".."e", then the chart symbols on
// the thread's colour and the chart symbols in black on white.
inline constexpr int SymbolsOnColour = 6;
inline constexpr int SymbolsOnWhite = 7;
inline constexpr int StitchStyles = 8;
// Symbols are drawn in cells of this many pixels and more (zoom level 5 up); smaller cells of
// the symbol styles show flat colours.
inline constexpr int SymbolCellSize = 12;

inline bool ShowsStitchPictures(int style) { return style >= 1 && style <= 5; }
inline bool ShowsSymbols(int style) { return style == SymbolsOnColour || style == SymbolsOnWhite; }

// The fields an undo entry can give back (their values are the entry kinds' codes).
enum class ViewField { Mode = 2, CurrentThread = 5, Style = 6, Grid = 7, Zoom = 8 };

struct EditorView {
    int zoom = 5;           // ZoomLevel 1..10
    int gridMode = 3;       // GridMode 0..3
    int style = 4;          // StitchStyle 0..StitchStyles-1
    int mode = 0;           // EditMode
    int currentThread = 0;  // 1..n, 0 none
    int firstColumn = 1;    // the scroll position: the cell shown top left
    int firstRow = 1;
    int soloThread = 0;  // "Show only this thread": the others are dimmed; 0 all shown

    // The zoom of the pattern (kept with it), the grid and the style of the settings.
    static EditorView Read(const Settings& settings, const PatternModel& model);
    void Write(Settings& settings, PatternModel& model) const;

    int Get(ViewField field) const;
    // Sets a field, clamped to its range (`threads` bounds the current thread).
    void Set(ViewField field, int value, int threads);
};

}  // namespace bw
