/*
 * Runs the shape chooser over two folders, program and user, switched by the combo box. ListShapes
 * reads the chosen folder's entries, fills the sorted list with each entry's 1-based index as item
 * data, and selects the first row. That selection goes through OnRow to LoadAndPreview. The
 * caller's shape and chosen index are written through references: chosen_ holds the entry index (0
 * with no entries or after Quit), and shape_ holds the loaded points with mirror factors mx and
 * my. Preview draws either the shape or a two-line message about where reading failed, and enables
 * Select only for a readable shape.
 */
#include "ui/dialogs/SelShape.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

#include "base/Shared.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

constexpr double ClientWidth = 7500, ClientHeight = 5700;
constexpr double PreviewSide = 3180;

}  // namespace

SelShape::SelShape(AppContext& ctx, QWidget* owner, const QString& programShapes, const QString& userShapes,
                   LoadedShape& shape, int& chosen)
    : ConvertDialog(ctx, owner, QStringLiteral("SelShape")),
      programFolder_(programShapes),
      userFolder_(userShapes),
      shape_(shape),
      chosen_(chosen) {
    SetTag(this, QStringLiteral("5F00"));
    cWht = new QComboBox(this);
    cWht->setObjectName(QStringLiteral("cWht"));
    cShp = new QListWidget(this);
    cShp->setObjectName(QStringLiteral("cShp"));
    // With sorting on, the rows need not follow entries_, which is why each item stores its index.
    cShp->setSortingEnabled(true);
    cPrv = new QLabel(this);
    cPrv->setObjectName(QStringLiteral("cPrv"));
    for (int i = 0; i < 2; ++i) {
        cLgd[i] = new QLabel(this);
        cLgd[i]->setObjectName(QStringLiteral("cLgd%1").arg(i));
    }
    SetTag(cLgd[1], QStringLiteral("5F04"));
    cLgd[0]->hide();
    const char* tags[5] = {"5F02", "5F01", "5F07", "5F08", "5F0A"};
    for (int i = 0; i < 5; ++i) {
        cBtn[i] = new QPushButton(this);
        cBtn[i]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        cBtn[i]->setAutoDefault(true);
        SetTag(cBtn[i], QLatin1String(tags[i]));
    }

    SetClientTwips(ClientWidth, ClientHeight);
    const double cw = ClientWidthTwips();
    Place(cWht, 240, 240, 3300, 315);
    Place(cShp, 240, 720, 3300, PreviewSide);
    Place(cLgd[1], 3780, 420, PreviewSide, 255);
    Place(cPrv, 3780, 720, PreviewSide, PreviewSide);
    Place(cBtn[4], 240, 4020, 3300, 375);
    // The two mirror buttons form the upper pair, with Select below the left one and Cancel below
    // the right one.
    Place(cBtn[2], cw * 0.5 - 1950, 4560, 1800, 375);
    Place(cBtn[1], cw * 0.5 - 1950, 5100, 1800, 375);
    Place(cBtn[3], cw * 0.5 + 150, 4560, 1800, 375);
    Place(cBtn[0], cw * 0.5 + 150, 5100, 1800, 375);
    setTabOrder(cWht, cShp);
    setTabOrder(cShp, cBtn[4]);
    setTabOrder(cBtn[4], cBtn[2]);
    setTabOrder(cBtn[2], cBtn[3]);
    setTabOrder(cBtn[3], cBtn[1]);
    setTabOrder(cBtn[1], cBtn[0]);

    ApplyCaptions(this, ctx.state.catalog);
    PrepareSwatchList(cShp, ctx.state.twipsPerPixelY);
    {
        // The items are added silently, and `activated` below fires only on the user's choice.
        const QSignalBlocker quiet(cWht);
        cWht->addItem(ctx.state.catalog.LookupText(0x5F03));
        cWht->addItem(ctx.state.catalog.LookupText(0x5F09));
        cWht->setCurrentIndex(0);
    }
    connect(cWht, &QComboBox::activated, this, [this] {
        PlaySound(ctx_, 1, true);
        ListShapes();
    });
    connect(cShp, &QListWidget::currentRowChanged, this, [this] { OnRow(); });
    connect(cBtn[0], &QPushButton::clicked, this, [this] { Quit(); });
    connect(cBtn[1], &QPushButton::clicked, this, [this] { Finish(1); });
    connect(cBtn[2], &QPushButton::clicked, this, [this] { Mirror(false); });
    connect(cBtn[3], &QPushButton::clicked, this, [this] { Mirror(true); });
    connect(cBtn[4], &QPushButton::clicked, this, [this] { Delete(); });
    ListShapes();
}

void SelShape::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the dialog becomes active, it plays the sound and points at Cancel, unless the
    // flag asks to skip one activation. The flag is then cleared.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Back from the question of Delete: no sound, the pointer stays where the answer put it.
    if (ctx_.state.skipNextActivation) {
        ctx_.state.skipNextActivation = false;
        return;
    }
    PlaySound(ctx_, 2, false);
    PointAtDefaultButton(cBtn[0]);
}

void SelShape::Quit() {
    chosen_ = 0;
    Finish(0);
}

const QString& SelShape::Folder() const { return cWht->currentIndex() == 1 ? userFolder_ : programFolder_; }

