// The progress callback of the picture operations: called with row / rows (0..1] once per row.
#pragma once

#include <functional>

namespace bw {

using ImageProgress = std::function<void(float)>;

}  // namespace bw
