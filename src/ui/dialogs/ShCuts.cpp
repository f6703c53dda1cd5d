#include "ui/dialogs/ShCuts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "model/extras/Shortcuts.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

constexpr double ClientWidth = 4680, ClientHeight = 4080;

}  // namespace

ShCuts::ShCuts(AppContext& ctx, QWidget* owner) : ConvertDialog(ctx, owner, QStringLiteral("ShCuts")) {
    const TextCatalog& c = ctx.state.catalog;
    SetTag(this, QStringLiteral("6800"));
    const std::vector<ShortcutChoice> choices = ShortcutChoices(c);
    for (int k = 0; k < 6; ++k) {
        eLgd[k] = new QLabel(this);
        eLgd[k]->setObjectName(QStringLiteral("eLgd%1").arg(k));
        eLgd[k]->setTextFormat(Qt::PlainText);
        cLst[k] = new QComboBox(this);
        cLst[k]->setObjectName(QStringLiteral("cLst%1").arg(k));
    }
    cBtn = new QPushButton(this);
    cBtn->setObjectName(QStringLiteral("cBtn"));
    cBtn->setAutoDefault(true);
    SetTag(cBtn, QStringLiteral("4001"));

    SetClientTwips(ClientWidth, ClientHeight);
    const double width = ClientWidthTwips();
    for (int k = 0; k < 6; ++k) {
        Place(eLgd[k], 240, 120 + 600 * k, width - 480, 225);
        Place(cLst[k], 240, 345 + 600 * k, width - 480, 315);
    }
    Place(cBtn, (width - 1500) / 2, ClientHeight - 540, 1500, 375);

    // 1. Caption, captions and the six labels.
    ApplyCaptions(this, c);
    for (int k = 0; k < 6; ++k) eLgd[k]->setText(ShortcutLabel(c, k + 1));
    // 2-3. The lists, each at the item of its slot's code (item 0 for a code they lack); setting
    // them is no choice, so a slot keeps a code the lists lack until the user picks an item.
    std::array<std::int16_t, 6>& table = ctx.state.settings.shortcuts;
    for (int k = 0; k < 6; ++k) {
        QComboBox* list = cLst[k];
        const QSignalBlocker quiet(list);
        for (const ShortcutChoice& choice : choices) list->addItem(choice.text, choice.code);
        list->setCurrentIndex(ShortcutRow(table[std::size_t(k)]));
        connect(list, &QComboBox::activated, this, [this, k, list] {
            PlaySound(ctx_, 1, true);
            ctx_.state.settings.shortcuts[std::size_t(k)] = static_cast<std::int16_t>(list->currentData().toInt());
        });
    }
    connect(cBtn, &QPushButton::clicked, this, [this] { Quit(); });
}

}  // namespace bw
