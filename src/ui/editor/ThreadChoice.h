// How Add in the editor chooses the thread to add: the thread picker SelThread over the
// pattern's palette (the palette of the work's pattern state, `paletteCode`).
#pragma once

#include <optional>

#include "model/pattern/PatternModel.h"

class QWidget;

namespace bw {

struct AppContext;

// The record of the thread chosen to become thread `number` of the pattern whose palette is
// `paletteCode`; nothing when the choice was left without a thread.
std::optional<PatternThread> ChooseThreadToAdd(AppContext& ctx, QWidget* owner, const QString& paletteCode, int number);

}  // namespace bw
