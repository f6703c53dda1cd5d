/*
 * Builds the fold dialog: a row of two captions around the K spin box, a list of the threads
 * RareThreads would remove for that K, a count label, and Apply and Quit buttons. The row is
 * measured only after the captions are applied, and the dialog widens when the row is longer than
 * the default width. The box is first set from the saved K, and then OnChange runs once. After
 * that it runs on every value change, refilling going_, the list, the count label and whether
 * Apply is enabled. Apply saves K and finishes with it; Quit finishes with 0.
 */
#include "ui/dialogs/PtnFold.h"

#include <algorithm>

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

constexpr double ClientWidth = 6345, ClientHeight = 4800;
constexpr double RowTop = 240, ListTop = 1080, ListHeight = 3000, ButtonTop = 4260;

// The lowest byte of the colour is red, the next byte green and the third blue, so 0x0000FF paints
// a pure red square.
QIcon Swatch(WindowColour colour) {
    QPixmap swatch(16, 16);
    swatch.fill(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    return QIcon(swatch);
}

}  // namespace

PtnFold::PtnFold(AppContext& ctx, QWidget* owner, const PatternModel& model)
    : ConvertDialog(ctx, owner, QStringLiteral("PtnFold")), model_(model) {
    const TextCatalog& c = ctx.state.catalog;
    // Three labels are made, but only the first two get caption tags; OnChange sets the third
    // label's text every time K changes.
    for (int i = 0; i < 3; ++i) {
        cLgd[i] = new QLabel(this);
        cLgd[i]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        cLgd[i]->setTextFormat(Qt::PlainText);
    }
    SetTag(cLgd[0], QStringLiteral("4E01"));
    SetTag(cLgd[1], QStringLiteral("4E02"));
    cNum = new QSpinBox(this);
    cNum->setObjectName(QStringLiteral("cNum"));
    cNum->setRange(MinFoldStitches, MaxFoldStitches);
    cNum->setAlignment(Qt::AlignRight);
    cLgd[0]->setBuddy(cNum);
    cLst = new QListWidget(this);
    cLst->setObjectName(QStringLiteral("cLst"));
    cLst->setSelectionMode(QAbstractItemView::NoSelection);
    cBtn = MakeButtons();
    SetKeyboardOrder({cNum, cLst});
    SetClientTwips(ClientWidth, ClientHeight);

    setWindowTitle(c.LookupText(0x4E00));
    ApplyCaptions(this, c);
    // The row: "Fold threads with fewer than [K] stitches into their nearest thread".
    cLgd[0]->adjustSize();
    cLgd[1]->adjustSize();
    const int gap = Px(90), box = Px(750);
    const int rowWidth = cLgd[0]->width() + gap + box + gap + cLgd[1]->width();
    // A language whose row is longer widens the dialog, so that nothing is cut.
    const double width = std::max(ClientWidth, (rowWidth + Px(300)) * ctx.state.twipsPerPixelX);
    SetClientTwips(width, ClientHeight);
    // this->width() is read after the resize above, so the row is centred in the widened dialog,
    // never closer than Px(150) to the left edge.
    int x = std::max(Px(150), (this->width() - rowWidth) / 2);
    const int top = Py(RowTop), boxHeight = Py(315);
    cLgd[0]->move(x, top + (boxHeight - cLgd[0]->height()) / 2);
    x += cLgd[0]->width() + gap;
    cNum->setGeometry(x, top, box, boxHeight);
    x += box + gap;
    cLgd[1]->move(x, top + (boxHeight - cLgd[1]->height()) / 2);
    // The list spans the final width less a 150-twip margin on each side.
    Place(cLst, 150, ListTop, width - 300, ListHeight);
    Place(cBtn[1], width / 2 - 1650, ButtonTop, 1500, 375);
    Place(cBtn[0], width / 2 + 150, ButtonTop, 1500, 375);
    {
        const QSignalBlocker quiet(cNum);
        // The saved K is clamped into MinFoldStitches..MaxFoldStitches. The first fill comes from
        // the explicit OnChange call below rather than from the signal.
        cNum->setValue(std::clamp(ctx.state.settings.foldStitches, MinFoldStitches, MaxFoldStitches));
    }
    connect(cNum, &QSpinBox::valueChanged, this, [this] { OnChange(); });
    OnChange();
    connect(cBtn[1], &QPushButton::clicked, this, [this] {
        // This re-checks going_, so Apply saves K only when at least one thread would be folded.
        if (going_.empty()) return;
        ctx_.state.settings.foldStitches = cNum->value();
        Finish(cNum->value());
    });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
}

void PtnFold::OnChange() {
    const TextCatalog& c = ctx_.state.catalog;
    const int k = cNum->value();
    going_ = RareThreads(model_, k);
    cLst->clear();
    // The reference and the name are joined by a space and trimmed, so "310" and "Black" give "310
    // Black", and an empty reference gives just "Black".
    auto named = [&](int record) {
        const PatternThread& t = model_.Threads[std::size_t(record)];
        return (t.References[0] + QLatin1Char(' ') + t.Names[0]).trimmed();
    };
    for (const FoldedThread& f : going_) {
        auto* item = new QListWidgetItem(
            Swatch(f.colour), c.LookupText(0x4E04, {named(f.record), QString::number(f.stitches), named(f.into)}));
        cLst->addItem(item);
    }
    // With nothing to fold, the label quotes K; otherwise it gives how many threads go.
    cLgd[2]->setText(going_.empty() ? c.LookupText(0x4E05, {QString::number(k)})
                                    : c.LookupText(0x4E03, {QString::number(going_.size())}));
    cLgd[2]->adjustSize();
    cLgd[2]->move(Px(150), Py(ListTop - 330));
    cBtn[1]->setEnabled(!going_.empty());
}

// Quit, not Apply, is the default button.
QPushButton* PtnFold::DefaultButton() const { return cBtn[0]; }

void PtnFold::Quit() { Finish(0); }

}  // namespace bw
