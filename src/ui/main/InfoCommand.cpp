/*
 * Shows the pattern information dialog modally, through the showModal service when one is set,
 * then repaints the window.
 */
#include "ui/main/InfoCommand.h"

#include <QWidget>

#include "ui/common/Services.h"
#include "ui/dialogs/SetInfo.h"
#include "ui/main/CommandFrame.h"

namespace bw {

void EditInformation(AppContext& ctx, QWidget& window) {
    {
        BusyScope busy;
        SetInfo dialog(ctx, &window);
        if (ctx.services.showModal) ctx.services.showModal(dialog);
        else dialog.exec();
    }
    window.update();
}

}  // namespace bw
