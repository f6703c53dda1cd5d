/*
 * Turns a window texture into a painted background and derives the controls' colours from it.
 * PaintBackground fills the target with the plain colour, then tiles the texture or stretches
 * either all of it or a top-left cut-out chosen by CutOutSource. Strong reductions use Qt's smooth
 * scaling, and every other stretch uses the local bilinear routine. TextureAverage reduces the
 * top-left corner of a painted background to one colour. ComputeWindowColours then picks
 * background and text from that average, the description's overrides and the system colours.
 */
#include "model/look/WindowBackground.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bw {

QRect CutOutSource(int tw, int th, int w, int h) {
    // An empty window takes the whole texture. Otherwise the cut-out keeps the texture's full side
    // along the window's longer dimension. Example: a 400 x 300 texture gives 400 x 150 for a 200
    // x 100 window (ratio 2) and 200 x 300 for a 100 x 200 window (ratio 0.5). Each side is at
    // least one pixel.
    if (w <= 0 || h <= 0) return QRect(0, 0, tw, th);
    const float a = static_cast<float>(w) / static_cast<float>(h);
    const double width = a >= 1 ? tw : tw * static_cast<double>(a);
    const double height = a >= 1 ? th / static_cast<double>(a) : th;
    return QRect(0, 0, std::max(1, static_cast<int>(std::nearbyint(width))),
                 std::max(1, static_cast<int>(std::nearbyint(height))));
}

namespace {

// Two channels of a packed pixel at once: (a × (256 − f) + b × f) / 256 on 0x00FF00FF lanes.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // Red and blue sit 16 bits apart, so each product (at most 255 × 256) and their sum stay in
    // their own 16-bit lane. f = 0 gives a and f = 256 gives b.
    const std::uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    // Green and the alpha byte are shifted down into the same two lanes, and their products land
    // back at bits 8..15 and 24..31, so the mask restores them without a shift.
    const std::uint32_t g = ((((a >> 8) & 0xFF00FF) * (256 - f) + ((b >> 8) & 0xFF00FF) * f)) & 0xFF00FF00;
    return rb | g;
}

// Stretches `source` of `from` onto the top left `target` of `to` (both 32-bit), each target
// pixel interpolated between the four source pixels around its centre.
void StretchBilinear(const QImage& from, QRect source, QImage& to, QSize target) {
    const int tw = std::min(target.width(), to.width()), th = std::min(target.height(), to.height());
    if (tw <= 0 || th <= 0 || source.isEmpty()) return;
    auto axis = [](int n, int start, int length, std::vector<int>& index, std::vector<std::uint32_t>& weight) {
        index.resize(static_cast<std::size_t>(n));
        weight.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Maps each target pixel centre to a source coordinate, clamped to the edges. Example:
            // length 2 and n 4 give 0, 0.25, 0.75 and 1.25 → 1, so the indices are 0, 0, 0, 1 with
            // weights 0, 64, 192, 0 of 256.
            const double at = std::clamp((i + 0.5) * length / n - 0.5, 0.0, length - 1.0);
            const int i0 = std::min(static_cast<int>(at), length - 1);
            index[static_cast<std::size_t>(i)] = start + i0;
            weight[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>((at - i0) * 256);
        }
    };
    std::vector<int> xs, ys;
    std::vector<std::uint32_t> fx, fy;
    axis(tw, source.x(), source.width(), xs, fx);
    axis(th, source.y(), source.height(), ys, fy);
    // A neighbour past the source's last column or row is replaced by that last one, so no pixel
    // outside the source rectangle is read.
    const int lastX = source.right(), lastY = source.bottom();
    // Rows interpolated across, kept while the following target rows fall between the same two
    // source rows (an enlarged picture uses each source row many times).
    std::vector<std::uint32_t> upper(static_cast<std::size_t>(tw)), lower(static_cast<std::size_t>(tw));
    auto across = [&](int sy, std::vector<std::uint32_t>& row) {
        // The source must hold 32 bits per pixel, since each scan line is read as 32-bit words.
        const auto* r = reinterpret_cast<const std::uint32_t*>(from.constScanLine(sy));
        for (int x = 0; x < tw; ++x) {
            const int x0 = xs[static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x)] = Lerp(r[x0], r[std::min(x0 + 1, lastX)], fx[static_cast<std::size_t>(x)]);
        }
    };
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < th; ++y) {
        const int y0 = ys[static_cast<std::size_t>(y)], y1 = std::min(y0 + 1, lastY);
        if (y0 != upperRow) {
            // The target has moved down one source row, so the old lower row becomes the upper one
            // by a swap. lowerRow is cleared so that the new lower row is always computed.
            if (y0 == lowerRow) {
                std::swap(upper, lower);
                lowerRow = -1;
            } else {
                across(y0, upper);
            }
            upperRow = y0;
        }
        if (y1 != lowerRow) {
            across(y1, lower);
            lowerRow = y1;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(to.scanLine(y));
        const std::uint32_t wy = fy[static_cast<std::size_t>(y)];
        for (int x = 0; x < tw; ++x)
            out[x] = 0xFF000000u | Lerp(upper[static_cast<std::size_t>(x)], lower[static_cast<std::size_t>(x)], wy);
    }
}

}  // namespace

