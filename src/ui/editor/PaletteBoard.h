// The editor's palette board cBrd: the swatch strip on its left (swatch slot 4), the list cPal
// of the pattern's threads ("reference TAB name", the display colour as item data) and the Add
// button cBtn(8) under it, laid out for the number of threads; eLgd(0) below shows the palette.
#pragma once

#include <QObject>
#include <functional>

#include "ui/common/Shell.h"
#include "ui/common/SwatchList.h"

class QLabel;
class QListWidget;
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
    QPushButton* addButton = nullptr;  // cBtn(8)
    QLabel* eLgd0 = nullptr;

    // Lays the board out for `threads` rows (at most 20 show), its right edge at `right` twips.
    void Layout(double left, double top, int threads);
    // Refills the list from records 1..n of the model and sets the tab stop.
    void Fill(const PatternModel& model);
    // The swatch column is drawn afresh on the next tick.
    void RedrawSwatches() { swatches.column.topRow = -1; }

    SwatchList swatches;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Px(double twips) const;
    int Py(double twips) const;
    AppContext& ctx_;
};

}  // namespace bw
