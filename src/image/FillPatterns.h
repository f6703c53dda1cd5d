// The sixteen fill patterns of the editor's area fills: a function of a cell's column and row
// (both from 1) that says whether the cell takes the first or the second of the fill's two
// threads. Pattern 1 is solid; 2 to 16 mix the two in stripes, checks, diagonals, rings and
// other motifs. Plain C++, shared by the fill and the preview of the pattern chooser.
#pragma once

namespace bw {

inline constexpr int SolidFill = 1;
inline constexpr int FirstMixedFill = 2;
inline constexpr int LastFillPattern = 16;

// True where pattern `type` gives cell (x, y) the first colour. (x0, y0) is the cell the fill
// started from: the rings of pattern 12 circle the corner between it and its right and lower
// neighbours. A type outside 1..16 is solid.
bool FillPatternFirst(int type, int x, int y, int x0, int y0);

// Every pattern but the rings repeats every six columns and every six rows.
inline constexpr int FillPatternPeriod = 6;
inline constexpr int RingFill = 12;

}  // namespace bw
