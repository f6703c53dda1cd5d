/*
 * Builds and drives the editor's palette board: a sunken label holding the list of threads, two
 * buttons under the list and a legend label beneath the board, all placed in twips and converted
 * to pixels. Fill loads threads 1..n into the list in order, so list row r holds thread r + 1;
 * ShowCounts and the click filter rely on that. A wrapping delegate paints each row with the
 * thread's symbol box on the left and its stitch count on the right, while the list's former
 * delegate draws the text between them. Layout and Fill mark the swatch column stale through
 * RedrawSwatches, and the shared SwatchList ties the board label and the list to the swatch
 * drawing.
 */
#include "ui/editor/PaletteBoard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "model/editor/CellStrip.h"
#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartSymbols.h"
#include "model/pattern/PatternModel.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

// Twip sizes of the board: its full width, the swatch strip at its left (the list starts after it)
// and the height of each button. At 15 twips per pixel the board is 200 pixels wide.
constexpr double BoardWidth = 3000, StripWidth = 450, ButtonHeight = 330;
// Threads beyond this many are reached by scrolling the list, and the board stops growing.
constexpr int MostRows = 20;

// Unpacks a colour with red in the low byte, then green, then blue, ignoring the top byte. So
// 0x0000FF gives pure red and 0xFF0000 gives pure blue.
QColor FromWindow(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Draws the symbol of `thread` centred in `box` on `fill`, as the symbol view shows it.
void PaintSymbol(QPainter& p, const QRectF& box, int thread, QColor fill) {
    p.fillRect(box, fill);
    PaintThreadSymbol(p, box, thread, SymbolInk(fill));
}

// The rows of the board: the thread's symbol on its colour, then the row as the list draws it
// ("reference TAB name"), and the stitch count at the right.
class ThreadBoardDelegate : public QStyledItemDelegate {
public:
    // `rows` is the list's previous delegate. It still sizes the rows and draws their text, and it
    // is not owned or deleted here.
    ThreadBoardDelegate(QObject* parent, QAbstractItemDelegate* rows) : QStyledItemDelegate(parent), rows_(rows) {}

    // Rows keep the height the wrapped delegate gives them, and paint sizes the symbol box from
    // that height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return rows_->sizeHint(option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The background and selection are drawn first with the text emptied. The wrapped delegate
        // can then draw the text alone inside a narrower rectangle.
        QStyleOptionViewItem whole(option);
        initStyleOption(&whole, index);
        whole.text.clear();
        if (const QWidget* w = whole.widget) w->style()->drawControl(QStyle::CE_ItemViewItem, &whole, painter, w);
        const QRect r = option.rect;
        // The symbol box is square, two pixels short of the row height and never under 6: a
        // 20-pixel row gives an 18-pixel box.
        const int box = std::max(6, r.height() - 2);
        const QString count = QString::number(index.data(StitchCountRole).toLongLong());
        // The count's width plus 6 pixels is cut from the right of the text rectangle, so long
        // names stop before the number.
        const int countWidth = QFontMetrics(option.font).horizontalAdvance(count) + 6;
        QStyleOptionViewItem text(option);
        text.rect = r.adjusted(box + 4, 0, -countWidth, 0);
        rows_->paint(painter, text, index);
        const int thread = index.data(ThreadNumberRole).toInt();
        const QColor fill = FromWindow(std::uint32_t(index.data(ThreadColourRole).toLongLong()));
        // The box is centred vertically and sits 2 pixels in from the row's left edge.
        PaintSymbol(*painter, QRectF(r.x() + 2, r.y() + (r.height() - box) / 2.0, box, box), thread, fill);
        // Font and pen are changed only for the count and restored afterwards, leaving the painter
        // as the view handed it over.
        painter->save();
        painter->setFont(option.font);
        // The count takes the highlighted text colour on a selected row, so it stays readable on
        // the highlight.
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, count);
        painter->restore();
    }

private:
    QAbstractItemDelegate* rows_;
};

}  // namespace

