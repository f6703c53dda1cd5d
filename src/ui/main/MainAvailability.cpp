// The periodic timer's upkeep of the main window: the glass shown with the view, the cross hair
// erased while another window is active, the menu items enabled and shown as the state asks,
// and the swatch columns beside the thread lists.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>

#include "model/work/AppState.h"
#include "ui/main/Availability.h"
#include "ui/main/Main.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

// Asking the clipboard for its formats can mean a round trip to another program, too slow for
// every tick: the answer is kept until the clipboard changes.
bool ClipboardHasBitmap() {
    static bool known = false;
    static bool hasImage = false;
    static const QMetaObject::Connection watch =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { known = false; });
    if (!known) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        hasImage = data && data->hasImage();
        known = true;
    }
    return hasImage;
}

}  // namespace

void Main::UpdateAvailability() {
    AppState& s = ctx_.state;

    const bool glass = s.settings.magnifyingGlass && !cD0Prv[1]->isHidden();
    if (cD0Gls->isHidden() == glass) cD0Gls->setVisible(glass);

    QWidget* active = QApplication::activeWindow();
    if (active && active != this) DrawCrossHair(-1, 0);

    // The step replay shows its label while it runs; it is not running.
    if (!cD0Cmt[0]->isHidden()) cD0Cmt[0]->hide();

    AvailabilityInput in;
    in.clipboardHasBitmap = ClipboardHasBitmap();
    in.picturePath = s.work.picturePath;
    in.projectPath = s.work.projectPath;
    in.workSaved = s.work.saved;
    in.converted = s.work.pattern.IsConverted();
    in.stepCounter = s.work.stepCounter;
    in.redoSnapshotExists = QFileInfo::exists(s.folders.workFolder + QLatin1Char('/') + RedoSnapshotName(s.work.stepCounter));
    in.pictureWidth = s.work.picture.width;
    in.pictureHeight = s.work.picture.height;
    // The selection tools give the active tool and its point count here.

    const std::map<int, QAction*>* arrays[] = {&m_FileOp, &m_ToolsOp, &m_OptionOpt, &m_HelpOp};
    for (const MenuRule& rule : MenuRules(in)) {
        const auto& array = *arrays[static_cast<int>(rule.array)];
        const auto it = array.find(rule.index);
        if (it == array.end()) continue;
        QAction* a = it->second;
        if (rule.visibility) {
            if (a->isVisible() != rule.on) a->setVisible(rule.on);
        } else if (a->isEnabled() != rule.on) {
            a->setEnabled(rule.on);
        }
    }
}

void Main::UpdateSwatches() {
    const AppState& s = ctx_.state;
    const RealisticSwatch realistic = s.settings.realisticView ? viewState.realisticSwatch : RealisticSwatch();
    if (s.work.pattern.IsConverted())
        UpdateSwatchList(viewState.mainSwatches, 0, s.twipsPerPixelX, s.twipsPerPixelY, realistic);
    for (int slot = 1; slot < static_cast<int>(viewState.swatchLists.size()); ++slot)
        if (SwatchList* list = viewState.swatchLists[slot])
            UpdateSwatchList(*list, slot, s.twipsPerPixelX, s.twipsPerPixelY, realistic);
}

}  // namespace bw
