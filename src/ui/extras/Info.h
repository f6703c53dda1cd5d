// The About box: the logo, a small animation, the program's name, version and a few lines, the
// maker's web site, the update check at start-up and the buttons Check for updates, Help and
// Quit.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "ui/common/Shell.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace bw {

class Info : public QDialog {
    Q_OBJECT
public:
    // What a button of the box asks the Help menu for.
    enum Result { Quit = 0, Help = -1, CheckForUpdates = -2 };

    // `openWebSite` runs when the web link is clicked (the box then closes as Quit does).
    Info(AppContext& ctx, QWidget* owner, std::function<void()> openWebSite);

    Result Requested() const { return result_; }
    // The frame of the animation shown (1..17), 0 before the box was activated.
    int Frame() const { return frame_; }
    // How long frame f (1..17) stays, in milliseconds.
    static int FrameTime(int f);

    QLabel* cLog = nullptr;   // the logo
    QLabel* cLog2 = nullptr;  // the animation window, holding the strip
    std::array<QLabel*, 2> Msg{};
    QCheckBox* cOpt0 = nullptr;
    QLabel* eOpt0 = nullptr;
    std::array<QPushButton*, 3> cBtn{};
    QTimer* cTim = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    int Px(double twips) const;
    int Py(double twips) const;
    void Place(QWidget* control, double left, double top, double width, double height) const;
    void ShowFrame(int f);
    void Tick();
    void OnButton(Result result);

    AppContext& ctx_;
    std::function<void()> openWebSite_;
    QLabel* strip_ = nullptr;
    Result result_ = Quit;
    int frame_ = 0;
    bool activated_ = false;
};

}  // namespace bw
