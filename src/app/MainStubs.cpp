// Commands of the main window whose features are being built; each moves to its own file.
#include <QImage>

#include "app/Main.h"

namespace bw {

void Main::OpenPicture() {}
void Main::GetFromClipboard() {}
void Main::BlankProject(int) {}
void Main::SavePictureAs() {}
void Main::SavePicture() {}
void Main::CopyToClipboard() {}
void Main::SavePatternAs() {}
QImage Main::SourceImage() const { return {}; }
void Main::RedrawView() {}
void Main::ShowProgress(float) {}
void Main::DrawCrossHair(float, float) {}
void Main::ClearViewOverlays() {}
void Main::LoadFrameTile() {}
void Main::UpdateAvailability() {}
void Main::UpdateSwatches() {}
bool Main::eventFilter(QObject* watched, QEvent* event) { return QMainWindow::eventFilter(watched, event); }

}  // namespace bw
