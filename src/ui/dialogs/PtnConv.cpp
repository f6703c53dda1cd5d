/*
 * Provides the conversion dialog. It lists the palette files and loads the chosen one into
 * palette_. It then fills cFls with that palette's threads, hands swatches_ to the host's swatch
 * slot, and maps colours. The palette code, the default palette and the two check-box settings go
 * into AppState as soon as they change, not only on Apply. MapColours either builds lookup_ for
 * the nearest road or leaves it for the distinct road, and it enables Apply. RenderPreview draws
 * either road's result into preview_, scaled into cPic[1]. EndSwatches releases the swatch slot on
 * Apply, on Quit and on destruction.
 */
#include "ui/dialogs/PtnConv.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "model/convert/PatternSize.h"
#include "model/palette/Conversion.h"
#include "model/palette/DistinctThreads.h"
#include "model/picture/PictureFiles.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "model/work/Operations.h"
#include "ui/common/Captions.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

// Inner (client) geometry in twips.
constexpr double NarrowWidth = 3840, InnerHeight = 5790;
// The preview starts 45 twips right of the narrow client width of 3840.
constexpr double PreviewLeft = 3885, PreviewTop = 360, PreviewSide = 4410;
// The distinct-threads box sits under the preview box; its caption may take two lines.
constexpr double DistinctTop = 4800, DistinctCaptionHeight = 480;
constexpr double ButtonTop = 5370;
// The swatch list's slot while this dialog is loaded.
constexpr int SwatchSlot = 1;

}  // namespace

