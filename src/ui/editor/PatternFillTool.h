// PatternFill: the area under the pointer filled with the fill pattern and its two threads,
// chosen in SelPat whenever the mode is chosen.
#pragma once

#include <memory>

#include "ui/editor/EditTool.h"

namespace bw {

std::unique_ptr<EditTool> MakePatternFillTool(EditorHost& host);

}  // namespace bw
