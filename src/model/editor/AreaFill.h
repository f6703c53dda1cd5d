// The area fill of the editor: from the pressed cell, every cell reachable through cells of the
// same thread (moving to any of the eight neighbours) takes one of two threads, as a choice by
// the cell's column and row says. Solid fills (Clear an area, Fill an area) take the first
// thread everywhere; the fill patterns pass their own choice.
#pragma once

#include <cstdint>
#include <functional>

#include "image/PixelBuffer.h"
#include "model/pattern/PatternModel.h"

namespace bw {

// True where the cell (column, row, from 1) takes the first thread, false for the second.
// Empty: solid, the first thread everywhere.
using FillChoice = std::function<bool(int column, int row)>;

struct AreaFillOptions {
    int first = 0;  // thread numbers, 0 an empty cell
    int second = 0;
    FillChoice choice;
    // Called about every 0.1 s of a long fill, to let the window's pending events run.
    std::function<void()> pumpEvents;
};

// Fills the area of the cell (x0, y0) in the grid and the picture. The walk marks the cells
// apart from their thread numbers, so every thread number 0..255 can be filled and refilled.
// Returns the number of cells of the area (0 when the start lies outside the pattern).
std::int64_t FillArea(PatternModel& model, PixelBuffer& picture, int x0, int y0, const AreaFillOptions& options);

}  // namespace bw