PtnConv::PtnConv(AppContext& ctx, PtnConvHost& host)
    : ConvertDialog(ctx, host.OwnerWidget(), QStringLiteral("PtnConv")), host_(host) {
    AppState& s = ctx.state;
    const TextCatalog& c = s.catalog;
    const char* titleTags[3] = {"*", "*", "6D03"};
    for (int i = 0; i < 3; ++i) {
        cLgd[i] = new QLabel(this);
        cLgd[i]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        SetTag(cLgd[i], QLatin1String(titleTags[i]));
    }
    cPal = new QListWidget(this);
    cPal->setObjectName(QStringLiteral("cPal"));
    cPal->setSortingEnabled(true);
    cPrv = new QLabel(this);
    cPrv->setObjectName(QStringLiteral("cPrv"));
    // cFls is a child of cPrv, so its placement is in cPrv's coordinates, 450 twips in from cPrv's
    // left edge. cPrv is also the surface handed to swatches_.
    cFls = new QListWidget(cPrv);
    cFls->setObjectName(QStringLiteral("cFls"));
    SetTag(cFls, QStringLiteral("+"));
    cOpt = new QCheckBox(this);
    cOpt->setObjectName(QStringLiteral("cOpt0"));
    eOpt = new QLabel(this);
    eOpt->setObjectName(QStringLiteral("eOpt0"));
    SetTag(eOpt, QStringLiteral("6D04"));
    eOpt->installEventFilter(this);
    cDst = new QCheckBox(this);
    cDst->setObjectName(QStringLiteral("cDst"));
    eDst = new QLabel(this);
    eDst->setObjectName(QStringLiteral("eDst"));
    SetTag(eDst, QStringLiteral("6D05"));
    eDst->setWordWrap(true);
    eDst->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    eDst->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        cPic[i] = new QLabel(this);
        cPic[i]->setObjectName(QStringLiteral("cPic%1").arg(i));
    }
    cPic[0]->setVisible(false);
    cBtn = MakeButtons();
    SetKeyboardOrder({cPal, cFls, cOpt, cDst});

    Place(cLgd[0], 150, 60, 3555, 240);
    Place(cPal, 150, 300, 3555, 1620);
    Place(cLgd[1], 150, 2010, 3555, 240);
    Place(cPrv, 150, 2250, 3555, 2160);
    Place(cFls, 450, 0, 3105, 2160);
    Place(cOpt, 150, 4500, 255, 255);
    Place(eOpt, 450, 4500, 3000, 255);
    Place(cDst, 150, DistinctTop, 255, 255);
    Place(eDst, 450, DistinctTop, 3300, DistinctCaptionHeight);
    Place(cLgd[2], PreviewLeft, 60, PreviewSide, 240);
    PrepareSwatchList(cFls, s.twipsPerPixelY);

    // 1. Caption; the preview's geometry from the picture's size in twips.
    setWindowTitle(c.LookupText(0x6000));
    // Converts the picture to twips and fits its longer side into 4410. For example, 200×100
    // pixels at 15 twips per pixel is 3000×1500 twips, so the scale is min(2.94, 1.47) = 1.47,
    // giving 4410×2205. An empty picture gives scale 0 and no division by its zero size.
    const double wTw = s.work.picture.width * s.twipsPerPixelX, hTw = s.work.picture.height * s.twipsPerPixelY;
    const double scale = s.work.picture.Empty() ? 0 : std::min(PreviewSide / hTw, PreviewSide / wTw);
    previewW_ = scale * wTw;
    previewH_ = scale * hTw;
    Place(cPic[1], PreviewLeft, PreviewTop, previewW_, previewH_);
    // For the first sizing, SetClientTwips centres the dialog on its owner both ways.
    SetWidthForPreview(false);

    // 2. Captions; the palettes, events off.
    ApplyCaptions(this, c);
    // A blank code falls back to the default palette in the settings.
    if (s.work.pattern.PaletteCode.trimmed().isEmpty()) s.work.pattern.PaletteCode = s.settings.defaultPalette;
    palettes_ = ListPalettes(s.folders.Sub(QStringLiteral("Palettes")));
    for (std::size_t i = 0; i < palettes_.size(); ++i) {
        auto* item = new QListWidgetItem(palettes_[i].DisplayName);
        // Each item stores its 1-based index into palettes_, because sorting reorders the rows and
        // row numbers no longer follow palettes_.
        item->setData(Qt::UserRole, static_cast<int>(i) + 1);
        cPal->addItem(item);
    }
    // 3. The palette of PaletteCode, else the first.
    int target = 0;
    // Searches the sorted rows for the palette code. Without a match, the target stays at row 0.
    for (int row = 0; row < cPal->count(); ++row) {
        const int number = cPal->item(row)->data(Qt::UserRole).toInt();
        if (palettes_[static_cast<std::size_t>(number - 1)].Code == s.work.pattern.PaletteCode) {
            target = row;
            break;
        }
    }
    // 4. Titles and the preview box.
    WriteTitles();
    cOpt->setChecked(s.settings.conversionPreview);
    cDst->setChecked(s.settings.conversionDistinct);
    connect(cPal, &QListWidget::currentRowChanged, this, [this] { OnPaletteChosen(); });
    connect(cFls, &QListWidget::itemClicked, this, [this] {
        PlaySound(ctx_, 1, true);
        KeepRowInView(cFls, ctx_.state.twipsPerPixelY);
    });
    connect(cOpt, &QCheckBox::clicked, this, [this] { OnPreviewSwitched(); });
    connect(cDst, &QCheckBox::clicked, this, [this] { OnDistinctSwitched(); });
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Apply(); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });

    // 5. Events on; choosing the target runs the palette choice.
    loading_ = false;
    s.muteNextSound = true;
    if (cPal->count() > 0) {
        // Setting the row that is already current emits no currentRowChanged, so the choice is run
        // directly in that case.
        if (cPal->currentRow() == target) OnPaletteChosen();
        else cPal->setCurrentRow(target);
    } else {
        // With no palette files, nothing is loaded and Apply stays disabled.
        cBtn[1]->setEnabled(false);
    }
    // 6. The buttons.
    PlaceButtons();
}

PtnConv::~PtnConv() { EndSwatches(); }

void PtnConv::WriteTitles() {
    const TextCatalog& c = ctx_.state.catalog;
    cLgd[0]->setText(c.LookupText(0x6001, {QString::number(cPal->count())}));
    cLgd[1]->setText(c.LookupText(0x6002, {QString::number(palette_.Count())}));
}

