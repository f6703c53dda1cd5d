// The window texture painted as a window's background, the average colour taken from it and the
// colours of the controls that follow from them. Pure picture work over QImage; the windows
// (ui/common/Look.h) keep the results.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "model/look/TextureDescription.h"

namespace bw {

// The part of a tw x th texture that method 1 stretches onto a window of inner size w x h: at
// the top left corner, with the window's proportions.
QRect CutOutSource(int tw, int th, int w, int h);

// The background of a window of inner size `size` painted with `texture` by `method`; `plain`
// shows where the texture does not reach (all of it when the texture is null).
QImage PaintBackground(const QImage& texture, PaintMethod method, QSize size, QColor plain);

// The average colour of the 8 x 8 pixels at the top left of `background`, each pixel weighing
// twice the one before it (running halves, rounded halves to even); pixels outside the picture
// count as `plain`.
QColor TextureAverage(const QImage& background, QColor plain);

// 0.222 R + 0.707 G + 0.071 B, rounded.
int Luma(QColor c);

// The colours of a window's controls.
struct LookColours {
    QColor background, text, grey;
    // False: the controls keep the system's own colour of their kind.
    bool setBackground = false, setText = false;
};

struct LookInputs {
    QColor average;  // the texture average colour
    bool inColour = false;
    TextureDescription description;
    QColor systemBackground, systemText, systemGrey;
};

LookColours ComputeWindowColours(const LookInputs& in);

// A window colour (0x00BBGGRR) as a QColor.
QColor FromWindowValue(std::uint32_t c);

}  // namespace bw
