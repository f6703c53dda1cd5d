/*
 * Runs the resize dialog, keeping a slider percentage and four typed boxes in step through Show. A
 * slider move goes OnChange, then ScaledSize, then Show. Typing goes OnTyped, then SizeForWidth or
 * SizeForHeight, then a silent slider move, then Show. A fabric or unit change goes OnFabric, then
 * ShowFinished. Show stores size_ and sizeOk_, rewrites every box except the one being typed in,
 * sets the reason and the finished-size lines, and widens the layout when those lines need it.
 * Apply finishes with the percentage only while sizeOk_ holds; Quit finishes with 0.
 */
#include "ui/dialogs/PtnSize.h"

#include <algorithm>

#include <QComboBox>
#include <QDoubleValidator>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "base/Shared.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

constexpr double ClientWidth = 6345, ClientHeight = 5850;
constexpr double SliderTop = 900, SliderWidth = 6030, SliderHeight = 255;
// The rows of boxes under the slider, the reason under them, then the size lines.
constexpr double StitchRowTop = 1380, FinishedRowTop = 1800, WhyTop = 2200, LinesTop = 2520;
constexpr double RowHeight = 315, ButtonTop = 5310;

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
    // The fifth label has no tag; it gets a literal "×" instead.
    const char* labelTags[5] = {"4010", "4011", "4012", "4013", nullptr};
    for (int i = 0; i < 5; ++i) {
        eTxt[i] = new QLabel(this);
        eTxt[i]->setObjectName(QStringLiteral("eTxt%1").arg(i));
        eTxt[i]->setTextFormat(Qt::PlainText);
        if (labelTags[i]) SetTag(eTxt[i], QLatin1String(labelTags[i]));
    }
    eTxt[4]->setText(QStringLiteral(u"×"));
    for (int i = 0; i < 4; ++i) {
        cTxt[i] = new QLineEdit(this);
        cTxt[i]->setObjectName(QStringLiteral("cTxt%1").arg(i));
        cTxt[i]->setAlignment(Qt::AlignRight);
        // The stitch boxes accept whole numbers 0..99999. The finished boxes accept 0..9999 with
        // one decimal in the C locale, and OnTyped also turns a comma into a dot before parsing.
        if (i < 2) {
            cTxt[i]->setValidator(new QIntValidator(0, 99999, cTxt[i]));
        } else {
            auto* v = new QDoubleValidator(0, 9999, 1, cTxt[i]);
            v->setNotation(QDoubleValidator::StandardNotation);
            v->setLocale(QLocale::c());
            cTxt[i]->setValidator(v);
        }
        // textEdited fires only on the user's edits, not on setText, so Show's own writes do not
        // loop back here.
        connect(cTxt[i], &QLineEdit::textEdited, this, [this, i] { OnTyped(i); });
    }
    // The label's access key reaches its box.
    eTxt[0]->setBuddy(cTxt[0]);
    eTxt[1]->setBuddy(cTxt[1]);
    // The finished-size label leads to the finished width box; the "stitches" and "×" labels have
    // no box.
    eTxt[3]->setBuddy(cTxt[2]);
    for (int i = 0; i < 2; ++i) {
        cCmb[i] = new QComboBox(this);
        cCmb[i]->setObjectName(QStringLiteral("cCmb%1").arg(i));
    }
    cCmb[0]->addItem(c.LookupText(0x4014));
    cCmb[0]->addItem(c.LookupText(0x4015));
    cCmb[0]->setCurrentIndex(ctx.state.settings.sizeInches ? 1 : 0);
    // Each fabric item carries its count as data, which FabricCount reads back.
    for (int count : FabricCounts) cCmb[1]->addItem(c.LookupText(0x4016, {QString::number(count)}), count);
    // The fabric chosen last time, 14-count at first.
    const int row = cCmb[1]->findData(ctx.state.settings.sizeFabric);
    // findData gives -1 when the saved count is not in the list, and the row of 14 is used
    // instead.
    cCmb[1]->setCurrentIndex(row >= 0 ? row : cCmb[1]->findData(14));
    connect(cCmb[0], &QComboBox::currentIndexChanged, this, [this] { OnFabric(); });
    connect(cCmb[1], &QComboBox::currentIndexChanged, this, [this] { OnFabric(); });
    cWhy = new QLabel(this);
    cWhy->setObjectName(QStringLiteral("cWhy"));
    cWhy->setTextFormat(Qt::PlainText);
    QPalette red = cWhy->palette();
    red.setColor(QPalette::WindowText, QColor(176, 0, 0));
    cWhy->setPalette(red);
    cBtn = MakeButtons();
    SetKeyboardOrder({cSld, cTxt[0], cTxt[1], cTxt[2], cTxt[3], cCmb[0], cCmb[1]});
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
    connect(cBtn[1], &QPushButton::clicked, this, [this] {
        // At least 1 is returned even when the slider sits at 0, so Apply never yields Quit's 0.
        if (sizeOk_) Finish(std::max(1, cSld->value()));
    });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
}

