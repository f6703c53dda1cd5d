// The size dialog: a slider for the percentage of the picture's size, the new size and the
// finished size on eight fabric counts. Returns the percentage on Apply, 0 on Quit.
#pragma once

#include <array>

#include "model/convert/PatternSize.h"
#include "ui/dialogs/DialogBase.h"

class QLabel;
class QScrollBar;

namespace bw {

class PtnSize : public ConvertDialog {
    Q_OBJECT
public:
    PtnSize(AppContext& ctx, QWidget* owner, int pictureWidth, int pictureHeight);

    std::array<QLabel*, 2> cLgd{};
    QScrollBar* cSld = nullptr;
    std::array<QPushButton*, 2> cBtn{};

    const SizeLimits& Limits() const { return limits_; }
    // The percentage chosen with Apply, 0 after Quit (the dialog's result too).
    int Percent() const { return result(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    QPushButton* DefaultButton() const override;
    void Quit() override;

private:
    void OnChange();
    // Places the controls for a client area `width` twips wide.
    void Layout(double width);

    int w_, h_;
    SizeLimits limits_;
    double sliderLeft_ = 150;
};

}  // namespace bw
