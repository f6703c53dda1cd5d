/*
 * Reads and writes the editor's view fields. Read takes the zoom from the pattern and the grid and
 * style from the settings, each clamped to its range, and leaves the other fields at their
 * defaults. Write stores the three fields back. Get and Set reach a field by its ViewField code,
 * which is how an undo entry puts a view change back.
 */
#include "model/editor/EditorView.h"

#include <algorithm>

#include "model/editor/CellStrip.h"

namespace bw {
namespace {

// Grid modes run 0..3 and edit modes 0..4. The clamps below use these counts.
constexpr int GridModeCount = 4, EditModeCount = 5;

}  // namespace

EditorView EditorView::Read(const Settings& settings, const PatternModel& model) {
    EditorView v;
    v.zoom = std::clamp(model.EditorZoom, 1, ZoomLevels);
    v.gridMode = std::clamp(settings.editGrid, 0, GridModeCount - 1);
    v.style = std::clamp(settings.editRealistic, 0, StitchStyles - 1);
    return v;
}

void EditorView::Write(Settings& settings, PatternModel& model) const {
    model.EditorZoom = zoom;
    settings.editGrid = gridMode;
    settings.editRealistic = style;
}

// For each ViewField the current value of its field is returned.
int EditorView::Get(ViewField field) const {
    switch (field) {
        case ViewField::Mode: return mode;
        case ViewField::CurrentThread: return currentThread;
        case ViewField::Style: return style;
        case ViewField::Grid: return gridMode;
        case ViewField::Zoom: return zoom;
    }
    // This is reached only for a code outside the enum.
    return 0;
}

void EditorView::Set(ViewField field, int value, int threads) {
    switch (field) {
        case ViewField::Mode: mode = std::clamp(value, 0, EditModeCount - 1); break;
        // The current thread is bounded by the table's size: with 12 threads, 20 becomes 12. A
        // negative `threads` leaves only 0, no thread.
        case ViewField::CurrentThread: currentThread = std::clamp(value, 0, std::max(0, threads)); break;
        case ViewField::Style: style = std::clamp(value, 0, StitchStyles - 1); break;
        case ViewField::Grid: gridMode = std::clamp(value, 0, GridModeCount - 1); break;
        case ViewField::Zoom: zoom = std::clamp(value, 1, ZoomLevels); break;
    }
}

}  // namespace bw
