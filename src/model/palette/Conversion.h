// Conversion to threads: every picture colour is mapped to the nearest thread of a palette by
// YCbCr distance, the picture is repainted in thread colours and the stitches are counted.
// ColourLookup ties colours to entries of the thread table by binary search.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternState.h"

namespace bw {

struct YCbCr {
    int y = 0, cb = 0, cr = 0;
    bool operator==(const YCbCr&) const = default;
};
// The JPEG (BT.601 full range) transform of a window colour (red in the low byte); each
// component rounded to the nearest (halves to even) and clamped to 0..255.
YCbCr ToYCbCr(WindowColour colour);

// Position in the palette's colour index of the thread nearest to `colour`: the least squared
// YCbCr distance, the earlier item on equal distances. -1 for a palette without threads.
int NearestThread(WindowColour colour, const LoadedPalette& palette);

// At most 255 (colour, entry number) pairs sorted by colour, searched by binary search.
class ColourLookup {
public:
    // Replaces the pairs; they are sorted here (equal colours keep their order).
    void Rebuild(std::vector<std::pair<WindowColour, int>> pairs);
    // The entry number of the colour, 0 when absent.
    int FindColour(WindowColour colour) const;
    const std::vector<std::pair<WindowColour, int>>& Pairs() const { return pairs_; }
    void Clear() { pairs_.clear(); }

private:
    std::vector<std::pair<WindowColour, int>> pairs_;
};

// ConvertColours: entries 1..ColourCount of the thread table take the nearest thread of the
// palette (colour, reference, name, red, green, blue; stitch count 0), and `lookup` maps each
// SourceColour to its entry. Returns false, changing nothing, for a palette without threads.
bool ConvertColours(PatternState& state, const LoadedPalette& palette, ColourLookup& lookup);

// Gives an entry of the thread table the thread: its colour and parts, reference and name; the
// stitch count starts again at 0.
void AssignThread(ThreadRecord& entry, const PaletteThread& thread);

// ReplaceColours: `target` becomes `picture` with every pixel other than BackgroundMarker
// painted in the thread colour of its entry; with `count` the stitches of each entry are
// counted. A colour the lookup does not know keeps its pixel and is not counted. `target`
// may be `picture` itself. Returns the number of pixels whose colour was not found.
std::int64_t ReplaceColours(const PixelBuffer& picture, PatternState& state, const ColourLookup& lookup, bool count,
                            PixelBuffer& target, const std::function<void(float)>& progress = {});

}  // namespace bw