void SelShape::ListShapes() {
    const ShapeSet set = cWht->currentIndex() == 1 ? ShapeSet::User : ShapeSet::Program;
    entries_ = bw::ListShapes(Folder(), set, ctx_.state.catalog.LookupText(0x0FFF));
    {
        const QSignalBlocker quiet(cShp);
        cShp->clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            auto* item = new QListWidgetItem(entries_[i].displayName);
            item->setData(Qt::UserRole, static_cast<int>(i + 1));
            cShp->addItem(item);
        }
        // Clearing the current row while silent means the later selection of row 0 is a change and
        // does fire OnRow.
        cShp->setCurrentRow(-1);
    }
    const bool any = !entries_.empty();
    cShp->setEnabled(any);
    cLgd[1]->setVisible(any);
    // Select and both mirror buttons need an entry; Delete also needs the user folder.
    for (int i : {1, 2, 3}) cBtn[i]->setEnabled(any);
    cBtn[4]->setEnabled(any && set == ShapeSet::User);
    // The mirror factors reset with each new listing.
    shape_.mx = 1;
    shape_.my = 1;
    if (any) {
        ctx_.state.muteNextSound = true;
        cShp->setCurrentRow(0);
        return;
    }
    // With an empty folder nothing is loaded: chosen_ is 0, there is no failure to report, and the
    // preview is blank.
    chosen_ = 0;
    failure_ = -1;
    QImage blank(cPrv->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    blank.fill(palette().color(QPalette::Window));
    cPrv->setPixmap(QPixmap::fromImage(blank));
}

void SelShape::OnRow() {
    QListWidgetItem* item = cShp->currentItem();
    if (!item) return;
    PlaySound(ctx_, 1, true);
    KeepRowInView(cShp, ctx_.state.twipsPerPixelY);
    // The index comes from the item's data, not the row, because the list is sorted.
    chosen_ = item->data(Qt::UserRole).toInt();
    shape_.mx = 1;
    shape_.my = 1;
    LoadAndPreview();
}

void SelShape::LoadAndPreview() {
    if (chosen_ < 1 || chosen_ > static_cast<int>(entries_.size())) return;
    const int mx = shape_.mx, my = shape_.my;
    int at = 0;
    const bool read =
        LoadShape(Folder() + QLatin1Char('/') + entries_[std::size_t(chosen_ - 1)].fileName, mx, my, shape_, &at);
    failure_ = read ? -1 : at;
    Preview();
}

void SelShape::Preview() {
    const QSize size = cPrv->size().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter p(&image);
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    if (failure_ >= 0) {
        const TextCatalog& c = ctx_.state.catalog;
        const QFontMetrics fm(font());
        const QString lines[2] = {c.LookupText(0x5F05), c.LookupText(0x5F06, {QString::number(failure_)})};
        // The two message lines are centred as a block, both vertically and line by line
        // horizontally.
        const int top = (size.height() - 2 * fm.lineSpacing()) / 2 + fm.ascent();
        for (int i = 0; i < 2; ++i)
            p.drawText((size.width() - fm.horizontalAdvance(lines[i])) / 2, top + i * fm.lineSpacing(), lines[i]);
        cBtn[1]->setEnabled(false);
    } else {
        const double w = size.width();
        // The centre is half the width rounded half-even, and the radius leaves 15 pixels: a
        // 212-pixel preview gives c 106 and R 91. Subtracting on y makes positive values point up.
        const double c = static_cast<double>(RoundHalfEven(w * 0.5)), R = w * 0.5 - 15;
        std::vector<QPointF> line;
        for (const ShapePoint& s : shape_.points) {
            // A polar point's s0 scales the direction given by s1 and s2.
            if (shape_.kind == ShapeKind::Polar) line.emplace_back(c + R * s.s0 * s.s1, c - R * s.s0 * s.s2);
            else line.emplace_back(c + R * s.s1, c - R * s.s2);
        }
        // A single point or no point draws nothing but still leaves Select enabled.
        if (line.size() >= 2) p.drawPolyline(line.data(), static_cast<int>(line.size()));
        cBtn[1]->setEnabled(true);
    }
    p.end();
    cPrv->setPixmap(QPixmap::fromImage(image));
}

void SelShape::Mirror(bool y) {
    PlaySound(ctx_, 1, true);
    // Mirroring only flips a factor's sign and reloads the file, rather than changing the points
    // already drawn.
    if (y) shape_.my = -shape_.my;
    else shape_.mx = -shape_.mx;
    LoadAndPreview();
}

void SelShape::Delete() {
    PlaySound(ctx_, 1, true);
    QListWidgetItem* item = cShp->currentItem();
    if (!item || chosen_ < 1 || chosen_ > static_cast<int>(entries_.size())) return;
    // Only an answer of 0 deletes; any other answer puts the pointer back on Delete.
    if (AskQuestion(ctx_, this, AskReplaceShape, item->text()) != 0) {
        PointAtDefaultButton(cBtn[4]);
        return;
    }
    // The file is removed and the folder listed again; the removal's result is not checked.
    QFile::remove(Folder() + QLatin1Char('/') + entries_[std::size_t(chosen_ - 1)].fileName);
    ListShapes();
    PointAtDefaultButton(cBtn[0]);
}

}  // namespace bw
