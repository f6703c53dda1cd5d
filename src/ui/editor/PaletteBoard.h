// The editor's palette board cBrd: the swatch strip on its left (swatch slot 4), the list cPal
// of the pattern's threads ("reference TAB name", the display colour as item data; each row
// drawn with the thread's chart symbol and its stitch count), the Add button cBtn(8) and the
// Threads button with the thread commands under it, laid out for the number of threads;
// eLgd(0) below shows the palette.
#pragma once

#include <QObject>
#include <functional>

#include "ui/common/Shell.h"
#include "ui/common/SwatchList.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPixmap;
class QPushButton;
class QWidget;

namespace bw {

struct PatternModel;

class PaletteBoard : public QObject {
    Q_OBJECT
public:
    PaletteBoard(AppContext& ctx, QWidget* window);

    QLabel* cBrd = nullptr;
    QListWidget* cPal = nullptr;
    QPushButton* addButton = nullptr;      // cBtn(8)
    QPushButton* threadsButton = nullptr;  // opens `threadMenu`
    QLabel* eLgd0 = nullptr;
    // The thread commands, also the list's context menu.
    QMenu* threadMenu = nullptr;
    QAction* soloAction = nullptr;  // "Show only this thread", a toggle
    QAction* replaceAction = nullptr;
    QAction* removeUnusedAction = nullptr;

    // Lays the board out for `threads` rows (at most 20 show), its right edge at `right` twips.
    void Layout(double left, double top, int threads);
    // Refills the list from records 1..n of the model and sets the tab stop.
    void Fill(const PatternModel& model);
    // The stitch count shown on each thread's row: `count(t)` for thread t.
    void ShowCounts(const std::function<std::int64_t(int)>& count);
    // The captions of the thread commands.
    void SetCaptions();
    // The swatch column is drawn afresh on the next tick.
    void RedrawSwatches() { swatches.column.topRow = -1; }

    SwatchList swatches;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnContextMenu(const QPoint& at);
    int Px(double twips) const;
    int Py(double twips) const;
    AppContext& ctx_;
};

// A thread's chart symbol on its colour, in the ink that reads there, `size` pixels square.
QPixmap ThreadSymbolIcon(const PatternModel& model, int thread, int size);

// The item data roles of the board's rows: the thread number and its stitch count.
inline constexpr int ThreadNumberRole = Qt::UserRole + 1;
inline constexpr int StitchCountRole = Qt::UserRole + 2;

}  // namespace bw
