// Commands of the main window whose features are being built; each moves to its own file.
#include <QImage>

#include "app/Main.h"

namespace bw {

void Main::SaveProjectCommand() {}
void Main::SaveProjectAsCommand() {}
bool Main::UnpackProject(const QString&) { return false; }
void Main::RestoreStep(int) {}
void Main::BuildPatternModel() {}
void Main::WritePatternFile() {}
void Main::SetSelectionTool(int) {}
void Main::RedrawView() {}
void Main::ShowProgress(float) {}
void Main::DrawCrossHair(float, float) {}
void Main::ClearViewOverlays() {}
void Main::LoadFrameTile() {}
void Main::UpdateAvailability() {}
void Main::UpdateSwatches() {}
bool Main::eventFilter(QObject* watched, QEvent* event) { return QMainWindow::eventFilter(watched, event); }

}  // namespace bw
