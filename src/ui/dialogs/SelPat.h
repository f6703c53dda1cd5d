// The fill pattern chooser: the fifteen mixed patterns, a preview of the chosen one, and the two
// threads it mixes (each list: the empty cell, then the pattern's threads). Select leaves the
// choice in the run's fill settings; Cancel sets the pattern to none (0).
#pragma once

#include <array>

#include "model/editor/Fill.h"
#include "ui/common/SwatchList.h"
#include "ui/dialogs/DialogBase.h"

class QListWidget;

namespace bw {

struct PatternModel;

class SelPat : public ConvertDialog {
    Q_OBJECT
public:
    // `currentThread`: the editor's CurrentThread, the first colour offered.
    SelPat(AppContext& ctx, QWidget* owner, const PatternModel& model, int currentThread);
    ~SelPat() override;

    QListWidget* cPat = nullptr;
    std::array<QLabel*, 4> cLgd{};
    std::array<QLabel*, 3> cPrv{};  // 0, 1 the swatch strips; 2 the preview
    std::array<QListWidget*, 2> cFls{};
    std::array<QPushButton*, 2> cBtn{};

    const FillSettings& Settings() const;
    // The preview as last drawn.
    const QImage& Preview() const { return preview_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* DefaultButton() const override { return cBtn[0]; }
    void Quit() override;

private:
    void OnPattern(int row);
    void OnColour(int list, int row);
    void DrawPreview();
    void Close(bool select);
    void EndSwatches();

    std::array<SwatchList, 2> swatches_;
    QImage preview_;
    bool updating_ = true;  // UpdatingControls
    bool loading_ = true;
};

}  // namespace bw