int PtnSize::FabricCount() const {
    const int count = cCmb[1]->currentData().toInt();
    // A missing or non-positive item value falls back to 14.
    return count > 0 ? count : 14;
}

// Any index but 1, including -1 with no selection, counts as centimetres.
bool PtnSize::Centimetres() const { return cCmb[0]->currentIndex() != 1; }

void PtnSize::OnChange() {
    const int p = cSld->value();
    SizeChoice choice;
    choice.size = ScaledSize(w_, h_, p);
    // A side rounded below one stitch is reported as Zero. The -1 passed to Show means no box is
    // skipped.
    choice.problem = choice.size.width < 1 || choice.size.height < 1 ? SizeProblem::Zero : SizeProblem::None;
    Show(choice, -1);
}

void PtnSize::OnTyped(int box) {
    const QString text = cTxt[box]->text().trimmed();
    SizeChoice choice;
    if (box < 2) {
        // Empty or invalid text gives 0 here, and SizeForWidth or SizeForHeight decides what
        // problem that is.
        const int value = text.toInt();
        choice = box == 0 ? SizeForWidth(w_, h_, value) : SizeForHeight(w_, h_, value);
    } else {
        bool ok = false;
        // "12,5" becomes "12.5" and parses to 12.5; text that fails to parse becomes 0 stitches
        // below.
        const double length = QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        const int stitches = ok ? StitchesForLength(length, FabricCount(), Centimetres()) : 0;
        choice = box == 2 ? SizeForWidth(w_, h_, stitches) : SizeForHeight(w_, h_, stitches);
    }
    // The slider follows without its own change, so the exact size typed stays.
    if (choice.Ok()) {
        const QSignalBlocker quiet(cSld);
        // The slider moves only for a valid size. Otherwise it keeps the last valid percent while
        // the boxes show what was typed.
        cSld->setValue(PercentNearest(w_, h_, choice.size, limits_));
    }
    Show(choice, box);
}

// The unit and the count are saved at once, even if the dialog is later quit. The stitch size is
// unchanged, so only the finished boxes are rewritten.
void PtnSize::OnFabric() {
    ctx_.state.settings.sizeInches = !Centimetres();
    ctx_.state.settings.sizeFabric = FabricCount();
    ShowFinished(-1);
}

void PtnSize::ShowFinished(int typed) {
    const int count = FabricCount();
    // Finished length is stitches ÷ count in inches, times 2.54 in cm: 140 stitches on 14-count
    // gives 10.0 in or 25.4 cm.
    const double unit = Centimetres() ? 2.54 : 1.0;
    const int sides[2] = {size_.width, size_.height};
    for (int i = 0; i < 2; ++i) {
        // The box being typed in is left alone so the user's text is not replaced: typed 2 skips
        // the finished width, typed 3 the finished height.
        if (typed == i + 2) continue;
        const QSignalBlocker quiet(cTxt[i + 2]);
        // A side of 0 leaves the box empty.
        cTxt[i + 2]->setText(sides[i] > 0 ? FormatRounded(sides[i] * unit / count, 1) : QString());
    }
}

