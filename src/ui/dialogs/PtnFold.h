// The Fold rare threads dialog: K typed in a box (1..100), and the list of the threads that a
// fold with K would remove, each with its stitches and the thread that takes them. Apply gives K
// (0 after Quit); it is off while no thread would go. The K used last is kept in the settings.
#pragma once

#include <array>

#include "model/work/Operations.h"
#include "ui/dialogs/DialogBase.h"

class QLabel;
class QListWidget;
class QSpinBox;

namespace bw {

class PtnFold : public ConvertDialog {
    Q_OBJECT
public:
    PtnFold(AppContext& ctx, QWidget* owner, const PatternModel& model);

    // 0 before the box, 1 after it, 2 the number of threads that go.
    std::array<QLabel*, 3> cLgd{};
    QSpinBox* cNum = nullptr;
    QListWidget* cLst = nullptr;  // the threads that go
    std::array<QPushButton*, 2> cBtn{};

    // K at Apply, 0 after Quit (the dialog's result too).
    int MinStitches() const { return result(); }
    const std::vector<FoldedThread>& Going() const { return going_; }

protected:
    QPushButton* DefaultButton() const override;
    void Quit() override;

private:
    void OnChange();

    const PatternModel& model_;
    std::vector<FoldedThread> going_;
};

}  // namespace bw
