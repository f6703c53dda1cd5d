/*
 * Runs the fill pattern chooser, keeping its state in ctx.state.fill rather than in the dialog.
 * The constructor fills both thread lists, then clears loading_ so OnColour and OnPattern start
 * reacting. It then seeds the two colours, registers both swatch strips in slots 2 and 3, and adds
 * the pattern names. updating_ is cleared only before the pattern is selected, so the preview is
 * drawn once there and not after each colour. OnPattern and OnColour write the chosen row into
 * fill and redraw through DrawPreview. Close clears the slots, and Cancel also sets fill.type to
 * 0.
 */
#include "ui/dialogs/SelPat.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "image/FillPatterns.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

// Client geometry in twips.
constexpr double InnerWidth = 5910, InnerHeight = 4500;
constexpr double PreviewLeft = 3600, PreviewSide = 2160;
constexpr double ListsTop = 2850, ListHeight = 975;  // five rows
constexpr double StripWidth = 450;
constexpr double ButtonTop = 3975;
// The preview shows 18 x 18 cells with the rings centred on it.
constexpr int PreviewCells = 18;
constexpr int PreviewRingCentre = 9;
constexpr int FirstSwatchSlot = 2;
constexpr int VisibleRows = 5;

QColor FromWindowColour(qlonglong c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

SelPat::SelPat(AppContext& ctx, QWidget* owner, const PatternModel& model, int currentThread)
    : ConvertDialog(ctx, owner, QStringLiteral("SelPat")) {
    AppState& s = ctx.state;
    const TextCatalog& c = s.catalog;
    cPat = new QListWidget(this);
    cPat->setObjectName(QStringLiteral("cPat"));
    const char* legendTags[4] = {"5E03", "5E04", "5E05", "5E06"};
    for (int i = 0; i < 4; ++i) {
        cLgd[std::size_t(i)] = new QLabel(this);
        cLgd[std::size_t(i)]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        SetTag(cLgd[std::size_t(i)], QLatin1String(legendTags[i]));
    }
    for (int i = 0; i < 3; ++i) {
        cPrv[std::size_t(i)] = new QLabel(this);
        cPrv[std::size_t(i)]->setObjectName(QStringLiteral("cPrv%1").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        // The first two labels are swatch strips that receive the filter, so a click on a strip
        // selects a list row. Each list is a child of its strip.
        cPrv[std::size_t(i)]->installEventFilter(this);
        cFls[std::size_t(i)] = new QListWidget(cPrv[std::size_t(i)]);
        cFls[std::size_t(i)]->setObjectName(QStringLiteral("cFls%1").arg(i));
        SetTag(cFls[std::size_t(i)], QStringLiteral("+"));
    }
    const char* buttonTags[2] = {"5E02", "5E01"};
    for (int i = 0; i < 2; ++i) {
        cBtn[std::size_t(i)] = new QPushButton(this);
        cBtn[std::size_t(i)]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        cBtn[std::size_t(i)]->setAutoDefault(true);
        SetTag(cBtn[std::size_t(i)], QLatin1String(buttonTags[i]));
    }
    SetClientTwips(InnerWidth, InnerHeight);
    Place(cLgd[0], 150, 90, 3300, 240);
    Place(cPat, 150, 330, 3300, PreviewSide);
    Place(cLgd[1], PreviewLeft, 90, PreviewSide, 240);
    Place(cPrv[2], PreviewLeft, 330, PreviewSide, PreviewSide);
    // (5910 − 450) / 2 gives two lists of 2730 twips, with margins of 150 at both sides and
    // between them.
    const double listWidth = (InnerWidth - 450) / 2;
    for (int i = 0; i < 2; ++i) {
        const double left = 150 + i * (listWidth + 150);
        Place(cLgd[std::size_t(i + 2)], left, ListsTop - 240, listWidth, 240);
        Place(cPrv[std::size_t(i)], left, ListsTop, listWidth, ListHeight);
        // Inside its strip, the list starts 450 twips in, leaving the strip's left part for the
        // swatches.
        Place(cFls[std::size_t(i)], StripWidth, 0, listWidth - StripWidth, ListHeight);
        PrepareSwatchList(cFls[std::size_t(i)], s.twipsPerPixelY);
    }

    // 1. Caption; captions; events held back.
    setWindowTitle(PlainCaption(c, 0x5E00));
    ApplyCaptions(this, c);
    // 2. Both colour lists: the empty cell, then threads 1..n; item i is thread i.
    const QFontMetrics metrics(owner ? owner->font() : font());
    int widest = 0;
    for (QListWidget* list : cFls) {
        auto* empty = new QListWidgetItem(c.LookupText(0x5E07), list);
        // Row 0 is the empty cell, so row t is thread t, and a fill colour of 0 means no thread.
        empty->setData(ThreadColourRole, static_cast<qlonglong>(SwapRedBlue(BackgroundMarker)));
        for (int t = 1; t <= model.ThreadCount(); ++t) {
            const PatternThread& thread = model.Threads[std::size_t(t)];
            auto* row = new QListWidgetItem(thread.References[0] + QLatin1Char('\t') + thread.Names[0], list);
            // The colour goes through uint32 before widening, so a high bit set cannot make the
            // stored value negative.
            row->setData(ThreadColourRole, static_cast<qlonglong>(static_cast<std::uint32_t>(thread.Colours[0])));
            widest = std::max(widest, metrics.horizontalAdvance(thread.References[0]));
        }
    }
    // The widest reference sets the tab stop, so every name starts in one column in both lists.
    for (QListWidget* list : cFls) SetListTabStop(list, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    for (int i = 0; i < 2; ++i)
        connect(cFls[std::size_t(i)], &QListWidget::currentRowChanged, this, [this, i](int row) { OnColour(i, row); });
    connect(cPat, &QListWidget::currentRowChanged, this, [this](int row) { OnPattern(row); });
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Close(true); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Close(false); });
    // The connections are already made; this flag is what lets the selections below reach OnColour
    // and OnPattern.
    loading_ = false;

    // 3. The first colour is the editor's thread, the second the empty cell.
    s.fill.first = std::clamp(currentThread, 0, model.ThreadCount());
    s.fill.second = 0;
    // The flag is set again before each selection the code makes itself, one per selection.
    s.muteNextSound = true;
    cFls[0]->setCurrentRow(s.fill.first);
    s.muteNextSound = true;
    cFls[1]->setCurrentRow(0);
    // 4. The swatch columns, drawn afresh by the timer.
    for (int i = 0; i < 2; ++i) {
        SwatchList& sw = swatches_[std::size_t(i)];
        sw.surface = cPrv[std::size_t(i)];
        sw.list = cFls[std::size_t(i)];
        sw.rows = VisibleRows;
        sw.column.topRow = -1;
        // The slot service may be unset, in which case the strips are not registered.
        if (ctx.services.swatchSlots) ctx.services.swatchSlots(FirstSwatchSlot + i, &sw);
    }
    // 5. The patterns 2..16.
    for (int tag = 0x5E11; tag <= 0x5E1F; ++tag) cPat->addItem(c.LookupText(static_cast<std::uint16_t>(tag)));
    // 6. The last pattern chosen is offered again; choosing it draws the preview.
    s.muteNextSound = true;
    updating_ = false;
    // A saved type below FirstMixedFill, such as 0 after a cancel, is clamped to row 0.
    cPat->setCurrentRow(std::clamp(s.fill.type - FirstMixedFill, 0, LastFillPattern - FirstMixedFill));
    // 7. The buttons centred.
    Place(cBtn[1], InnerWidth / 2 - 1350, ButtonTop, 1200, 375);
    Place(cBtn[0], InnerWidth / 2 + 150, ButtonTop, 1200, 375);
    setTabOrder(cPat, cFls[0]);
    setTabOrder(cFls[0], cFls[1]);
    setTabOrder(cFls[1], cBtn[1]);
    setTabOrder(cBtn[1], cBtn[0]);
}

// EndSwatches can run twice, once from Close and once here; both times it only writes nullptr into
// the two slots.
SelPat::~SelPat() { EndSwatches(); }

const FillSettings& SelPat::Settings() const { return ctx_.state.fill; }

void SelPat::EndSwatches() {
    if (!ctx_.services.swatchSlots) return;
    for (int i = 0; i < 2; ++i) ctx_.services.swatchSlots(FirstSwatchSlot + i, nullptr);
}

void SelPat::OnPattern(int row) {
    // A row of -1 comes with no current row and changes nothing.
    if (loading_ || row < 0) return;
    PlaySound(ctx_, 1, true);
    KeepRowInView(cPat, ctx_.state.twipsPerPixelY);
    ctx_.state.fill.type = row + FirstMixedFill;
    DrawPreview();
}

void SelPat::OnColour(int list, int row) {
    if (loading_ || row < 0) return;
    PlaySound(ctx_, 1, true);
    KeepRowInView(cFls[std::size_t(list)], ctx_.state.twipsPerPixelY);
    (list == 0 ? ctx_.state.fill.first : ctx_.state.fill.second) = row;
    if (!updating_) DrawPreview();
}

void SelPat::DrawPreview() {
    const FillSettings& f = ctx_.state.fill;
    QLabel* surface = cPrv[2];
    QImage image(surface->size(), QImage::Format_RGB32);
    // The dialog's own background shows through the empty cells.
    image.fill(palette().color(QPalette::Window));
    // The cell side is the preview width over 18, rounded: 144 pixels gives 8, and 150 gives 8 as
    // well, leaving a 6-pixel edge.
    const int a = static_cast<int>(std::nearbyint(surface->width() / double(PreviewCells)));
    auto colourOf = [this](int t) {
        // Both lists hold the same items, so list 0 serves for either colour. A missing item gives
        // black.
        QListWidgetItem* item = cFls[0]->item(t);
        return FromWindowColour(item ? item->data(ThreadColourRole).toLongLong() : 0);
    };
    const QColor c1 = colourOf(f.first), c2 = colourOf(f.second);
    QPainter p(&image);
    for (int x = 1; x <= PreviewCells; ++x)
        for (int y = 1; y <= PreviewCells; ++y) {
            const bool first = FillPatternFirst(f.type, x, y, PreviewRingCentre, PreviewRingCentre);
            const int t = first ? f.first : f.second;
            // Cells of thread 0 are not painted, so the window colour fills them.
            if (t != 0) p.fillRect(a * (x - 1), a * (y - 1), a, a, first ? c1 : c2);
        }
    p.end();
    preview_ = image;
    surface->setPixmap(QPixmap::fromImage(image));
}

bool SelPat::eventFilter(QObject* watched, QEvent* event) {
    // A press on a swatch strip selects its row once the button is released.
    for (int i = 0; i < 2; ++i) {
        if (watched != cPrv[std::size_t(i)] || event->type() != QEvent::MouseButtonRelease) continue;
        QListWidget* list = cFls[std::size_t(i)];
        const double y = static_cast<QMouseEvent*>(event)->position().y() * ctx_.state.twipsPerPixelY;
        // The pointer's height in twips is divided by the swatch pitch and added to the list's top
        // row. A release 2.5 pitches down with top row 4 selects row 6, clamped to the last row.
        const int row = std::clamp(int(std::floor(y / SwatchPitchTw)) + TopRow(list), 0, list->count() - 1);
        list->setCurrentRow(row);
        list->setFocus();
        // The release is consumed and not passed on to the strip.
        return true;
    }
    return ConvertDialog::eventFilter(watched, event);
}

void SelPat::Close(bool select) {
    // Cancel records "no pattern" as type 0 in the shared settings.
    if (!select) ctx_.state.fill.type = 0;
    EndSwatches();
    Finish(select ? 1 : 0);
}

void SelPat::Quit() { Close(false); }

}  // namespace bw
