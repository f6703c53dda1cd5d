#include "ui/dialogs/PtnSize.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

constexpr double ClientWidth = 6345, ClientHeight = 4140;
constexpr double SliderTop = 900, SliderWidth = 6030, SliderHeight = 255;

}  // namespace

PtnSize::PtnSize(AppContext& ctx, QWidget* owner, int pictureWidth, int pictureHeight)
    : ConvertDialog(ctx, owner, QStringLiteral("PtnSize")), w_(pictureWidth), h_(pictureHeight) {
    const TextCatalog& c = ctx.state.catalog;
    for (int i = 0; i < 2; ++i) {
        cLgd[i] = new QLabel(this);
        cLgd[i]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        cLgd[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        cLgd[i]->setTextFormat(Qt::PlainText);
    }
    cSld = MakeSlider(this);
    cSld->setObjectName(QStringLiteral("cSld"));
    cBtn = MakeButtons();
    SetKeyboardOrder({cSld});
    SetClientTwips(ClientWidth, ClientHeight);

    // 1-2. Caption, captions and the picture's size.
    setWindowTitle(c.LookupText(0x4000));
    ApplyCaptions(this, c);
    // 3-5. The limits and the first value.
    limits_ = PatternSizeLimits(w_, h_);
    // 6. The current size.
    cLgd[0]->setText(c.LookupText(0x4002, {QString::number(w_), QString::number(h_)}));
    // 7. The slider, set without its change event, then one change.
    Layout(ClientWidth);
    {
        const QSignalBlocker quiet(cSld);
        cSld->setRange(limits_.lowest, limits_.highest);
        cSld->setValue(limits_.initial);
    }
    connect(cSld, &QScrollBar::valueChanged, this, [this] { OnChange(); });
    OnChange();
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Finish(cSld->value()); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
}

void PtnSize::OnChange() {
    const int p = cSld->value();
    cLgd[1]->setText(FinishedSizesText(ctx_.state.catalog, ScaledSize(w_, h_, p)));
    // A language whose fabric lines are wider than the dialog widens it, so no line is cut.
    const double needed =
        QFontMetrics(cLgd[1]->font()).boundingRect(QRect(), 0, cLgd[1]->text()).width() * ctx_.state.twipsPerPixelX +
        300;
    if (needed > ClientWidthTwips()) Layout(needed);
    Centre(cLgd[1], SliderTop + SliderHeight + 240);
    cBtn[1]->setEnabled(p != 100);
}

void PtnSize::Layout(double width) {
    SetClientTwips(width, ClientHeight);
    sliderLeft_ = (width - SliderWidth) / 2;
    Place(cSld, sliderLeft_, SliderTop, SliderWidth, SliderHeight);
    Centre(cLgd[0], 150);
    Place(cBtn[1], width / 2 - 1650, 3600, 1500, 375);
    Place(cBtn[0], width / 2 + 150, 3600, 1500, 375);
    update();
}

void PtnSize::paintEvent(QPaintEvent* event) {
    ConvertDialog::paintEvent(event);
    // The slider's ends and its word, 240 twips above it.
    QPainter painter(this);
    const QFontMetrics fm(font());
    const int baseline = Py(SliderTop - 240) + fm.ascent();
    painter.drawText(Px(sliderLeft_), baseline, QStringLiteral("%1%").arg(limits_.lowest));
    const QString word = ctx_.state.catalog.LookupText(0x4004);
    painter.drawText((width() - fm.horizontalAdvance(word)) / 2, baseline, word);
    const QString high = QStringLiteral("%1%").arg(limits_.highest);
    painter.drawText(Px(sliderLeft_ + SliderWidth) - fm.horizontalAdvance(high), baseline, high);
}

QPushButton* PtnSize::DefaultButton() const { return cBtn[0]; }

void PtnSize::Quit() { Finish(0); }

}  // namespace bw
