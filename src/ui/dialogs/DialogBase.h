// What the three conversion dialogs share: fixed size in twips, no close box, centred on the
// owner, sound 2 and the pointer on the default button when activated, and the button frame
// (sound 1, SkipNextActivation, hide).
#pragma once

#include <QDialog>
#include <array>

#include "ui/common/Shell.h"

class QLabel;
class QPushButton;

namespace bw {

class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    ConvertDialog(AppContext& ctx, QWidget* owner, const QString& name);

    int Px(double twips) const;
    int Py(double twips) const;
    // Sets the client area in twips and centres the dialog on its owner.
    void SetClientTwips(double width, double height);
    double ClientWidthTwips() const;
    // Places a control by twips.
    void Place(QWidget* control, double left, double top, double width, double height) const;
    // Sizes a label to its text and centres it horizontally in the client area, `top` twips down.
    void Centre(QLabel* label, double top);

protected:
    void changeEvent(QEvent* event) override;
    // Escape is the Quit button.
    void reject() override;
    // The two buttons every conversion dialog has: cBtn(0) (tag 4001) and cBtn(1) (tag 4005).
    std::array<QPushButton*, 2> MakeButtons();
    // The button pressed: sound 1, SkipNextActivation, then the dialog closes with `result`.
    void Finish(int result);
    virtual QPushButton* DefaultButton() const = 0;
    virtual void Quit() = 0;

    AppContext& ctx_;
};

}  // namespace bw