QImage PaintBackground(const QImage& texture, PaintMethod method, QSize size, QColor plain) {
    // The output is at least 1 x 1 and is filled with the plain colour first, so every pixel the
    // texture does not reach shows it.
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(plain);
    if (texture.isNull()) return out;
    const int w = out.width(), h = out.height();
    QPainter p(&out);
    switch (method) {
        case PaintMethod::Tile: {
            // Copies at its natural size from the top left corner; a brush repeats even a
            // one-pixel texture quickly.
            p.fillRect(out.rect(), QBrush(texture.convertToFormat(QImage::Format_RGB32)));
            break;
        }
        case PaintMethod::StretchCutOut:
        case PaintMethod::StretchAll: {
            const QRect source = method == PaintMethod::StretchAll
                                     ? texture.rect()
                                     : CutOutSource(texture.width(), texture.height(), w, h) & texture.rect();
            // Stretching the whole picture covers one pixel less in each direction.
            const QSize target =
                method == PaintMethod::StretchAll ? QSize(std::max(1, w - 1), std::max(1, h - 1)) : QSize(w, h);
            // Example: a 1000-pixel-wide source onto a 400-wide target is more than twice as wide
            // and takes Qt's smooth scaling; a 700-wide source takes the bilinear stretch.
            if (source.width() > 2 * target.width() || source.height() > 2 * target.height()) {
                // Shrinking a large picture: averaged over the area each pixel covers.
                p.drawImage(QPoint(0, 0),
                            texture.copy(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            } else {
                // The painter is ended before StretchBilinear writes out's scan lines directly.
                p.end();
                StretchBilinear(texture.convertToFormat(QImage::Format_RGB32), source, out, target);
            }
            break;
        }
    }
    return out;
}

QColor TextureAverage(const QImage& background, QColor plain) {
    double r = 0, g = 0, b = 0;
    // The pixels are taken column by column, so pixel (7, 7) is averaged in last and weighs one
    // half. Example: 100 then 200 give 50, then 125. The starting zero weighs only 2^−64 by the
    // end.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const QColor c = background.valid(x, y) ? QColor(background.pixel(x, y)) : plain;
            r = std::nearbyint((r + c.red()) * 0.5);
            g = std::nearbyint((g + c.green()) * 0.5);
            b = std::nearbyint((b + c.blue()) * 0.5);
        }
    return QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

// The weights sum to 1, so white gives 255 and black gives 0.
int Luma(QColor c) { return static_cast<int>(std::nearbyint(0.222 * c.red() + 0.707 * c.green() + 0.071 * c.blue())); }

QColor FromWindowValue(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

LookColours ComputeWindowColours(const LookInputs& in) {
    LookColours c;
    const auto& d = in.description;
    // A description colour wins over both the average and the system colour, and always marks the
    // colour as set.
    c.background = in.inColour ? in.average : in.systemBackground;
    c.setBackground = in.inColour;
    if (d.backColour) {
        c.background = FromWindowValue(*d.backColour);
        c.setBackground = true;
    }
    // The text contrasts with the average. Example: an average of (40, 40, 40) has luma 40, below
    // 128, so the text is white. Without inColour the system text colour is used and left unset.
    c.text = in.inColour ? (Luma(in.average) < 128 ? QColor(255, 255, 255) : QColor(0, 0, 0)) : in.systemText;
    c.setText = in.inColour;
    if (d.foreColour) {
        c.text = FromWindowValue(*d.foreColour);
        c.setText = true;
    }
    // The grey has no set flag: it is the description's colour when one is given, and the system
    // grey otherwise.
    c.grey = d.greyColour ? FromWindowValue(*d.greyColour) : in.systemGrey;
    return c;
}

}  // namespace bw
