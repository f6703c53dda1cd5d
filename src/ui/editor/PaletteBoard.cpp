#include "ui/editor/PaletteBoard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "model/pattern/PatternModel.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/SwatchWidgets.h"

namespace bw {
namespace {

constexpr double BoardWidth = 3000, StripWidth = 450, ButtonHeight = 330;
constexpr int MostRows = 20;

}  // namespace

PaletteBoard::PaletteBoard(AppContext& ctx, QWidget* window) : QObject(window), ctx_(ctx) {
    cBrd = new QLabel(window);
    cBrd->setObjectName(QStringLiteral("cBrd"));
    cBrd->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cBrd->setFrameShape(QFrame::Panel);
    cBrd->setFrameShadow(QFrame::Sunken);
    cBrd->installEventFilter(this);
    cPal = new QListWidget(cBrd);
    cPal->setObjectName(QStringLiteral("cPal"));
    SetTag(cPal, QStringLiteral("+"));
    PrepareSwatchList(cPal, ctx.state.twipsPerPixelY);
    addButton = new QPushButton(cBrd);
    addButton->setObjectName(QStringLiteral("cBtn8"));
    SetTag(addButton, QStringLiteral("5C0B"));
    eLgd0 = new QLabel(window);
    eLgd0->setObjectName(QStringLiteral("eLgd0"));
    eLgd0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    eLgd0->setTextFormat(Qt::PlainText);
    swatches.surface = cBrd;
    swatches.list = cPal;
}

int PaletteBoard::Px(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int PaletteBoard::Py(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelY)); }

void PaletteBoard::Layout(double left, double top, int threads) {
    const int rows = std::clamp(threads, 0, MostRows);
    const double height = double(SwatchPitchTw) * rows + 420;
    cBrd->setGeometry(Px(left), Py(top), Px(BoardWidth), Py(height));
    cPal->setGeometry(Px(StripWidth), 0, Px(BoardWidth - StripWidth), Py(double(SwatchPitchTw) * rows + 60));
    addButton->setGeometry(Px(StripWidth), Py(double(SwatchPitchTw) * rows + 60), Px(BoardWidth - StripWidth),
                           Py(ButtonHeight));
    eLgd0->setGeometry(Px(left), Py(top + height + 60), Px(BoardWidth), Py(240));
    swatches.rows = rows;
    RedrawSwatches();
}

void PaletteBoard::Fill(const PatternModel& model) {
    {
        const QSignalBlocker quiet(cPal);
        cPal->clear();
    }
    const QFontMetrics metrics(cPal->window()->font());
    int widest = 0;
    for (int i = 1; i <= model.ThreadCount(); ++i) {
        const PatternThread& t = model.Threads[std::size_t(i)];
        auto* item = new QListWidgetItem(t.References[0] + QLatin1Char('\t') + t.Names[0]);
        item->setData(ThreadColourRole, static_cast<qlonglong>(static_cast<std::uint32_t>(t.Colours[0]) & 0xFFFFFF));
        {
            const QSignalBlocker quiet(cPal);
            cPal->addItem(item);
        }
        widest = std::max(widest, metrics.horizontalAdvance(t.References[0]));
    }
    SetListTabStop(cPal, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    RedrawSwatches();
}

bool PaletteBoard::eventFilter(QObject* watched, QEvent* event) {
    // A press on the swatch strip selects its row once the buttons are up again.
    if (watched == cBrd && event->type() == QEvent::MouseButtonPress) return true;
    if (watched == cBrd && event->type() == QEvent::MouseButtonRelease && cPal->count() > 0) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() != Qt::NoButton) return false;
        const double yTwips = mouse->position().y() * ctx_.state.twipsPerPixelY;
        const int row = std::clamp(int(std::floor(yTwips / SwatchPitchTw)) + TopRow(cPal), 0, cPal->count() - 1);
        cPal->setCurrentRow(row);
        cPal->setFocus();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace bw