// A thread number outside 1..ThreadCount yields a plain white square with nothing painted on it.
QPixmap ThreadSymbolIcon(const PatternModel& model, int thread, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::white);
    if (thread < 1 || thread > model.ThreadCount()) return pixmap;
    QPainter p(&pixmap);
    // Only the low 24 bits of the thread's first colour are used, the same as the list rows.
    PaintSymbol(p, QRectF(0, 0, size, size), thread,
                FromWindow(std::uint32_t(model.Threads[std::size_t(thread)].Colours[0]) & 0xFFFFFF));
    return pixmap;
}

// Builds the widgets once; their sizes come later from Layout and their captions from SetCaptions.
// The list is a child of the board label and moves with it, while the legend eLgd0 is a child of
// the window.
PaletteBoard::PaletteBoard(AppContext& ctx, QWidget* window) : QObject(window), ctx_(ctx) {
    cBrd = new QLabel(window);
    cBrd->setObjectName(QStringLiteral("cBrd"));
    cBrd->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cBrd->setFrameShape(QFrame::Panel);
    cBrd->setFrameShadow(QFrame::Sunken);
    // The board watches its own mouse events, so a click on the swatch strip left of the list
    // picks a row (see eventFilter).
    cBrd->installEventFilter(this);
    cPal = new QListWidget(cBrd);
    cPal->setObjectName(QStringLiteral("cPal"));
    SetTag(cPal, QStringLiteral("+"));
    PrepareSwatchList(cPal, ctx.state.twipsPerPixelY);
    // The new delegate wraps the list's current one and is parented to the list, so it is deleted
    // with the list.
    cPal->setItemDelegate(new ThreadBoardDelegate(cPal, cPal->itemDelegate()));
    addButton = new QPushButton(cBrd);
    addButton->setObjectName(QStringLiteral("cBtn8"));
    SetTag(addButton, QStringLiteral("5C0B"));
    threadsButton = new QPushButton(cBrd);
    threadsButton->setObjectName(QStringLiteral("cThreads"));
    threadsButton->setAutoDefault(false);
    SetTag(threadsButton, QStringLiteral("5C0E"));
    // The same menu drops down from the Threads button and pops up as the list's context menu, so
    // both routes reach the same actions.
    threadMenu = new QMenu(threadsButton);
    threadMenu->setObjectName(QStringLiteral("mThreads"));
    soloAction = threadMenu->addAction(QString());
    soloAction->setCheckable(true);
    replaceAction = threadMenu->addAction(QString());
    removeUnusedAction = threadMenu->addAction(QString());
    threadsButton->setMenu(threadMenu);
    cPal->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cPal, &QWidget::customContextMenuRequested, this, &PaletteBoard::OnContextMenu);
    eLgd0 = new QLabel(window);
    eLgd0->setObjectName(QStringLiteral("eLgd0"));
    eLgd0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    eLgd0->setTextFormat(Qt::PlainText);
    // The swatch drawing shares these widgets: it paints on the board label and reads its rows
    // from the list.
    swatches.surface = cBrd;
    swatches.list = cPal;
}

// Converts twips to pixels, rounded to the nearest: at 15 twips per pixel, 450 twips gives 30
// pixels.
int PaletteBoard::Px(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int PaletteBoard::Py(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelY)); }

// The board's height is the visible rows times the pitch plus 420 twips. The list takes the rows
// plus 60, and the 330-high buttons start right under it, leaving 30 twips below them. 25 threads
// lay out as 20 rows, and 0 threads still leave room for the buttons.
void PaletteBoard::Layout(double left, double top, int threads) {
    const int rows = std::clamp(threads, 0, MostRows);
    const double height = double(SwatchPitchTw) * rows + 420;
    cBrd->setGeometry(Px(left), Py(top), Px(BoardWidth), Py(height));
    cPal->setGeometry(Px(StripWidth), 0, Px(BoardWidth - StripWidth), Py(double(SwatchPitchTw) * rows + 60));
    // The two buttons split the width right of the strip, (3000 - 450) / 2 = 1275 twips each.
    const double buttonsTop = double(SwatchPitchTw) * rows + 60, half = (BoardWidth - StripWidth) / 2;
    addButton->setGeometry(Px(StripWidth), Py(buttonsTop), Px(half), Py(ButtonHeight));
    threadsButton->setGeometry(Px(StripWidth + half), Py(buttonsTop), Px(half), Py(ButtonHeight));
    // The legend sits 60 twips below the board, in window coordinates, because it is not a child
    // of the board.
    eLgd0->setGeometry(Px(left), Py(top + height + 60), Px(BoardWidth), Py(240));
    // The swatch column is told how many rows show before it is marked for redrawing.
    swatches.rows = rows;
    RedrawSwatches();
}

