// The size dialog: a slider for the percentage of the picture's size, the width and the height
// in stitches (linked by the picture's proportions) and the finished size on a chosen fabric
// count in cm or inches, each of which can be typed; the slider and the boxes follow each other.
// Below them the new size and the finished size on eight fabric counts. Apply gives the exact
// size shown (Size()); a size that cannot be made is told beside the boxes and Apply is off.
#pragma once

#include <array>

#include "model/convert/PatternSize.h"
#include "ui/dialogs/DialogBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace bw {

class PtnSize : public ConvertDialog {
    Q_OBJECT
public:
    PtnSize(AppContext& ctx, QWidget* owner, int pictureWidth, int pictureHeight);

    std::array<QLabel*, 2> cLgd{};
    QScrollBar* cSld = nullptr;
    std::array<QPushButton*, 2> cBtn{};
    // The typed size: 0 width and 1 height in stitches, 2 and 3 the finished width and height.
    std::array<QLineEdit*, 4> cTxt{};
    // 0 the unit of the finished size (cm, in), 1 the fabric count.
    std::array<QComboBox*, 2> cCmb{};
    // Labels of the boxes: 0 width, 1 height, 2 "stitches", 3 finished size, 4 "x".
    std::array<QLabel*, 5> eTxt{};
    QLabel* cWhy = nullptr;  // why the size typed cannot be made

    const SizeLimits& Limits() const { return limits_; }
    // The percentage of the slider at Apply, 0 after Quit (the dialog's result too).
    int Percent() const { return result(); }
    // The size Apply makes.
    NewSize Size() const { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QPushButton* DefaultButton() const override;
    void Quit() override;

private:
    void OnChange();
    // A box typed in: 0 width, 1 height, 2 finished width, 3 finished height.
    void OnTyped(int box);
    // The fabric count or the unit chosen.
    void OnFabric();
    // Shows `choice` in the boxes (all but `typed`), the lines below and the reason.
    void Show(const SizeChoice& choice, int typed);
    void ShowFinished(int typed);
    int FabricCount() const;
    bool Centimetres() const;
    // Places the controls for a client area `width` twips wide.
    void Layout(double width);

    int w_, h_;
    SizeLimits limits_;
    NewSize size_;
    bool sizeOk_ = true;
    double sliderLeft_ = 150;
};

}  // namespace bw
