// The arithmetic of the main window's view: where the view goes and how large the picture is
// shown for the window size and the zoom mode, the pieces of the frame, the stitch grid lines,
// the magnifier's source square, the frame chooser and the progress bar's width. Lengths are
// worked out in twips as the window layout is, then converted to pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace bw {

// Twips to whole pixels (nearest, halves to even).
int TwipsToPx(double twips, double twipsPerPixel);

inline constexpr int FrameTileWidth = 152;
inline constexpr int FrameTileHeight = 170;
inline constexpr int FrameCount = 12;
inline constexpr int FrameMarginX = 26;  // frame width at the left and right, px
inline constexpr int FrameMarginY = 35;  // frame height at the top and bottom, px

struct ViewLayoutInput {
    int clientWidth = 0, clientHeight = 0;  // px
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    bool selectionTool = false;  // a selection panel is docked at the top
    bool magnifier = false;
    bool converted = false;
    int pictureWidth = 0, pictureHeight = 0;  // px of the working picture
    int zoom = 0;                             // 0 Extents, 1 100%, 2 150%, 3 200%
};

struct ViewLayout {
    double top = 300;                   // t0: top margin, tw
    double availableWidth = 0;          // aw, tw
    double availableHeight = 0;         // ah, tw
    float fit = 0;                      // scale that fills the available area
    float displayScale = 0;             // DisplayScale
    QRect view;                         // the view in the client area, px
    int marginLeft = 0, marginTop = 0;  // frame margins inside the view, px
    QRect picture;                      // where the picture is stretched, in view px
    int glassTop = 0;                   // px
    int panelTop = 0;                   // palette panel, px
    int columnLeft = 0;                 // right-hand column (glass, palette panel), px
};

ViewLayout LayoutView(const ViewLayoutInput& in);

// One piece of the frame: the tile's `source` rectangle drawn with its top-left at `at`.
struct FramePiece {
    QPoint at;
    QRect source;
};
// Edges every 100 px while they start inside the view, then the four corners; pieces reaching
// past the view are clipped by the caller.
std::vector<FramePiece> FramePieces(int innerWidth, int innerHeight);

// The frame under (x, y) in a chooser of `width` x `height` showing six frames in each of two
// rows; 0..11.
int FrameAt(double x, double y, double width, double height);

struct GridLine {
    bool vertical = true;
    bool tenth = false;  // every tenth line is black, the others grey
    int pos = 0;         // x of a vertical line, y of a horizontal one
    int start = 0;       // y where a vertical line starts, x for a horizontal one
    int length = 0;      // pixels, the start included
};
// The stitch grid of a converted pattern of `stitchesWide` x `stitchesHigh` in a framed view of
// the given inner size, in drawing order: single lines only above 3 px per stitch, tenth lines
// down to 0.3 px per stitch and over the single ones.
std::vector<GridLine> StitchGridLines(int innerWidth, int innerHeight, int stitchesWide, int stitchesHigh);

// The side of the view square the magnifier enlarges onto its 200 x 200 px (MagnifyX 1..9), and
// the square's top-left corner for the pointer at (x, y).
int MagnifierSpan(int magnifyX);
QPoint MagnifierOrigin(float x, float y, int magnifyX);

// Thread rows the palette panel has room for (never negative).
int PaletteRows(int threads, double clientHeightTw, double panelTopTw, double chooserHeightTw);

// The progress bar's width in whole px for a fraction of the gradient's width, and whether the
// bar must be drawn again: only when that width differs from `lastWidth`, which is updated.
int ProgressWidth(float fraction, int gradientWidth);
bool AdvanceProgress(float& lastWidth, float fraction, int gradientWidth, int& width);

}  // namespace bw
