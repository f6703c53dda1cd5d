/*
 * Keeps the main window's fade and placement rules as plain state and arithmetic. Fader moves its
 * opacity by 15 per step: FadeIn or FadeOut starts a direction, and Step, called on each timer
 * tick, repeats it until the opacity reaches 256 or falls below 90. SnapToWorkArea and
 * FirstWindowGeometry place the window from a work-area rectangle.
 */
#include "ui/main/WindowRules.h"

#include <algorithm>
#include <cstdlib>

namespace bw {

void Fader::FadeIn(int start) {
    // Starting at 90, applied runs 90, 105, ..., 255 and opacity ends at 270, where Step stops
    // calling this.
    if (start != 0) opacity_ = start;
    if (opacity_ >= 256) {
        state_ = Idle;
        return;
    }
    state_ = FadingIn;
    applied_ = opacity_;
    opacity_ += 15;
}

void Fader::FadeOut() {
    if (opacity_ >= 256) {
        // An opacity past 255 is brought back to 255, so applied runs 255, 240, ... down to 90
        // before Step stops at 75.
        opacity_ = 255;
    } else if (opacity_ < 90) {
        state_ = Idle;
        return;
    }
    state_ = FadingOut;
    applied_ = opacity_;
    opacity_ -= 15;
}

void Fader::Step() {
    if (state_ == FadingIn && opacity_ < 256) FadeIn(0);
    else if (state_ == FadingOut && opacity_ >= 90) FadeOut();
}

namespace {

int SnapAxis(int pos, int extent, int low, int high) {
    // For example, with low 0, high 1000 and extent 300: pos 5 gives 0, pos 695 snaps to 700, and
    // pos 900 is pulled back to 700.
    if (std::abs(pos - low) <= 8) pos = low;
    else if (std::abs(pos + extent - high) <= 8) pos = high - extent;
    if (pos < 0) pos = 0;
    if (pos + extent > high) pos = high - extent;
    return pos;
}

}  // namespace

QPoint SnapToWorkArea(QPoint proposed, QSize size, const QRect& workArea) {
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    return {SnapAxis(proposed.x(), size.width(), workArea.x(), right),
            SnapAxis(proposed.y(), size.height(), workArea.y(), bottom)};
}

QRect FirstWindowGeometry(QSize design, const QRect& workArea) {
    const auto side = [](int designSide, int areaSide) {
        // Two thirds of the area, raised to the design size, capped at the larger of design and
        // area, and never below 1: an area of 1200 with a design of 600 gives 800.
        return std::max(1, std::min(std::max(designSide, areaSide * 2 / 3), std::max(designSide, areaSide)));
    };
    const int w = side(design.width(), workArea.width()), h = side(design.height(), workArea.height());
    return QRect(workArea.x() + (workArea.width() - w) / 2, workArea.y() + (workArea.height() - h) / 2, w, h);
}

}  // namespace bw
