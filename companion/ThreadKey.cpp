/*
 * Shows a chart's threads as a list with a swatch icon, the thread's brand and number, its name
 * and its stitch count, in the printed key's order by number. Each row stores its thread number,
 * so ShowThread and SelectedThread work by number rather than by row. A selection made by the user
 * emits ThreadChosen; SetChart and ShowThread block the widget's signals, so changes made in code
 * emit nothing.
 */
#include "companion/ThreadKey.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>

#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartPrint.h"
#include "model/exchange/ChartSymbols.h"

namespace bw::companion {
namespace {

QIcon Swatch(int thread, PixelColour colour) {
    QPixmap pixmap(22, 22);
    // The colour holds red, green and blue in its low three bytes: 0x336699 gives (0x33, 0x66,
    // 0x99).
    const QColor fill(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF));
    pixmap.fill(fill);
    QPainter p(&pixmap);
    p.setPen(QColor(90, 90, 90));
    // The outline is drawn to 21 because a one-pixel pen paints one pixel past the rectangle's
    // width, and 22 would fall off the pixmap.
    p.drawRect(0, 0, 21, 21);
    p.setFont(ChartSymbolFont(16));
    p.setPen(SymbolInk(fill));
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, ChartSymbol(thread));
    return QIcon(pixmap);
}

}  // namespace

ThreadKey::ThreadKey(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(3);
    setHeaderLabels({tr("Thread"), tr("Name"), tr("Stitches")});
    setRootIsDecorated(false);
    setIconSize(QSize(22, 22));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit ThreadChosen(SelectedThread()); });
}

void ThreadKey::SetChart(const Chart* chart) {
    // Without the blocker, clear() would emit ThreadChosen(0) through the selection change.
    const QSignalBlocker block(this);
    clear();
    if (!chart) return;
    const std::vector<std::int64_t> counts = chart->StitchCounts();
    QList<QTreeWidgetItem*> items;
    // In the printed key's order: by thread number.
    for (int t : KeyOrderOf(*chart, KeyOrder::ByNumber)) {
        const ChartThread& th = chart->threads[std::size_t(t - 1)];
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, Swatch(t, th.colour));
        item->setText(0, th.brand.isEmpty() ? th.number : th.brand + QLatin1Char(' ') + th.number);
        item->setText(1, th.name);
        // Counts are indexed by the thread number itself, while threads are indexed from 0, hence
        // t - 1 above.
        item->setText(2, QString::number(counts[std::size_t(t)]));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The thread number that ShowThread and SelectedThread read back.
        item->setData(0, Qt::UserRole, t);
        items << item;
    }
    addTopLevelItems(items);
}

void ThreadKey::ShowThread(int thread) {
    const QSignalBlocker block(this);
    clearSelection();
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // A thread below 1 selects nothing, so 0 just clears the selection.
        if (thread < 1 || item->data(0, Qt::UserRole).toInt() != thread) continue;
        item->setSelected(true);
        scrollToItem(item);
    }
}

int ThreadKey::SelectedThread() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    // With single selection there is at most one item; none selected gives 0, which means no
    // highlight.
    return items.isEmpty() ? 0 : items.front()->data(0, Qt::UserRole).toInt();
}

}  // namespace bw::companion