void PtnSize::Show(const SizeChoice& choice, int typed) {
    size_ = choice.size;
    sizeOk_ = choice.Ok();
    const int sides[2] = {size_.width, size_.height};
    for (int i = 0; i < 2; ++i) {
        if (typed == i) continue;
        const QSignalBlocker quiet(cTxt[i]);
        cTxt[i]->setText(sides[i] > 0 ? QString::number(sides[i]) : QString());
    }
    ShowFinished(typed);
    cWhy->setText(SizeProblemText(ctx_.state.catalog, choice.problem, w_, h_));
    Centre(cWhy, WhyTop);
    cLgd[1]->setText(FinishedSizesText(ctx_.state.catalog, size_));
    // A language whose fabric lines are wider than the dialog widens it, so no line is cut.
    const double needed =
        QFontMetrics(cLgd[1]->font()).boundingRect(QRect(), 0, cLgd[1]->text()).width() * ctx_.state.twipsPerPixelX +
        300;
    if (needed > ClientWidthTwips()) Layout(needed);
    Centre(cLgd[1], LinesTop);
    // Apply needs a valid size that differs from the picture's own size.
    cBtn[1]->setEnabled(sizeOk_ && (size_.width != w_ || size_.height != h_));
}

void PtnSize::Layout(double width) {
    SetClientTwips(width, ClientHeight);
    // The slider is centred, and every row is placed from its left edge: 6030 twips in 6345 gives
    // a left of 157.5.
    sliderLeft_ = (width - SliderWidth) / 2;
    const double left = sliderLeft_;
    Place(cSld, left, SliderTop, SliderWidth, SliderHeight);
    Centre(cLgd[0], 150);
    // Width [   ] Height [   ] stitches
    const double label = 60;  // the labels sit a little lower than the boxes' tops
    Place(eTxt[0], left, StitchRowTop + label, 900, 255);
    Place(cTxt[0], left + 900, StitchRowTop, 900, RowHeight);
    Place(eTxt[1], left + 1950, StitchRowTop + label, 900, 255);
    Place(cTxt[1], left + 2850, StitchRowTop, 900, RowHeight);
    Place(eTxt[2], left + 3900, StitchRowTop + label, 2100, 255);
    // Finished size [   ] x [   ] cm on 14-count
    Place(eTxt[3], left, FinishedRowTop + label, 1500, 255);
    Place(cTxt[2], left + 1500, FinishedRowTop, 900, RowHeight);
    Place(eTxt[4], left + 2460, FinishedRowTop + label, 200, 255);
    Place(cTxt[3], left + 2700, FinishedRowTop, 900, RowHeight);
    Place(cCmb[0], left + 3700, FinishedRowTop, 750, RowHeight);
    Place(cCmb[1], left + 4550, FinishedRowTop, 1480, RowHeight);
    Place(cBtn[1], width / 2 - 1650, ButtonTop, 1500, 375);
    Place(cBtn[0], width / 2 + 150, ButtonTop, 1500, 375);
    // The repaint redraws the slider's end labels at the new sliderLeft_.
    update();
}

void PtnSize::paintEvent(QPaintEvent* event) {
    ConvertDialog::paintEvent(event);
    // The slider's ends and its word, 240 twips above it.
    QPainter painter(this);
    const QFontMetrics fm(font());
    // The text sits 240 twips above the slider: the lowest percent is flush with its left end, the
    // word is centred in the dialog, and the highest percent ends flush with its right end.
    const int baseline = Py(SliderTop - 240) + fm.ascent();
    painter.drawText(Px(sliderLeft_), baseline, QStringLiteral("%1%").arg(limits_.lowest));
    const QString word = ctx_.state.catalog.LookupText(0x4004);
    painter.drawText((width() - fm.horizontalAdvance(word)) / 2, baseline, word);
    const QString high = QStringLiteral("%1%").arg(limits_.highest);
    painter.drawText(Px(sliderLeft_ + SliderWidth) - fm.horizontalAdvance(high), baseline, high);
}

// Quit is the default button.
QPushButton* PtnSize::DefaultButton() const { return cBtn[0]; }

void PtnSize::Quit() { Finish(0); }

}  // namespace bw
