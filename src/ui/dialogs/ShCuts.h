// The mouse shortcut dialog: one list per modifier-and-button combination, each
// offering the commands a click on the picture can run. A choice goes into the settings' table
// at once; there is no cancel.
#pragma once

#include <array>

#include "ui/dialogs/DialogBase.h"

class QComboBox;
class QLabel;

namespace bw {

class ShCuts : public ConvertDialog {
    Q_OBJECT
public:
    ShCuts(AppContext& ctx, QWidget* owner);

    std::array<QLabel*, 6> eLgd{};
    std::array<QComboBox*, 6> cLst{};
    QPushButton* cBtn = nullptr;

protected:
    QPushButton* DefaultButton() const override { return cBtn; }
    void Quit() override { Finish(0); }
};

}  // namespace bw
