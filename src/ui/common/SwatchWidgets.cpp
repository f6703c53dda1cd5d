/*
 * Sets up QListWidgets as thread lists whose rows are one swatch pitch high. A delegate draws each
 * row and places the text after a tab at a per-list tab stop stored as a dynamic property. TopRow,
 * SetTopRow and KeepRowInView read and move the scroll position in whole rows, using
 * KeepRowInViewTop. UpdateSwatchList feeds the list's top row, count and the colours stored under
 * ThreadColourRole into UpdateSwatchColumn. Only when rows were drawn does it put the column image
 * on the surface label. SetListTabStop measures the list's font at the time it is called.
 */
#include "ui/common/SwatchWidgets.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <cmath>

namespace bw {
namespace {

const char* const TabStopProperty = "bwTabStop";

// Uses the same formula as UpdateSwatchColumn, so list rows and swatches share one pitch; 15 twips
// per pixel gives 13 px.
int PitchPx(double twipsPerPixelY) { return std::max(1, static_cast<int>(std::floor(SwatchPitchTw / twipsPerPixelY))); }

// Draws "key<TAB>name" with the name at the list's tab stop, in rows of the swatch pitch.
class ThreadRowDelegate : public QStyledItemDelegate {
public:
    ThreadRowDelegate(QObject* parent, int rowHeight) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

    // The row height is fixed at the pitch, while the width comes from the base delegate.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is cleared so the style draws only the background, selection and focus; key and
        // name are drawn below.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // Without a tab, the whole text is the key and no name is drawn.
        const int tab = text.indexOf(QLatin1Char('\t'));
        const QString key = tab < 0 ? text : text.left(tab);
        const QString name = tab < 0 ? QString() : text.mid(tab + 1);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, key);
        if (!name.isEmpty()) {
            const QFontMetrics fm(opt.font);
            int stop = widget ? widget->property(TabStopProperty).toInt() : 0;
            // The stop is at least as wide as the key plus one space, so a long key is never
            // overdrawn by the name.
            stop = std::max(stop, fm.horizontalAdvance(key + QLatin1Char(' ')));
            painter->drawText(r.adjusted(stop, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        painter->restore();
    }

private:
    int rowHeight_;
};

}  // namespace

void PrepareSwatchList(QListWidget* list, double twipsPerPixelY) {
    const int pitch = PitchPx(twipsPerPixelY);
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setSpacing(0);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = list->font();
    // The font is the pitch minus 3 px, but at least 8 px; a 13 px pitch gives 10 px text.
    f.setPixelSize(std::max(8, pitch - 3));
    list->setFont(f);
    // The delegate is parented to the list and is deleted with it.
    list->setItemDelegate(new ThreadRowDelegate(list, pitch));
}

int TopRow(QListWidget* list) {
    if (list->count() == 0) return 0;
    // The item under the viewport's top-left corner is the top row; an empty spot there gives 0.
    const QModelIndex index = list->indexAt(QPoint(0, 0));
    return index.isValid() ? index.row() : 0;
}

void SetTopRow(QListWidget* list, int top) {
    // A row outside the list is ignored rather than scrolled to.
    if (top < 0 || top >= list->count()) return;
    list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
}

void KeepRowInView(QListWidget* list, double twipsPerPixelY) {
    // Counts the whole rows that fit: 130 px at 15 twips per pixel is 1950 twips, or 10 rows.
    const int fit = static_cast<int>(std::floor(list->height() * twipsPerPixelY / SwatchPitchTw));
    const int top = TopRow(list);
    const int newTop = KeepRowInViewTop(list->currentRow(), top, list->count(), fit);
    if (newTop != top) SetTopRow(list, newTop);
}

void SetRedraw(QWidget* control, bool on) {
    control->setUpdatesEnabled(on);
    if (on) control->update();
}

void SetListTabStop(QListWidget* list, double keyWidth, double spaceWidth) {
    const int units = TabStopDialogUnits(keyWidth, spaceWidth);
    // A horizontal dialog unit is a quarter of the average character width.
    const int px = units * QFontMetrics(list->font()).averageCharWidth() / 4;
    list->setProperty(TabStopProperty, px);
    list->viewport()->update();
}

std::optional<SwatchDraw> UpdateSwatchList(SwatchList& s, int slot, double twipsPerPixelX, double twipsPerPixelY,
                                           const RealisticSwatch& realistic) {
    // A slot without a surface or list draws nothing.
    if (!s.surface || !s.list) return std::nullopt;
    QListWidget* list = s.list;
    auto colourOf = [list](int item) -> long long {
        const QListWidgetItem* it = list->item(item);
        if (!it) return -1;
        bool ok = false;
        const long long c = it->data(ThreadColourRole).toLongLong(&ok);
        // An item without colour data, or with data that does not convert to a number, counts as
        // -1 and shows no swatch.
        return ok ? c : -1;
    };
    // The background is the surface's window colour, so cleared areas match the label.
    const SwatchPaint paint{twipsPerPixelX, twipsPerPixelY, s.surface->size(),
                            s.surface->palette().color(QPalette::Window), realistic};
    const auto drawn = UpdateSwatchColumn(s.column, slot, TopRow(list), list->count(), s.rows, colourOf, paint);
    if (drawn) {
        // Updates stay off while the pixmap is replaced, then switching them back on repaints the
        // label once.
        SetRedraw(s.surface, false);
        s.surface->setPixmap(QPixmap::fromImage(s.column.image));
        SetRedraw(s.surface, true);
    }
    return drawn;
}

}  // namespace bw
