// The colour reduction dialog: the picture's colour count, a slider for the target number of
// colours (3..255) and the three choices: grey shades, removal of isolated single and double
// stitches. Its result is the target (0 after Quit) with the flags.
#pragma once

#include <array>

#include "ui/dialogs/DialogBase.h"

class QCheckBox;
class QLabel;
class QScrollBar;

namespace bw {

class PtnColors : public ConvertDialog {
    Q_OBJECT
public:
    // `colourCount` is CountColours of the picture (256: more than 255).
    PtnColors(AppContext& ctx, QWidget* owner, int colourCount);

    std::array<QLabel*, 2> cLgd{};
    QScrollBar* cSld = nullptr;
    std::array<QCheckBox*, 3> cOpt{};
    std::array<QLabel*, 3> eOpt{};
    std::array<QPushButton*, 2> cBtn{};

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

    int maximum_ = 0;
    int target_ = 0;
    bool grey_ = false;
    int flags_ = 0;
};

}  // namespace bw
