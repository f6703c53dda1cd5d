// The pattern information dialog: title, author, rights notice, web site and notes. A "Default"
// box beside author, rights notice and web site keeps the field's text as the default that
// later patterns receive, and locks the field while ticked. The button stores the fields;
// Escape (or closing the window) throws away what was typed and the defaults set meanwhile.
#pragma once

#include <array>

#include "ui/dialogs/DialogBase.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace bw {

class SetInfo : public ConvertDialog {
    Q_OBJECT
public:
    SetInfo(AppContext& ctx, QWidget* owner);

    std::array<QLabel*, 8> cLgd{};
    std::array<QLineEdit*, 4> cTxt{};  // 0 title, 1 author, 2 rights notice, 3 web site
    QPlainTextEdit* cNotes = nullptr;  // cTxt(4)
    std::array<QCheckBox*, 4> cOpt{};  // 1..3
    QPushButton* cBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* DefaultButton() const override { return cBtn; }
    void Quit() override;
    void reject() override;

private:
    // Field i (1..3) enabled exactly when its box is not ticked; its label grey when locked.
    void ShowLock(int i);
    void OnDefaultClicked(int i);
    void OnTyped();

    bool updating_ = true;  // UpdatingControls
    // What Escape gives back: the saved flag and the defaults as the dialog found them.
    bool savedBefore_ = true;
    std::array<QString, 3> defaultsBefore_;
};

}  // namespace bw
