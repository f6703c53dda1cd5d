/*
 * Provides a colour reduction dialog. Its slider cSld and number box cNum hold the same target:
 * each one sets the other with the other's signals blocked, then calls OnChange, which rewrites
 * the target caption and asks for a preview. When a picture is given, the window widens. A
 * ReductionPreview working on a copy scaled to the preview box is then asked for the target and
 * the grey choice, and its Ready signal lands in ShowPreview. ShowPreview draws the result and
 * captions it as current or pending. Apply saves the target in the settings and records grey and
 * removal flags. Quit leaves the target at 0.
 */
#include "ui/dialogs/PtnColors.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include "base/Shared.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "model/convert/ReductionPreview.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

// All these layout values are in twips, turned into pixels by Place, Px and Py.
constexpr double ClientWidth = 6345, ClientHeight = 4140;
constexpr double SliderLeft = 150, SliderTop = 900, SliderWidth = 5130, SliderHeight = 255;
// The number box right of the slider; the preview right of the choices, as large as the
// conversion dialog's.
constexpr double NumberLeft = 5370, NumberWidth = 810, NumberHeight = 315;
// The wide client is the preview's left edge plus its side plus a margin: 6345 + 4410 + 150 =
// 10905 twips. Its height is 360 + 4410 + 150 = 4920.
constexpr double PreviewLeft = 6345, PreviewTop = 360, PreviewSide = 4410, WideWidth = 6345 + 4410 + 150;
constexpr double WideHeight = 360 + 4410 + 150;

}  // namespace

