#include "ui/dialogs/PtnColors.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "base/Shared.h"
#include "model/convert/ColourCount.h"
#include "model/convert/ColourReduction.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

constexpr double ClientWidth = 6345, ClientHeight = 4140;
constexpr double SliderLeft = 150, SliderTop = 900, SliderWidth = 6030, SliderHeight = 255;

}  // namespace

PtnColors::PtnColors(AppContext& ctx, QWidget* owner, int colourCount)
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
        const double top = 2280 + 330 * i;
        Place(cOpt[i], 1200, top, 255, 255);
        Place(eOpt[i], 1500, top, 4500, 255);
        connect(cOpt[i], &QCheckBox::clicked, this, [this] { PlaySound(ctx_, 1, true); });
    }
    cBtn = MakeButtons();
    SetKeyboardOrder({cSld, cOpt[0], cOpt[1], cOpt[2]});
    SetClientTwips(ClientWidth, ClientHeight);

    setWindowTitle(c.LookupText(0x5000));
    ApplyCaptions(this, c);
    const QString count =
        colourCount < TooManyColours ? QString::number(colourCount) : c.LookupText(0x5008, {QStringLiteral("255")});
    cLgd[0]->setText(c.LookupText(0x5002, {count}));
    Centre(cLgd[0], 150);
    const int initial = static_cast<int>(RoundHalfEven((colourCount + 3) / 2.0));
    Place(cSld, SliderLeft, SliderTop, SliderWidth, SliderHeight);
    {
        // A picture of fewer than three colours has its maximum below the minimum; the slider
        // then holds the initial value alone.
        const QSignalBlocker quiet(cSld);
        maximum_ = std::min(MaxTargetColours, colourCount);
        if (maximum_ >= MinTargetColours) cSld->setRange(MinTargetColours, maximum_);
        else cSld->setRange(initial, initial);
        cSld->setValue(initial);
    }
    connect(cSld, &QScrollBar::valueChanged, this, [this] { OnChange(); });
    OnChange();
    const double half = ClientWidth / 2;
    Place(cBtn[1], half - 1650, 3600, 1500, 375);
    Place(cBtn[0], half + 150, 3600, 1500, 375);
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Apply(); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
}

void PtnColors::OnChange() {
    cLgd[1]->setText(ctx_.state.catalog.LookupText(0x5003, {QString::number(cSld->value())}));
    Centre(cLgd[1], SliderTop + SliderHeight + 240);
}

bool PtnColors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched != eOpt[i]) continue;
            // A click on a label toggles its box.
            cOpt[i]->setChecked(!cOpt[i]->isChecked());
            cOpt[i]->setFocus();
            return true;
        }
    }
    return ConvertDialog::eventFilter(watched, event);
}

void PtnColors::paintEvent(QPaintEvent* event) {
    ConvertDialog::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics fm(font());
    const int baseline = Py(SliderTop - 240) + fm.ascent();
    painter.drawText(Px(150), baseline, QStringLiteral("3"));
    const QString word = ctx_.state.catalog.LookupText(0x5004);
    painter.drawText((width() - fm.horizontalAdvance(word)) / 2, baseline, word);
    const QString high = QString::number(maximum_);
    painter.drawText(Px(SliderWidth + 150) - fm.horizontalAdvance(high), baseline, high);
}

void PtnColors::Apply() {
    target_ = cSld->value();
    grey_ = cOpt[0]->isChecked();
    flags_ = (cOpt[2]->isChecked() ? 2 : 0) + (cOpt[1]->isChecked() ? 1 : 0);
    Finish(target_);
}

QPushButton* PtnColors::DefaultButton() const { return cBtn[0]; }

void PtnColors::Quit() {
    target_ = 0;
    Finish(0);
}

}  // namespace bw
