// Commands of the main window whose features are being built; each moves to its own file.
#include <QImage>

#include "ui/main/Main.h"

namespace bw {

void Main::SetSelectionTool(int) {}

}  // namespace bw
