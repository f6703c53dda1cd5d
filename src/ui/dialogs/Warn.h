// The message dialog: one text and one, two or three buttons (OK; Yes / No; Yes / No / Cancel),
// sized to its text in twips and centred on its owner.
#pragma once

#include <QDialog>
#include <array>

#include "model/text/Messages.h"
#include "ui/common/Shell.h"

class QLabel;
class QPushButton;

namespace bw {

class Warn : public QDialog {
    Q_OBJECT
public:
    Warn(AppContext& ctx, QWidget* owner, const WarnText& text);

    QLabel* cLgd;
    std::array<QPushButton*, 3> cBtn;

    WarnMode Mode() const { return mode_; }

    // Runs the message without blocking its owner's window for the window system, so that a
    // close request on that window still reaches it (which then waits for the answer). Input
    // to every other window is held back here instead, and the message keeps the focus.
    int ExecBesideOwner();
    // Whether such a message is open.
    static bool AnyOpenBesideOwner();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;
    void reject() override;

private:
    void OnButton(int index);
    int Px(double twips) const;

    AppContext& ctx_;
    WarnMode mode_;
};

}  // namespace bw