PtnColors::PtnColors(AppContext& ctx, QWidget* owner, int colourCount, const PixelBuffer& picture)
    : ConvertDialog(ctx, owner, QStringLiteral("PtnColors")) {
    const TextCatalog& c = ctx.state.catalog;
    for (int i = 0; i < 2; ++i) {
        cLgd[i] = new QLabel(this);
        cLgd[i]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        cLgd[i]->setTextFormat(Qt::PlainText);
    }
    cSld = MakeSlider(this);
    cSld->setObjectName(QStringLiteral("cSld"));
    const char* optionTags[3] = {"5005", "5006", "5007"};
    for (int i = 0; i < 3; ++i) {
        cOpt[i] = new QCheckBox(this);
        cOpt[i]->setObjectName(QStringLiteral("cOpt%1").arg(i));
        eOpt[i] = new QLabel(this);
        eOpt[i]->setObjectName(QStringLiteral("eOpt%1").arg(i));
        SetTag(eOpt[i], QLatin1String(optionTags[i]));
        eOpt[i]->installEventFilter(this);
        // The option rows stand 330 twips apart: 2280, 2610 and 2940.
        const double top = 2280 + 330 * i;
        Place(cOpt[i], 1200, top, 255, 255);
        Place(eOpt[i], 1500, top, 4500, 255);
        // Only clicked plays the sound. The label-click path in eventFilter uses setChecked, which
        // emits toggled but not clicked, so it stays silent.
        connect(cOpt[i], &QCheckBox::clicked, this, [this] { PlaySound(ctx_, 1, true); });
    }
    cNum = new QSpinBox(this);
    cNum->setObjectName(QStringLiteral("cNum"));
    cNum->setAlignment(Qt::AlignRight);
    // The number box is centred on the slider's height: top = 900 − (315 − 255) / 2 = 870.
    Place(cNum, NumberLeft, SliderTop - (NumberHeight - SliderHeight) / 2, NumberWidth, NumberHeight);
    cPrvLgd = new QLabel(this);
    cPrvLgd->setObjectName(QStringLiteral("cPrvLgd"));
    cPrvLgd->setTextFormat(Qt::PlainText);
    cPrv = new QLabel(this);
    cPrv->setObjectName(QStringLiteral("cPrv"));
    cPrv->setAlignment(Qt::AlignCenter);
    cBtn = MakeButtons();
    SetKeyboardOrder({cSld, cNum, cOpt[0], cOpt[1], cOpt[2]});
    // With an empty picture, the dialog keeps the narrow size and the preview widgets are hidden.
    const bool withPreview = !picture.Empty();
    SetClientTwips(withPreview ? WideWidth : ClientWidth, withPreview ? WideHeight : ClientHeight);

    setWindowTitle(c.LookupText(0x5000));
    ApplyCaptions(this, c);
    // At TooManyColours or above, the caption gets text 0x5008 with "255" instead of the count
    // itself.
    const QString count =
        colourCount < TooManyColours ? QString::number(colourCount) : c.LookupText(0x5008, {QStringLiteral("255")});
    cLgd[0]->setText(c.LookupText(0x5002, {count}));
    cLgd[0]->adjustSize();
    // Centred over the narrow client width, so it stays over the choices when the preview widens
    // the window.
    cLgd[0]->move((Px(ClientWidth) - cLgd[0]->width()) / 2, Py(150));
    // The number used last, within this picture's range; the middle of the range the first time.
    int initial = static_cast<int>(RoundHalfEven((colourCount + 3) / 2.0));
    Place(cSld, SliderLeft, SliderTop, SliderWidth, SliderHeight);
    {
        // A picture of fewer than three colours has its maximum below the minimum; the slider
        // then holds the initial value alone.
        const QSignalBlocker quiet(cSld);
        const QSignalBlocker quietBox(cNum);
        // A count at TooManyColours is still capped at MaxTargetColours here.
        maximum_ = std::min(MaxTargetColours, colourCount);
        if (maximum_ >= MinTargetColours) {
            // A saved target below the minimum keeps the middle value. Otherwise the saved target
            // is clamped into this picture's range: a saved 200 on a 40-colour picture gives 40.
            if (ctx.state.settings.reduceTarget >= MinTargetColours)
                initial = std::clamp(ctx.state.settings.reduceTarget, MinTargetColours, maximum_);
            cSld->setRange(MinTargetColours, maximum_);
            cNum->setRange(MinTargetColours, maximum_);
        } else {
            // The range collapses to the one initial value, so neither control can move.
            cSld->setRange(initial, initial);
            cNum->setRange(initial, initial);
        }
        cSld->setValue(initial);
        cNum->setValue(initial);
    }
    connect(cSld, &QScrollBar::valueChanged, this, [this] {
        {
            const QSignalBlocker quiet(cNum);
            // Blocking cNum while it is set stops its own handler from setting cSld back and
            // running OnChange a second time.
            cNum->setValue(cSld->value());
        }
        OnChange();
    });
    connect(cNum, &QSpinBox::valueChanged, this, [this] {
        {
            const QSignalBlocker quiet(cSld);
            cSld->setValue(cNum->value());
        }
        OnChange();
    });
    // Only the grey choice changes the preview. The two removal choices do not affect it.
    connect(cOpt[0], &QCheckBox::toggled, this, [this] { AskPreview(); });

    // The preview: a copy at the preview's size, reduced in the background by the converter.
    if (withPreview) {
        Place(cPrvLgd, PreviewLeft, PreviewTop - 300, PreviewSide, 255);
        Place(cPrv, PreviewLeft, PreviewTop, PreviewSide, PreviewSide);
        // The preview is reduced from a copy at the box's pixel size, so the background work
        // handles only that many pixels.
        const PixelBuffer copy = PreviewCopy(picture, Px(PreviewSide), Py(PreviewSide));
        preview_ = new ReductionPreview(ConverterPathsOf(ctx.state.folders), copy, this);
        connect(preview_, &ReductionPreview::Ready, this,
                [this](int target, bool grey, const PixelBuffer& p) { ShowPreview(target, grey, p); });
        // The first caption depends on whether the converter reports itself available.
        cPrvLgd->setText(ctx.state.catalog.LookupText(preview_->Available() ? 0x5011 : 0x5012));
    } else {
        cPrv->hide();
        cPrvLgd->hide();
    }
    // The initial values were set with signals blocked, so OnChange runs once here to fill cLgd[1]
    // and ask for the first preview.
    OnChange();
    // Half of 6345 is 3172.5. Apply spans 1522.5 to 3022.5, and Quit starts at 3322.5, leaving a
    // 300-twip gap.
    const double half = ClientWidth / 2;  // under the choices, left of the preview
    Place(cBtn[1], half - 1650, 3600, 1500, 375);
    Place(cBtn[0], half + 150, 3600, 1500, 375);
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Apply(); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
}

