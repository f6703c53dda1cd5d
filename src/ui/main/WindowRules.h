// The main window's own rules: the fade in and out through the opacity steps of the periodic
// timer, and the snapping of its position to the edges of the desktop work area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace bw {

class Fader {
public:
    enum State { Idle, FadingIn, FadingOut };

    // A start value other than 0 becomes the opacity; then one step up unless already opaque.
    void FadeIn(int start);
    void FadeOut();
    // Called on every timer tick.
    void Step();

    int Opacity() const { return opacity_; }
    // The opacity to show, 0..255, as applied by the last step.
    int Applied() const { return applied_; }
    State Current() const { return state_; }

private:
    int opacity_ = 90;
    int applied_ = 90;
    State state_ = Idle;
};

// The position a window of size `size` gets when proposed at `proposed` inside `workArea`
// (pixels): within 8 pixels of the left or right edge it snaps to it, then it is kept inside;
// the same for top and bottom. The size never changes.
QPoint SnapToWorkArea(QPoint proposed, QSize size, const QRect& workArea);

// The window's place before any was saved: about two thirds of the work area each way, never
// below the design size nor beyond the work area, centred in it. Any unit (twips here).
QRect FirstWindowGeometry(QSize design, const QRect& workArea);

}  // namespace bw
