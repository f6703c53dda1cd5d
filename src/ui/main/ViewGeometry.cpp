/*
 * Computes the main view's layout and drawing pieces as plain arithmetic: lengths are worked in
 * twips from the caller's twips per pixel, and TwipsToPx rounds them to pixels. LayoutView takes
 * the display scale as the smaller of the fit to the available area and the zoom step, then
 * centres the framed picture. The other functions place frame tiles, stitch grid lines, the
 * magnifier square, palette rows and progress widths from the sizes the caller passes in.
 */
#include "ui/main/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace bw {
namespace {

// In the default rounding mode std::nearbyint rounds halves to even: 2.5 gives 2, and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

int TwipsToPx(double twips, double twipsPerPixel) { return Round(twips / twipsPerPixel); }

ViewLayout LayoutView(const ViewLayoutInput& in) {
    ViewLayout out;
    const double tx = in.twipsPerPixelX, ty = in.twipsPerPixelY;
    const double cw = in.clientWidth * tx, ch = in.clientHeight * ty;
    out.top = in.selectionTool ? 600 : 300;
    // For example, a 1000 px client at 15 tw/px with the magnifier gives 15000 - 600 - 3300 =
    // 11100 tw.
    out.availableWidth = cw - 600 - ((in.magnifier || in.converted) ? 3300 : 0);
    out.availableHeight = ch - out.top - 300;
    out.columnLeft = TwipsToPx(cw - 3000 - 300, tx);
    out.glassTop = TwipsToPx(out.top, ty);
    out.panelTop = TwipsToPx(out.top + (in.magnifier ? 3300 : 0), ty);
    // Without a picture only the margins and column positions are set; fit, scale and the view
    // keep their defaults.
    if (in.pictureWidth <= 0 || in.pictureHeight <= 0) return out;

    out.marginLeft = in.converted ? FrameMarginX : 0;
    out.marginTop = in.converted ? FrameMarginY : 0;
    const double fw = 2 * out.marginLeft * tx, fh = 2 * out.marginTop * ty;
    const double pw = in.pictureWidth * tx, ph = in.pictureHeight * ty;
    // fit is the tighter of the two ratios: 11100 x 9000 tw available for a 400 x 300 px picture
    // (6000 x 4500 tw) gives min(2.0, 1.85) = 1.85.
    out.fit = static_cast<float>(std::min((out.availableHeight - fh) / ph, (out.availableWidth - fw) / pw));
    static constexpr float zooms[] = {0, 1.0f, 1.5f, 2.0f};
    // Zoom 1..3 picks 100%, 150% or 200%; any other value, 0 included, uses fit, and the min keeps
    // a zoom from exceeding fit, so 200% in that example shows at 1.85.
    const float zoom = in.zoom >= 1 && in.zoom <= 3 ? zooms[in.zoom] : out.fit;
    out.displayScale = std::min(out.fit, zoom);

    const double vw = pw * out.displayScale + fw, vh = ph * out.displayScale + fh;
    // The 300 tw offset is the left half of the 600 tw taken off the width.
    const double left = (out.availableWidth - vw) * 0.5 + 300, top = (out.availableHeight - vh) * 0.5 + out.top;
    // A window too small for any picture still gets a view of one pixel.
    out.view =
        QRect(TwipsToPx(left, tx), TwipsToPx(top, ty), std::max(1, TwipsToPx(vw, tx)), std::max(1, TwipsToPx(vh, ty)));
    // The picture sits inside the frame margins; in a view too small for them its size clamps to
    // 0.
    out.picture = QRect(out.marginLeft, out.marginTop, std::max(0, out.view.width() - 2 * out.marginLeft),
                        std::max(0, out.view.height() - 2 * out.marginTop));
    return out;
}

std::vector<FramePiece> FramePieces(int innerWidth, int innerHeight) {
    std::vector<FramePiece> pieces;
    const QRect top(26, 0, 100, 35), bottom(26, 135, 100, 35), left(0, 35, 26, 100), right(125, 26, 26, 100);
    // x runs up to innerWidth inclusive, so 250 px gives edge pieces at 0, 100 and 200, the last
    // reaching past the view.
    for (int x = 0; x <= innerWidth; x += 100) {
        pieces.push_back({{x, 0}, top});
        pieces.push_back({{x, innerHeight - 35}, bottom});
    }
    for (int y = 0; y <= innerHeight; y += 100) {
        pieces.push_back({{0, y}, left});
        pieces.push_back({{innerWidth - 26, y}, right});
    }
    // The corners go last, so they are drawn over the ends of the edge pieces.
    pieces.push_back({{0, 0}, QRect(0, 0, 26, 35)});
    pieces.push_back({{innerWidth - 26, 0}, QRect(125, 0, 26, 35)});
    pieces.push_back({{0, innerHeight - 35}, QRect(0, 135, 26, 35)});
    pieces.push_back({{innerWidth - 26, innerHeight - 35}, QRect(125, 135, 26, 35)});
    return pieces;
}

int FrameAt(double x, double y, double width, double height) {
    if (width <= 0 || height <= 0) return 0;
    // Six equal columns and two rows: x = 130 in a width of 300 gives floor(2.6) = 2, and a point
    // on the right or bottom edge is clamped into the last cell.
    const int column = std::clamp(static_cast<int>(std::floor(x * 6 / width)), 0, 5);
    const int row = std::clamp(static_cast<int>(std::floor(y * 2 / height)), 0, 1);
    return column + 6 * row;
}

std::vector<GridLine> StitchGridLines(int innerWidth, int innerHeight, int stitchesWide, int stitchesHigh) {
    std::vector<GridLine> lines;
    if (stitchesWide <= 0 || stitchesHigh <= 0) return lines;
    const int lm = FrameMarginX, tm = FrameMarginY;
    auto direction = [&](bool vertical, int count, int span, int margin, int otherMargin, int otherSpan) {
        // For a 400 px inner width, margin 26 and 100 stitches, the spacing is 348 / 100 = 3.48
        // px, so single lines are drawn.
        const float spacing = static_cast<float>(span - 2 * margin) / static_cast<float>(count);
        const int length = otherSpan - 2 * otherMargin + 1;
        if (spacing > 3)
            for (int i = 0; i <= count; ++i)
                if (i % 10 != 0) lines.push_back({vertical, false, Round(i * spacing + margin), otherMargin, length});
        // The tenth lines come after the single ones and are drawn over them; i runs to count, so
        // with 100 stitches i = 100 closes the grid at the far margin.
        if (spacing > 0.3f)
            for (int i = 0; i <= count; i += 10)
                lines.push_back({vertical, true, Round(i * spacing + margin), otherMargin, length});
    };
    direction(true, stitchesWide, innerWidth, lm, tm, innerHeight);
    direction(false, stitchesHigh, innerHeight, tm, lm, innerWidth);
    return lines;
}

// The span shrinks as magnification grows: MagnifyX 1 gives 100, 3 gives 50 and 9 gives 20; values
// outside 1..9 are clamped.
int MagnifierSpan(int magnifyX) { return Round(200.0 / (std::clamp(magnifyX, 1, 9) + 1)); }

QPoint MagnifierOrigin(float x, float y, int magnifyX) {
    // Half the span centres the square on the pointer: a span of 50 gives half 25, so a pointer at
    // (100, 80) gives (75, 55).
    const int half = Round(MagnifierSpan(magnifyX) / 2.0);
    return {Round(x - half), Round(y - half)};
}

int PaletteRows(int threads, double clientHeightTw, double panelTopTw, double chooserHeightTw) {
    // Each row takes 195 tw below the panel top, after 660 tw and the chooser's height are taken
    // off; negative room gives 0.
    const int room = static_cast<int>(std::floor((clientHeightTw - panelTopTw - 600 - 60 - chooserHeightTw) / 195));
    return std::max(0, std::min(threads, room));
}

int ProgressWidth(float fraction, int gradientWidth) {
    // Fractions above 1 fill the bar; negative ones give 0.
    return std::max(0, Round(std::min(1.0f, fraction) * static_cast<float>(gradientWidth)));
}

bool AdvanceProgress(float& lastWidth, float fraction, int gradientWidth, int& width) {
    width = ProgressWidth(fraction, gradientWidth);
    // Widths are whole pixels, so the float comparison is exact and skips redraws while the
    // rounded width stays the same.
    if (static_cast<float>(width) == lastWidth) return false;
    lastWidth = static_cast<float>(width);
    return true;
}

}  // namespace bw