void PaletteBoard::Fill(const PatternModel& model) {
    {
        // Clearing with signals blocked keeps selection listeners from acting on a half-emptied
        // list.
        const QSignalBlocker quiet(cPal);
        cPal->clear();
    }
    const QFontMetrics metrics(cPal->window()->font());
    int widest = 0;
    for (int i = 1; i <= model.ThreadCount(); ++i) {
        const PatternThread& t = model.Threads[std::size_t(i)];
        // Only the first reference, name and colour of each record appear. The tab lets the tab
        // stop line up the names.
        auto* item = new QListWidgetItem(t.References[0] + QLatin1Char('\t') + t.Names[0]);
        // The colour is cut to 24 bits and stored as a non-negative long, which the delegate reads
        // back through toLongLong.
        item->setData(ThreadColourRole, static_cast<qlonglong>(static_cast<std::uint32_t>(t.Colours[0]) & 0xFFFFFF));
        item->setData(ThreadNumberRole, i);
        {
            const QSignalBlocker quiet(cPal);
            cPal->addItem(item);
        }
        // The widest reference, measured in the window's font, sets the tab stop, so every name
        // starts past it.
        widest = std::max(widest, metrics.horizontalAdvance(t.References[0]));
    }
    SetListTabStop(cPal, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    RedrawSwatches();
}

// Thread numbers are one more than row numbers: count(1) fills row 0. Signals stay blocked because
// only display data changes.
void PaletteBoard::ShowCounts(const std::function<std::int64_t(int)>& count) {
    const QSignalBlocker quiet(cPal);
    for (int row = 0; row < cPal->count(); ++row)
        cPal->item(row)->setData(StitchCountRole, static_cast<qlonglong>(count(row + 1)));
}

void PaletteBoard::SetCaptions() {
    const TextCatalog& c = ctx_.state.catalog;
    soloAction->setText(KeyCaption(c, 0x5C0F));
    replaceAction->setText(KeyCaption(c, 0x5C10));
    removeUnusedAction->setText(KeyCaption(c, 0x5C11));
}

// Right-clicking a row makes it current first, so the menu commands act on that thread; on empty
// space the current row stays. The position arrives in viewport coordinates, so it is mapped
// through the viewport.
void PaletteBoard::OnContextMenu(const QPoint& at) {
    if (QListWidgetItem* item = cPal->itemAt(at)) cPal->setCurrentItem(item);
    threadMenu->popup(cPal->viewport()->mapToGlobal(at));
}

bool PaletteBoard::eventFilter(QObject* watched, QEvent* event) {
    // A press on the swatch strip selects its row once the buttons are up again.
    if (watched == cBrd && event->type() == QEvent::MouseButtonPress) return true;
    // A release with any button still held passes through. Otherwise the pointer's y in twips,
    // divided by the swatch pitch, gives the visible row, which is shifted by the list's top row
    // and clamped to the list. For example, 2.5 pitches down with top row 4 selects row 6. With an
    // empty list, the release goes on to the label.
    if (watched == cBrd && event->type() == QEvent::MouseButtonRelease && cPal->count() > 0) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() != Qt::NoButton) return false;
        const double yTwips = mouse->position().y() * ctx_.state.twipsPerPixelY;
        const int row = std::clamp(int(std::floor(yTwips / SwatchPitchTw)) + TopRow(cPal), 0, cPal->count() - 1);
        cPal->setCurrentRow(row);
        // Focus moves to the list so the arrow keys carry on from the picked row.
        cPal->setFocus();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace bw
