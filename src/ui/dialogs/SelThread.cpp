/*
 * Lists every thread of the pattern's palette in a list widget set inside the cPrv label, whose
 * left strip holds swatches drawn by a service that receives swatches_ through swatchSlots.
 * Selecting a row turns that palette thread into a pattern thread in picked_. Add and Cancel both
 * go through Close, which unregisters the swatches and, on Cancel, empties the reference. loading_
 * keeps OnSelected idle until the constructor has filled the list.
 */
#include "ui/dialogs/SelThread.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "model/editor/StitchEdits.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

// Client geometry in twips.
constexpr double InnerWidth = 4980, InnerHeight = 5970;
constexpr double ListTop = 390, ListHeight = 4935;
constexpr double StripWidth = 450;
constexpr double ButtonTop = 5445;
constexpr int SwatchSlot = 5;
constexpr int VisibleRows = 25;

}  // namespace

SelThread::SelThread(AppContext& ctx, QWidget* owner, int threadCount)
    : ConvertDialog(ctx, owner, QStringLiteral("SelThread")), threadCount_(threadCount) {
    AppState& s = ctx.state;
    const TextCatalog& c = s.catalog;
    cLgd = new QLabel(this);
    cLgd->setObjectName(QStringLiteral("cLgd0"));
    SetTag(cLgd, QStringLiteral("*"));
    cPrv = new QLabel(this);
    cPrv->setObjectName(QStringLiteral("cPrv"));
    cPrv->installEventFilter(this);
    cFls = new QListWidget(cPrv);
    cFls->setObjectName(QStringLiteral("cFls"));
    SetTag(cFls, QStringLiteral("+"));
    const char* tags[2] = {"5B02", "5B01"};
    for (int i = 0; i < 2; ++i) {
        cBtn[std::size_t(i)] = new QPushButton(this);
        cBtn[std::size_t(i)]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        cBtn[std::size_t(i)]->setAutoDefault(true);
        SetTag(cBtn[std::size_t(i)], QLatin1String(tags[i]));
    }
    SetClientTwips(InnerWidth, InnerHeight);
    Place(cLgd, 120, 90, InnerWidth - 240, 240);
    Place(cPrv, 120, ListTop, InnerWidth - 240, ListHeight);
    // The list is a child of cPrv, so it starts 450 twips inside it and leaves that band for the
    // swatches.
    Place(cFls, StripWidth, 0, InnerWidth - 240 - StripWidth, ListHeight);
    PrepareSwatchList(cFls, s.twipsPerPixelY);

    // 1. Caption, captions, the palette's name.
    setWindowTitle(PlainCaption(c, 0x5B00));
    ApplyCaptions(this, c);
    cLgd->setText(s.work.pattern.PaletteName);
    // 2. The palette's usable threads (colour not -1), one row each.
    const PaletteProblem problem =
        LoadPalette(s.folders.Sub(QStringLiteral("Palettes")), s.work.pattern.PaletteCode, palette_);
    // The widest reference sets the tab stop, so the names after the tab line up in one column.
    const QFontMetrics metrics(owner ? owner->font() : font());
    int widest = 0;
    for (const PaletteThread& t : palette_.Threads) {
        auto* row = new QListWidgetItem(t.Reference + QLatin1Char('\t') + t.Name, cFls);
        row->setData(ThreadColourRole, static_cast<qlonglong>(t.Colour));
        widest = std::max(widest, metrics.horizontalAdvance(t.Reference));
    }
    SetListTabStop(cFls, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    connect(cFls, &QListWidget::currentRowChanged, this, [this](int row) { OnSelected(row); });
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Close(true); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Close(false); });
    setTabOrder(cFls, cBtn[1]);
    setTabOrder(cBtn[1], cBtn[0]);

    // 3. Item 0 selected, which fills PickedThread; the swatches drawn afresh by the timer.
    loading_ = false;
    if (cFls->count() > 0) {
        s.muteNextSound = true;
        cFls->setCurrentRow(0);
    }
    swatches_.surface = cPrv;
    swatches_.list = cFls;
    swatches_.rows = VisibleRows;
    swatches_.column.topRow = -1;
    if (ctx.services.swatchSlots) ctx.services.swatchSlots(SwatchSlot, &swatches_);
    // 4. The buttons.
    const double half = InnerWidth / 2;
    Place(cBtn[1], half - 1350, ButtonTop, 1200, 375);
    Place(cBtn[0], half + 150, ButtonTop, 1200, 375);
    // A palette without a thread to offer: nothing can be added, and the user is told why.
    cBtn[1]->setEnabled(cFls->count() > 0);
    // The message names the palette by its name, or by its code when the name is empty.
    if (problem != PaletteProblem::None)
        ShowMessage(ctx, owner, MsgPaletteUnusable,
                    s.work.pattern.PaletteName.isEmpty() ? s.work.pattern.PaletteCode : s.work.pattern.PaletteName);
}

// Unregisters here too, so the service is not left holding swatches_ after a dialog that never
// reached Close.
SelThread::~SelThread() { EndSwatches(); }

void SelThread::EndSwatches() {
    if (ctx_.services.swatchSlots) ctx_.services.swatchSlots(SwatchSlot, nullptr);
}

void SelThread::OnSelected(int row) {
    // Rows match palette_.Threads one to one, since each thread added one row; -1 comes when there
    // is no current row. With 3 threads already in the pattern, the picked one is built with 4.
    if (loading_ || row < 0 || row >= palette_.Count()) return;
    PlaySound(ctx_, 1, true);
    KeepRowInView(cFls, ctx_.state.twipsPerPixelY);
    const AppState& s = ctx_.state;
    picked_ = MakePatternThread(palette_.Threads[std::size_t(row)], s.work.pattern.PaletteCode, s.paletteKeys,
                                threadCount_ + 1);
}

bool SelThread::eventFilter(QObject* watched, QEvent* event) {
    // A press on the swatch strip selects its row once the button is released.
    if (watched == cPrv && event->type() == QEvent::MouseButtonRelease && cFls->count() > 0) {
        // The release height in twips is divided by the row pitch and added to the top visible
        // row: a release 2.5 pitches down with row 10 on top selects row 12. The clamp catches
        // releases below the last row, and the count check keeps clamp's upper bound from falling
        // below 0.
        const double y = static_cast<QMouseEvent*>(event)->position().y() * ctx_.state.twipsPerPixelY;
        const int row = std::clamp(int(std::floor(y / SwatchPitchTw)) + TopRow(cFls), 0, cFls->count() - 1);
        cFls->setCurrentRow(row);
        cFls->setFocus();
        return true;
    }
    return ConvertDialog::eventFilter(watched, event);
}

void SelThread::Close(bool add) {
    EndSwatches();
    // An empty first reference is what marks Cancel; Add with no current row gives the same.
    if (!add || cFls->currentRow() < 0) picked_.References[0].clear();
    Finish(add ? 1 : 0);
}

void SelThread::Quit() { Close(false); }

}  // namespace bw
