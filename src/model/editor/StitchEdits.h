// The editor's changes to a pattern: one stitch, the crop to the stitched area, the margin, an
// added thread and its removal, the used flags, and a whole grid put back. Each keeps the stitch
// grid, the pattern's size and the working picture (one pixel per stitch in its thread's colour,
// BackgroundMarker without a stitch) in step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternModel.h"
#include "model/pattern/PatternState.h"

namespace bw {

// Called once before a change touches anything (the editor's MarkChanged, which records the
// step the main window's Undo goes back to). False: the change must not happen.
using BeforeChange = std::function<bool()>;

// The pixel colour of thread record `t` (record 0 and numbers past the table: BackgroundMarker).
PixelColour StitchColour(const PatternModel& model, int t);

inline bool InPattern(const PatternModel& model, int column, int row) {
    return column >= 1 && row >= 1 && column <= model.PatternWidth && row <= model.PatternHeight;
}

// Writes thread `t` into the cell (all four bytes) and its colour into the picture's pixel.
// Returns the cell's old thread.
std::uint8_t SetStitch(PatternModel& model, PixelBuffer& picture, int column, int row, std::uint8_t t);

// The rectangle of the stitched cells, columns and rows from 1; nothing without a stitch.
struct StitchBounds {
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    bool operator==(const StitchBounds&) const = default;
};
std::optional<StitchBounds> FindStitchBounds(const PatternModel& model);

// Adjust 1: the pattern cut down to the rectangle of its stitches, moved to the top left
// corner, the picture with it. Nothing changes (and `before` is not called) without stitches or
// when they already touch all four edges. True when the pattern changed.
bool CropToStitches(PatternModel& model, PixelBuffer& picture, const BeforeChange& before = {});

// Adjust 2: five empty columns and rows added on every side. Nothing happens for a pattern of
// MarginLimit or more columns or rows, so that the pattern never passes 999.
inline constexpr int MarginCells = 5;
inline constexpr int MarginLimit = 990;
bool AddMargin(PatternModel& model, PixelBuffer& picture, const BeforeChange& before = {});

// A whole grid put back (the undo of a fill, a crop or a margin): the pattern takes the size
// and the cells (row 1 first, column 1 first), the picture is rebuilt to match, and the cells
// of a larger previous pattern outside the new size are emptied.
void RestoreWholeGrid(PatternModel& model, PixelBuffer& picture, int width, int height,
                      const std::vector<std::uint8_t>& cells);

// The thread table holds at most MaxThreads threads, in the model and in the pattern state.
bool CanAddThread(const PatternModel& model, const PatternState& state);
// Appends `thread` as the last record of the model (number ThreadCount() + 1) and its entry to
// the pattern state's threads (its colour as source and thread colour, no stitches). False,
// changing nothing, when the table is full.
bool AppendThread(PatternModel& model, PatternState& state, const PatternThread& thread);
// Takes the last record back off (the undo of AppendThread).
void RemoveLastThread(PatternModel& model, PatternState& state);

// A record for thread `thread` of palette `paletteCode`, made as the pattern model makes its
// records; `number` is the record's number (it chooses the symbol).
PatternThread MakePatternThread(const PaletteThread& thread, const QString& paletteCode, const PaletteKeys& keys,
                                int number);

// The used flag of records 1..N: 1 when some cell of the pattern holds the thread.
void MarkUsedThreads(PatternModel& model);

}  // namespace bw
