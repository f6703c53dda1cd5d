#include "ui/editor/ThreadChoice.h"

#include "ui/common/Services.h"
#include "ui/common/Shell.h"
#include "ui/dialogs/SelThread.h"

namespace bw {

std::optional<PatternThread> ChooseThreadToAdd(AppContext& ctx, QWidget* owner, const QString& /*paletteCode*/,
                                               int number) {
    SelThread dialog(ctx, owner, number - 1);
    if (ctx.services.showModal) ctx.services.showModal(dialog);
    else dialog.exec();
    if (dialog.PickedThread().References[0].isEmpty()) return std::nullopt;
    return dialog.PickedThread();
}

}  // namespace bw
