/*
 * Offers the editor two modal choices of thread: a thread record to add, and an existing thread to
 * take over another's stitches. Both run through the showModal service when it is set and fall
 * back to exec otherwise. Both return nothing when no choice was made.
 */
#include "ui/editor/ThreadChoice.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"
#include "ui/common/Shell.h"
#include "ui/dialogs/SelThread.h"
#include "ui/editor/PaletteBoard.h"

namespace bw {

std::optional<PatternThread> ChooseThreadToAdd(AppContext& ctx, QWidget* owner, const QString& /*paletteCode*/,
                                               int number) {
    // The dialog is given the zero-based position of the new thread.
    SelThread dialog(ctx, owner, number - 1);
    if (ctx.services.showModal) ctx.services.showModal(dialog);
    else dialog.exec();
    // A picked record with an empty first reference means the dialog closed without a choice.
    if (dialog.PickedThread().References[0].isEmpty()) return std::nullopt;
    return dialog.PickedThread();
}

std::optional<int> ChooseReplacementThread(AppContext& ctx, QWidget* owner, const PatternModel& model, int from,
                                           std::int64_t stitches) {
    // An out-of-range source thread returns before any dialog shows.
    if (from < 1 || from > model.ThreadCount()) return std::nullopt;
    const TextCatalog& c = ctx.state.catalog;
    QDialog ask(owner);
    ask.setObjectName(QStringLiteral("ReplaceThread"));
    ask.setWindowTitle(PlainCaption(c, 0x5C12));
    auto* layout = new QVBoxLayout(&ask);
    const PatternThread& r = model.Threads[std::size_t(from)];
    auto* question = new QLabel(
        c.LookupText(0x5C13, {r.References[0] + QLatin1Char(' ') + r.Names[0], QString::number(stitches)}), &ask);
    question->setTextFormat(Qt::PlainText);
    layout->addWidget(question);
    auto* choice = new QComboBox(&ask);
    choice->setObjectName(QStringLiteral("cTo"));
    // Icons follow the font's height but are at least 12 pixels square.
    const int icon = std::max(12, choice->fontMetrics().height());
    choice->setIconSize(QSize(icon, icon));
    // Every thread except the source is listed with its number as item data, so the answer is a
    // thread number, not a combo row.
    for (int t = 1; t <= model.ThreadCount(); ++t) {
        if (t == from) continue;
        const PatternThread& to = model.Threads[std::size_t(t)];
        choice->addItem(ThreadSymbolIcon(model, t, icon), to.References[0] + QLatin1Char(' ') + to.Names[0], t);
    }
    layout->addWidget(choice);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(KeyCaption(c, 0x5C16), &ask);
    ok->setObjectName(QStringLiteral("cOk"));
    auto* cancel = new QPushButton(KeyCaption(c, 0x5C04), &ask);
    cancel->setObjectName(QStringLiteral("cCancel"));
    ok->setDefault(true);
    // With only one thread in the pattern there is nothing to choose, so OK stays disabled and
    // only Cancel closes the dialog.
    ok->setEnabled(choice->count() > 0);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &ask, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &ask, &QDialog::reject);
    const int answer = ctx.services.showModal ? ctx.services.showModal(ask) : ask.exec();
    if (answer != QDialog::Accepted || choice->currentIndex() < 0) return std::nullopt;
    return choice->currentData().toInt();
}

}  // namespace bw