void PtnConv::SetWidthForPreview(bool centreOnOwner) {
    const bool wide = ctx_.state.settings.conversionPreview;
    // Wide means the preview's width plus its left edge plus 150. A 4410-twip preview gives 8445
    // twips.
    const double width = wide ? previewW_ + PreviewLeft + 150 : NarrowWidth;
    cLgd[2]->setVisible(wide);
    cPic[1]->setVisible(wide);
    // This first sizing is centred both ways. A later switch keeps the current top and only
    // re-centres horizontally.
    if (!centreOnOwner) {
        SetClientTwips(width, InnerHeight);
        return;
    }
    // Centred horizontally on the owner, same top.
    setFixedSize(Px(width), Py(InnerHeight));
    const QRect m = host_.OwnerWidget()->frameGeometry();
    move(m.x() + (m.width() - frameGeometry().width()) / 2, y());
}

void PtnConv::PlaceButtons() {
    // Centred on the current client width, so this must run again whenever the width changes.
    const double half = ClientWidthTwips() / 2;
    Place(cBtn[1], half - 1650, ButtonTop, 1500, 375);
    Place(cBtn[0], half + 150, ButtonTop, 1500, 375);
}

void PtnConv::OnPaletteChosen() {
    if (loading_) return;
    AppState& s = ctx_.state;
    QListWidgetItem* item = cPal->currentItem();
    if (!item) return;
    PlaySound(ctx_, 1, true);
    KeepRowInView(cPal, s.twipsPerPixelY);
    const int number = item->data(Qt::UserRole).toInt();
    // The choice goes into the pattern and the default palette before loading, so even an unusable
    // palette is remembered.
    s.work.pattern.PaletteName = item->text();
    s.work.pattern.PaletteCode = palettes_[static_cast<std::size_t>(number - 1)].Code;
    s.settings.defaultPalette = s.work.pattern.PaletteCode;

    cFls->clear();
    const PaletteProblem problem =
        LoadPalette(s.folders.Sub(QStringLiteral("Palettes")), s.work.pattern.PaletteCode, palette_);
    usable_ = problem == PaletteProblem::None;
    cBtn[1]->setEnabled(usable_);
    if (!usable_) {
        // Nothing can be converted with it: say so, and leave the picture's colours alone.
        WriteTitles();
        preview_ = PixelBuffer();
        cPic[1]->clear();
        ShowMessage(ctx_, this, MsgPaletteUnusable,
                    s.work.pattern.PaletteName.isEmpty() ? s.work.pattern.PaletteCode : s.work.pattern.PaletteName);
        return;
    }
    const QFontMetrics metrics(host_.OwnerWidget()->font());
    int widest = 0;
    for (const PaletteThread& t : palette_.Threads) {
        auto* row = new QListWidgetItem(t.Reference + QLatin1Char('\t') + t.Name, cFls);
        row->setData(ThreadColourRole, static_cast<qlonglong>(t.Colour));
        // The widest reference sets the tab stop, so the thread names line up in one column.
        widest = std::max(widest, metrics.horizontalAdvance(t.Reference));
    }
    SetListTabStop(cFls, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    WriteTitles();

    // The swatches of the new list are drawn afresh by the timer.
    swatches_.surface = cPrv;
    swatches_.list = cFls;
    // Gives the number of swatch rows that fit: the list's height in twips divided by
    // SwatchPitchTw.
    swatches_.rows = static_cast<int>(cFls->height() * s.twipsPerPixelY / SwatchPitchTw);
    swatches_.column.topRow = -1;
    host_.SetSwatchSlot(SwatchSlot, &swatches_);

    MapColours();
}

// Takes the smaller of the pattern's colour count and the palette's distinct thread colours. For
// example, 40 colours with 30 distinct threads gives 30, and 12 colours gives 12.
int PtnConv::DistinctCount() const {
    return std::min<int>(ctx_.state.work.pattern.ColourCount, DistinctThreadColours(palette_));
}

void PtnConv::MapColours() {
    AppState& s = ctx_.state;
    // The distinct threads are chosen by the command when it runs, from the picture as it is
    // then; only the nearest threads are mapped into the thread table here.
    if (!s.settings.conversionDistinct) ConvertColours(s.work.pattern, palette_, lookup_);
    // A picture without a colour to give a thread (all background) has no distinct road.
    cBtn[1]->setEnabled(usable_ && (!s.settings.conversionDistinct || DistinctCount() >= 1));
    // The preview is redrawn only while it is shown.
    if (s.settings.conversionPreview) RenderPreview();
}

void PtnConv::OnDistinctSwitched() {
    ctx_.state.settings.conversionDistinct = cDst->isChecked();
    // An unusable palette has nothing to map, and Apply stays disabled.
    if (usable_) MapColours();
}

void PtnConv::RenderPreview() {
    AppState& s = ctx_.state;
    // There is nothing to draw without a usable palette or a picture.
    if (!usable_ || s.work.picture.Empty()) return;
    if (s.settings.conversionDistinct) {
        // On a copy, as the command will make it: the work's picture changes only when the
        // command runs. A count the palette cannot give leaves the copy as it is.
        preview_ = DistinctThreadsPreview(s.work, palette_, DistinctCount());
    } else {
        // On the nearest road, the picture is written through lookup_ into preview_.
        ReplaceColours(s.work.picture, s.work.pattern, lookup_, false, preview_);
    }
    // Scaled into the preview label's pixel size, with at least 1 pixel each way.
    const PixelBuffer shown = BoxResize(preview_, std::max(1, cPic[1]->width()), std::max(1, cPic[1]->height()));
    cPic[1]->setPixmap(QPixmap::fromImage(PixelsToImage(shown)));
}

void PtnConv::OnPreviewSwitched() {
    AppState& s = ctx_.state;
    // The setting is stored first, because SetWidthForPreview reads it rather than the box.
    s.settings.conversionPreview = cOpt->isChecked();
    SetWidthForPreview(true);
    PointAtDefaultButton(eOpt);
    ApplyCaptions(this, s.catalog);
    WriteTitles();
    // The buttons are placed again because the client width has just changed.
    PlaceButtons();
    if (s.settings.conversionPreview) RenderPreview();
}

bool PtnConv::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == eOpt || watched == eDst) && event->type() == QEvent::MouseButtonRelease) {
        QCheckBox* box = watched == eOpt ? cOpt : cDst;
        box->setFocus();
        // click() emits clicked, so the same handler runs as for a click on the box itself, sound
        // and setting included.
        box->click();
        return true;
    }
    return ConvertDialog::eventFilter(watched, event);
}

