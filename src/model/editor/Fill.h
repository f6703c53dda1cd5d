// The editor's area fill: from the pressed cell it finds every cell of the pattern connected to
// it (through any of the eight neighbours) that holds the same thread, and gives each of them
// the first or the second thread as a fill pattern says. Clear area, Fill area and Pattern fill
// all run it. The cells' thread numbers change in the stitch grid and their colours in the
// working picture.
#pragma once

#include <cstdint>
#include <functional>

#include "image/PixelBuffer.h"
#include "model/pattern/PatternModel.h"

namespace bw {

// The fill settings of the run: the pattern chosen last (0 none yet, else 1..16) and its two
// threads (0 the empty cell).
struct FillSettings {
    int type = 0;
    int first = 0;
    int second = 0;
};

// How a long fill keeps the program alive: `keepAlive` runs whenever `interval` milliseconds
// have passed since the fill started or since it last ran (the window lets pending events run
// there). `milliseconds` is the clock; empty: the steady clock.
struct FillPacing {
    std::function<void()> keepAlive;
    std::function<std::int64_t()> milliseconds;
    std::int64_t interval = 100;
};

struct FillResult {
    int cells = 0;             // cells of the area, each filled once
    bool interrupted = false;  // the walk ended early (no memory for its stack, or keepAlive threw)
};

// Fills the area of cell (x0, y0) (column and row from 1) with threads `first` and `second`
// after pattern `type` (1..16; any other is solid). The walk marks the cells in an array of its
// own, so a thread numbered 254 or 255 is filled like any other; the marks become thread
// numbers in one final pass, which also runs when the walk ends early, so no cell is left half
// done. Pixels the picture lacks (a picture smaller than the pattern) are skipped. Nothing
// happens for a cell outside the pattern or a thread number outside the table.
FillResult FillArea(PatternModel& model, PixelBuffer& picture, int x0, int y0, int first, int second, int type,
                    const FillPacing& pacing = {});
// The same walk with the choice of thread made by `choose(column, row)` (true: the first);
// without one the fill is solid.
FillResult FillAreaChoosing(PatternModel& model, PixelBuffer& picture, int x0, int y0, int first, int second,
                            const std::function<bool(int, int)>& choose, const FillPacing& pacing = {});

}  // namespace bw
