// How Add in the editor chooses the thread to add: a colour chooser whose colour is taken to the
// nearest thread of the pattern's palette. The whole choice is this one function, so that a
// thread picker can take its place.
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
