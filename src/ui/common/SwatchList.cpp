/*
 * Paints the swatch column image for a thread list and provides two small pieces of layout
 * arithmetic. UpdateSwatchColumn compares the list's top row with SwatchColumn::topRow, the row it
 * last drew. It then does nothing, clears the image, shifts it by one pitch and paints a single
 * row, or repaints every visible row. Each path records topRow and drawn for the next call.
 * KeepRowInViewTop and TabStopDialogUnits are pure calculations on rows and widths.
 */
#include "ui/common/SwatchList.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "image/ColourSpace.h"
#include "ui/main/ViewGeometry.h"

namespace bw {
namespace {

// A window colour holds red in the low byte, then green, then blue.
QColor FromWindowColour(WindowColour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

std::optional<SwatchDraw> UpdateSwatchColumn(SwatchColumn& column, int slot, int top, int count, int rows,
                                             const std::function<long long(int)>& colourOf, const SwatchPaint& paint) {
    const double tx = paint.twipsPerPixelX, ty = paint.twipsPerPixelY;
    // A changed surface size rebuilds the image, and the resized flag forces a full redraw further
    // down.
    const bool resized = column.image.size() != paint.surfaceSize;
    if (resized) {
        column.image = QImage(paint.surfaceSize, QImage::Format_RGB32);
        column.image.fill(paint.background);
        column.drawn = false;
    }
    top = std::max(0, top);
    if (count <= 0) {
        // An emptied list takes its swatches with it.
        const bool wasDrawn = column.drawn;
        column.drawn = false;
        column.topRow = top;
        // For an empty list, a full draw with the empty range 0..-1 is reported only when swatches
        // were on the image or the image was just rebuilt. The cleared picture is therefore shown
        // once, not on every tick.
        if (!wasDrawn && !resized) return std::nullopt;
        column.image.fill(paint.background);
        return SwatchDraw{true, 0, -1};
    }
    if (top == column.topRow && !resized) return std::nullopt;
    // The image is null when the surface has no size; only the top row is recorded then.
    if (column.image.isNull()) {
        column.topRow = top;
        return std::nullopt;
    }

    const int saved = column.topRow;
    const int d = saved - top;
    // The pitch in pixels is never below 1; 195 twips at 15 twips per pixel gives 13 px.
    const int pitch = std::max(1, static_cast<int>(std::floor(SwatchPitchTw / ty)));
    const int swatchWidth = TwipsToPx(SwatchWidthTw, tx);
    // The last row is limited by both the visible rows and the items left. For example, with 10
    // rows, 12 items and top 5, rows 0..6 are drawn.
    const int lastRow = std::min(rows - 1, count - top - 1);
    SwatchDraw draw;
    QPainter p(&column.image);
    // d is the previous top minus the new top. A full redraw happens when there is no previous
    // top, for slot 1, after a jump of more than one row, or after a resize.
    if (saved < 0 || slot == 1 || (d != 1 && d != -1) || resized) {
        column.image.fill(paint.background);
        draw = {true, 0, lastRow};
    } else if (d == -1) {
        const QImage band = column.image.copy(0, pitch, swatchWidth, column.image.height() - pitch);
        p.drawImage(0, 0, band);
        draw = {false, lastRow, lastRow};
    } else {
        const QImage band = column.image.copy(0, 0, swatchWidth, column.image.height() - pitch);
        p.drawImage(0, pitch, band);
        draw = {false, 0, 0};
    }

    // The lines sit a third and two thirds down the swatch.
    const double t = (SwatchPitchTw - 45) * 0.333;
    for (int i = draw.first; i <= draw.last; ++i) {
        const long long c = colourOf(top + i);
        const double y0 = i * double(SwatchPitchTw);
        const QRect box(0, TwipsToPx(y0, ty), swatchWidth, TwipsToPx(y0 + SwatchHeightTw, ty) - TwipsToPx(y0, ty));
        // On a partial draw the row still holds shifted pixels, so its box is cleared first.
        if (!draw.full) p.fillRect(box, paint.background);
        if (c < 0) continue;  // a row without colour shows no swatch
        const auto colour = static_cast<WindowColour>(c & 0xFFFFFF);
        if (paint.realistic) {
            const QImage swatch = paint.realistic(colour);
            // A null realistic picture falls back to the flat swatch with lines.
            if (!swatch.isNull()) {
                p.drawImage(QPoint(0, i * pitch), swatch, QRect(0, 0, swatchWidth, pitch));
                continue;
            }
        }
        p.fillRect(box, FromWindowColour(colour));
        p.setPen(FromWindowColour(DarkenWindowColour(colour)));
        const int x0 = TwipsToPx(15, tx), x1 = swatchWidth - 1;
        for (double ly : {y0 + 30 + t - 15, y0 + 30 + 2 * t - 15}) {
            const int y = TwipsToPx(ly, ty);
            p.drawLine(x0, y, x1, y);
        }
    }
    p.end();
    column.drawn = true;
    column.topRow = top;
    return draw;
}

// Example with 5 rows fitting and 20 items: selecting row 4 at top 0 gives top 1, and selecting
// row 3 at top 3 gives top 2. Top + 1 is capped at count minus fitRows so the last page stays
// full.
int KeepRowInViewTop(int selected, int top, int count, int fitRows) {
    // With room for a single row, scrolling would hide the selection itself.
    if (selected < 0 || selected >= count || fitRows < 2) return top;
    if (selected == top + fitRows - 1 && selected >= fitRows - 1)
        return std::min(top + 1, std::max(0, count - fitRows));
    if (selected == top && top > 0) return top - 1;
    return top;
}

int TabStopDialogUnits(double keyWidth, double spaceWidth) {
    // A non-positive space width is treated as 1 to avoid dividing by zero.
    if (spaceWidth <= 0) spaceWidth = 1;
    const int n = static_cast<int>(std::floor(keyWidth / spaceWidth + 0.5));
    // n is the key width in spaces, rounded to the nearest whole number. For example, a key width
    // of 30 with a space width of 3 gives n = 10, then floor(2.5 + 1.5) = 4, which yields 32
    // dialog units.
    return 8 * static_cast<int>(std::floor(n / 4.0 + 1.5));
}

}  // namespace bw
