// The colour reduction dialog: the picture's colour count, a slider and a number box for the
// target number of colours (3..255), the three choices: grey shades, removal of isolated single
// and double stitches, and beside them a preview of the picture reduced to that number, computed
// in the background on a copy at the preview's size. It starts at the number used last (kept in
// the configuration). Its result is the target (0 after Quit) with the flags.
#pragma once

#include <array>

#include "image/PixelBuffer.h"
#include "ui/dialogs/DialogBase.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QSpinBox;

namespace bw {

class ReductionPreview;

class PtnColors : public ConvertDialog {
    Q_OBJECT
public:
    // `colourCount` is CountColours of `picture` (256: more than 255).
    PtnColors(AppContext& ctx, QWidget* owner, int colourCount, const PixelBuffer& picture = {});
    ~PtnColors() override;

    std::array<QLabel*, 2> cLgd{};
    QScrollBar* cSld = nullptr;
    std::array<QCheckBox*, 3> cOpt{};
    std::array<QLabel*, 3> eOpt{};
    std::array<QPushButton*, 2> cBtn{};
    QSpinBox* cNum = nullptr;   // the number, beside the slider
    QLabel* cPrv = nullptr;     // the preview
    QLabel* cPrvLgd = nullptr;  // its title, or what it waits for

    // The number the shown preview was reduced to; 0 while none is shown.
    int PreviewTarget() const { return previewTarget_; }
    // True while the preview is being computed.
    bool PreviewBusy() const;

    int Target() const { return target_; }  // 0 after Quit
    bool Grey() const { return grey_; }
    int RemovalFlags() const { return flags_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* DefaultButton() const override;
    void Quit() override;

private:
    void OnChange();
    void Apply();
    void AskPreview();
    void ShowPreview(int target, bool grey, const PixelBuffer& picture);

    int maximum_ = 0;
    int target_ = 0;
    bool grey_ = false;
    int flags_ = 0;
    int previewTarget_ = 0;
    ReductionPreview* preview_ = nullptr;
};

}  // namespace bw