PtnColors::~PtnColors() = default;

void PtnColors::OnChange() {
    cLgd[1]->setText(ctx_.state.catalog.LookupText(0x5003, {QString::number(cSld->value())}));
    // Centred under the slider and its box, left of the preview.
    cLgd[1]->adjustSize();
    cLgd[1]->move((Px(ClientWidth) - cLgd[1]->width()) / 2, Py(SliderTop + SliderHeight + 240));
    AskPreview();
}

bool PtnColors::PreviewBusy() const { return preview_ && preview_->Busy(); }

// Does nothing without a working converter. The waiting caption replaces the title unless the
// shown preview already has this target; the grey choice is not compared here.
void PtnColors::AskPreview() {
    if (!preview_ || !preview_->Available()) return;
    preview_->Request(cSld->value(), cOpt[0]->isChecked());
    if (previewTarget_ != cSld->value()) cPrvLgd->setText(ctx_.state.catalog.LookupText(0x5011));
}

void PtnColors::ShowPreview(int target, bool grey, const PixelBuffer& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The pixel buffer is read from (1,1), so x and y are shifted by one, and the alpha byte
        // is forced opaque.
        for (int x = 0; x < picture.width; ++x) line[x] = 0xFF000000u | picture.At(x + 1, y + 1);
    }
    // Fitted into the box: a picture smaller than it is enlarged stitch by stitch.
    const QSize box = cPrv->size();
    // A picture smaller than the box in both directions is enlarged with the fast mode, which
    // keeps hard stitch edges. Any other picture is scaled smoothly.
    const QImage shown =
        image.scaled(box, Qt::KeepAspectRatio,
                     image.width() < box.width() && image.height() < box.height() ? Qt::FastTransformation
                                                                                  : Qt::SmoothTransformation);
    cPrv->setPixmap(QPixmap::fromImage(shown));
    previewTarget_ = target;
    // A result from an older request is still drawn. It is captioned as pending until both its
    // target and grey choice match the controls.
    const bool current = target == cSld->value() && grey == cOpt[0]->isChecked();
    cPrvLgd->setText(ctx_.state.catalog.LookupText(current ? 0x5010 : 0x5011));
}

bool PtnColors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched != eOpt[i]) continue;
            // A click on a label toggles its box.
            cOpt[i]->setChecked(!cOpt[i]->isChecked());
            cOpt[i]->setFocus();
            // Returning true keeps the release from reaching the label.
            return true;
        }
    }
    return ConvertDialog::eventFilter(watched, event);
}

void PtnColors::paintEvent(QPaintEvent* event) {
    ConvertDialog::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics fm(font());
    // The scale labels sit 240 twips above the slider's top, with the font's ascent added to turn
    // that top into a baseline.
    const int baseline = Py(SliderTop - 240) + fm.ascent();
    painter.drawText(Px(150), baseline, QStringLiteral("3"));
    const QString word = ctx_.state.catalog.LookupText(0x5004);
    painter.drawText(Px(SliderLeft + SliderWidth / 2) - fm.horizontalAdvance(word) / 2, baseline, word);
    const QString high = QString::number(maximum_);
    // The maximum is right-aligned to the slider's right end, and the word is centred on the
    // slider's middle.
    painter.drawText(Px(SliderLeft + SliderWidth) - fm.horizontalAdvance(high), baseline, high);
}

void PtnColors::Apply() {
    target_ = cSld->value();
    ctx_.state.settings.reduceTarget = target_;
    grey_ = cOpt[0]->isChecked();
    // Choice 2 adds 2 and choice 1 adds 1, so both together give 3.
    flags_ = (cOpt[2]->isChecked() ? 2 : 0) + (cOpt[1]->isChecked() ? 1 : 0);
    // The dialog's result code is the target itself.
    Finish(target_);
}

QPushButton* PtnColors::DefaultButton() const { return cBtn[0]; }

void PtnColors::Quit() {
    target_ = 0;
    // A result of 0 tells the caller that nothing was chosen.
    Finish(0);
}

}  // namespace bw
