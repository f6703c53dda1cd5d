// Edit information (Tools menu): the pattern information dialog, shown modally over the main
// window.
#pragma once

class QWidget;

namespace bw {

struct AppContext;

// The menu handler has played the click's sound and closed the active tool.
void EditInformation(AppContext& ctx, QWidget& window);

}  // namespace bw
