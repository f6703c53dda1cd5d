// How the editor chooses threads: Add's thread picker SelThread over the pattern's palette (the
// palette of the work's pattern state, `paletteCode`), and the thread that takes another's
// stitches in "Replace thread...".
#pragma once

#include <optional>

#include "model/pattern/PatternModel.h"

class QWidget;

namespace bw {

struct AppContext;

// The record of the thread chosen to become thread `number` of the pattern whose palette is
// `paletteCode`; nothing when the choice was left without a thread.
std::optional<PatternThread> ChooseThreadToAdd(AppContext& ctx, QWidget* owner, const QString& paletteCode, int number);

// Asks which thread of the pattern takes the `stitches` stitches of thread `from` (the dialog
// "ReplaceThread": the threads with their symbols in "cTo", "cOk" and "cCancel"); nothing when
// cancelled.
std::optional<int> ChooseReplacementThread(AppContext& ctx, QWidget* owner, const PatternModel& model, int from,
                                           std::int64_t stitches);

}  // namespace bw