void PtnConv::EndSwatches() {
    // Clears the slot only while it still holds this dialog's list, so a list placed there since
    // is left alone.
    if (host_.SwatchSlot(SwatchSlot) == &swatches_) host_.SetSwatchSlot(SwatchSlot, nullptr);
}

void PtnConv::Apply() {
    AppState& s = ctx_.state;
    // Guards against pressing Apply with no usable palette loaded.
    if (!usable_) return;
    PlaySound(ctx_, 1, true);
    s.skipNextActivation = true;
    SetBusy(true);
    EndSwatches();
    // Apply does not go through Finish: the sound and skipNextActivation are set here, and done(1)
    // closes the dialog with 1.
    road_ = s.settings.conversionDistinct ? ConversionRoad::DistinctThreads : ConversionRoad::NearestThreads;
    // The distinct road's threads are known only once the command has run; it shows them then.
    if (road_ == ConversionRoad::NearestThreads) {
        // On the nearest road, lookup_ is rebuilt from the current pattern and palette before the
        // host shows the thread list.
        ConvertColours(s.work.pattern, palette_, lookup_);
        host_.ShowThreadList();
    }
    applied_ = true;
    SetBusy(false);
    done(1);
}

QPushButton* PtnConv::DefaultButton() const { return cBtn[0]; }

void PtnConv::Quit() {
    EndSwatches();
    applied_ = false;
    // applied_ is false and the result is 0, so the caller keeps nothing from the dialog.
    Finish(0);
}

}  // namespace bw
