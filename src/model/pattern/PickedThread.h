// The thread picker's answer: a thread of the pattern's palette as a complete pattern thread
// record, ready to be appended to the pattern's thread table.
#pragma once

#include <QString>

#include "model/palette/Palette.h"
#include "model/pattern/PatternModel.h"

namespace bw {

// Fills `picked` from `thread` of the palette `paletteCode`: the palette code, the brand,
// attributes and range name of the code's key entry (left as they were when the keys table
// lacks the code), the colour, the reference and the name, the stitch bytes, the symbol after
// thread `threadCount` (at most 255) in "Arial", and the used flag. The fields not named keep
// their values.
void PickThread(PatternThread& picked, const PaletteThread& thread, const QString& paletteCode, const PaletteKeys& keys,
                int threadCount);

// The symbol a thread appended after `threadCount` threads gets.
inline int NextThreadSymbol(int threadCount) { return threadCount + 33 < 255 ? threadCount + 33 : 255; }

}  // namespace bw
