// The thread picker: every usable thread of the pattern's palette with its swatch. Add hands the
// selected thread back as a complete pattern thread record (PickedThread); Cancel leaves its
// reference empty.
#pragma once

#include "model/palette/Palette.h"
#include "model/pattern/PatternModel.h"
#include "ui/common/SwatchList.h"
#include "ui/dialogs/DialogBase.h"

class QListWidget;

namespace bw {

class SelThread : public ConvertDialog {
    Q_OBJECT
public:
    // `threadCount`: the pattern's threads so far (the picked thread gets the next symbol).
    SelThread(AppContext& ctx, QWidget* owner, int threadCount);
    ~SelThread() override;

    QLabel* cLgd = nullptr;  // cLgd(0): the palette's name
    QLabel* cPrv = nullptr;  // the swatch strip holding the list
    QListWidget* cFls = nullptr;
    std::array<QPushButton*, 2> cBtn{};

    // PickedThread: the selected thread; its reference (1) is empty after Cancel, or when the
    // palette has no usable thread.
    const PatternThread& PickedThread() const { return picked_; }
    const LoadedPalette& Palette() const { return palette_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* DefaultButton() const override { return cBtn[0]; }
    void Quit() override;

private:
    void OnSelected(int row);
    void Close(bool add);
    void EndSwatches();

    int threadCount_ = 0;
    LoadedPalette palette_;
    PatternThread picked_;
    SwatchList swatches_;
    bool loading_ = true;
};

}  // namespace bw
