#include "ui/editor/ThreadChoice.h"

#include <QColorDialog>

#include "model/editor/StitchEdits.h"
#include "model/palette/Conversion.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/common/Shell.h"

namespace bw {

std::optional<PatternThread> ChooseThreadToAdd(AppContext& ctx, QWidget* owner, const QString& paletteCode,
                                               int number) {
    AppState& s = ctx.state;
    QColorDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("ThreadColour"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const int accepted = ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
    if (accepted != QDialog::Accepted || !dialog.selectedColor().isValid()) return std::nullopt;
    const QColor c = dialog.selectedColor();
    const WindowColour colour = WindowColour(c.red()) | WindowColour(c.green()) << 8 | WindowColour(c.blue()) << 16;

    LoadedPalette palette;
    PaletteThread thread;
    if (LoadPalette(s.folders.Sub(QStringLiteral("Palettes")), paletteCode, palette) == PaletteProblem::None) {
        const int k = NearestThread(colour, palette);
        if (k >= 0) thread = palette.Threads[std::size_t(palette.ColourIndex[std::size_t(k)].thread - 1)];
    }
    // Without the palette the colour itself is the thread, named by its value.
    if (thread.Reference.isEmpty()) {
        thread.Colour = colour;
        thread.Reference = QStringLiteral("%1").arg(c.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    }
    return MakePatternThread(thread, paletteCode, s.paletteKeys, number);
}

}  // namespace bw
