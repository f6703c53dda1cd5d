// What the three conversion dialogs share: fixed size in twips, no close box, centred on the
// owner, sound 2 and the pointer on the default button when activated, and the button frame
// (sound 1, SkipNextActivation, hide).
#pragma once

#include <QDialog>
#include <array>
#include <initializer_list>

#include "ui/common/Shell.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace bw {

// The percentage and colour sliders: a horizontal scroll bar that takes the focus and moves with
// the arrow keys, Page Up/Down and Home/End, and draws a focus frame, which the style leaves out
// for scroll bars.
QScrollBar* MakeSlider(QWidget* parent);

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
    // Enter presses Apply from the slider and the boxes; a focused button takes Enter itself,
    // so the Quit button that has the focus when the dialog opens quits. The tab order follows
    // the layout: `controls` in order, then Apply, then Quit.
    void SetKeyboardOrder(std::initializer_list<QWidget*> controls);
    // The two buttons every conversion dialog has: cBtn(0) (tag 4001) and cBtn(1) (tag 4005).
    std::array<QPushButton*, 2> MakeButtons();
    // The button pressed: sound 1, SkipNextActivation, then the dialog closes with `result`.
    void Finish(int result);
    virtual QPushButton* DefaultButton() const = 0;
    virtual void Quit() = 0;

    AppContext& ctx_;

private:
    std::array<QPushButton*, 2> buttons_{};
};

}  // namespace bw
