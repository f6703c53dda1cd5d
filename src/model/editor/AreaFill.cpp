/*
 * Passes the options' two threads and choice to FillAreaChoosing, with the event pump as its
 * keep-alive, and returns only the cell count.
 */
#include "model/editor/AreaFill.h"

#include "model/editor/Fill.h"

namespace bw {

std::int64_t FillArea(PatternModel& model, PixelBuffer& picture, int x0, int y0, const AreaFillOptions& o) {
    FillPacing pacing;
    pacing.keepAlive = o.pumpEvents;
    return FillAreaChoosing(model, picture, x0, y0, o.first, o.second, o.choice, pacing).cells;
}

}  // namespace bw
